// The XPage dependency walk's entry points.
#include <cctype>
#include <cstring>
#include <string_view>

#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/entries/import_setup.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Each entry point builds a fresh context for the session, records the databases, reads the XPage
// options, copies the option string, parses the XML and passes the parsed page to
// importParsedXPage. The import step runs only when the parse returned zero. A unique pointer owns
// the context, so every early return also cleans it up and frees it.
constexpr char kXpageKeywords[] = "indent";
constexpr char kExclude[] = "Exclude=";

// Where the option name begins in the caller's string, by the option
// readers' rule: at the start or after a character that is neither a
// letter, a digit nor a quote.
const char* FindOptionName(const char* options, std::string_view name) {
  // In "NoExclude=a,Exclude=b" the first hit follows the letter "o" and is skipped, while the
  // second follows a comma and is returned.
  for (const char* p = options; *p != '\0'; ++p) {
    if (p != options) {
      const unsigned char before = static_cast<unsigned char>(p[-1]);
      if (std::isalnum(before) != 0 || std::strchr("'\"|~", before) != nullptr) continue;
    }
    if (AsciiStartsWithNoCase(p, name)) return p;
  }
  return nullptr;
}

void ReadXPageOptions(ImportHtmlContext* context, const char* options) {
  if (options == nullptr) return;
  char value[kOptionValueMax + 1] = {};
  if (GetOptionYesNo(options, "Overwrite=", value, 0) != 0) context->overwrite = 1;
  // The value buffer only proves that the option isn't empty. What is kept is a pointer into the
  // caller's string, at the name itself, so that string must stay unchanged while the context is
  // in use.
  if (GetOption(options, kExclude, value) != 0 && value[0] != '\0')
    context->exclude = FindOptionName(options, kExclude);
}

Status CopyDependencies(ImportHtmlContext* context, Status parsed) {
  // A parse failure goes back unmapped; only the import driver's result passes through
  // MapConversionResult.
  if (parsed != 0) return parsed;
  return MapConversionResult(CurrentImportDrivers().importParsedXPage(nullptr, context));
}

}  // namespace

Status ImportXPageDependencies(KeldoSession* session, DbHandle source, DbHandle target,
                               const ReplicaId* sourceReplica, const DbId* targetId, const ReplicaId* targetReplica,
                               const char* text, std::uint32_t length, const char* options) {
  // A target database needs both of its ids; without a target they may be null.
  if (target != 0 && (targetId == nullptr || targetReplica == nullptr)) return lib::kInvalid;
  ImportContextPtr owned = NewImportContext(session);
  if (owned == nullptr) return lib::kNoMemory;
  ImportHtmlContext* context = owned.get();
  context->sourceDb = source;
  context->targetDb = target;
  // The slot order is fixed: source replica, target id, target replica. The caller's pointers are
  // stored, so the ids must last for the whole call.
  context->copySlots[0] = sourceReplica;
  context->copySlots[1] = targetId;
  context->copySlots[2] = targetReplica;
  ReadXPageOptions(context, options);
  if (Status s = CopyImportOptions(context, options, false); s != 0) return s;
  // Zero length with a text means a null-terminated string.
  if (text != nullptr && length == 0) length = static_cast<std::uint32_t>(std::strlen(text));
  return CopyDependencies(context, CurrentImportDrivers().parseXmlText(text, length, kXpageKeywords, context));
}

// Only the source database is set here, so the target and the copy slots stay zero.
Status ImportXPageFileDependencies(KeldoSession* session, DbHandle db, const char* fileName, const char* options) {
  ImportContextPtr owned = NewImportContext(session);
  if (owned == nullptr) return lib::kNoMemory;
  ImportHtmlContext* context = owned.get();
  context->sourceDb = db;
  ReadXPageOptions(context, options);
  if (Status s = CopyImportOptions(context, options, false); s != 0) return s;
  return CopyDependencies(context, CurrentImportDrivers().parseXmlFile(fileName, kXpageKeywords, context));
}

}  // namespace vorta
