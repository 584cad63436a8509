// Pictures whose image data lies elsewhere: a reference to an image
// resource (or its records placed inline), a background image, and a
// picture linked to a URL or an attachment.
#include "platform/text/ascii_case.h"
#include "richtext/engine/builders/build_graphic.h"
#include "richtext/engine/walk/body_insert.h"

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

// Writes the records of pictures whose image data is kept elsewhere. BuildGraphicRecords handles
// image resources: a background gives a reference and a repeat record, while a normal picture
// gives a group holding either a reference or the resource's records placed inline.
// BuildLinkedImageRecords writes a similar group around a storage link. Both read their settings
// from an option text, check the texts against the work buffers before the first append, and then
// share the helpers for border, wrapping and HTML attributes. Records reach the state's writer in
// call order, so the steps inside a group must keep their sequence.
constexpr std::uint16_t kPictureGroupVersion = 1;
constexpr std::uint32_t kLongRecord = 32;
constexpr std::uint32_t kGraphicRecord = 40;
// Must stay equal to kResourceReferenceFixed plus the 8 bytes of the replica id, because
// AppendReference places the id by one constant and the name by the other.
constexpr std::uint32_t kReferenceFixed = 36;  // the fixed part and the replica id
constexpr std::uint32_t kAltFixed = 12;
constexpr std::uint32_t kStorageFixed = 24;
constexpr std::uint16_t SigBackgroundReference = SigResourceRef1;  // 0xFF5A
constexpr std::uint16_t SigBackgroundRepeat = 0xFFEE;
constexpr std::uint16_t SigImageFloat = 0xE0;
constexpr std::uint16_t SigImageAlign = 0xDF;
constexpr std::uint16_t kClassFilePath = 8;
constexpr std::uint16_t kTypeBackgroundStorage = 6;
constexpr std::uint32_t kFilePathFlag = 0x08;
// Used for a width or height that nobody gave.
constexpr std::uint16_t kDefaultSize = 100;

std::string GraphicOption(const char* options, const char* key) {
  char value[kOptionValueMax + 1] = {};
  return GetOption(options, key, value) != 0 ? std::string(value) : std::string();
}
// Tells whether the option was found, so that a present option with an unusable value can be
// treated differently from a missing one.
bool HasGraphicOption(const char* options, const char* key) {
  char value[kOptionValueMax + 1] = {};
  return GetOption(options, key, value) != 0;
}
// Text that does not start with a number gives 0, and "120px" gives 120. The result keeps the low
// 16 bits, so "70000" becomes 4464.
std::uint16_t NumberWord(const std::string& text) {
  return static_cast<std::uint16_t>(std::strtol(text.c_str(), nullptr, 10));
}
bool Starts(const std::string& text, const char* prefix) { return AsciiStartsWithNoCase(text, prefix); }

// The ImageHTML... attribute values: the text between the character after
// "=" and its next occurrence; a value without its closing character or
// an empty one is left out.
struct ImageAttributes {
  std::string value[kHtmlAttributeCount];
  bool any = false;
  // The unpadded length of the record these values will take. It is compared with the buffer size
  // in TextsFit before it is narrowed to 16 bits.
  std::uint32_t Length() const {
    std::uint32_t n = kHtmlAttributesFixed;
    for (const std::string& v : value) n += static_cast<std::uint32_t>(v.size());
    return n;
  }
};

