// The built-in pictures of the MIME export and the background part.
#include "export/mime/mime_icons.h"

#include <array>
#include <cctype>

#include "export/mime/mime_image_part.h"
#include "files/codecs/base64.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "render/links/link_icons.h"
#include "render/text/bracketed_html.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

namespace {

// GIF89a pictures drawn for the export: a 12 x 14 database link, the
// 16 x 16 contents and section icons and the 7 x 7 checklist boxes.
constexpr char kDbLinkIcon[] =
    "R0lGODlhDAAOAJEAAP///wAAgAAAAAAAACH5BAEAAAAALAAAAAAMAA4AAAIahI8Yy6HdDJxysoSPvWCvnHlO55GlSWkpUAAA"
    "Ow==";
constexpr char kTocIcon[] =
    "R0lGODlhEAAQAJEAAP///wAAgAAAAAAAACH5BAEAAAAALAAAAAAQABAAAAIphI95wu2MhIp0GrlA2HwDfFlhJoKf1nEnaZmm"
    "4qJpsI5tdbOT+/SiWAAAOw==";
constexpr char kCollapseIcon[] =
    "R0lGODlhEAAQAJEAAP///wAAgAAAAAAAACH5BAEAAAAALAAAAAAQABAAAAIZhI+py83hUpjRTBrvdXq/zmkZNlaWiaZqAQA7";
constexpr char kUncheckedIcon[] =
    "R0lGODlhBwAHAJEAAP///wAAgAAAAAAAACH5BAEAAAAALAAAAAAHAAcAAAIMlG+gmgu9IBPuoVMAADs=";
constexpr char kCheckedIcon[] =
    "R0lGODlhBwAHAJEAAP///wAAgAAAAAAAACH5BAEAAAAALAAAAAAHAAcAAAIMlG+gcCucGJz0QWQKADs=";

// ItemGetText takes this as a 16-bit size, so it has to stay below 65,536; the buffer made for it
// is one byte longer.
constexpr std::size_t kBackgroundMax = 64318;
// Both bits sit in the word at offset 62 of a paragraph definition: the first must be set and the
// second clear before a checkbox icon is considered.
constexpr std::uint16_t kChecklist = 0x0400, kNotChecklist = 0x1000;

// Puts the id in angle brackets and breaks the base64 into the output's lines before handing the
// part on. `extraLineEnd` adds one more line end after the data, which the link icons ask for.
void WriteIcon(MimeState& s, const char* id, const char* type, ImageLayout layout, const char* base64,
               bool extraLineEnd) {
  ImagePart part;
  part.contentId = std::string("<") + id + ">";
  part.type = type;
  part.layout = layout;
  part.data = Base64Lines(s, base64);
  if (extraLineEnd) part.data += DataLineEnd(s);
  WriteImagePart(s, part);
}

const BuiltInIcon& Icon(std::size_t index) { return BuiltInIcons()[index]; }

// False both for an absent option and for one with another value; `present` lets the caller tell
// the two apart.
bool OptionIs(const MimeState& s, const char* name, const char* value, bool* present = nullptr) {
  std::string text;
  const bool found = RenderOption(s, name, &text);
  if (present != nullptr) *present = found;
  return found && AsciiEqualNoCase(text, value);
}

// A media type of a data URL that can stand in a header: "image/" and
// token characters only.
bool UsableImageType(std::string_view type) {
  if (!AsciiStartsWithNoCase(type, "image/") || type.size() == 6 || type.size() > 64) return false;
  // The type comes from the note and lands in a header, so characters that could end or extend the
  // value are refused: "image/svg+xml" passes, a type holding a semicolon or a line break does
  // not. The cast keeps isalnum defined for bytes above 127.
  for (const char c : type.substr(6))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.') return false;
  return true;
}

}  // namespace

std::span<const BuiltInIcon> BuiltInIcons() {
  // The writers below pick icons by position, not by kind: 0 to 3 are link icons, 4 is the
  // collapse icon, 5 and 6 are the checkboxes. The two numbers differ; position 5 has kind 7, for
  // example. The array is static, so the returned span stays valid.
  static const std::array<BuiltInIcon, 8> icons = {{
      {1, "_a_doclink", BuiltInLinkIcon(LinkIconKind::kDoclink)},
      {2, "_a_viewlink", BuiltInLinkIcon(LinkIconKind::kView)},
      {3, "_a_dblink", kDbLinkIcon},
      {4, "_an_anchorlink", BuiltInLinkIcon(LinkIconKind::kAnchor)},
      {5, "_a_collapse", kCollapseIcon},
      {7, "_a_unchecked", kUncheckedIcon},
      {8, "_a_checked", kCheckedIcon},
      {8, "_a_brokenlink", BuiltInLinkIcon(LinkIconKind::kBroken)},
  }};
  return icons;
}

