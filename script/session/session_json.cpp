// The session's JSON method bodies: argument unpacking, the source type
// codes and the inline conversion.
#include "script/session/session_json.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/charsets.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "platform/text/xlate.h"
#include "script/classes/error_table.h"
#include "script/session/rsxsess.h"
#include "script/session/session_methods.h"

namespace vorta {
namespace {

// The largest JSON file a FILE source reads.
constexpr std::uint64_t kJsonFileMax = 64ull << 20;

// A string argument: its value (by reference or not) has the string bit.
bool IsStringArg(const RsxMethodCall* call, std::uint16_t index) {
  // An index at or past the argument count answers false, so an omitted trailing argument counts
  // as no string and the slot is never read.
  if (call == nullptr || call->args == nullptr || index >= call->count) return false;
  const RsxValue* v = RsxTarget(call->args[index]);
  return v != nullptr && v->type == rsx_type::kString;
}

RsxValue* ArgTarget(RsxMethodCall* call, std::uint16_t index) {
  // Null for an omitted argument lets the callers skip an output the script did not pass.
  if (call == nullptr || call->args == nullptr || index >= call->count) return nullptr;
  return RsxTarget(call->args[index]);
}

// Properties: only a string counts; absent is the empty text.
const char* PropertiesOr(const ScriptArgText& properties) {
  return properties.present() ? properties.get() : "";
}

// A number out of range is the caller's argument, refused by name.
void ClearStatus(KeldoSession* session) {
  // Only kNumberRange survives as a script error, and only when no error was set before; any other
  // status is dropped with the zeroing below. A caller that still needs the status must take it
  // before this call.
  if (session->statusWord == lib::kNumberRange && session->errorCode == 0)
    session->errorCode = script_error::kArgumentInvalid;
  session->statusWord = 0;
}

}  // namespace

bool JsonSourceTypeCode(const char* text, std::uint16_t* code) {
  // A null type becomes the empty text and so means FILE.
  const std::string_view t = text != nullptr ? std::string_view(text) : std::string_view();
  std::uint16_t c;
  if (t.empty() || AsciiEqualNoCase(t, "FILE")) c = json_source::kFile;
  else if (AsciiEqualNoCase(t, "URL")) c = json_source::kUrl;
  else if (AsciiStartsWithNoCase(t, "IN")) c = json_source::kInline;
  else if (AsciiEqualNoCase(t, "BodyContext")) c = json_source::kBodyContext;
  else if (AsciiEqualNoCase(t, "NONE")) c = json_source::kNone;
  else return false;
  // The output is written only on success; an unknown type leaves the caller's variable as it was.
  if (code != nullptr) *code = c;
  return true;
}

bool JsonSourceIsInline(const char* sourceType) {
  // This test is narrower than the type code: "IN" and "Inline" both give kInline, but only
  // "Inline" holds "line" and is converted. The text of a plain "IN" passes through unchanged.
  return sourceType != nullptr && StrFindNoCase(sourceType, "line") != nullptr;
}

std::uint16_t ReadJsonSource(KeldoSession* session, std::string_view argument, const char* sourceType,
                             const char* source, const char* options, std::string* json) {
  // Cleared first, so each refusal below leaves an empty text.
  json->clear();
  std::uint16_t code = 0;
  const std::string given = sourceType != nullptr ? sourceType : "";
  if (!JsonSourceTypeCode(sourceType, &code)) {
    // The log line is cut to the size of WorkText, while the error detail below is built as a
    // string and names the whole type.
    std::snprintf(session->WorkText, sizeof session->WorkText, "Invalid source type '%s' for JSON.", given.c_str());
    LogMessage(session->WorkText);
    NoteErrorDetail(session, std::string(argument) + " '" + given + "' is no source type; the source types are " +
                                 kJsonSourceTypes);
    return script_error::kArgumentInvalid;
  }
  // URL is a known type code, so it passes the check above and has to be refused here, before
  // Source is looked at.
  if (code == json_source::kUrl) {
    NoteErrorDetail(session, std::string(argument) + " 'URL': nothing is fetched from the network; save the JSON "
                                                     "as a file (FILE) or give its text (Inline)");
    return script_error::kArgumentInvalid;
  }
  const std::string_view text = source != nullptr ? std::string_view(source) : std::string_view();
  // Everything but FILE ends here without touching the file system. NONE also succeeds and hands
  // its text on; it is the update, add and view backends that give such a source to no service.
  if (code != json_source::kFile) {
    *json = JsonSourceIsInline(sourceType) ? ConvertInlineJson(session, text, options) : std::string(text);
    return 0;
  }
  // The file's bytes are the JSON text, UTF-8 as JSON files are.
  std::vector<std::uint8_t> bytes;
  // The script gets the same error code for every read failure; the actual status goes into the
  // noted file error.
  if (const Status s = OsReadFile(text, &bytes, kJsonFileMax); s != st::kOk) {
    NoteFileError(session, text, s);
    return script_error::kImportFileNotFound;
  }
  std::size_t from = 0;
  // The size is tested first, so a shorter file is never indexed past its end. A file of just
  // these three bytes gives an empty text. The character set options play no part for a file.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) from = 3;  // the byte order mark
  json->assign(reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from);
  return 0;
}

std::string ConvertInlineJson(KeldoSession*, std::string_view text, const char* options) {
  std::uint16_t charset = kCharsetUtf8;
  if (options != nullptr && *options != '\0') {
    char name[kOptionValueMax + 1] = {};
    // CharEncoding= is looked up only when Charset= is absent or empty, so with "Charset=" naming
    // one set and "CharEncoding=" another, the first wins.
    if ((GetOption(options, "Charset=", name) == 0 || name[0] == '\0') &&
        (GetOption(options, "CharEncoding=", name) == 0 || name[0] == '\0')) {
      name[0] = '\0';
    }
    if (name[0] != '\0') charset = CharsetIdFromName(name, kCharsetUtf8);
  }
  // Whole texts, whatever their length: a long source is converted, never cut.
  const std::string platform = ToPlatform(text);
  CharsetConverter converter;
  // A set without a converter is not reported to the caller; the text simply stays in the platform
  // set.
  if (CharsetConverterOpen(charset, &converter) != st::kOk) return platform;
  // The first guess is twice the text plus 1024 bytes: 100 bytes of text get 1224, and an empty
  // text still gets a usable buffer. If that is too small, the loop tries 2448, then 4896.
  std::string out(platform.size() * 2 + 1024, '\0');
  for (;;) {
    // The capacity goes in as the room available and comes back as the length written, so it is
    // set anew from the buffer's size on each round.
    auto capacity = static_cast<std::uint32_t>(out.size());
    const Status s = CharsetConvert(converter, kConvFromPlatform, platform.data(),
                                    static_cast<std::uint32_t>(platform.size()), out.data(), &capacity);
    if (s == st::kOk) {
      out.resize(capacity);
      return out;
    }
    if (s != st::kBufferTooSmall) return platform;
    out.resize(out.size() * 2);
  }
}

// This method has no result, so its arguments start at slot 0; in the other four bodies slot 0
// takes the result and the arguments start at 1.
void RSXRsiSession::UpdateWithJSON(KeldoSession* session, RsxMethodCall* call) {
  ScriptArgText server(session, call, 0);
  ScriptArgText path(session, call, 1);
  ScriptArgText sourceType(session, call, 2);
  if (!IsStringArg(call, 3)) {
    LogMessage("Vorta: No JSON value specified");
    session->errorCode = script_error::kArgumentInvalid;
    return;
  }
  ScriptArgText source(session, call, 3);
  ScriptArgText properties(session, call, 4);
  const char* options = PropertiesOr(properties);
  // An update that did not happen is reported, not passed over.
  std::string json;
  if (const std::uint16_t error = ReadJsonSource(session, "Source_Type", sourceType.get(), source.get(), options, &json);
      error != 0) {
    session->errorCode = error;
    return;
  }
  // The source type goes along because the backend works out its code again for the service. The
  // text passed is already the JSON itself, even for FILE.
  const Status s = UpdateWithJSONSessionBackend(session, server.get(), path.get(), sourceType.get(), json.c_str(),
                                                options);
  // The backend's status is held in s before the word is cleared. A number out of range becomes
  // kArgumentInvalid here, and the next line then leaves that code in place instead of the general
  // kApiError.
  ClearStatus(session);
  if (s != st::kOk && session->errorCode == 0) session->errorCode = script_error::kApiError;
}

void RSXRsiSession::AddDocsWithJSON(KeldoSession* session, RsxMethodCall* call) {
  // Passing this check also proves that the argument array exists and holds more than four slots,
  // so the writes to slot 0 below need no check of their own.
  if (!IsStringArg(call, 4)) return;
  ScriptArgText server(session, call, 1);
  ScriptArgText path(session, call, 2);
  ScriptArgText sourceType(session, call, 3);
  ScriptArgText source(session, call, 4);
  ScriptArgText properties(session, call, 5);
  const char* options = PropertiesOr(properties);
  std::string json;
  if (const std::uint16_t error = ReadJsonSource(session, "Source_Type", sourceType.get(), source.get(), options, &json);
      error != 0) {
    session->errorCode = error;
    RsxSetLong(call->args[0], 0);
    return;
  }
  const std::uint32_t added =
      AddDocsWithJSONBackend(session, server.get(), path.get(), sourceType.get(), json.c_str(), options);
  ClearStatus(session);
  // A failure the service named (JSON that breaks off, a record it could
  // not add) is the call's failure, not a short answer.
  if (FileErrorNoted(session) && session->errorCode == 0) session->errorCode = script_error::kApiError;
  // The count is written even when an error code was set, so it can be non-zero on a failed call.
  RsxSetLong(call->args[0], static_cast<std::int32_t>(added));
}

void RSXRsiSession::AddViewWithJSON(KeldoSession* session, RsxMethodCall* call) {
  if (!IsStringArg(call, 5)) return;
  ScriptArgText server(session, call, 1);
  ScriptArgText path(session, call, 2);
  ScriptArgText viewName(session, call, 3);
  ScriptArgText sourceType(session, call, 4);
  ScriptArgText source(session, call, 5);
  ScriptArgText properties(session, call, 6);
  const char* options = PropertiesOr(properties);
  std::string json;
  if (const std::uint16_t error = ReadJsonSource(session, "Source_Type", sourceType.get(), source.get(), options, &json);
      error != 0) {
    session->errorCode = error;
    RsxSetBoolean(call->args[0], false);
    return;
  }
  // A database that does not open, or a package that does not load, has its error code set inside
  // the backend. Text that does not parse as JSON only gives 0, and so False without an error code
  // from here.
  const std::uint32_t made = AddViewWithJSONBackend(session, server.get(), path.get(), viewName.get(),
                                                    sourceType.get(), json.c_str(), options);
  ClearStatus(session);
  RsxSetBoolean(call->args[0], made == 1);
}

// Slots 4 to 7 are outputs, which is why the properties are read from slot 8. When the source is
// refused, the count becomes 0 and the four outputs keep their values.
void RSXRsiSession::CalculateFromJSON(KeldoSession* session, RsxMethodCall* call) {
  if (!IsStringArg(call, 2)) return;
  ScriptArgText sourceType(session, call, 1);
  ScriptArgText source(session, call, 2);
  ScriptArgText member(session, call, 3);
  ScriptArgText properties(session, call, 8);
  const char* options = PropertiesOr(properties);
  std::string json;
  if (const std::uint16_t error = ReadJsonSource(session, "SourceType", sourceType.get(), source.get(), options, &json);
      error != 0) {
    session->errorCode = error;
    RsxSetLong(call->args[0], 0);
    return;
  }
  double sum = 0.0, average = 0.0, maximum = 0.0, minimum = 0.0;
  // ReadJsonSource has already refused unknown source types, so the backend's kMissing answer for
  // them cannot turn up here as a count.
  const std::uint32_t count = CalculateFromJSONBackend(session, sourceType.get(), json.c_str(), member.get(), &sum,
                                                       &average, &maximum, &minimum, options);
  ClearStatus(session);
  if (FileErrorNoted(session) && session->errorCode == 0) session->errorCode = script_error::kApiError;
  RsxSetLong(call->args[0], static_cast<std::int32_t>(count));
  // The order fixes the slots: sum goes to 4, average to 5, maximum to 6 and minimum to 7. An
  // omitted one is skipped without affecting the rest.
  const double results[] = {sum, average, maximum, minimum};
  for (std::uint16_t i = 0; i < 4; ++i) {
    if (RsxValue* target = ArgTarget(call, static_cast<std::uint16_t>(4 + i))) RsxSetDouble(*target, results[i]);
  }
}

void RSXRsiSession::JSONScript(KeldoSession* session, RsxMethodCall* call) {
  if (!IsStringArg(call, 4)) return;
  const RsxValue* saveArg = ArgTarget(call, 5);
  if (saveArg == nullptr) return;
  std::uint32_t save;
  // Any non-zero value means save, so -1 becomes 1. A missing argument or one of another type ends
  // the call before the script runs.
  if (saveArg->type == rsx_type::kInteger) save = saveArg->v.integer != 0 ? 1 : 0;
  else if (saveArg->type == rsx_type::kLong) save = saveArg->v.longValue != 0 ? 1 : 0;
  else return;
  ScriptArgText server(session, call, 1);
  ScriptArgText path(session, call, 2);
  ScriptArgText idText(session, call, 3);
  ScriptArgText script(session, call, 4);
  ScriptArgText properties(session, call, 6);
  const char* options = PropertiesOr(properties);
  // There is no source type here: the script is always converted as inline text. A null pointer is
  // replaced first, since a string_view must not be built from one.
  const std::string json = ConvertInlineJson(session, script.get() != nullptr ? script.get() : "", options);
  char* reply =
      SessionJSONScriptBackend(session, server.get(), path.get(), idText.get(), json.c_str(), save, options);
  ClearStatus(session);
  if (reply != nullptr) {
    // The reply is a tracked allocation owned by this method, so it is freed only after the result
    // has been set from it.
    SetStringResult(session, call, reply, static_cast<std::uint32_t>(std::strlen(reply)));
    KeldoFree(session, __LINE__, __FILE_NAME__, reply);
  } else {
    // A null reply, such as after a failed open, gives the script an empty string.
    SetStringResult(session, call, "", 0);
  }
}

}  // namespace vorta
