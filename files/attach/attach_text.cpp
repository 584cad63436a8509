// Attachments written out as text: each CR LF becomes LF, also when the CR
// ends one extracted piece and the LF starts the next.
#include <cstring>

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "platform/store/content/attach.h"

namespace vorta {

namespace {

constexpr std::uint32_t kRunPiece = 4096;
constexpr std::uint8_t kCr = '\r';

void PutToFile(AttachmentTextState* t, const std::uint8_t* bytes, std::uint32_t run) {
  if (std::fwrite(bytes, 1, run, t->file) != run) t->failure = st::kIoError;
}

void PutToActOnText(AttachmentTextState* t, const std::uint8_t* bytes, std::uint32_t run) {
  if (AppendNamedText(t->session, run, kActOnTextBuffer, bytes, 0) != run) t->failure = lib::kNoMemory;
}

using PutFn = void (*)(AttachmentTextState*, const std::uint8_t*, std::uint32_t);

void Put(AttachmentTextState* t, PutFn put, const std::uint8_t* bytes, std::uint32_t n) {
  while (n > 0 && t->failure == st::kOk) {
    const std::uint32_t run = n < kRunPiece ? n : kRunPiece;
    put(t, bytes, run);
    bytes += run;
    n -= run;
  }
}

// One extracted piece written with each CR LF made LF; a CR that ends the
// piece waits for the next one.
Status WriteTextPiece(const void* data, std::uint32_t count, AttachmentTextState* t, PutFn put) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (count == 0) return t->failure;
  std::uint32_t start = 0;
  if (t->heldCr) {
    t->heldCr = false;
    if (p[0] != '\n') Put(t, put, &kCr, 1);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (p[i] != '\r') continue;
    if (i + 1 == count) {
      Put(t, put, p + start, i - start);
      t->heldCr = true;
      return t->failure;
    }
    if (p[i + 1] == '\n') {
      Put(t, put, p + start, i - start);
      start = i + 1;
    }
  }
  Put(t, put, p + start, count - start);
  return t->failure;
}

Status ExtractAsText(NoteHandle note, const char* name, const void* parameter, AttachmentTextState* state,
                     Status (*callback)(const void*, std::uint32_t, void*), PutFn put) {
  AttachmentMatch m;
  const Status found = FindAttachment(note, name, &m);
  if (found == st::kItemNotFound) return files_status::kNotFound;
  if (found != st::kOk) return found;
  const Status s = AttachExtract(note, m.item, parameter, 0, callback, state);
  if (state->failure != st::kOk) return state->failure;
  if (s != st::kOk) return s;
  if (state->heldCr) Put(state, put, &kCr, 1);
  return state->failure;
}

}  // namespace

Status AttachmentTextToFileCallback(const void* bytes, std::uint32_t count, void* state) {
  return WriteTextPiece(bytes, count, static_cast<AttachmentTextState*>(state), PutToFile);
}

Status AttachmentTextToActOnTextCallback(const void* bytes, std::uint32_t count, void* state) {
  return WriteTextPiece(bytes, count, static_cast<AttachmentTextState*>(state), PutToActOnText);
}

Status ExtractAttachmentAsText(NoteHandle note, const char* name, const void* extractionParameter,
                               std::FILE* file) {
  if (name == nullptr || file == nullptr) return files_status::kBadArgument;
  AttachmentTextState state;
  state.file = file;
  return ExtractAsText(note, name, extractionParameter, &state, PlatformCallback<&AttachmentTextToFileCallback>,
                       PutToFile);
}

Status ExtractAttachmentToActOnText(KeldoSession* session, NoteHandle note, const char* name,
                                    const void* extractionParameter) {
  if (session == nullptr || name == nullptr) return files_status::kBadArgument;
  AttachmentTextState state;
  state.session = session;
  return ExtractAsText(note, name, extractionParameter, &state, PlatformCallback<&AttachmentTextToActOnTextCallback>,
                       PutToActOnText);
}

}  // namespace vorta
