/*
 * Builds the records of an inline picture from the complete bytes of an image, which come from a
 * file, a buffer or an attachment. Each entry point checks the option texts first, then runs its
 * appends inside Appended, which restores the writer when a step fails. The append helpers fill a
 * zeroed buffer at fixed offsets and pass it on to AppendRecord, so a field they do not set is
 * stored as zero. The picture, header and segment helpers have no rollback of their own; outside
 * callers must provide it.
 */
#include "richtext/records/para/image_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/writer/writer_mark.h"
#include "richtext/records/para/image_size.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kPictureVersion = 1;
constexpr std::uint32_t kLongRecord = 32;
constexpr std::uint8_t kGraphicVersion = 2;
constexpr std::uint8_t kPicturePixels = 0x01;
constexpr std::uint8_t kPictureSpansLines = 0x02;
constexpr std::uint16_t SigImageFloat = 0xE0;  // 224
constexpr std::uint16_t SigImageAlign = 0xDF;  // 223
constexpr std::uint32_t kAltFixed = 12;
constexpr std::uint32_t kPngInfoLength = 20;
constexpr std::uint16_t kPngInfoWord = 4;
constexpr std::size_t kOtherAttributesLength = 12;  // the fifth of the six lengths

bool Given(const char* text) { return text != nullptr && text[0] != '\0'; }
std::string_view View(const char* text) { return Given(text) ? std::string_view(text) : std::string_view(); }

// These two words must match whole, whereas AppendAlignment finds top, middle and bottom anywhere
// in the text. View turns a null alignment into an empty text, so callers need not test for it.
bool SideAlignment(const char* alignment) {
  return AsciiEqualNoCase(View(alignment), "left") || AsciiEqualNoCase(View(alignment), "right");
}

// The element being appended: its options and the texts its records take.
struct Element {
  RecordWriter* writer;
  // Held by reference, so the caller's options must outlive the element.
  const ImageRecordOptions& options;
  std::string attributes;  // hspace and vspace
};

// Texts longer than their records hold are refused before anything is
// written.
Status CheckTexts(Element& e) {
  // Besides checking, this fills e.attributes, which AppendOptionRecords later tests and writes.
  // It must run once per element: a second call would append the same attributes again.
  const ImageRecordOptions& o = e.options;
  // An hspace of 5 and a vspace of 3 give hspace='5' vspace='3'; the space after the first
  // separates the two.
  if (Given(o.hspace)) e.attributes += "hspace='" + std::string(o.hspace) + "' ";
  if (Given(o.vspace)) e.attributes += "vspace='" + std::string(o.vspace) + "'";
  const bool altFits = !Given(o.altText) || std::strlen(o.altText) <= kMaxMemoryRecord - kAltFixed;
  // The extra byte leaves room for the padding that AppendAttributes adds to an odd length.
  const bool attributesFit = e.attributes.size() + html_attr::kFixedSize + 1 <= kMaxMemoryRecord;
  if (altFits && attributesFit) return 0;
  LogMessage(0, "%s: Picture texts longer than their records hold are not written",
             e.writer->session != nullptr ? e.writer->session->productName : "Vorta");
  // The writer keeps this code in addition to the returned status, so a caller that looks only at
  // the writer also learns of the refusal.
  e.writer->errorCode = script_error::kStructuralIntegrity;
  return lib::kRefused;
}

// Writes the signature into bytes 0 and 1 and a 32-bit length into bytes 4 to 7, so callers place
// their own fields from offset 8 on.
Status AppendLong(RecordWriter* writer, std::uint16_t signature, std::uint8_t* record, std::uint32_t length) {
  PutU16(record, 0, signature);
  PutU32(record, 4, length);
  return AppendRecord(record, signature, length, writer);
}


// Carries the size and segment count of a PNG, which the image header does not state in full. This
// is a short record: signature and length take one byte each, so both must stay below 256.
Status AppendPngInfo(RecordWriter* writer, std::uint32_t dataSize, std::uint32_t segments) {
  std::uint8_t record[kPngInfoLength] = {static_cast<std::uint8_t>(SigPngInfo), kPngInfoLength};
  PutU16(record, 2, kPngInfoWord);
  PutU32(record, 4, dataSize);
  PutU32(record, 8, segments);
  return AppendRecord(record, SigPngInfo, kPngInfoLength, writer);
}