std::string Base64Lines(const MimeState& s, std::string_view base64) {
  if (base64.empty()) return {};
  const auto length = static_cast<std::uint32_t>(base64.size());
  const std::uint16_t mode = ImageLineMode(s);
  // Both calls get the same mode and last argument, so that the estimate matches the wrapping; the
  // text is then cut to the length returned.
  std::string text(Base64EncodedLength(length, mode, 1) + 8, '\0');
  text.resize(WrapBase64Text(text.data(), static_cast<std::uint32_t>(text.size()), base64.data(), length, nullptr,
                             mode, 1));
  return text;
}

std::string DataLineEnd(const MimeState& s) { return s.jsonMode ? "\\r\\n" : s.eol; }

void WriteCollectionIcons(MimeState& s) {
  if (s.request->exportContext == nullptr) return;
  bool capsule = false;
  const bool yes = OptionIs(s, "Capsule=", "Yes", &capsule);
  // Without a Capsule= option the bar is written in a normal export but not in JSON mode, which
  // needs an explicit Yes.
  const bool bar = s.jsonMode ? yes : !(capsule && OptionIs(s, "Capsule=", "No"));
  if (bar) WriteIcon(s, "_a_capsulenavbar", "image/jpeg", ImageLayout::kCollection, kCapsuleNavBar, false);
  bool threadmap = false;
  const bool noThreadmap = OptionIs(s, "Threadmap=", "No", &threadmap);
  // Threadmap= must be present and not No, while a missing IncludeTOC= does not hold the icon
  // back.
  if (threadmap && !noThreadmap && !OptionIs(s, "IncludeTOC=", "No"))
    WriteIcon(s, "_a_tocicon", "image/gif", ImageLayout::kCollection, kTocIcon, false);
}

void WriteBackgroundPart(MimeState& s) {
  const NoteHandle note = s.item->noteHandle;
  if (!ItemExists(note, "$$BackgroundUsed")) return;
  std::string value(kBackgroundMax + 1, '\0');
  value.resize(ItemGetText(note, "$$BackgroundUsed", value.data(), static_cast<std::uint16_t>(kBackgroundMax)));
  // Only a base64 data URL of an image becomes a part.
  constexpr std::string_view kData = "data:", kBase64 = ";base64,";
  const std::size_t cut = value.find(kBase64);
  if (!AsciiStartsWithNoCase(value, kData) || cut == std::string::npos) return;
  // For "data:image/png;base64,AAAA" the cut is 14, the type is the 9 characters from 5, and the
  // picture starts at 22. The prefix test above means the cut is at least 5, so the subtraction
  // cannot wrap.
  const std::string type = value.substr(kData.size(), cut - kData.size());
  if (!UsableImageType(type)) return;
  ImagePart part;
  part.contentId = "<_background_image>";
  part.type = type;
  part.data = Base64Lines(s, std::string_view(value).substr(cut + kBase64.size())) + DataLineEnd(s) + DataLineEnd(s);
  WriteImagePart(s, part);
}

void WriteUsedLinkIcons(MimeState& s) {
  if (!s.fullExport) return;
  // `linkIcons` runs parallel to the first four entries of the icon list; the broken link, at
  // position 7, is outside this loop.
  for (std::size_t i = 0; i < 4; ++i)
    if (s.linkIcons[i] != 0) WriteIcon(s, Icon(i).contentId, "image/gif", ImageLayout::kIcon, Icon(i).picture, true);
}

void WriteCollapseIcon(MimeState& s) {
  if (s.sectionIcons == 0) return;
  // Cleared before the write, so later section bars add nothing unless the flag is set again.
  s.sectionIcons = 0;
  WriteIcon(s, Icon(4).contentId, "image/gif", ImageLayout::kIcon, Icon(4).picture, false);
}

void WriteCheckboxIcons(MimeState& s, const RecordNode* d) {
  // The last read below takes two bytes at offset 68, hence the minimum of 70.
  if (d->data == nullptr || d->length < 70) return;
  const std::uint16_t f1 = GetU16(d->data, 62), f2 = GetU16(d->data, 68);
  if ((f1 & kChecklist) == 0 || (f1 & kNotChecklist) != 0) return;
  // At most one box is written per call: this test needs bit 0x2000 set, the checked one needs it
  // clear. A word of 0x2000 gives the unchecked box, 0x0002 the checked one, and 0x2002 neither.
  if (!s.uncheckedWritten && (f2 & 0x2000) != 0 && (f2 & 0x1802) == 0) {
    s.uncheckedWritten = true;
    WriteIcon(s, Icon(5).contentId, "image/gif", ImageLayout::kIcon, Icon(5).picture, false);
  }
  if (!s.checkedWritten && (f2 & 0x0002) != 0 && (f2 & 0x3800) == 0) {
    s.checkedWritten = true;
    WriteIcon(s, Icon(6).contentId, "image/gif", ImageLayout::kIcon, Icon(6).picture, false);
  }
}

}  // namespace vorta