// Reads the attribute values from the options and adds the spacing arguments. The option text may
// be null; then the loop does not run and the spacing still counts.
ImageAttributes ReadImageAttributes(const char* options, const char* hspace, const char* vspace) {
  // The order is that of the record's length words, and kOther below is an index into it.
  static constexpr const char* kKeys[kHtmlAttributeCount] = {"ImageHTMLID=",    "ImageHTMLClass=", "ImageHTMLStyle=",
                                                             "ImageHTMLTitle=", "ImageHTMLOther=", "ImageHTMLName="};
  ImageAttributes a;
  for (std::uint32_t i = 0; options != nullptr && i < kHtmlAttributeCount; ++i) {
    const char* key = StrFindNoCase(options, kKeys[i]);
    if (key == nullptr) continue;
    const char* open = key + std::strlen(kKeys[i]);
    if (*open == '\0') continue;
    // The character after "=" is the delimiter, whatever it is. ImageHTMLID="logo" gives logo, and
    // ImageHTMLTitle=|It's| gives It's, so a value can hold quotes when another delimiter is
    // chosen.
    const char* close = std::strchr(open + 1, *open);
    if (close == nullptr || close == open + 1) continue;
    a.value[i].assign(open + 1, static_cast<std::size_t>(close - open - 1));
  }
  constexpr std::uint32_t kOther = 4;
  // Spacing fills this slot when the options left it empty; a given ImageHTMLOther text wins.
  // Values of 5 and 3 give "hspace='5' vspace='3' ".
  if (a.value[kOther].empty()) {
    if (hspace != nullptr && hspace[0] != '\0') a.value[kOther] += std::string("hspace='") + hspace + "' ";
    if (vspace != nullptr && vspace[0] != '\0') a.value[kOther] += std::string("vspace='") + vspace + "' ";
  }
  for (const std::string& v : a.value) a.any = a.any || !v.empty();
  return a;
}

Status AppendImageAttributes(OperationState* state, const ImageAttributes& a) {
  // With no value at all there is no record, rather than one with empty texts.
  if (!a.any) return 0;
  std::uint8_t record[kBuilderRecordRoom] = {};
  const std::uint32_t length = a.Length();
  PutU16(record, 0, SigHtmlAttributes);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  std::uint32_t at = kHtmlAttributesFixed;
  // Length word i lies at 4 + 2 * i, and the texts follow the fixed part without terminators. An
  // id "logo" and a class "big" store the lengths 4 and 3 and the text "logobig", so the lengths
  // are what separates them.
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) {
    PutU16(record, 4 + 2 * i, static_cast<std::uint16_t>(a.value[i].size()));
    std::memcpy(record + at, a.value[i].data(), a.value[i].size());
    at += static_cast<std::uint32_t>(a.value[i].size());
  }
  return AppendEven(state, record, SigHtmlAttributes, length);
}

// Finishes a record of the long form, with its length as 32 bits at offset 4. Callers pass a
// zeroed buffer and put their own fields from offset 8 on.
Status AppendLongRecord(OperationState* state, std::uint16_t signature, std::uint8_t* record, std::uint32_t length) {
  PutU16(record, 0, signature);
  PutU32(record, 4, length);
  return AppendRecord(record, signature, length, &state->writer);
}

// Writes the short form, where signature and length share the first word as one byte each. It
// suits signatures below 256, as the two used here are.
Status AppendPlacement(OperationState* state, std::uint16_t signature, std::uint16_t value) {
  std::uint8_t record[4] = {static_cast<std::uint8_t>(signature), 4};
  PutU16(record, 2, value);
  return AppendRecord(record, signature, sizeof record, &state->writer);
}

// Float or alignment from a wrap text; `words` also takes left and right
// whole and top, middle and bottom anywhere (the graphic builder's wrap).
Status AppendWrap(OperationState* state, const std::string& wrap, bool words) {
  if (wrap.empty()) return 0;
  // Whole words are matched for left and right, so "top left" is not a float but reaches the
  // alignment branch through "top".
  const bool left = words && AsciiEqualNoCase(wrap, "left");
  const bool right = words && AsciiEqualNoCase(wrap, "right");
  // "WRAP_AROUND" begins with "WRAP" too and has to be kept out here, because it is written as an
  // alignment.
  if (left || right || (Starts(wrap, "WRAP") && !Starts(wrap, "WRAP_AROUND"))) {
    // Left gives 1, right gives 2, and another WRAP text, such as a bare "WRAP", gives 0.
    const std::uint16_t value = left || Starts(wrap, "WRAP_FLOAT_LEFT") ? 1 : right || Starts(wrap, "WRAP_FLOAT_RIGHT") ? 2 : 0;
    return AppendPlacement(state, SigImageFloat, value);
  }
  const bool top = words && StrFindNoCase(wrap.c_str(), "top") != nullptr;
  const bool middle = words && StrFindNoCase(wrap.c_str(), "middle") != nullptr;
  const bool bottom = words && StrFindNoCase(wrap.c_str(), "bottom") != nullptr;
  // A wrap text that matches none of the forms writes no record and is no error.
  if (!(Starts(wrap, "ALIGN") || Starts(wrap, "WRAP_AROUND") || top || middle || bottom)) return 0;
  std::uint16_t value = 0;
  // Top is tested first, so a text naming both top and bottom gives 2. An ALIGN text with none of
  // the known endings keeps 0.
  if (Starts(wrap, "ALIGN_TOP") || Starts(wrap, "WRAP_AROUND") || top) value = 2;
  else if (Starts(wrap, "ALIGN_CENTER") || middle) value = 1;
  else if (Starts(wrap, "ALIGN_BOTTOM") || bottom) value = 5;
  return AppendPlacement(state, SigImageAlign, value);
}