// CheckTexts must have bounded the text, because both lengths are stored in 16 bits. A text of 5
// characters gives a length of 17 in a buffer of 18 bytes, the last one a zero after the odd
// length.
Status AppendAltText(RecordWriter* writer, const char* text) {
  const std::size_t textLength = std::strlen(text);
  const auto length = static_cast<std::uint32_t>(kAltFixed + textLength);
  std::vector<std::uint8_t> record(length + 1, 0);
  PutU16(record.data(), 0, SigAltText);
  PutU16(record.data(), 2, static_cast<std::uint16_t>(length));
  PutU16(record.data(), alt_text::kTextLength, static_cast<std::uint16_t>(textLength));
  std::memcpy(record.data() + alt_text::kText, text, textLength);
  return AppendRecord(record.data(), SigAltText, length, writer);
}

// Style 1 and the width on all four sides; then the border options (file
// form) or the colour marked as RGB black.
Status AppendBorder(RecordWriter* writer, const char* width, const char* options, bool fileForm) {
  std::uint8_t record[border::kSize] = {};
  PutU16(record, 0, SigBorder);
  PutU16(record, 2, border::kSize);
  if (Given(width)) {
    // atoi stops at the first character that is not a digit, so "2px" gives 2 and a text without a
    // leading number gives 0.
    const auto thickness = static_cast<std::uint16_t>(std::atoi(width));
    PutU16(record, border::kStyle, 1);
    for (std::size_t at : {border::kThicknessTop, border::kThicknessLeft, border::kThicknessBottom,
                           border::kThicknessRight})
      PutU16(record, at, thickness);
  }
  if (fileForm) {
    // The last argument is 0 when the width above has already set style and thickness, and 1 when
    // they are still zero.
    ParseBorderOptions(writer->session, SigBorder, record, options != nullptr ? options : "", Given(width) ? 0 : 1);
  } else {
    PutU16(record, border::kColor, kColorRgb);
  }
  return AppendRecord(record, SigBorder, border::kSize, writer);
}

Status AppendAttributes(RecordWriter* writer, const std::string& text) {
  std::vector<std::uint8_t> record(html_attr::kFixedSize + text.size() + 1, 0);
  auto length = static_cast<std::uint32_t>(html_attr::kFixedSize + text.size());
  // Rounds up to an even length, 57 to 58 for example; the buffer was made one byte longer so that
  // the pad byte exists and is zero.
  length += length & 1u;
  PutU16(record.data(), 0, SigHtmlAttributes);
  PutU16(record.data(), html_attr::kLength, static_cast<std::uint16_t>(length));
  // The text's own length is stored without the padding, so the pad byte does not count as part of
  // the attributes.
  PutU16(record.data(), kOtherAttributesLength, static_cast<std::uint16_t>(text.size()));
  std::memcpy(record.data() + html_attr::kStrings, text.data(), text.size());
  return AppendRecord(record.data(), SigHtmlAttributes, length, writer);
}

Status AppendAlignment(RecordWriter* writer, const char* alignment) {
  // The tests run in order and the first match decides: a text holding both top and bottom is
  // written as top. The caller must have checked that the alignment is given, since the searches
  // use it directly.
  std::uint16_t signature = 0;
  std::uint16_t value = 0;
  if (SideAlignment(alignment)) {
    signature = SigImageFloat;
    value = AsciiEqualNoCase(alignment, "left") ? 1 : 2;
  } else if (StrFindNoCase(alignment, "top") != nullptr) {
    signature = SigImageAlign;
    value = 2;
  } else if (StrFindNoCase(alignment, "middle") != nullptr) {
    signature = SigImageAlign;
    value = 1;
  } else if (StrFindNoCase(alignment, "bottom") != nullptr) {
    signature = SigImageAlign;
    value = 5;
  } else {
    // An unknown alignment is no error; the picture simply gets no alignment record.
    return 0;
  }
  // Both signatures fit in one byte, which this four-byte form needs: signature, length, then a
  // 16-bit value.
  std::uint8_t record[4] = {static_cast<std::uint8_t>(signature), 4};
  PutU16(record, 2, value);
  return AppendRecord(record, signature, sizeof record, writer);
}

