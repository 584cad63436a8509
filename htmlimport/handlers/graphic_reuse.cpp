// A picture addressed by its element address (the export's
// ".../0/<unid>/<field>/<number>.<offset>?OpenElement&FieldElemFormat=...")
// is copied from the note's rich text, with the size, alt text, border,
// alignment and spacing the img element carries now.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "foundation/data/database.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/handlers/image_import.h"
#include "htmlimport/styles/border_options.h"
#include "platform/core/log.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigImageAlign = 0xDF;  // 223
constexpr std::uint16_t SigImageFloat = 0xE0;  // 224
constexpr std::uint16_t SigImageMapBegin = 0xFFF4;
// Byte offsets into a picture record. PatchGraphic asks for at least 28 bytes, enough for the
// highest of them, 27.
constexpr std::size_t kGraphicWidth = 8, kGraphicHeight = 10, kGraphicResize = 24, kGraphicVersion = 26,
                      kGraphicFlags = 27;
constexpr std::uint8_t kSizedVersion = 2;
constexpr std::uint8_t kPixelsFlag = 0x01;
// The construct word lies at bytes 4 and 5 of a BEGIN or END, hence the test for a length of at
// least 6 before it is read.
constexpr std::size_t kBeginConstruct = 4;
constexpr std::size_t kOtherText = 4;  // the fifth of the six texts
constexpr std::size_t kFieldNameMax = 31;
constexpr std::size_t kGraphicUnidDigits = 32;
constexpr std::size_t kWrappedAltMax = 256;
constexpr std::uint16_t kGraphicTraceLevel = 2;