// A width argument draws a plain border: "3" sets style 1 and a thickness of 3 on the four sides.
// Border options are then read onto the same record. With options alone they fill the record by
// themselves, and with neither nothing is written.
Status AppendBorder(OperationState* state, const char* options, const char* border, bool optionsNameBorder) {
  std::uint8_t record[border::kSize] = {};
  PutU16(record, 0, SigBorder);
  PutU16(record, 2, border::kSize);
  if (border != nullptr && border[0] != '\0') {
    const auto width = static_cast<std::uint16_t>(std::atoi(border));
    PutU16(record, border::kStyle, 1);
    for (std::size_t at : {border::kThicknessTop, border::kThicknessLeft, border::kThicknessBottom, border::kThicknessRight})
      PutU16(record, at, width);
    if (optionsNameBorder) ParseBorderOptions(state->session, SigBorder, record, options, 0);
  } else if (optionsNameBorder) {
    ParseBorderOptions(state->session, SigBorder, record, options, 1);
  } else {
    return 0;
  }
  return AppendRecord(record, SigBorder, border::kSize, &state->writer);
}

struct Reference {
  std::string path;
  std::uint8_t replica[8] = {};
};

Reference ReadReference(const char* options) {
  Reference r;
  r.path = GraphicOption(options, "FilePath=");
  // Cut to 16 characters before it is read into the eight bytes.
  const std::string replica = GraphicOption(options, "ReplicaID=").substr(0, 16);
  ReplicaIdFromText(replica.c_str(), r.replica);
  return r;
}

// A resource reference: path, replica id (unless `noReplica`), name.
Status AppendReference(OperationState* state, std::uint16_t signature, std::uint16_t type, std::uint16_t cls,
                       const Reference& r, const std::string& name, bool noReplica) {
  // The texts are copied without a test here, so the caller must have checked that path and name
  // fit this buffer.
  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto p = static_cast<std::uint32_t>(r.path.size());
  const auto n = static_cast<std::uint32_t>(name.size());
  // With a path of 10 bytes and a name of 8, the name starts at 36 + 10 = 46 and the record is 54
  // bytes long. Leaving out the replica id moves the name 8 bytes forward.
  const std::uint32_t nameAt = (noReplica ? kResourceReferenceFixed : kReferenceFixed) + p;
  PutU16(record, 0, signature);
  PutU16(record, 2, static_cast<std::uint16_t>(nameAt + n));
  PutU32(record, 4, p != 0 ? kFilePathFlag : 0);
  PutU16(record, 8, type);
  PutU16(record, 10, cls);
  PutU16(record, 12, static_cast<std::uint16_t>(n));
  PutU16(record, 16, static_cast<std::uint16_t>(p));
  std::memcpy(record + kResourceReferenceFixed, r.path.data(), p);
  // The id sits between path and name, and the name's offset above already allows for it.
  if (!noReplica) std::memcpy(record + kResourceReferenceFixed + p, r.replica, 8);
  std::memcpy(record + nameAt, name.data(), n);
  return AppendEven(state, record, signature, nameAt + n);
}

std::string TextOf(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// The texts the records hold, bounded by the work record they are built in.
bool TextsFit(std::size_t referenceTexts, const std::string& alt, const std::string& caption,
              const ImageAttributes& attributes) {
  // Each sum leaves a byte or two beyond the text for padding. This test is what keeps the later
  // copies inside their fixed buffers, so a new text put into one of these records needs a term
  // here.
  return kReferenceFixed + referenceTexts + 2 <= kBuilderRecordRoom && kAltFixed + alt.size() + 1 <= kBuilderRecordRoom &&
         kCaptionFixed + caption.size() + 1 <= kBuilderRecordRoom && attributes.Length() + 1 <= kBuilderRecordRoom;
}

}  // namespace