// The records after the segments, each when its option is given; the
// border of the file form takes the border options, the others mark their
// colour as RGB black.
Status AppendOptionRecords(const Element& e, bool fileForm) {
  const ImageRecordOptions& o = e.options;
  RecordWriter* w = e.writer;
  if (Given(o.altText)) {
    if (Status s = AppendAltText(w, o.altText); s != 0) return s;
  }
  const char* borderOptions = fileForm && Given(o.borderOptions) ? o.borderOptions : nullptr;
  // In the file form border options alone are enough for a border record; elsewhere only a width
  // brings one about.
  if (Given(o.borderWidth) || borderOptions != nullptr) {
    if (Status s = AppendBorder(w, o.borderWidth, borderOptions, fileForm); s != 0) return s;
  }
  if (!e.attributes.empty()) {
    if (Status s = AppendAttributes(w, e.attributes); s != 0) return s;
  }
  if (Given(o.alignment)) return AppendAlignment(w, o.alignment);
  return 0;
}

// Runs one element's steps; a failure takes back everything they appended.
template <class Steps>
Status Appended(RecordWriter* writer, Steps steps) {
  // The mark must be taken before the steps run, as it is the point the rollback returns to. The
  // steps run before this returns, so they may capture the caller's locals by reference.
  const WriterMark mark = MarkWriter(writer);
  const Status status = steps();
  if (status != 0) RollBackWriter(writer, mark);
  return status;
}

// The size of a GIF or JPEG; JPEG without a frame header: false.
bool ReadGifOrJpegSize(std::uint16_t type, std::span<const std::uint8_t> bytes, ImageSize* size) {
  // Every type other than GIF goes to the JPEG reader, so callers must have ruled out other types.
  if (type == image_type::kGif) return GifScreenSize(bytes, size);
  return JpegFrameSize(bytes, size);
}

Status ImageFromFileBytes(const Element& e, std::uint16_t type, std::span<const std::uint8_t> bytes, bool wrapped) {
  // The picture record, and BEGIN when wrapped, are already in the writer at this point, so a bad
  // image header relies on Appended to take them back.
  RecordWriter* w = e.writer;
  const ImageRecordOptions& o = e.options;
  const auto length = static_cast<std::uint32_t>(bytes.size());
  ImageSize size;
  bool png = false;
  if (type == image_type::kPng) {
    if (PngHeaderSize(bytes, &size) != PngHeader::kRead) return lib::kInvalid;
    png = true;
  } else if (type != image_type::kGif && type != image_type::kJpeg) {
    return lib::kInvalid;
  } else if (!ReadGifOrJpegSize(type, bytes, &size)) {
    return lib::kInvalid;
  }
  // A zero keeps the size read from the image, each dimension on its own: a width of 50 on a 200
  // by 80 image gives 50 by 80.
  if (o.width != 0) size.width = o.width;
  if (o.height != 0) size.height = o.height;
  const std::uint32_t segments = ImageSegmentCount(length);
  // For a PNG the header holds zeros and the PNG record holds the figures: 25,000 bytes give 0 and
  // 0 here, then 25,000 and 3 there.
  if (Status s = AppendImageHeaderRecord(w, type, size.width, size.height, png ? 0 : length, png ? 0 : segments);
      s != 0)
    return s;
  if (png) {
    if (Status s = AppendPngInfo(w, length, segments); s != 0) return s;
  }
  if (Status s = AppendImageSegments(w, bytes.data(), length); s != 0) return s;
  // Without a BEGIN record there must be no END, and the option records are left out with it.
  if (!wrapped) return 0;
  if (Status s = AppendOptionRecords(e, true); s != 0) return s;
  return AppendEndRecord(SigPicture, kPictureVersion, w);
}

// The whole file; lib::kNoMemory for a short read.
Status ReadWholeFile(std::FILE* file, std::vector<std::uint8_t>* bytes) {
  if (std::fseek(file, 0, SEEK_END) != 0) return lib::kNoMemory;
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return lib::kNoMemory;
  // Lengths are 32-bit from here on, so a larger file is refused before ImageFromFileBytes narrows
  // its size.
  if (static_cast<unsigned long>(end) > 0xFFFFFFFFul - 2) return lib::kNoMemory;
  bytes->resize(static_cast<std::size_t>(end));
  // An empty file skips the read and succeeds with an empty vector; ConvertImageFileToRecords
  // deals with that case.
  if (end > 0 && std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size()) return lib::kNoMemory;
  return 0;
}

}  // namespace

Status AppendPicture(RecordWriter* writer, std::uint8_t flags, std::uint16_t width, std::uint16_t height,
                     std::uint16_t resize) {
  std::uint8_t record[kLongRecord] = {};
  PutU16(record, 8, width);
  PutU16(record, 10, height);
  PutU16(record, 24, resize);
  record[26] = kGraphicVersion;
  record[27] = flags;
  return AppendLong(writer, SigPicture, record, kLongRecord);
}

