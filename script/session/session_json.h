// The session's JSON methods: UpdateWithJSON, JSONScript, AddDocsWithJSON,
// AddViewWithJSON and CalculateFromJSON.
//
// The method bodies unpack the script arguments, convert an inline JSON
// text to the character set the caller names, and call a backend. The
// backends open the database, keep or replace the session's package archive
// and hand the work to the JSON services; the calculation reads the JSON
// itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "foundation/base/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

struct KeldoSession;

// Source type codes handed to the JSON services.
namespace json_source {
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kFile = 1;
constexpr std::uint16_t kUrl = 2;
constexpr std::uint16_t kInline = 3;
constexpr std::uint16_t kBodyContext = 4;
}  // namespace json_source

// The code of a source type text (without regard to case): absent, empty
// or "FILE" 1, "URL" 2, any text beginning with "IN" 3, "BodyContext" 4,
// "NONE" 0. False for any other text.
bool JsonSourceTypeCode(const char* text, std::uint16_t* code);

// Whether a source type asks for the inline conversion ("line" anywhere).
bool JsonSourceIsInline(const char* sourceType);

// The source types a script gives, as an error names them.
inline constexpr char kJsonSourceTypes[] =
    "FILE (Source names a JSON file; also an empty type), Inline (Source is the JSON text), BodyContext "
    "(the JSON text as it is) and NONE (nothing is done)";

// The JSON text a method's Source stands for under its source type (the
// argument `argument`): for FILE, or an absent or empty type, the bytes of
// the file Source names, read through the platform's file services; for a
// type holding "line" the text after the inline conversion; for the other
// types the text itself. 0, or the script error the method raises: a type
// that is none of the words, or URL (nothing is fetched from the network),
// is refused naming the argument and the words; a file that cannot be read
// names the file and why.
std::uint16_t ReadJsonSource(KeldoSession* session, std::string_view argument, const char* sourceType,
                             const char* source, const char* options, std::string* json);

// The inline conversion: the host text in the platform set, then in the set
// that Charset= (else CharEncoding=) of `options` names, UTF-8 by default.
// A set that cannot be converted to leaves the platform text.
std::string ConvertInlineJson(KeldoSession* session, std::string_view text, const char* options);

// Sum, average, maximum and minimum (each may be null) of the values of
// `member` (null or empty: the records themselves) over the records of the
// JSON text. Answers the number of values counted; lib::kMissing for an
// unrecognised source type, with every output 0.
std::uint32_t CalculateFromJSONBackend(KeldoSession* session, const char* sourceType, const char* json,
                                       const char* member, double* sum, double* average, double* maximum,
                                       double* minimum, const char* options);

// The session's status word after the update, a failed open's status, or
// lib::kMissing for an unrecognised source type.
Status UpdateWithJSONSessionBackend(KeldoSession* session, const char* server, const char* path,
                                    const char* sourceType, const char* json, const char* options);
// The number of documents added.
std::uint32_t AddDocsWithJSONBackend(KeldoSession* session, const char* server, const char* path,
                                     const char* sourceType, const char* json, const char* options);
// 1 when the view was created, else 0. Nothing is opened for a JSON text
// that is missing or empty, a missing server, or a path that does not end
// in ".rzd".
std::uint32_t AddViewWithJSONBackend(KeldoSession* session, const char* server, const char* path,
                                     const char* viewName, const char* sourceType, const char* json,
                                     const char* options);
// The same with an argument that AddViewWithJSONBackend passes as null;
// the view builder takes nothing of it.
std::uint32_t AddViewWithJSONBackendEx(KeldoSession* session, const char* server, const char* path,
                                       const char* viewName, const char* sourceType, const char* json,
                                       const char* options, const void* reserved);
// The reply text (a tracked allocation of the session, freed with
// KeldoFree), or null. `idText`: none or empty opens the database only, 32
// hexadecimal digits a universal id, anything else a decimal note id.
char* SessionJSONScriptBackend(KeldoSession* session, const char* server, const char* path,
                               const char* idText, const char* script, std::uint32_t save,
                               const char* options);

// The universal id of a 32-digit id text: the words are the second, first,
// fourth and third group of eight digits. False for any other text.
bool ReadJsonScriptUnid(std::string_view text, Unid* unid);

// Keeps, replaces or releases the session's package archive for Package=.
// A package that cannot be loaded is not kept.
Status UpdateSessionPackage(KeldoSession* session, const char* options);

// The method bodies are RSXRsiSession::UpdateWithJSON and its four
// neighbours (rsxsess.h).

}  // namespace vorta
