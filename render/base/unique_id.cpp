#include "render/base/unique_id.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/options.h"
#include "platform/store/core/note.h"
#include "render/base/formula_text.h"

namespace vorta {
namespace {

constexpr std::size_t kFormulaResultLimit = 256;

std::string OptionValue(const RenderContext* c, const char* name) {
  char value[1024] = {};
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, name, value, sizeof value) == 0)
    return {};
  return value;
}

void Copy(const std::string& from, char (&out)[kRunUniqueIdSize]) {
  const std::size_t n = from.size() < kRunUniqueIdSize - 1 ? from.size() : kRunUniqueIdSize - 1;
  std::memcpy(out, from.data(), n);
  out[n] = '\0';
}

}  // namespace

std::string LastPathComponent(std::string_view value) {
  std::size_t cut = value.find_last_of('\\');
  if (cut == std::string_view::npos) cut = value.find_last_of('/');
  std::string_view last = value;
  if (cut != std::string_view::npos && cut + 1 < value.size()) last = value.substr(cut + 1);
  // One folder name: whatever separators are left go, and so does "..".
  std::string out;
  for (char ch : last)
    if (ch != '/' && ch != '\\' && ch != ':' && static_cast<unsigned char>(ch) >= 0x20) out += ch;
  while (out.find("..") != std::string::npos) out.erase(out.find(".."), 2);
  if (out == ".") out.clear();
  return out;
}

void SetRunUniqueId(RenderContext* c, char (&out)[kRunUniqueIdSize]) {
  out[0] = '\0';
  if (c->run.outputContainer == 2) {
    const std::string calculated = OptionValue(c, "UniqueIDCalculated=");
    if (!calculated.empty()) {
      Copy(LastPathComponent(calculated), out);
      if (out[0] != '\0') return;
    } else {
      const std::string formula = OptionValue(c, "UniqueIDFormula=");
      const std::string result = formula.empty() ? std::string() : EvaluateFormulaText(formula, c->run.currentNote, kFormulaResultLimit);
      if (!result.empty()) {
        Copy(LastPathComponent(result), out);
        if (out[0] != '\0') return;
      }
    }
  }
  OriginatorId origin;
  if (c->run.currentNote == 0 || NoteGetHeader(c->run.currentNote, NoteMember::Originator, &origin) != 0) return;
  const Unid& u = origin.unid;
  char hex[33];
  std::snprintf(hex, sizeof hex, "%08X%08X%08X%08X", u.w[1], u.w[0], u.w[3], u.w[2]);
  Copy(hex, out);
}

}  // namespace vorta