bool AltHas(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The three trace helpers write from debug level 3 upwards, as the test is "greater than 2".
void GraphicTrace(const char* text) {
  if (DebugLevel > kGraphicTraceLevel) LogMessage(0, "Vorta: %s", text);
}
void FoundTrace(const char* step, bool found) {
  if (DebugLevel > kGraphicTraceLevel) LogMessage(0, "Vorta: Resolved another way #%s found=%s", step, found ? "True" : "False");
}
void SizeTrace(const char* step, std::uint16_t width, std::uint16_t height) {
  if (DebugLevel > kGraphicTraceLevel)
    LogMessage(0, "Vorta: %s width=%ld height=%ld", step, static_cast<long>(width), static_cast<long>(height));
}

// Null is accepted and gives false, so a caller can pass the previous record of a picture that
// starts its chain.
bool IsBeginOf(const RecordNode* r, std::uint16_t construct) {
  return r != nullptr && r->signature == SigBegin && r->length >= 6 && GetU16(r->data, kBeginConstruct) == construct;
}
bool IsEndOf(const RecordNode* r, std::uint16_t construct) {
  return r != nullptr && r->signature == SigEnd && r->length >= 6 && GetU16(r->data, kBeginConstruct) == construct;
}

// Text runs, paragraphs, hotspot ends and image maps end a picture that no
// BEGIN and END hold together.
bool EndsBareGraphic(const RecordNode* r) {
  switch (r->signature) {
    case SigTextRun:
    case SigAltTextRun:
    case SigParagraph:
    case SigHotspotEnd2:
    case SigHotspotEnd3:
    case SigImageMapBegin:
    case SigSpan:
      return true;
    default:
      // An image map can also open as a BEGIN whose construct is the image map signature, so that
      // form ends the picture too.
      return IsBeginOf(r, SigImageMapBegin);
  }
}

// The vertical alignment word of an align text; -1 for another text.
int GraphicVerticalAlignment(const char* align) {
  // Parts of a word match, in any case and in this order: "texttop" gives 2, "absmiddle" gives 1.
  // "left" matches none of the four and gives -1.
  if (StrFindNoCase(align, "TOP") != nullptr) return 2;
  if (StrFindNoCase(align, "middle") != nullptr) return 1;
  if (StrFindNoCase(align, "bottom") != nullptr) return 5;
  if (StrFindNoCase(align, "baseline") != nullptr) return 0;
  return -1;
}
// Here the whole word must match. An align text therefore yields a vertical word or a float side,
// not both: "left" gives side 1 here and -1 above.
int FloatSide(const char* align) {
  if (AsciiEqualNoCase(align, "left")) return 1;
  if (AsciiEqualNoCase(align, "right")) return 2;
  return 0;
}

// The search: the records, and the temporary read of another note's field.
struct GraphicSearch {
  explicit GraphicSearch(OperationState* s) : state(s) {}
  // Copying is barred because the destructor frees the read and closes the note; a second copy
  // would do both again.
  GraphicSearch(const GraphicSearch&) = delete;
  GraphicSearch& operator=(const GraphicSearch&) = delete;
  OperationState* state;
  // Borrowed: points at the context's item source or at ownRead. Just ownRead and note are
  // released here.
  ParsedItem* records = nullptr;
  ParsedItem* ownRead = nullptr;
  NoteHandle note = 0;
  std::string field;

  // Runs on each way out of CopyAddressedGraphic, so the early returns of OpenAddressedField need
  // no cleanup of their own. The parsed contents are freed first, then the block that held them,
  // then the note is closed.
  ~GraphicSearch() {
    if (ownRead != nullptr) {
      FreeParsedItem(state->session, ownRead);
      KeldoFree(state->session, __LINE__, "htmlimage", ownRead);
    }
    if (note != 0) NoteClose(note);
  }
};

// Another note's field, when the address names one other than the item
// being written. 257 for an address that names no field or that item.
Status OpenAddressedField(GraphicSearch& search, ImportHtmlContext* context, std::string_view src) {
  // Expects "/0/", 32 digits, "/", the field and another "/". With "/0/" found at 5, the digits
  // take 8 to 39, the slash must be at 40 and the field starts at 41. The length test comes before
  // the slash is read.
  const std::size_t at = src.find("/0/");
  if (at == std::string_view::npos || src.size() <= at + 3 + kGraphicUnidDigits || src[at + 3 + kGraphicUnidDigits] != '/')
    return lib::kInvalid;
  const std::string_view digits = src.substr(at + 3, kGraphicUnidDigits);
  std::string_view rest = src.substr(at + 4 + kGraphicUnidDigits);
  const std::size_t slash = rest.find('/');
  // Without a slash after it the field stays empty and the address is refused. A longer name is
  // cut to 31 characters.
  search.field = slash == std::string_view::npos ? std::string() : std::string(rest.substr(0, std::min(slash, kFieldNameMax)));
  if (search.field.empty()) return lib::kInvalid;
  ItemBase* item = StateItem(search.state);
  char own[kUnidTextSize] = {};
  // The state's own note handle goes before the one in the item; the database below is chosen in
  // the same way.
  NoteHandle ownNote = search.state->itemNote != 0 ? search.state->itemNote : item != nullptr ? item->noteHandle : 0;
  FormatNoteUnid(ownNote, own);
  const char* ownField = item != nullptr && item->fieldName != nullptr ? item->fieldName : "";
  // The address names the item being written, so nothing is opened: the caller goes on with the
  // records the context already holds.
  if (AsciiEqualNoCase(digits, own) && AsciiEqualNoCase(search.field, ownField)) return lib::kInvalid;
  // All 32 characters must be hex digits before the text goes to ParseUnid.
  for (char ch : digits)
    if (!IsHexDigitChar(ch)) return lib::kInvalid;
  Unid unid;
  const std::string text(digits);
  if (ParseUnid(&unid, text.c_str(), false, false, false) == 0) return lib::kInvalid;
  const DbHandle db = search.state->itemDatabase != 0 ? search.state->itemDatabase : item != nullptr ? item->dbHandle : 0;
  // From here on the open note belongs to the search, and its destructor closes it even when the
  // field below cannot be read.
  if (Status s = OpenNoteByUnid(context->session, db, &unid, &search.note, 0, 0, nullptr); s != 0) return s;
  search.ownRead = CreateParsedItem(item, 0, 0, nullptr, 0, 0, search.note, search.field.c_str());
  if (search.ownRead == nullptr) return lib::kMissing;
  search.records = search.ownRead;
  return 0;
}

// The first graphic whose address key occurs in src, moved back to its
// picture record; null when none does.
RecordNode* FindAddressedGraphic(const ParsedItem* records, std::string_view src) {
  // Builds a key from the item name and each graphic's position and looks for it in the address.
  // Item Body, segment 3 and offset 418 give "Body/3.1a2?", since the offset is written in hex.
  // The closing question mark keeps offset 1a from matching an address with 1a2.
  const char* item = records->itemName != nullptr ? records->itemName : "";
  const std::string text(src);
  for (RecordNode* r = records->firstRecord; r != nullptr; r = r->next) {
    // Both signatures can carry a position; a record without one cannot be addressed and is passed
    // over.
    if ((r->signature != SigPicture && r->signature != SigGraphic) || r->extra == nullptr) continue;
    const auto* at = static_cast<const PositionExtra*>(r->extra);
    char key[96];
    std::snprintf(key, sizeof key, "%.40s/%d.%x?", item, at->segmentIndex, at->offset);
    if (StrFindNoCase(text.c_str(), key) == nullptr) continue;
    GraphicTrace("Looking for graphic record #3");
    // The match may be on the graphic record rather than the picture record. Copying has to start
    // at the picture, so the walk goes back to the nearest one, or to null at the chain's start.
    RecordNode* picture = r;
    while (picture != nullptr && picture->signature != SigPicture) picture = picture->previous;
    return picture;
  }
  return nullptr;
}

// One copy: the element's values and which of its records are done.
struct GraphicCopy {
  OperationState* state;
  ImportHtmlContext* context;
  const ImageDescription& image;
  bool wrappedSource = false;
  // Patch sets these when it has dealt with a source record of that kind. They keep a second
  // record of the kind from being changed, and tell AddMissing what it need not write.
  bool altDone = false, borderDone = false, alignDone = false, floatDone = false, attributesDone = false;
  Status status = 0;

  // A failure is kept in status and the copying goes on; a later failure replaces it, a later
  // success does not clear it.
  void Append(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length) {
    if (Status s = AppendRecord(data, signature, length, &state->writer); s != 0) status = s;
  }
  void AppendAlt() {
    std::string alt = image.alt;
    // Two limits apply in turn: 256 bytes when the source had its own BEGIN, then what fits in one
    // record behind the fixed part.
    if (wrappedSource && alt.size() > kWrappedAltMax) alt.resize(kWrappedAltMax);
    if (alt.size() > kMaxMemoryRecord - alt_text::kText) alt.resize(kMaxMemoryRecord - alt_text::kText);
    const auto length = static_cast<std::uint32_t>(alt_text::kText + alt.size());
    // The buffer has one zero byte beyond the recorded length, which itself is not rounded when
    // the text is odd.
    std::vector<std::uint8_t> record(length + 1, 0);
    PutU16(record.data(), 0, SigAltText);
    PutU16(record.data(), 2, static_cast<std::uint16_t>(length));
    PutU16(record.data(), alt_text::kTextLength, static_cast<std::uint16_t>(alt.size()));
    std::memcpy(record.data() + alt_text::kText, alt.data(), alt.size());
    Append(record.data(), SigAltText, length);
  }
  void AppendWord(std::uint16_t signature, int value) {
    // A short record: signature in byte 0, length 4 in byte 1, the value in the last two. The
    // signature must fit one byte, as 0xDF and 0xE0 do. AppendWord(0xDF, 2) writes DF 04 02 00.
    std::uint8_t record[4] = {static_cast<std::uint8_t>(signature), 4};
    PutU16(record, 2, static_cast<std::uint16_t>(value));
    Append(record, signature, sizeof record);
  }
  // Used when the source had no attributes record. The other five text lengths stay 0, so the
  // spacing text starts right at the strings. A text too long for one record is left out as a
  // whole.
  void AppendAttributes() {
    std::string other;
    if (image.hasHspace) other += "hspace='" + image.hspace + "' ";
    if (image.hasVspace) other += "vspace='" + image.vspace + "'";
    if (html_attr::kFixedSize + other.size() + 1 > kMaxMemoryRecord) return;
    std::vector<std::uint8_t> record(html_attr::kFixedSize + other.size() + 1, 0);
    auto length = static_cast<std::uint32_t>(html_attr::kFixedSize + other.size());
    // The record length is rounded up to even, and the spare zero byte of the buffer covers it.
    // The text length written below stays exact.
    length += length & 1u;
    PutU16(record.data(), 0, SigHtmlAttributes);
    PutU16(record.data(), html_attr::kLength, static_cast<std::uint16_t>(length));
    PutU16(record.data(), html_attr::kFirstLength + 2 * kOtherText, static_cast<std::uint16_t>(other.size()));
    std::memcpy(record.data() + html_attr::kStrings, other.data(), other.size());
    Append(record.data(), SigHtmlAttributes, length);
  }

  void PatchGraphic(std::vector<std::uint8_t>& r) {
    SizeTrace("Looking for graphic record #4", image.width, image.height);
    // Both sides are needed. With a width alone the source's size stays, unless the context allows
    // zero sizes.
    const bool sized = image.width != 0 && image.height != 0;
    if ((!sized && context->allowZeroSize == 0) || r.size() < kGraphicFlags + 1) return;
    SizeTrace("Updating graphic record #2a", image.width, image.height);
    PutU16(r.data(), kGraphicWidth, image.width);
    PutU16(r.data(), kGraphicHeight, image.height);
    r[kGraphicVersion] = kSizedVersion;
    r[kGraphicFlags] |= kPixelsFlag;
    // The word at 24 is 1 for a real size and 0 when a zero size was let through.
    PutU16(r.data(), kGraphicResize, sized ? 1 : 0);
  }
  void PatchBorder(std::vector<std::uint8_t>& r) {
    // A record too short to hold a border is copied unchanged without setting borderDone, so
    // AddMissing still writes the element's border.
    if (!image.hasBorder || borderDone || r.size() < border::kSize) return;
    borderDone = true;
    const std::uint16_t style = GetU16(r.data(), border::kStyle);
    // Width 0 turns the style off. Otherwise the source's style is kept, and a source without one
    // gets style 1.
    PutU16(r.data(), border::kStyle, image.borderWidth == 0 ? 0 : style == 0 ? 1 : style);
    for (std::size_t at : {border::kThicknessTop, border::kThicknessLeft, border::kThicknessBottom,
                           border::kThicknessRight})
      PutU16(r.data(), at, image.borderWidth);
  }
  // The other-attributes text with the element's hspace and vspace: an
  // option the element lacks or changes is removed, then the element's
  // values that are not there yet are appended.
  std::string SpacingText(std::string other) const {
    const std::tuple<const char*, bool, const std::string*> spacing[] = {{"hspace=", image.hasHspace, &image.hspace},
                                                                         {"vspace=", image.hasVspace, &image.vspace}};
    // Marks the options whose value already agrees with the element, so that the second loop does
    // not append them again.
    bool kept[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& [name, has, value] = spacing[i];
      char current[kOptionValueMax + 1] = {};
      // GetOption returning 0 means the option is not in the text, so there is nothing to remove.
      if (GetOption(other.c_str(), name, current) == 0) continue;
      kept[i] = has && *value == current;
      if (kept[i]) continue;
      // The option's place is blanked: what stays of it is no text.
      RemoveOption(other.data(), name);
      // RemoveOption works inside the string's buffer and cannot change its size, so the string is
      // cut at its terminator here. Leading blanks then go, and a text of blanks alone becomes
      // empty.
      other.resize(std::strlen(other.c_str()));
      other.erase(0, std::min(other.find_first_not_of(' '), other.size()));
    }
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& [name, has, value] = spacing[i];
      if (!has || kept[i]) continue;
      // One blank parts the new option from the text before it. With hspace 5 in the record and 8
      // on the element, the text ends in hspace="8" and a blank.
      if (!other.empty() && other.back() != ' ') other += ' ';
      other += std::string(name) + "\"" + *value + "\" ";
    }
    return other;
  }
  // The attributes record rebuilt around its new other-attributes text.
  bool PatchAttributes(std::vector<std::uint8_t>& r) {
    // Every path returns true: a record that cannot be rebuilt is copied unchanged, not dropped.
    if (r.size() < html_attr::kFixedSize) return true;
    std::size_t lengths[html_attr::kCount];
    std::size_t offsets[html_attr::kCount];
    std::size_t at = html_attr::kStrings;
    // The texts lie end to end with just their lengths recorded, so each offset is the sum of the
    // lengths before it. Lengths 2, 0, 3, 0, 10, 4 put the fifth text 5 bytes into the strings and
    // the sixth 15.
    for (std::size_t i = 0; i < html_attr::kCount; ++i) {
      lengths[i] = GetU16(r.data(), html_attr::kFirstLength + 2 * i);
      offsets[i] = at;
      at += lengths[i];
    }
    if (at > r.size()) return true;  // a record its lengths do not describe is copied as it is
    const std::string old(reinterpret_cast<const char*>(r.data()) + offsets[kOtherText], lengths[kOtherText]);
    const std::string other = SpacingText(old);
    // With equal text the record is left alone, padding included.
    if (other == old) return true;
    std::vector<std::uint8_t> out(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(offsets[kOtherText]));
    out.insert(out.end(), other.begin(), other.end());
    // The last text moves up or down behind the new one. Its length word needs no change, and the
    // old padding is not taken along.
    out.insert(out.end(), r.begin() + static_cast<std::ptrdiff_t>(offsets[kOtherText + 1]),
               r.begin() + static_cast<std::ptrdiff_t>(offsets[kOtherText + 1] + lengths[kOtherText + 1]));
    // The extra 1 leaves room for the padding byte. A record that would grow too large keeps its
    // old spacing.
    if (out.size() + 1 > kMaxMemoryRecord) return true;
    // The padding counts in the record length but not in the text length.
    if (out.size() % 2 != 0) out.push_back(0);
    PutU16(out.data(), html_attr::kLength, static_cast<std::uint16_t>(out.size()));
    PutU16(out.data(), html_attr::kFirstLength + 2 * kOtherText, static_cast<std::uint16_t>(other.size()));
    r = std::move(out);
    return true;
  }

  // One source record, patched; false when it is dropped.
  bool Patch(std::vector<std::uint8_t>& r, std::uint16_t signature) {
    switch (signature) {
      case SigPicture:
        PatchGraphic(r);
        return true;
      case SigAltText:
        // The element's alt text takes the place of the first source record, which is then
        // dropped. An empty alt therefore removes the text, while an element without alt keeps the
        // source's.
        if (!image.hasAlt || altDone) return true;
        altDone = true;
        if (!image.alt.empty()) AppendAlt();
        return false;
      case SigBorder:
        PatchBorder(r);
        return true;
      case SigImageAlign:
        if (!image.hasAlign || alignDone) return true;
        alignDone = true;
        // An align with no vertical meaning, such as "left", drops the source's vertical
        // alignment. alignDone is set already, so AddMissing does not bring it back.
        if (GraphicVerticalAlignment(image.align.c_str()) < 0) return false;
        PutU16(r.data(), 2, static_cast<std::uint16_t>(GraphicVerticalAlignment(image.align.c_str())));
        return true;
      case SigImageFloat:
        if (!image.hasAlign || floatDone) return true;
        floatDone = true;
        // The reverse case: "top" names no side, so the source's float is dropped.
        if (FloatSide(image.align.c_str()) == 0) return false;
        PutU16(r.data(), 2, static_cast<std::uint16_t>(FloatSide(image.align.c_str())));
        return true;
      case SigHtmlAttributes:
        if (attributesDone) return true;
        attributesDone = true;
        // A bare source's record passes unchanged. It still counts as done, so no second
        // attributes record is added.
        return !wrappedSource || PatchAttributes(r);
      default:
        return true;
    }
  }
  void Copy(const RecordNode* source) {
    // Patches work on a copy, so the source chain stays as it was. The length is taken from the
    // copy, as PatchAttributes may have changed it.
    std::vector<std::uint8_t> r(source->data, source->data + source->length);
    if (Patch(r, source->signature)) Append(r.data(), source->signature, static_cast<std::uint32_t>(r.size()));
  }

  // Must run after the source's records, when the done flags are final, and before the END, so
  // that what it adds belongs to the picture group.
  void AddMissing() {
    if (image.hasAlt && !image.alt.empty() && !altDone) AppendAlt();
    std::string options;
    CalcBorderSetFromHTML(context, image.element, &options, border_mode::kEverySide);
    // A border is called for by the attribute or by the element's CSS; either is enough.
    if (!borderDone && (image.hasBorder || !options.empty())) {
      std::uint8_t record[border::kSize] = {};
      PutU16(record, 0, SigBorder);
      PutU16(record, 2, border::kSize);
      if (image.hasBorder) {
        // border="0" without CSS options gives style 0. With CSS options the style starts at 1,
        // although the attribute's width is 0.
        PutU16(record, border::kStyle, image.borderWidth == 0 && options.empty() ? 0 : 1);
        for (std::size_t at : {border::kThicknessTop, border::kThicknessLeft, border::kThicknessBottom,
                               border::kThicknessRight})
          PutU16(record, at, image.borderWidth);
      }
      // The CSS options are applied last, on top of what the attribute put in the record.
      if (!options.empty()) ParseBorderOptions(context->session, SigBorder, record, options.c_str(), 0);
      Append(record, SigBorder, border::kSize);
    }
    if (!alignDone && image.hasAlign && GraphicVerticalAlignment(image.align.c_str()) >= 0)
      AppendWord(SigImageAlign, GraphicVerticalAlignment(image.align.c_str()));
    if (!attributesDone && (image.hasHspace || image.hasVspace)) AppendAttributes();
    if (!floatDone && image.hasAlign && FloatSide(image.align.c_str()) != 0)
      AppendWord(SigImageFloat, FloatSide(image.align.c_str()));
  }
};

