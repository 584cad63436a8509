#include "foundation/base/session.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

namespace vorta {

Status SessionInit(KeldoSession* session) {
  RegisterLibraryStatusTexts();
  if (session == nullptr) return lib::kNoMemory;
  if (session->state == nullptr) {
    session->state = new (std::nothrow) SessionState();
    if (session->state == nullptr) return lib::kNoMemory;
  }
  SessionState* st = session->state;
  XlateOpen(&st->translationHandle);
  st->outputConverter = nullptr;
  st->matchState = nullptr;
  session->resultLength = 0;
  session->ConvertText[0] = '\0';
  session->importMessage[0] = '\0';
  session->OptionText[0] = '\0';
  session->WorkText[0] = '\0';
  session->ScratchText[0] = '\0';
  std::strcpy(session->productName, "Vorta");
  KeldoPoolSetUp(session);
  return 0;
}

void NoteErrorDetail(KeldoSession* session, std::string_view text) {
  if (session == nullptr || session->state == nullptr || !session->state->errorDetail.empty()) return;
  session->state->errorDetail = text;
}

void NoteFailure(KeldoSession* session, std::string_view name, std::string_view reason) {
  std::string detail(1, '\'');
  detail.append(name).append("': ").append(reason);
  NoteErrorDetail(session, detail);
}

namespace {

// The status's text; a status without one is named by its number, so that
// a failure never reads as an empty reason.
std::string ReasonOf(Status status) {
  const std::string_view reason = StatusTextView(status);
  return reason.empty() ? "status " + std::to_string(status) : std::string(reason);
}

}  // namespace

void NoteFileError(KeldoSession* session, std::string_view path, Status status) {
  if (status == 0) return;
  NoteFailure(session, path, ReasonOf(status));
}

void NoteSaveError(KeldoSession* session, NoteHandle note, Status status) {
  if (status == 0) return;
  char path[1024] = {};
  DbPath(NoteGetDb(note), path, sizeof path);
  char id[16];
  std::snprintf(id, sizeof id, "%X", static_cast<unsigned>(NoteGetId(note)));
  std::string reason = ReasonOf(status);
  if (NoteGetId(note) != 0) reason.append(" (note ").append(id).append(")");
  NoteFailure(session, path, reason);
}

std::string TakeErrorDetail(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr) return {};
  std::string detail;
  detail.swap(session->state->errorDetail);
  return detail;
}

bool FileErrorNoted(const KeldoSession* session) {
  return session != nullptr && session->state != nullptr && !session->state->errorDetail.empty();
}

void SessionTeardown(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr) return;
  // Named texts a script left behind end with the session.
  FreeNamedBuffer(session, nullptr);
  KeldoDeallocateAll(session, 0);
  // A data export's set-up that never ran its export leaves its converter.
  delete session->state->outputConverter;
  session->state->outputConverter = nullptr;
  XlateClose(&session->state->translationHandle);
  delete session->state;
  session->state = nullptr;
}

}  // namespace vorta