Status BuildGraphicRecords(std::uint16_t type, std::uint16_t resourceClass, const char* name, const char* options,
                           std::uint32_t background, OperationState* state, std::uint16_t width,
                           std::uint16_t height, const char* altText, const char* wrap, const char* hspace,
                           const char* vspace, const char* border) {
  // Other resource classes are passed over as a success with nothing written, even before the
  // arguments are checked.
  if (resourceClass != kResourceClassImage) return 0;
  if (state == nullptr || name == nullptr) return lib::kMissing;
  std::string resource = name;
  // Cuts the name at its last "?", or at its last "!" when it has no "?". "logo.gif?open" becomes
  // "logo.gif", and "a!b?c" becomes "a!b".
  if (const std::size_t q = resource.rfind('?'); q != std::string::npos) resource.resize(q);
  else if (const std::size_t b = resource.rfind('!'); b != std::string::npos) resource.resize(b);
  const Reference reference = ReadReference(options);
  RecordWriter* writer = &state->writer;

  if (background != 0) {
    // The background path returns before TextsFit is reached, so it needs its own size test.
    if (kReferenceFixed + reference.path.size() + resource.size() + 2 > kBuilderRecordRoom) return lib::kRefused;
    // With this option the reference takes the storage type and the file path class in place of
    // the caller's values, and carries no replica id.
    const bool storage = HasGraphicOption(options, "BackgroundStorage=");
    Status s = storage ? AppendReference(state, SigBackgroundReference, kTypeBackgroundStorage, kClassFilePath,
                                         reference, resource, true)
                       : AppendReference(state, SigBackgroundReference, type, resourceClass, reference, resource, false);
    if (s != 0) return s;
    const std::string repeat = GraphicOption(options, "Repeat=");
    // Stays at 4, the value for TILE, when the option is missing or matches no prefix.
    std::uint8_t mode = 4;
    static constexpr struct {
      const char* prefix;
      std::uint8_t mode;
    } kRepeats[] = {{"REPEAT_O", 1}, {"REPEAT_V", 2}, {"REPEAT_H", 3}, {"TILE", 4}, {"SIZE_TO", 5}, {"CENTER", 6}};
    // The first matching prefix decides: "REPEAT_ONCE" gives 1 and "SIZE_TO_FIT" gives 5.
    for (const auto& r : kRepeats)
      if (Starts(repeat, r.prefix)) {
        mode = r.mode;
        break;
      }
    std::uint8_t record[12] = {};
    PutU16(record, 0, SigBackgroundRepeat);
    PutU16(record, 2, sizeof record);
    record[4] = mode;
    return AppendRecord(record, SigBackgroundRepeat, sizeof record, writer);
  }

  const std::string alt =
      altText != nullptr && altText[0] != '\0' ? std::string(altText) : GraphicOption(options, "AltText=");
  const std::string caption = GraphicOption(options, "Caption=");
  // The attributes are read when the options mention them or a spacing argument is given;
  // otherwise they stay empty and no record is written for them.
  const bool wantAttributes = (options != nullptr && StrFindNoCase(options, "ImageHTML") != nullptr) ||
                              (hspace != nullptr && hspace[0] != '\0') || (vspace != nullptr && vspace[0] != '\0');
  const ImageAttributes attributes = wantAttributes ? ReadImageAttributes(options, hspace, vspace) : ImageAttributes{};
  // Must stay ahead of the group's begin record, so that a refusal leaves the output untouched.
  if (!TextsFit(reference.path.size() + resource.size(), alt, caption, attributes)) return lib::kRefused;
  const std::string wrapArgument = TextOf(wrap);
  const bool wrapWord = AsciiEqualNoCase(wrapArgument, "left") || AsciiEqualNoCase(wrapArgument, "right");
  // The argument goes before the option, and the option counts when the argument is null or empty.
  const std::string wrapText = !wrapArgument.empty() ? wrapArgument : GraphicOption(options, "WrapText=");
  const bool inLine = AsciiEqualNoCase(GraphicOption(options, "MakeInLine="), "Yes");

  if (Status s = AppendBeginRecord(SigPicture, kPictureGroupVersion, writer); s != 0) return s;
  if (!inLine) {
    std::uint8_t picture[kLongRecord] = {};
    // The picture record carries a size when the caller gave one. The options for width and height
    // go into the image header below instead.
    if (width != 0) PutU16(picture, 8, width);
    if (height != 0) PutU16(picture, 10, height);
    picture[26] = 2;
    picture[27] = 0x01;
    // The second bit is set for a left or right argument and for an option that starts with
    // "WRAP"; 0x01 then becomes 0x03.
    if (wrapWord || (!wrapWord && Starts(GraphicOption(options, "WrapText="), "WRAP"))) picture[27] |= 0x02;
    if (Status s = AppendLongRecord(state, SigPicture, picture, kLongRecord); s != 0) return s;
    std::uint8_t header[kLongRecord] = {};
    PutU16(header, 8, Starts(GraphicOption(options, "ImageType="), "JP") ? 2 : 1);
    // The option beats the argument, and ImageWidth= beats GraphicWidth=. A width of 50 with
    // "ImageWidth=80" leaves 50 in the picture record and 80 here. An option that is present but
    // not a number gives 0, not the default.
    std::uint16_t imageWidth = width != 0 ? width : kDefaultSize, imageHeight = height != 0 ? height : kDefaultSize;
    if (HasGraphicOption(options, "ImageWidth=")) imageWidth = NumberWord(GraphicOption(options, "ImageWidth="));
    else if (HasGraphicOption(options, "GraphicWidth="))
      imageWidth = NumberWord(GraphicOption(options, "GraphicWidth="));
    if (HasGraphicOption(options, "ImageHeight=")) imageHeight = NumberWord(GraphicOption(options, "ImageHeight="));
    else if (HasGraphicOption(options, "GraphicHeight="))
      imageHeight = NumberWord(GraphicOption(options, "GraphicHeight="));
    PutU16(header, 10, imageWidth);
    PutU16(header, 12, imageHeight);
    if (Status s = AppendLongRecord(state, SigImageHeader, header, kLongRecord); s != 0) return s;
  } else {
    // For the inline form the size travels to the insert step in the state's argument fields,
    // again with the option winning over the argument.
    if (width != 0) state->arg3 = width;
    if (height != 0) state->arg4 = height;
    if (HasGraphicOption(options, "ImageWidth=")) state->arg3 = NumberWord(GraphicOption(options, "ImageWidth="));
    if (HasGraphicOption(options, "ImageHeight=")) state->arg4 = NumberWord(GraphicOption(options, "ImageHeight="));
    // The nested insert works on the same state and may move its place in the walk, so the
    // position is saved here and put back before the status is tested, on failure as well.
    const std::uint32_t recordNumber = state->recordNumber;
    RecordNode* const current = state->current;
    // Lent for the duration of the insert and cleared right after, so the state does not keep a
    // pointer to the caller's text.
    state->bodyElementOptions = options;
    const Status s = InsertBodyFromNote(state->chunk, state, 0);
    state->bodyElementOptions = nullptr;
    state->recordNumber = recordNumber;
    state->current = current;
    if (s != 0) return s;
  }
  if (!alt.empty()) {
    if (Status s = WriteAltTextRecord(state, alt.c_str()); s != 0) return s;
  }
  const bool optionsNameBorder = options != nullptr && StrFindNoCase(options, "Border") != nullptr;
  if (Status s = AppendBorder(state, options, border, optionsNameBorder); s != 0) return s;
  if (!caption.empty()) {
    if (Status s = WriteCaption(state, options, caption.c_str()); s != 0) return s;
  }
  if (Status s = AppendWrap(state, wrapText, true); s != 0) return s;
  // The inline form has its image records in the group already, so a reference is needed just for
  // the other one.
  if (!inLine) {
    // A reference with a file path is marked with the file path class, which agrees with the flag
    // AppendReference sets for it.
    const std::uint16_t cls = reference.path.empty() ? kResourceClassImage : kClassFilePath;
    if (Status s = AppendReference(state, SigLinkAction, type, cls, reference, resource, false); s != 0) return s;
  }
  if (Status s = AppendImageAttributes(state, attributes); s != 0) return s;
  return AppendEndRecord(SigPicture, kPictureGroupVersion, writer);
}

