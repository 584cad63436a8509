#include "render/base/utilities.h"

#include "foundation/base/options.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {
constexpr std::uint16_t kSigHideFormula = 0xFFBB;
constexpr std::uint16_t kSigHideFormulaRef = 188;
constexpr std::uint16_t kOptionRoom = 4095;

bool NameStart(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80; }
bool NamePart(unsigned char b) { return NameStart(b) || (b >= '0' && b <= '9') || b == '-' || b == '.'; }
}  // namespace

bool RunOptionText(const RenderContext* c, const char* name, std::string* value) {
  std::string room(kOptionRoom + 1u, '\0');
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, name, room.data(), kOptionRoom) == 0)
    return false;
  value->assign(room.c_str());
  return !value->empty();
}

char* LowerCaseText(char* text) {
  for (char* p = text; p != nullptr && *p != '\0'; ++p) *p = AsciiLower(*p);
  return text;
}

char* LowerCaseTextAt(char** text) { return text != nullptr ? LowerCaseText(*text) : nullptr; }

bool IsBlankText(std::string_view text) {
  for (char ch : text)
    if (ch != ' ' && ch != '\t') return false;
  return true;
}

bool SameRecordKind(std::uint16_t begin, std::uint16_t end) {
  return begin == end || (begin == 0xFFAD && end == SigHotspotEnd3);
}

bool IsBlankParagraphRest(const RecordNode* r) {
  if (r == nullptr) return true;
  if (r->signature == SigPabReference) r = r->next;
  for (; r != nullptr; r = r->next) {
    const std::uint16_t s = r->signature;
    if (s == SigPabDefinition || s == SigPabReference || s == SigParagraph || s == kSigHideFormula ||
        s == kSigHideFormulaRef)
      return true;
    if (IsTextRunSignature(s)) {
      if (!IsBlankText(RunText(r))) return false;
      continue;
    }
    if ((s == SigBegin || s == SigEnd) && IsTextRunSignature(ConstructOf(r))) continue;
    if (s == SigFontOverride || s == 0xFFE5 || s == 111 || s == 110 || s == 210) continue;
    return false;
  }
  return true;
}

bool IsFrameTargetName(const RenderContext* c, std::string_view n) {
  if (c == nullptr || n.empty()) return false;
  if (n[0] == '_')
    return AsciiEqualNoCase(n, "_blank") || AsciiEqualNoCase(n, "_top") || AsciiEqualNoCase(n, "_self") ||
           AsciiEqualNoCase(n, "_parent");
  return (c->flags5 & rf5::kEpubPage) == 0;
}

bool IsObjectRecordKind(std::uint16_t s) { return s == 153 || s == 192 || s == 0xFFAD || s == 0xFFFB; }
bool IsObjectOrHotspotEndKind(std::uint16_t s) { return IsObjectRecordKind(s) || s == SigHotspotEnd3; }

const char* InternString(RenderContext* c, std::string_view text) {
  RenderWork* w = RunWork(c);
  return w != nullptr ? w->stringPool.Intern(text) : "";
}

std::string AnchorId(std::string_view name) {
  std::string id(name);
  for (char& ch : id)
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f') ch = '_';
  return id;
}

std::string AnchorRecordId(const RecordNode* anchor) {
  const std::uint16_t n = RecordWord(anchor, 4);
  if (12u + n > anchor->length) return {};
  return AnchorId(std::string_view(reinterpret_cast<const char*>(anchor->data) + 12, n));
}

std::string PageElementId(const RenderContext* c, std::string_view id) {
  if (!IsEpubRun(c) || id.empty()) return std::string(id);
  std::string name = FromPlatform(id);
  for (char& ch : name)
    if (!NamePart(static_cast<unsigned char>(ch))) ch = '_';
  if (name.empty() || !NameStart(static_cast<unsigned char>(name[0]))) name.insert(name.begin(), '_');
  return ToPlatform(name);
}

}  // namespace vorta
