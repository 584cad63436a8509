// The backends of the session's JSON methods: database opens, the package
// archive, and the hand-over to the JSON services.
#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/data/database.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "script/classes/error_table.h"
#include "files/zip/zipstor.h"
#include "script/session/json_rpc_hook.h"
#include "script/session/json_script_target.h"
#include "script/session/json_services.h"
#include "script/session/session_json.h"

namespace vorta {
namespace {

constexpr std::size_t kPackageNameCompare = 256;

// The part of a package name that tells two packages apart.
std::string_view PackageNameHead(const char* name) { return {name, strnlen(name, kPackageNameCompare)}; }

// The services take file, inline and body-context sources only.
bool ServiceTakes(std::uint16_t code) {
  return code == json_source::kFile || code == json_source::kInline || code == json_source::kBodyContext;
}

bool EndsWithRzd(const char* path) {
  const std::size_t n = path != nullptr ? std::strlen(path) : 0;
  return n >= 4 && AsciiEqualNoCase(std::string_view(path + n - 4, 4), ".rzd");
}

bool ReadHexGroup(std::string_view digits, std::uint32_t* out) {
  std::uint32_t v = 0;
  for (char c : digits) {
    std::uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    else return false;
    v = (v << 4) | d;
  }
  *out = v;
  return true;
}

// A database that cannot be opened fails the call, naming it and why.
Status OpenForJson(KeldoSession* session, const char* server, const char* path, DbHandle* db) {
  session->statusWord = 0;
  const Status s = OpenDatabaseByName(session, server, path, db);
  if (s != st::kOk) {
    NoteFileError(session, path != nullptr ? path : "", s);
    if (session->errorCode == 0) session->errorCode = script_error::kCannotOpenDatabase;
  }
  return s;
}

// The package the options name, loaded once the database is open; one that
// does not load fails the call, for the files the JSON names would be missed.
Status LoadPackageFor(KeldoSession* session, const char* options, DbHandle db) {
  const Status s = UpdateSessionPackage(session, options);
  if (s == st::kOk) return s;
  session->errorCode = script_error::kImportFileNotFound;
  DbClose(db);
  return s;
}

}  // namespace

Status UpdateSessionPackage(KeldoSession* session, const char* options) {
  if (session == nullptr || session->state == nullptr) return st::kBadArgument;
  ZipStorage*& archive = session->state->packageArchive;
  char* name = session->WorkText;
  if (options == nullptr || GetOption(options, "Package=", name) == 0) {
    if (archive != nullptr) CloseSessionPackage(session);
    return st::kOk;
  }
  if (archive != nullptr) {
    const char* loaded = ZipStorageFileName(archive);
    if (loaded == nullptr || !AsciiEqualNoCase(PackageNameHead(loaded), PackageNameHead(name))) CloseSessionPackage(session);
  }
  if (archive != nullptr) return st::kOk;
  ZipStorage* fresh = ZipStorageCtor(new (std::nothrow) ZipStorage, session);
  if (fresh == nullptr) return st::kNoMemory;
  Status s = ZipLoadFile(fresh, name);
  if (s == st::kOk) s = ZipArchiveOpen(fresh);
  // A package that did not load is not kept: the next call tries again,
  // and this one names the file and why.
  if (s != st::kOk) {
    OsFileInfo info;
    const Status reason = OsGetFileInfo(name, &info);
    NoteFileError(session, name, reason != st::kOk ? reason : s);
    ZipStorageDeletingDtor(fresh, 1);
    return s;
  }
  ZipListEntries(fresh);
  archive = fresh;
  return st::kOk;
}

Status UpdateWithJSONSessionBackend(KeldoSession* session, const char* server, const char* path,
                                    const char* sourceType, const char* json, const char* options) {
  std::uint16_t code = 0;
  if (!JsonSourceTypeCode(sourceType, &code)) return lib::kMissing;
  DbHandle db = 0;
  const Status opened = OpenForJson(session, server, path, &db);
  if (opened != st::kOk) return opened;
  if (const Status loaded = LoadPackageFor(session, options, db); loaded != st::kOk) return loaded;
  if (ServiceTakes(code))
    session->statusWord = CurrentJsonServices().updateDocsByUnidFromJson(session, db, code, json, options);
  DbClose(db);
  return session->statusWord;
}

std::uint32_t AddDocsWithJSONBackend(KeldoSession* session, const char* server, const char* path,
                                     const char* sourceType, const char* json, const char* options) {
  std::uint16_t code = 0;
  if (!JsonSourceTypeCode(sourceType, &code)) {
    std::snprintf(session->WorkText, sizeof session->WorkText, "Invalid source type '%s' for JSON.", sourceType);
    LogMessage(session->WorkText);
    session->errorCode = script_error::kArgumentInvalid;
    return 0;
  }
  DbHandle db = 0;
  if (OpenForJson(session, server, path, &db) != st::kOk || LoadPackageFor(session, options, db) != st::kOk) return 0;
  std::uint32_t count = 0;
  if (ServiceTakes(code))
    session->statusWord = CurrentJsonServices().addDocsFromJson(session, db, code, json, options, &count);
  DbClose(db);
  return count;
}

std::uint32_t AddViewWithJSONBackend(KeldoSession* session, const char* server, const char* path,
                                     const char* viewName, const char* sourceType, const char* json,
                                     const char* options) {
  return AddViewWithJSONBackendEx(session, server, path, viewName, sourceType, json, options, nullptr);
}

std::uint32_t AddViewWithJSONBackendEx(KeldoSession* session, const char* server, const char* path,
                                       const char* viewName, const char* sourceType, const char* json,
                                       const char* options, const void* /*reserved*/) {
  std::uint16_t code = 0;
  if (!JsonSourceTypeCode(sourceType, &code)) return 0;
  if (json == nullptr || *json == '\0' || server == nullptr || !EndsWithRzd(path)) return 0;
  DbHandle db = 0;
  if (OpenForJson(session, server, path, &db) != st::kOk || LoadPackageFor(session, options, db) != st::kOk) return 0;
  if (!ServiceTakes(code)) {
    DbClose(db);
    return 0;
  }
  cJSON* root = cJSON_Parse(json);
  if (root == nullptr) {
    DbClose(db);
    return 0;
  }
  const Status s = CurrentJsonServices().jsonToView(session, db, viewName, root, options);
  cJSON_Delete(root);
  DbClose(db);
  session->statusWord = s;
  return s == st::kOk ? 1 : 0;
}

bool ReadJsonScriptUnid(std::string_view text, Unid* unid) {
  if (text.size() != 32) return false;
  std::uint32_t g[4];
  for (int i = 0; i < 4; ++i) {
    if (!ReadHexGroup(text.substr(static_cast<std::size_t>(i) * 8, 8), &g[i])) return false;
  }
  unid->w[0] = g[1];
  unid->w[1] = g[0];
  unid->w[2] = g[3];
  unid->w[3] = g[2];
  return true;
}

namespace {

// Opens the database a JSONScript call names and, with an id (32 hex digits
// of a universal id, else a note id), its note.
Status OpenJsonScriptTarget(KeldoSession* session, const char* server, const char* path, const char* idText,
                            DbHandle* db, NoteHandle* note) {
  const std::size_t idLength = idText != nullptr ? std::strlen(idText) : 0;
  if (idLength == 0) return OpenDatabaseByName(session, server, path, db);
  if (idLength == 32) {
    Unid unid;
    if (!ReadJsonScriptUnid(idText, &unid)) return lib::kInvalid;
    // MIME parts are kept as stored by every open of this platform.
    return OpenDatabaseAndNoteByUnid(session, server, path, &unid, db, note, 0, 0, nullptr);
  }
  std::snprintf(session->OptionText, sizeof session->OptionText, "%s", idText);
  const auto noteId = static_cast<NoteId>(std::strtoul(session->OptionText, nullptr, 10));
  return OpenDatabaseAndDesignElement(session, server, path, noteId, nullptr, nullptr, nullptr, db, note,
                                      kOpenKeepMime, 0, nullptr);
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

char* SessionJSONScriptBackend(KeldoSession* session, const char* server, const char* path, const char* idText,
                               const char* script, std::uint32_t save, const char*) {
  const bool named = path != nullptr && *path != '\0' && path[0] != ' ';
  if (!named) return ProcessJsonRpcRequest(session, 0, 0, nullptr, nullptr, nullptr, script, nullptr);
  DbHandle db = 0;
  NoteHandle note = 0;
  JsonScriptName name{OrEmpty(server), path, OrEmpty(idText)};
  if (!TakeJsonScriptTarget(session, name, &db, &note) &&
      OpenJsonScriptTarget(session, server, path, idText, &db, &note) != st::kOk)
    return nullptr;
  BeginJsonScriptRun(session, note);
  char* reply = ProcessJsonRpcRequest(session, db, note, nullptr, nullptr, nullptr, script, nullptr);
  bool saved = false;
  if (save != 0 && note != 0) {
    const Status s = NoteUpdate(note, kUpdateForce);
    saved = s == st::kOk;
    if (!saved) LogMessage(s, "%s: JSONScript could not save the note", session->productName);
  }
  // A saved note is what an open would read, unless its sealed items are
  // open in memory: only then does the next call over it go on from here.
  FinishJsonScriptCall(session, std::move(name), db, note, saved && !NoteIsEncrypted(note));
  return reply;
}

}  // namespace vorta
