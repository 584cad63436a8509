// Where the text of a MIME export goes: lines, raw text and JSON strings
// to the stream or the caller's buffer, the buffer's hand-over to the text
// callback, and MIME part items of the note.
#include <cstring>

#include "export/mime/mime_state.h"
#include "files/codecs/escape.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "foundation/elements/properties/option_value.h"
#include "platform/store/content/mime_part.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

bool Lookup(const std::string& options, const char* name, std::string* value) {
  if (options.empty()) return false;
  char text[kOptionValueMax + 1] = {};
  if (GetOption(options.c_str(), name, text) == 0) return false;
  if (value != nullptr) *value = text;
  return true;
}

// Appends to the caller's buffer, handing it over first when the text
// would not fit; a text larger than the whole buffer is a short write.
void Append(MimeState& s, std::string_view text) {
  if (text.empty() || s.buffer == nullptr) return;
  if (s.offset + text.size() + 1 > s.capacity) HandOver(s);
  if (s.offset + text.size() + 1 > s.capacity) {
    if (s.status == 0) s.status = lib::kInvalid;
    return;
  }
  std::memcpy(s.buffer + s.offset, text.data(), text.size());
  s.offset += static_cast<std::uint32_t>(text.size());
  s.buffer[s.offset] = '\0';
}

}  // namespace

bool MimeOption(const MimeState& s, const char* name, std::string* value) {
  return Lookup(s.mimeOptions, name, value);
}

bool MimeOptionYes(const MimeState& s, const char* name) {
  std::string value;
  return MimeOption(s, name, &value) && AsciiEqualNoCase(value, "Yes");
}

bool RenderOption(const MimeState& s, const char* name, std::string* value) {
  return Lookup(s.renderOptions, name, value);
}

void PutText(MimeState& s, std::string_view text) {
  if (text.empty()) return;
  if (s.output == MimeOutput::kStream) {
    if (s.stream != nullptr && std::fwrite(text.data(), 1, text.size(), s.stream) != text.size() && s.status == 0)
      s.status = lib::kInvalid;
  } else if (s.output == MimeOutput::kBuffer) {
    Append(s, text);
  }
}

void EmitLine(MimeState& s, std::string_view line) {
  if (line.size() > kMimeLineMax - 1) line = line.substr(0, kMimeLineMax - 1);
  s.currentLine.assign(line);
  if (line.empty()) return;
  std::string text(line);
  text += s.output == MimeOutput::kStream ? "\n" : s.eol;
  PutText(s, text);
}

void PutJsonEscaped(MimeState& s, std::string_view text) { PutText(s, JsonEscaped(text)); }

const void* ExtractionKey(const KeldoRTItem* item) {
  for (const std::uint8_t b : item->decryptState)
    if (b != 0) return item->decryptState;
  return nullptr;
}

bool HandText(MimeState& s, std::string_view text) {
  if (s.output != MimeOutput::kBuffer || text.empty()) return false;
  const MimeExport& r = *s.request;
  s.currentLine = "Event Restart";
  if (r.exportContext != nullptr && r.exportContext->textCallback != nullptr) {
    r.exportContext->textCallback(r.exportContext, text.data(), static_cast<std::uint32_t>(text.size()));
  } else if (r.textCallback != nullptr) {
    // The callback takes 16-bit lengths: a long text goes in pieces.
    KeldoRTChunk* chunk = s.item->defaultChunk;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = text.size() - at > 65535 ? 65535 : text.size() - at;
      r.textCallback(chunk, text.data() + at, static_cast<std::uint16_t>(piece));
      at += piece;
    }
  } else {
    return false;  // no callback: the text stays for the caller
  }
  s.currentLine.clear();
  return true;
}

void HandOver(MimeState& s) {
  if (s.buffer == nullptr || s.offset == 0) return;
  if (!HandText(s, std::string_view(s.buffer, s.offset))) return;
  std::memset(s.buffer, 0, s.offset);
  s.offset = 0;
}

std::uint32_t BufferRoom(const MimeState& s) {
  return s.capacity > s.offset + 1 ? s.capacity - s.offset - 1 : 0;
}

std::uint32_t PartBodyRoom(std::size_t boundaryLength, std::size_t headersLength) {
  const std::size_t used = kMimePartStructSize + boundaryLength + headersLength + 12;
  return used < kMimePartBlock ? static_cast<std::uint32_t>(kMimePartBlock - used) : 0;
}

void ReportStatus(MimeState& s, Status status) {
  if (status == 0) return;
  s.item->lastStatus = status;
  // A step that named its own error (an item that is not rich text) keeps it.
  if (s.item->errorToRaise == 0) s.item->errorToRaise = script_error::kApiError;
}

void AppendPartItem(MimeState& s, std::uint8_t type, std::uint32_t flags, std::string_view boundary,
                    std::string_view headers, std::string_view body) {
  MimePart part;
  part.partType = type;
  part.flags = flags;
  part.boundary.assign(boundary);
  part.headers.assign(headers);
  part.body.assign(body);
  const Status status = MimePartAppend(s.item->noteHandle, s.outputName, part);
  if (status != 0) {
    s.status = status;
    ReportStatus(s, status);
  }
}

}  // namespace vorta