// The segment count has to agree with what AppendImageSegments writes for the same data;
// ImageSegmentCount gives that number, as both work from kImageSegmentBytes.
Status AppendImageHeaderRecord(RecordWriter* writer, std::uint16_t type, std::uint16_t width, std::uint16_t height,
                               std::uint32_t dataSize, std::uint32_t segments) {
  std::uint8_t record[kLongRecord] = {};
  PutU16(record, 8, type);
  PutU16(record, 10, width);
  PutU16(record, 12, height);
  PutU32(record, 16, dataSize);
  PutU32(record, 20, segments);
  return AppendLong(writer, SigImageHeader, record, kLongRecord);
}

Status AppendImageSegments(RecordWriter* writer, const std::uint8_t* data, std::uint32_t size) {
  // One byte more than a full segment: an odd piece gets its pad byte.
  std::vector<std::uint8_t> record(kImageSegmentFixed + kImageSegmentBytes + 1, 0);
  // With 10,245 bytes the first record holds 10,240 and the second 5, padded to 6, for a record
  // length of 18. A size of zero appends nothing.
  for (std::uint32_t at = 0; at < size; at += kImageSegmentBytes) {
    const std::uint32_t piece = size - at < kImageSegmentBytes ? size - at : kImageSegmentBytes;
    const std::uint32_t room = piece + (piece & 1u);
    // Both sizes are stored, the real one and the padded one, so a reader can tell the pad byte
    // from image data.
    PutU16(record.data(), 8, static_cast<std::uint16_t>(piece));
    PutU16(record.data(), 10, static_cast<std::uint16_t>(room));
    std::memcpy(record.data() + kImageSegmentFixed, data + at, piece);
    // The buffer is reused for each segment, so without this a short odd piece would be padded
    // with a byte of the previous one.
    record[kImageSegmentFixed + piece] = 0;
    if (Status s = AppendLong(writer, SigImageSegment, record.data(), kImageSegmentFixed + room); s != 0) return s;
  }
  return 0;
}

Status ConvertImageFileToRecords(const char* path, std::uint16_t type, RecordWriter* writer,
                                 const ImageRecordOptions& options) {
  if (path == nullptr || writer == nullptr) return lib::kInvalid;
  std::FILE* raw = nullptr;
  if (OsOpenFile(path, "rb", &raw) != st::kOk) {
    LogMessage(lib::kBadTarget, "Unable to open file '%s'", path);
    return lib::kBadTarget;
  }
  // Owns the open file from here, so each early return below closes it.
  const OsFilePtr file(raw);
  std::vector<std::uint8_t> bytes;
  if (Status s = ReadWholeFile(file.get(), &bytes); s != 0) return s;
  // Comes before the checks of texts and type, so an empty file succeeds even with options that
  // would otherwise be refused.
  if (bytes.empty()) return 0;
  Element e{writer, options, {}};
  if (Status s = CheckTexts(e); s != 0) return s;
  // The border width is not part of this test, so a width alone neither wraps the picture nor
  // brings a border in the file form.
  const bool wrapped = Given(options.altText) || Given(options.alignment) || Given(options.hspace) ||
                       Given(options.vspace) || Given(options.borderOptions);
  return Appended(writer, [&]() -> Status {
    if (wrapped) {
      if (Status s = AppendBeginRecord(SigPicture, kPictureVersion, writer); s != 0) return s;
    }
    const std::uint8_t flags = SideAlignment(options.alignment) ? kPictureSpansLines : 0;
    if (Status s = AppendPicture(writer, flags, 0, 0, 0); s != 0) return s;
    return ImageFromFileBytes(e, type, bytes, wrapped);
  });
}