Status BuildLinkedImageRecords(std::uint16_t kind, const char* name, const char* options, OperationState* state) {
  if (state == nullptr || name == nullptr) return lib::kMissing;
  KeldoRTItem* item = BuilderItem(state);
  // The item's default text is the lead of the run written first, so unlike BuildGraphicRecords
  // this cannot work without an item state.
  if (item == nullptr || item->state == nullptr) return lib::kMissing;
  const std::string link = name;
  const std::string alt = GraphicOption(options, "AltText=");
  const std::string caption = GraphicOption(options, "Caption=");
  const bool wantAttributes = options != nullptr && StrFindNoCase(options, "ImageHTML") != nullptr;
  const ImageAttributes attributes = wantAttributes ? ReadImageAttributes(options, nullptr, nullptr) : ImageAttributes{};
  // The link is measured against the 36-byte reference, while its own record has 24 fixed bytes,
  // so the test is 12 bytes stricter than the link needs.
  if (!TextsFit(link.size(), alt, caption, attributes)) return lib::kRefused;
  const std::string wrap = GraphicOption(options, "WrapText=");
  RecordWriter* writer = &state->writer;

  if (Status s = AppendTextRun("", 0, item->state->defaultText, writer); s != 0) return s;
  if (Status s = AppendBeginRecord(SigPicture, kPictureGroupVersion, writer); s != 0) return s;
  std::uint8_t picture[kLongRecord] = {};
  picture[26] = 2;
  // Here the wrap bit stands alone; 0x01, which BuildGraphicRecords sets, stays clear.
  picture[27] = Starts(wrap, "WRAP") ? 0x02 : 0;
  if (Status s = AppendLongRecord(state, SigPicture, picture, kLongRecord); s != 0) return s;

  std::uint8_t storage[kBuilderRecordRoom] = {};
  const auto storageLength = static_cast<std::uint32_t>(kStorageFixed + link.size());
  PutU16(storage, 0, SigStorageLink);
  PutU16(storage, 2, static_cast<std::uint16_t>(storageLength));
  // Kind 2 is stored as 4, and other kinds are stored as 1.
  PutU16(storage, 4, kind == 2 ? 4 : 1);
  const std::string load = GraphicOption(options, "LoadType=");
  // A missing or empty option gives 0, "Deferred" in any case gives 1, and another text gives 2.
  PutU16(storage, 6, load.empty() ? 0 : AsciiEqualNoCase(load, "Deferred") ? 1 : 2);
  PutU16(storage, 10, static_cast<std::uint16_t>(link.size()));
  std::memcpy(storage + kStorageFixed, link.data(), link.size());
  if (Status s = AppendEven(state, storage, SigStorageLink, storageLength); s != 0) return s;

  std::uint8_t graphic[kGraphicRecord] = {};
  std::uint16_t w = NumberWord(GraphicOption(options, "ImageWidth=")),
                h = NumberWord(GraphicOption(options, "ImageHeight="));
  // A size that is missing, 0 or not a number becomes 100, so "ImageWidth=0" does too.
  // BuildGraphicRecords would keep that 0.
  PutU16(graphic, 24, w != 0 ? w : kDefaultSize);
  PutU16(graphic, 26, h != 0 ? h : kDefaultSize);
  if (Status s = AppendLongRecord(state, SigGraphic, graphic, kGraphicRecord); s != 0) return s;
  if (!alt.empty()) {
    if (Status s = WriteAltTextRecord(state, alt.c_str()); s != 0) return s;
  }
  if (!caption.empty()) {
    if (Status s = WriteCaption(state, options, caption.c_str()); s != 0) return s;
  }
  // Without the plain words: "left" or "top" writes nothing here, and the WRAP and ALIGN forms
  // still work.
  if (Status s = AppendWrap(state, wrap, false); s != 0) return s;
  if (Status s = AppendImageAttributes(state, attributes); s != 0) return s;
  if (options != nullptr && std::strstr(options, "Border") != nullptr) {
    // There is no width argument on this path, so the border comes from the options alone.
    if (Status s = AppendBorder(state, options, nullptr, true); s != 0) return s;
  }
  return AppendEndRecord(SigPicture, kPictureGroupVersion, writer);
}

}  // namespace vorta