// The source has no group of its own, so the copy gets a new BEGIN and END. The walk stops before
// the first record that cannot belong to the picture.
void CopyBare(GraphicCopy& copy, const RecordNode* picture) {
  if (Status s = AppendImportBegin(SigPicture, kGroupVersion, copy.context); s != 0) copy.status = s;
  for (const RecordNode* r = picture; r != nullptr && !EndsBareGraphic(r); r = r->next) copy.Copy(r);
  copy.AddMissing();
  if (Status s = AppendImportEnd(SigPicture, kGroupVersion, copy.context); s != 0) copy.status = s;
}

// The group's BEGIN and END are copied byte for byte and just the records between them go through
// Patch. If the chain runs out before an END, one is written so that the group is closed.
void CopyWrapped(GraphicCopy& copy, const RecordNode* begin) {
  const RecordNode* r = begin;
  copy.Append(r->data, r->signature, r->length);
  for (r = r->next; r != nullptr && !IsEndOf(r, SigPicture); r = r->next) copy.Copy(r);
  copy.AddMissing();
  if (r != nullptr) copy.Append(r->data, r->signature, r->length);
  else if (Status s = AppendImportEnd(SigPicture, kGroupVersion, copy.context); s != 0)
    copy.status = s;
}

}  // namespace

// Returns whether the picture was found and copied, with write failures apart in status: true can
// come with an error. On false nothing was written and status is 0, so the caller can try other
// ways to the source.
bool CopyAddressedGraphic(OperationState* state, ImportHtmlContext* context, const ImageDescription& image,
                          Status* status) {
  const std::string_view src = image.src;
  const bool addressed = AltHas(src, "?OpenElement") && AltHas(src, "FieldElemFormat");
  GraphicSearch search(state);
  search.records = context->itemSource;
  // Another note is looked for just when the context has a base path; otherwise the search stays
  // with the item's own records.
  if (addressed && context->basePath[0] != '\0') {
    GraphicTrace("Resolved another way #1");
    if (OpenAddressedField(search, context, src) == 0) {
      GraphicTrace("Resolved another way #3");
    } else {
      GraphicTrace("Resolved another way #2");
      // Any refusal ends here, also the usual one for an address that names the item being
      // written.
      search.records = context->itemSource;
    }
  }
  *status = 0;
  if (!addressed || search.records == nullptr) return false;
  GraphicTrace("Looking for graphic record #1");
  RecordNode* picture = FindAddressedGraphic(search.records, src);
  FoundTrace("4", picture != nullptr);
  if (picture != nullptr) {
    GraphicCopy copy{state, context, image};
    // The source counts as wrapped when a picture BEGIN stands directly before the picture record.
    // The search object outlives the copy, so records read from another note stay valid
    // throughout.
    copy.wrappedSource = IsBeginOf(picture->previous, SigPicture);
    if (copy.wrappedSource) CopyWrapped(copy, picture->previous);
    else CopyBare(copy, picture);
    *status = copy.status;
  }
  FoundTrace("7", picture != nullptr);
  return picture != nullptr;
}

}  // namespace vorta