Status ImageBufferToRecords(const std::uint8_t* data, std::uint32_t length, std::uint16_t type,
                            RecordWriter* writer, const ImageRecordOptions& options, bool noWrap) {
  if (writer == nullptr) return lib::kInvalid;
  if (data == nullptr || length < 10) return lib::kNoMemory;
  Element e{writer, options, {}};
  if (Status s = CheckTexts(e); s != 0) return s;
  const std::span<const std::uint8_t> bytes(data, length);
  ImageSize size;
  bool png = false;
  if (type == image_type::kPng) {
    const PngHeader header = PngHeaderSize(bytes, &size);
    // A missing signature is let through here, unlike in the file form, and the size then keeps
    // its defaults unless the options replace it.
    if (header == PngHeader::kOtherChunk || header == PngHeader::kTooLarge) return lib::kInvalid;
    png = true;
  } else if (type != image_type::kGif && type != image_type::kJpeg) {
    return lib::kInvalid;
  } else if (!ReadGifOrJpegSize(type, bytes, &size)) {
    return lib::kInvalid;
  }
  if (options.width != 0) size.width = options.width;
  if (options.height != 0) size.height = options.height;
  // noWrap drops only BEGIN and END; the picture's flags and the alignment record still follow the
  // option.
  const bool wrapped = Given(options.alignment) && !noWrap;
  const std::uint32_t segments = ImageSegmentCount(length);
  return Appended(writer, [&]() -> Status {
    if (wrapped) {
      if (Status s = AppendBeginRecord(SigPicture, kPictureVersion, writer); s != 0) return s;
    }
    const std::uint8_t flags = SideAlignment(options.alignment) ? kPictureSpansLines : 0;
    if (Status s = AppendPicture(writer, flags, 0, 0, 0); s != 0) return s;
    // A PNG gets a zero data size but its real segment count here, whereas the file form puts zero
    // in both.
    if (Status s = AppendImageHeaderRecord(writer, type, size.width, size.height, png ? 0 : length, segments);
        s != 0)
      return s;
    if (png) {
      if (Status s = AppendPngInfo(writer, length, segments); s != 0) return s;
    }
    if (Status s = AppendImageSegments(writer, data, length); s != 0) return s;
    if (Status s = AppendOptionRecords(e, false); s != 0) return s;
    return wrapped ? AppendEndRecord(SigPicture, kPictureVersion, writer) : 0;
  });
}

Status AttachmentToImageRecords(NoteHandle note, const char* name, std::uint16_t type, RecordWriter* writer,
                                const ImageRecordOptions& options) {
  if (name == nullptr || writer == nullptr) return lib::kInvalid;
  Element e{writer, options, {}};
  // Done before the attachment is read, so refused texts cost no read.
  if (Status s = CheckTexts(e); s != 0) return s;
  std::uint8_t* raw = nullptr;
  std::uint32_t length = 0;
  if (Status s = ReadAttachmentToMemory(note, name, &raw, &length, false); s != 0)
    return s == lib::kNoItem ? files_status::kNotFound : s;
  // The buffer is released with free on every return below; the span and the steps use it only
  // while this owner is alive.
  const std::unique_ptr<std::uint8_t, decltype(&std::free)> data(raw, &std::free);
  const std::span<const std::uint8_t> bytes(raw, length);
  ImageSize size;
  bool read = false;
  if (type == image_type::kGif || type == image_type::kJpeg) read = ReadGifOrJpegSize(type, bytes, &size);
  // An unreadable header is no failure for an attachment. The caller's size then stands in for the
  // one not read, which is also how a PNG gets its size, as its header is not examined.
  if (!read) {
    if (options.width != 0) size.width = options.width;
    if (options.height != 0) size.height = options.height;
  }
  const bool wrapped = Given(options.altText) || Given(options.alignment) || Given(options.hspace) ||
                       Given(options.vspace);
  return Appended(writer, [&]() -> Status {
    if (wrapped) {
      if (Status s = AppendBeginRecord(SigPicture, kPictureVersion, writer); s != 0) return s;
    }
    const std::uint8_t flags =
        static_cast<std::uint8_t>(kPicturePixels | (SideAlignment(options.alignment) ? kPictureSpansLines : 0));
    // The caller's size goes into the picture record: a 300 by 200 GIF shown at 150 by 100 has 150
    // by 100 here and 300 by 200 in the image header.
    if (Status s = AppendPicture(writer, flags, options.width, options.height, 1); s != 0) return s;
    if (Status s = AppendImageHeaderRecord(writer, type, size.width, size.height, length, ImageSegmentCount(length));
        s != 0)
      return s;
    if (Status s = AppendImageSegments(writer, raw, length); s != 0) return s;
    // Runs whether or not the picture is wrapped, so a border width alone still gets its record.
    if (Status s = AppendOptionRecords(e, false); s != 0) return s;
    return wrapped ? AppendEndRecord(SigPicture, kPictureVersion, writer) : 0;
  });
}

}  // namespace vorta
