// WriteImagePart: the header block of each producer's layout, and the
// part on the stream, in the caller's buffer, as a MIME part item, or as
// an entry of the JSON description.
#include "export/mime/mime_image_part.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "export/item/temp_file.h"
#include "files/codecs/base64.h"
#include "platform/os/os_file.h"
#include "files/codecs/escape.h"
#include "foundation/base/status.h"
#include "platform/store/content/attach.h"
#include "platform/store/content/mime_part.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

// Room the caller's buffer keeps beyond a part's header text.
constexpr std::uint32_t kBufferSlack = 132;
constexpr std::uint16_t kSpillEncoding = 0x0900;

// The header block; `e` ends each line, and an empty line ends the block.
std::string HeaderBlock(const ImagePart& p, const std::string& e, bool item) {
  const std::string type = "Content-Type: " + p.type;
  const std::string id = "Content-ID: " + p.contentId;
  const std::string base64 = "Content-Transfer-Encoding: base64";
  switch (p.layout) {
    case ImageLayout::kCollection:
      return type + e + id + e + base64 + e + e;
    case ImageLayout::kAttachedLarge:
      if (item)
        return type + " " + e + "Content-Disposition: inline" + e + id + e + "Content-Transfer-Encoding: binary" + e + e;
      break;
    case ImageLayout::kPicture:
      if (item) return type + e + base64 + e + id + e + e + e;
      break;
    case ImageLayout::kPictureNamed:
      if (item) {
        // The name is the content id without its brackets, quoted.
        const std::string name = p.contentId.substr(1, p.contentId.size() - 2) + "." + p.type.substr(6);
        return type + "; name=\"" + name + "\"" + e + "Content-Disposition: inline; filename=\"" + name + "\"" + e +
               base64 + e + id + e + e + e;
      }
      break;
    default:
      if (item) return type + e + id + e + base64 + e + e;
      break;
  }
  return type + e + base64 + e + id + e + e;
}

// The JSON entry up to the opening of its data member.
std::string JsonOpening(MimeState& s, const ImagePart& p) {
  const std::string e = s.eol;
  std::string out = s.firstEntry ? std::string() : "," + e;
  s.firstEntry = false;
  auto member = [&](const char* name, std::string_view value) {
    out += " \"" + std::string(name) + "\":\"" + JsonEscaped(value) + "\"," + e;
  };
  out += " {" + e;
  member("contentType", p.type);
  member("contentID", p.contentId);
  if (p.layout == ImageLayout::kPicture || p.layout == ImageLayout::kPictureNamed) {
    member("contentTransferEncoding", "base64");
    member("contentDisposition", "inline");
  } else if (p.layout == ImageLayout::kResource) {
    member("contentTransferEncoding", "base64");
  } else {
    member("contentDisposition", "inline");
    member("contentTransferEncoding", "base64");
  }
  return out + " \"data\":\"";
}

std::string JsonClosing(const MimeState& s) {
  const std::string e = s.eol;
  return "\"," + e + " \"boundary\":\"" + s.relatedBoundary + "\"" + e + " }";
}

void RecordFailure(MimeState& s, Status status) {
  if (status == 0) return;
  s.status = status;
  ReportStatus(s, status);
}

void ToStream(MimeState& s, ImagePart& p) {
  if (s.jsonMode) PutText(s, JsonOpening(s, p));
  else PutText(s, "--" + s.relatedBoundary + s.eol + HeaderBlock(p, s.eol, false));
  if (p.writeData) {
    std::fflush(s.stream);
    RecordFailure(s, p.writeData(s.stream, ImageLineMode(s)));
  } else {
    PutText(s, p.data);
  }
  if (s.jsonMode) PutText(s, JsonClosing(s));
  std::fflush(s.stream);
  RecordFailure(s, s.status);
}

void ToBuffer(MimeState& s, ImagePart& p) {
  const std::string head =
      s.jsonMode ? JsonOpening(s, p) : "--" + s.relatedBoundary + s.eol + HeaderBlock(p, s.eol, false);
  const auto needed = static_cast<std::uint64_t>(head.size()) + kBufferSlack;
  if (s.offset + needed >= s.capacity) HandOver(s);
  if (s.offset + needed >= s.capacity) {
    // Not even an empty buffer takes it: the part is lost, and says so.
    RecordFailure(s, lib::kInvalid);
    return;
  }
  PutText(s, head);
  HandOver(s);
  HandText(s, p.data);
  if (s.jsonMode) PutText(s, JsonClosing(s));
}

void ToItem(MimeState& s, ImagePart& p) {
  const std::string boundary = "--" + s.relatedBoundary + "\r\n";
  const std::string headers = HeaderBlock(p, "\r\n", true);
  const bool fits = p.data.size() <= PartBodyRoom(boundary.size(), headers.size());
  if ((p.spill || !fits) && p.flags == 3) {
    if (p.spillName.empty()) p.spillName = "mime0_" + s.sourceUnid.substr(24) + "." + p.type.substr(6);
    // The file holds the picture's bytes: the part's reader encodes them.
    std::vector<std::uint8_t> bytes(p.data.size() / 4 * 3 + 3);
    bytes.resize(Base64Decode(p.data.data(), bytes.data(), static_cast<std::uint32_t>(p.data.size()),
                              static_cast<std::uint32_t>(bytes.size())));
    const Status st = SpillToAttachment(s, p.spillName, bytes);
    if (st != 0) {
      RecordFailure(s, st);
      return;
    }
    AppendPartItem(s, kMimePartBody, p.flags | kMimePartBodyInFile, boundary, headers, p.spillName);
    return;
  }
  AppendPartItem(s, kMimePartBody, p.flags, boundary, headers, p.data);
}

}  // namespace

std::uint16_t ImageLineMode(const MimeState& s) {
  if (s.jsonMode) return base64_mode::kJson;
  return s.output == MimeOutput::kStream ? base64_mode::kLf : base64_mode::kCrLf;
}

Status SpillToAttachment(MimeState& s, const std::string& name, std::span<const std::uint8_t> bytes) {
  TempFile file("mim");
  if (!file.made()) return st::kIoError;
  // The file was made exclusively under a generated name: it is ours.
  std::FILE* f = nullptr;
  if (OsOpenFile(file.path(), "wb", &f) != st::kOk || f == nullptr) return st::kIoError;
  Status st = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() ? 0 : st::kIoError;
  if (std::fclose(f) != 0 && st == 0) st = st::kIoError;
  if (st != 0) return st;
  return AttachFile(s.item->noteHandle, "$FILE", 5, file.path(), name.c_str(), kSpillEncoding);
}

namespace {

// The body the writer makes, kept in memory for the buffer and part items.
Status DataOfWriter(ImagePart& p, std::uint16_t mode) {
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* f = open_memstream(&text, &length);
  if (f == nullptr) return lib::kNoMemory;
  const Status st = p.writeData(f, mode);
  std::fclose(f);
  if (st == 0) p.data.assign(text, length);
  std::free(text);
  return st;
}

}  // namespace

void WriteImagePart(MimeState& s, ImagePart& part) {
  if (s.output != MimeOutput::kStream && part.writeData && part.data.empty()) {
    if (const Status st = DataOfWriter(part, ImageLineMode(s)); st != 0) {
      RecordFailure(s, st);
      return;
    }
  }
  if (s.output == MimeOutput::kStream) ToStream(s, part);
  else if (s.output == MimeOutput::kBuffer) ToBuffer(s, part);
  else ToItem(s, part);
}

}  // namespace vorta
