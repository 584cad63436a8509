// Attachments written out as text: each CR LF becomes LF, also when the CR
// ends one extracted piece and the LF starts the next.
#include <cstring>

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "platform/store/content/attach.h"

namespace vorta {

namespace {

constexpr std::uint32_t kRunPiece = 4096;

struct TextSink {
  std::FILE* file = nullptr;
  KeldoSession* session = nullptr;
  bool heldCr = false;  // a CR ended the last piece
  Status failure = st::kOk;
};

void Put(TextSink* t, const std::uint8_t* bytes, std::uint32_t n) {
  while (n > 0 && t->failure == st::kOk) {
    const std::uint32_t run = n < kRunPiece ? n : kRunPiece;
    if (t->file != nullptr) {
      if (std::fwrite(bytes, 1, run, t->file) != run) t->failure = st::kIoError;
    } else if (AppendNamedText(t->session, run, kActOnTextBuffer, bytes, 0) != run) {
      t->failure = lib::kNoMemory;
    }
    bytes += run;
    n -= run;
  }
}

Status TextCallback(const void* data, std::uint32_t count, void* state) {
  auto* t = static_cast<TextSink*>(state);
  const auto* p = static_cast<const std::uint8_t*>(data);
  static constexpr std::uint8_t kCr = '\r';
  if (count == 0) return t->failure;
  std::uint32_t start = 0;
  if (t->heldCr) {
    t->heldCr = false;
    if (p[0] != '\n') Put(t, &kCr, 1);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (p[i] != '\r') continue;
    if (i + 1 == count) {
      Put(t, p + start, i - start);
      t->heldCr = true;
      return t->failure;
    }
    if (p[i + 1] == '\n') {
      Put(t, p + start, i - start);
      start = i + 1;
    }
  }
  Put(t, p + start, count - start);
  return t->failure;
}

Status ExtractAsText(NoteHandle note, const char* name, const void* parameter, TextSink* sink) {
  AttachmentMatch m;
  const Status found = FindAttachment(note, name, &m);
  if (found == st::kItemNotFound) return files_status::kNotFound;
  if (found != st::kOk) return found;
  const Status s = AttachExtract(note, m.item, parameter, 0, TextCallback, sink);
  if (sink->failure != st::kOk) return sink->failure;
  if (s != st::kOk) return s;
  if (sink->heldCr) {
    static constexpr std::uint8_t kCr = '\r';
    Put(sink, &kCr, 1);
  }
  return sink->failure;
}

}  // namespace

Status ExtractAttachmentAsText(NoteHandle note, const char* name, const void* extractionParameter,
                               std::FILE* file) {
  if (name == nullptr || file == nullptr) return files_status::kBadArgument;
  TextSink sink;
  sink.file = file;
  return ExtractAsText(note, name, extractionParameter, &sink);
}

Status ExtractAttachmentToActOnText(KeldoSession* session, NoteHandle note, const char* name,
                                    const void* extractionParameter) {
  if (session == nullptr || name == nullptr) return files_status::kBadArgument;
  TextSink sink;
  sink.session = session;
  return ExtractAsText(note, name, extractionParameter, &sink);
}

}  // namespace vorta
