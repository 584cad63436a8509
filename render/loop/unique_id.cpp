/*
 * Fills the run's unique id, a zero-terminated string of fixed maximum size. For output container
 * 2 it takes a ready value from the options or evaluates a formula option against the current
 * note, and reduces either to one folder name. When that yields nothing, and for other containers,
 * the id is the note's universal id in hex. Without a readable note it stays empty.
 */
#include "render/loop/unique_id.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/note.h"

namespace vorta {
namespace {

constexpr std::uint16_t kTypeText = 0x0500;
constexpr std::uint16_t kTypeTextList = 0x0501;
constexpr std::size_t kFormulaResultLimit = 256;

// A lookup that returns zero gives the empty string, which SetRunUniqueId treats as "option not
// set".
std::string OptionValue(const RenderContext* c, const char* name) {
  char value[1024] = {};
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, name, value, sizeof value) == 0)
    return {};
  return value;
}

// The formula's text result against the note (the first entry of a list).
std::string EvaluateToText(const std::string& text, NoteHandle note) {
  if (text.size() >= kFormulaMaxText) return {};
  MemHandle compiled = 0;
  std::uint16_t compiledLength = 0;
  if (FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &compiledLength,
                     nullptr) != 0)
    return {};
  ComputeHandle compute = 0;
  const Status started = FormulaStart(MemLock(compiled), compiledLength, &compute);
  // The compiled formula is released before the start status is looked at, so the early return has
  // nothing left to free.
  MemUnlock(compiled);
  MemFree(compiled);
  if (started != 0) return {};
  std::string out;
  MemHandle result = 0;
  std::uint32_t length = 0;
  if (FormulaEvaluate(compute, note, &result, &length, nullptr, nullptr, nullptr) == 0) {
    const auto* b = static_cast<const std::uint8_t*>(MemLock(result));
    if (b != nullptr && length >= 2) {
      const std::uint16_t type = GetU16(b, 0);
      if (type == kTypeText) out.assign(reinterpret_cast<const char*>(b) + 2, length - 2);
      if (type == kTypeTextList && length >= 6 && GetU16(b, 2) > 0) {
        const std::uint32_t count = GetU16(b, 2);
        const std::uint32_t first = GetU16(b, 4);
        // A list holds its type word, a count, one length word per entry and then the texts. With
        // three entries the lengths stand at 4, 6 and 8, and the first text at 10.
        const std::uint32_t at = 4 + 2 * count;
        // A first entry that would run past the result is ignored and the text stays empty.
        if (at + first <= length) out.assign(reinterpret_cast<const char*>(b) + at, first);
      }
    }
    if (b != nullptr) MemUnlock(result);
    MemFree(result);
  }
  FormulaEnd(compute);
  if (out.size() > kFormulaResultLimit) out.resize(kFormulaResultLimit);
  return out;
}

void Copy(const std::string& from, char (&out)[kRunUniqueIdSize]) {
  const std::size_t n = from.size() < kRunUniqueIdSize - 1 ? from.size() : kRunUniqueIdSize - 1;
  std::memcpy(out, from.data(), n);
  out[n] = '\0';
}

}  // namespace

std::string LastPathComponent(std::string_view value) {
  std::size_t cut = value.find_last_of('\\');
  // A slash counts as separator only if there is no backslash: "a/b\c" gives "c", but "a\b/c"
  // gives "bc". With nothing after the separator the whole value is used, so "x\y\" gives "xy".
  if (cut == std::string_view::npos) cut = value.find_last_of('/');
  std::string_view last = value;
  if (cut != std::string_view::npos && cut + 1 < value.size()) last = value.substr(cut + 1);
  // One folder name: whatever separators are left go, and so does "..".
  std::string out;
  for (char ch : last)
    if (ch != '/' && ch != '\\' && ch != ':' && static_cast<unsigned char>(ch) >= 0x20) out += ch;
  while (out.find("..") != std::string::npos) out.erase(out.find(".."), 2);
  // Three dots lose two in the loop above, so a single dot can be left over.
  if (out == ".") out.clear();
  return out;
}

void SetRunUniqueId(RenderContext* c, char (&out)[kRunUniqueIdSize]) {
  out[0] = '\0';
  if (c->run.outputContainer == 2) {
    const std::string calculated = OptionValue(c, "UniqueIDCalculated=");
    if (!calculated.empty()) {
      Copy(LastPathComponent(calculated), out);
      // A calculated value that is reduced to nothing falls through to the note's id; the formula
      // is not tried then.
      if (out[0] != '\0') return;
    } else {
      const std::string formula = OptionValue(c, "UniqueIDFormula=");
      const std::string result = formula.empty() ? std::string() : EvaluateToText(formula, c->run.currentNote);
      if (!result.empty()) {
        Copy(LastPathComponent(result), out);
        if (out[0] != '\0') return;
      }
    }
  }
  OriginatorId origin;
  if (c->run.currentNote == 0 || NoteGetHeader(c->run.currentNote, NoteMember::Originator, &origin) != 0) return;
  const Unid& u = origin.unid;
  // Four words of eight hex digits and the terminator.
  char hex[33];
  std::snprintf(hex, sizeof hex, "%08X%08X%08X%08X", u.w[1], u.w[0], u.w[3], u.w[2]);
  Copy(hex, out);
}

}  // namespace vorta
