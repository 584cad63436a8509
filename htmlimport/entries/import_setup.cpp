/*
 * Builds, fills and empties the context an import works in. Defaults go in first and the option
 * readers then overwrite them, so for many settings a missing option leaves the default. The
 * context holds plain pointers to the tree, the lexer and the rule store, and sometimes a database
 * opened for it; CleanUpImport releases these and resets the fields, so a second call finds
 * nothing left of them to release. A non-empty dbResourceName is the mark that resourceDb was
 * opened here and has to be closed.
 */
#include "htmlimport/entries/import_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/base/copy_cut.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint8_t kDefaultSizes[import_html::kSizeTableSize] = {8, 10, 12, 14, 18, 24, 32};
constexpr std::uint8_t kSetupHeadingSizes[import_html::kHeadingCount] = {20, 16, 12, 10, 9, 7};
constexpr std::uint8_t kDefaultPtSize = 10;
constexpr std::uint8_t kMinPtSize = 8;
constexpr std::uint8_t kMaxPtSize = 16;
constexpr std::size_t kEditorNameMax = 10;
constexpr char kDefaultPrefix[] = "/images/";
constexpr char kImageView[] = "$AFIV";
constexpr std::uint32_t kSmallCopy = 1024, kSmallCopyExtra = 201;
constexpr std::uint32_t kItemCopy = 2048, kItemCopyExtra = 1401;
constexpr std::uint32_t kLongOptions = 800;
constexpr char kItemKeyword[] = " indent";

// Options read into this buffer are cut to its size.
struct OptionText {
  // The extra byte is for the terminator. Read answers true for an option that is present but
  // empty, while ReadNonEmpty treats it like a missing one; the choice between them decides
  // whether an empty value can override a default.
  char value[kOptionValueMax + 1] = {};
  bool Read(const char* options, const char* name) {
    return options != nullptr && GetOption(options, name, value) != 0;
  }
  bool ReadNonEmpty(const char* options, const char* name) { return Read(options, name) && value[0] != '\0'; }
};

// Null when there is no item or the item has no state block, so callers test the result before
// they write defaults.
ItemStateBlock* ItemState(OperationState* state) {
  ItemBase* item = StateItem(state);
  return item != nullptr ? item->state : nullptr;
}

// The operation's own database handle wins over the item's; 0 means that neither is known.
DbHandle ItemDatabase(OperationState* state) {
  if (state == nullptr) return 0;
  if (state->itemDatabase != 0) return state->itemDatabase;
  ItemBase* item = StateItem(state);
  return item != nullptr ? item->dbHandle : 0;
}

void ReadBasePtSize(ImportHtmlContext* context, const char* options, OperationState* state) {
  OptionText o;
  if (o.Read(options, "BasePtSize=")) {
    // Text that is not a number reads as 0 and so gives 10. Other values are held to 8 through 16:
    // 6 becomes 8 and 24 becomes 16.
    const long asked = std::strtol(o.value, nullptr, 10);
    context->basePtSize =
        asked == 0 ? kDefaultPtSize : static_cast<std::uint8_t>(std::clamp<long>(asked, kMinPtSize, kMaxPtSize));
  }
  // This is written even without the option, so the item and the context agree on the size. Byte 7
  // is the size within the default font that SetImportDefaults writes from byte 4.
  if (ItemStateBlock* item = ItemState(state)) item->defaultText[7] = context->basePtSize;
}

void ReadSizeTable(ImportHtmlContext* context, const char* options) {
  for (std::size_t n = 0; n < import_html::kSizeTableSize; ++n) {
    char name[8];
    // Option names count from 1 and the table from 0: "Size3=14" sets entry 2.
    std::snprintf(name, sizeof name, "Size%zu=", n + 1);
    OptionText o;
    if (o.ReadNonEmpty(options, name))
      context->sizeTable[n] = static_cast<std::uint8_t>(std::strtol(o.value, nullptr, 10));
  }
}

// Each heading format applies its named parts to the heading's font; the
// status of the last parse is returned.
Status ReadHeadingFormats(ImportHtmlContext* context, const char* options, OperationState* state, Status status) {
  for (std::size_t n = 0; n < import_html::kHeadingCount; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "H%zuFmt=", n + 1);
    OptionText o;
    // A heading without a format keeps its default font and leaves the status as it was.
    if (!o.ReadNonEmpty(options, name)) continue;
    FontSpecPair specs{};
    FontSpecMaskPair masks{};
    ItemStateBlock* item = ItemState(state);
    status = ParseFontSpec(o.value, nullptr, item != nullptr ? &item->fontTable : nullptr, specs, masks);
    if (state != nullptr) {
      state->fontSpec = specs;
      state->fontExtra = masks;
    }
    std::uint32_t rgb = 0;
    std::uint16_t effects = 0;
    // A format that failed to parse changes nothing in the heading's font.
    if (status == 0) ApplyFontSpec(context->headingFonts[n], &rgb, &effects, specs[0], masks[0]);
  }
  return status;
}

// DBResource= names a database of image and file resources; only a leading
// separator is dropped before it is opened.
Status ReadResourceDatabase(ImportHtmlContext* context, const char* options, OperationState* state, Status status) {
  // The item's database is the fallback and stays in use when the option is missing or the named
  // database cannot be opened.
  context->resourceDb = ItemDatabase(state);
  OptionText o;
  if (!o.ReadNonEmpty(options, "DBResource=")) return status;
  const char* path = o.value;
  if (*path == '/' || *path == '\\') ++path;
  DbHandle db = 0;
  status = OpenDatabaseByName(context->session, nullptr, path, &db);
  if (status == 0) {
    // The name is stored only after a successful open. CleanUpImport closes resourceDb when the
    // name is set, so setting it without an open would close the item's own database.
    context->resourceDb = db;
    context->dbResourceName = o.value;
  }
  ReplicaId replica;
  char digits[kReplicaTextSize];
  if (DbReplicaId(context->resourceDb, &replica) == 0)
    std::snprintf(context->replicaIdOption, sizeof context->replicaIdOption, "ReplicaID=%s",
                  FormatReplicaId(&replica, digits));
  return status;
}

void ReadImageView(ImportHtmlContext* context, const char* options) {
  OptionText o;
  // An ImageView= that is present wins even when empty. Otherwise "DBResource=res/pics" gives
  // "res/pics/$AFIV", and without either option the name is "$AFIV" alone.
  if (o.Read(options, "ImageView=")) {
    CopyCut(context->imageViewName, sizeof context->imageViewName, o.value);
    return;
  }
  if (o.ReadNonEmpty(options, "DBResource=")) {
    // A longer path is cut, as an ImageView= name is.
    if (std::snprintf(context->imageViewName, sizeof context->imageViewName, "%s/%s", o.value, kImageView) < 0)
      context->imageViewName[0] = '\0';
  } else {
    CopyCut(context->imageViewName, sizeof context->imageViewName, kImageView);
  }
}

// The editor name: "Yes" stands for CKEditor (for MireldaEditor= only the
// exact "yes").
std::string EditorName(const char* options, EditorSource source) {
  OptionText o;
  if (source == EditorSource::TextOptions) {
    if (!o.ReadNonEmpty(options, "MireldaEditor=")) return {};
    // The comparison is exact: "yes" becomes "CKEditor", while "Yes" is returned as it stands and
    // so counts as an editor of that name.
    return std::strcmp(o.value, "yes") == 0 ? "CKEditor" : o.value;
  }
  auto read = [&](const char* name) -> std::string {
    char value[kEditorNameMax + 1] = {};
    if (options == nullptr || GetOptionValue(options, name, value, kEditorNameMax) == 0 || value[0] == '\0')
      return {};
    return AsciiEqualNoCase(value, "Yes") ? "CKEditor" : value;
  };
  std::string name = read("Mirelda=");
  // An exact "CKEditor" from the first option settles the name. Otherwise a non-empty second
  // option replaces it: "Mirelda=FCKeditor" with "Brasken=Yes" gives "CKEditor".
  if (name == "CKEditor") return name;
  std::string other = read("Brasken=");
  return other.empty() ? name : other;
}

void ReadIconFont(ImportHtmlContext* context, const char* options) {
  OptionText o;
  // An option that is present, even empty, keeps the environment setting from being read.
  if (o.Read(options, "IconFont=")) {
    CopyCut(context->iconFont, sizeof context->iconFont, o.value);
    return;
  }
  if (!EnvText("VortaIconFont", context->iconFont, sizeof context->iconFont)) context->iconFont[0] = '\0';
}

// The database's path with "\" as "/", cut to the base path's room.
void DatabaseBasePath(ImportHtmlContext* context, OperationState* state) {
  const DbHandle db = ItemDatabase(state);
  // With no database, or when its path cannot be read, the base path is empty rather than partly
  // filled.
  if (db == 0 || DbPath(db, context->basePath, sizeof context->basePath) != 0) context->basePath[0] = '\0';
}

}  // namespace

// This covers the returns that skip the entry's own cleanup. After a full cleanup it finds the
// pointers null and the database name empty, so only the deletion of the context itself is left to
// do.
void ImportContextFree::operator()(ImportHtmlContext* context) const {
  CleanUpImport(context, nullptr);
  delete context;
}

ImportContextPtr NewImportContext(KeldoSession* session) {
  auto* context = new (std::nothrow) ImportHtmlContext();
  if (context != nullptr) context->session = session;
  return ImportContextPtr(context);
}

void RenewImportContext(ImportHtmlContext* context, KeldoSession* session) {
  // The cleanup must come before the destructor, since the new object would lose the plain
  // pointers to the tree, lexer and rule store. It reads those fields, so the context must already
  // be a constructed one. Its address stays the same and the caller's pointer remains valid.
  CleanUpImport(context, nullptr);
  context->~ImportHtmlContext();
  new (context) ImportHtmlContext();
  context->session = session;
}

// Call this before the option readers, because it overwrites sizes, fonts and the resource prefix
// without looking at what is there.
void SetImportDefaults(ImportHtmlContext* context, OperationState* state) {
  const FontId defaultFont{1, 0, 0, kDefaultPtSize};
  if (ItemStateBlock* item = ItemState(state)) WriteFontId(item->defaultText + 4, defaultFont);
  context->fontStack[0] = defaultFont;
  context->basePtSize = kDefaultPtSize;
  std::copy(std::begin(kDefaultSizes), std::end(kDefaultSizes), context->sizeTable);
  for (std::size_t n = 0; n < import_html::kHeadingCount; ++n)
    context->headingFonts[n] = FontId{0, kAttrBold, 0, kSetupHeadingSizes[n]};
  const std::uint16_t pab = state != nullptr ? state->currentParaPabId : 0;
  // An operation without a current paragraph definition (0) starts from definition 1.
  context->basePabId = pab != 0 ? pab : 1;
  context->autoAttachFiles = 1;
  context->localResourcePrefix = kDefaultPrefix;
}

// The order carries the status: a DBResource= option replaces the status of the heading formats
// with that of its open, and without one the heading status is passed through.
Status ReadFirstOptionGroup(ImportHtmlContext* context, const char* options, OperationState* state) {
  ReadBasePtSize(context, options, state);
  ReadSizeTable(context, options);
  Status status = ReadHeadingFormats(context, options, state, 0);
  OptionText o;
  if (o.ReadNonEmpty(options, "LocalResourcePrefix=")) context->localResourcePrefix = o.value;
  status = ReadResourceDatabase(context, options, state, status);
  ReadImageView(context, options);
  return status;
}

void ReadImportFlagOptions(ImportHtmlContext* context, const char* options) {
  if (options == nullptr) return;
  char scratch[kOptionValueMax + 1];
  // Each call takes the current flags and returns the new ones, so the second builds on the result
  // of the first.
  context->importFlags =
      GetOptionFlag(options, "SupportRoundtrip=", scratch, import_html::kRoundtripFlag, context->importFlags);
  context->importFlags =
      GetOptionFlag(options, "PreserveImageNotes=", scratch, import_html::kImageNotesFlag, context->importFlags);
}

void ReadAllowZeroSize(ImportHtmlContext* context, const char* options) {
  char scratch[kOptionValueMax + 1];
  // The option can only switch the setting on; "No" leaves the value as it was.
  if (options != nullptr && GetOptionYesNo(options, "AllowZeroSize=", scratch, 0) != 0) context->allowZeroSize = 1;
}

void ReadAutoAttachFiles(ImportHtmlContext* context, const char* options) {
  OptionText o;
  // The default is 1, and a present option with a value other than "Yes" in any case clears it, an
  // empty value included.
  if (o.Read(options, "AutoAttachFiles=")) context->autoAttachFiles = AsciiEqualNoCase(o.value, "Yes") ? 1 : 0;
}

void ReadResolveDoclinks(ImportHtmlContext* context, const char* options, bool noClears) {
  if (options == nullptr) return;
  char scratch[kOptionValueMax + 1];
  // With noClears a "No" can undo what the editor options switched on; without it the option can
  // only switch the setting on.
  if (noClears) {
    context->resolveDoclinks = GetOptionFlag(options, "ResolveDoclinks=", scratch, 1, context->resolveDoclinks);
  } else if (GetOptionYesNo(options, "ResolveDoclinks=", scratch, 0) != 0) {
    context->resolveDoclinks = 1;
  }
}

void ReadResolveLocalResources(ImportHtmlContext* context, const char* options) {
  if (options == nullptr) return;
  char scratch[kOptionValueMax + 1];
  context->resolveLocalResources =
      GetOptionFlag(options, "ResolveLocalResources=", scratch, 1, context->resolveLocalResources);
}

void ReadBlankAltString(ImportHtmlContext* context, const char* options) {
  OptionText o;
  // A missing and an empty option both give "*", so the string is not left empty.
  context->blankAltString = o.ReadNonEmpty(options, "BlankAltString=") ? o.value : "*";
}

void ApplyEditorOptions(ImportHtmlContext* context, const char* options, EditorSource source) {
  const std::string name = EditorName(options, source);
  // No editor name leaves the settings as they are. Another name switches on editor mode and both
  // resolve settings, but only the two names tested below also set the editor flag and the prefix.
  if (name.empty()) return;
  context->editorMode = 1;
  if (source == EditorSource::FileOptions) ReadIconFont(context, options);
  context->resolveLocalResources = 1;
  context->resolveDoclinks = 1;
  if (AsciiEqualNoCase(name, "CKeditor") || AsciiEqualNoCase(name, "FCKeditor")) {
    context->importFlags |= import_html::kEditorFlag;
    OptionText o;
    // The name is used in its given spelling, so "ckeditor" gives "/ckeditor/". A
    // LocalResourcePrefix= that is present, even empty, keeps the prefix already in the context.
    if (!o.Read(options, "LocalResourcePrefix=")) context->localResourcePrefix = "/" + name + "/";
  }
}

void SetOptionBasePath(ImportHtmlContext* context, const char* options, bool fromDatabase, OperationState* state) {
  OptionText o;
  // A present but empty option counts as given, and the database's path is then not used in its
  // place.
  context->basePathGiven = o.Read(options, "BasePathname=") ? 1 : 0;
  if (context->basePathGiven != 0)
    CopyCut(context->basePath, sizeof context->basePath, o.value);
  else if (fromDatabase)
    DatabaseBasePath(context, state);
  else
    context->basePath[0] = '\0';
  // Done last so that it covers both sources: "data\web" becomes "data/web".
  std::replace(context->basePath, context->basePath + std::strlen(context->basePath), '\\', '/');
}

void SetFileBasePath(ImportHtmlContext* context, const char* fileName) {
  context->basePath[0] = '\0';
  context->basePathGiven = 0;
  if (fileName == nullptr) return;
  const char* cut = std::strrchr(fileName, '\\');
  if (cut == nullptr) cut = std::strrchr(fileName, '/');
  // The separator is kept: "/site/a.html" gives "/site/". A name without a separator leaves the
  // base path empty.
  if (cut != nullptr)
    CopyCut(context->basePath, sizeof context->basePath, std::string_view(fileName, cut - fileName + 1));
}

namespace {

// The import cannot have the sheet the script named: 20029 on the chunk,
// naming the sheet and the reason.
Status FailOptionStyleSheet(ImportHtmlContext* context, OperationState* state, const char* name,
                            std::string_view reason, Status status) {
  NoteFailure(context->session, name, reason);
  SetChunkErrorCode(state, script_error::kImportFileNotFound);
  return status;
}

}  // namespace

Status LoadOptionStyleSheet(ImportHtmlContext* context, const char* options, OperationState* state) {
  OptionText o;
  // No option is a success, so the entries can call this without a test of their own.
  if (!o.ReadNonEmpty(options, "UseStyleSheet=")) return 0;
  const DbHandle db = ItemDatabase(state);
  if (db == 0)
    return FailOptionStyleSheet(context, state, o.value, "no database to find the style sheet in", lib::kBadTarget);
  NoteId id = 0;
  // Both finders return 0 for not found. The style sheets are searched only when no file resource
  // has the name, so a file resource wins when both exist.
  if (FindFileResourceNote(context->session, db, o.value, &id) == 0 &&
      FindStyleSheetNote(context->session, db, o.value, &id) == 0)
    return FailOptionStyleSheet(context, state, o.value,
                                "the database holds no file resource or style sheet of that name", lib::kBadTarget);
  NoteHandle note = 0;
  if (const Status s = NoteOpen(db, id, 0, &note); s != 0) {
    NoteFileError(context->session, o.value, s);
    SetChunkErrorCode(state, script_error::kImportFileNotFound);
    return s;
  }
  char* text = nullptr;
  std::uint32_t length = 0;
  const Status read = ReadCompositeItemContent(note, "$FileData", &text, &length, 0, 1, 1, 1);
  // An item without content gives no text and still counts as success. The text is freed only
  // after the parse has used it, and the note is closed whether or not the read worked.
  if (read == 0 && text != nullptr) CurrentImportDrivers().parseCss(context, nullptr, text, length);
  std::free(text);
  NoteClose(note);
  if (read != 0) {
    NoteFileError(context->session, o.value, read);
    SetChunkErrorCode(state, script_error::kImportFileNotFound);
  }
  return read;
}

Status CopyImportOptions(ImportHtmlContext* context, const char* options, bool itemImport) {
  const std::size_t length = options != nullptr ? std::strlen(options) : 0;
  std::size_t capacity = itemImport ? kItemCopy : kSmallCopy;
  // Up to 800 characters fit the fixed sizes; longer options get room for their own length and a
  // margin. 900 characters take 1101 bytes, or 2301 for an item import, so at least 201 bytes
  // follow the text before a keyword is added.
  if (length > kLongOptions) capacity = length + (itemImport ? kItemCopyExtra : kSmallCopyExtra);
  context->options.reset(new (std::nothrow) char[capacity]());
  if (context->options == nullptr) {
    context->optionsCapacity = 0;
    return lib::kNoMemory;
  }
  context->optionsCapacity = static_cast<std::uint32_t>(capacity);
  // No terminator is copied, because the buffer starts out filled with zeros.
  if (length != 0) std::memcpy(context->options.get(), options, length);
  // The size of the keyword includes its terminator, so the joined text ends properly.
  if (itemImport) std::memcpy(context->options.get() + length, kItemKeyword, sizeof kItemKeyword);
  return 0;
}

void ReportUnparsedInput(OperationState* state, Status parseStatus) {
  // Other failures set no chunk error here; the entry only returns them.
  if (parseStatus == lib::kBadTarget) SetChunkErrorCode(state, script_error::kImportFileNotFound);
}

// Warnings alone count as success and counted errors become kInvalid; other results pass through
// unchanged.
Status MapConversionResult(Status result) {
  if (result == clean::kWarned) return 0;
  if (result == clean::kHadErrors) return lib::kInvalid;
  return result;
}

void CleanUpImport(ImportHtmlContext* context, OperationState* state) {
  if (context == nullptr) return;
  // The pointer is cleared only while it names this context, so that of another import is left
  // alone.
  if (state != nullptr && state->writer.importContext == context) state->writer.importContext = nullptr;
  // The summary needs the lexer and so comes before anything is freed.
  if (context->lexer != nullptr) ErrorSummary(context->lexer);
  if (context->tree != nullptr) FreeNode(context->tree);
  if (context->lexer != nullptr) {
    // Still there when the parse's end was cut short.
    CleanerFree(context->lexer->input);
    // The field is cleared so that FreeLexer does not meet a pointer to freed input.
    context->lexer->input = nullptr;
    FreeLexer(context->lexer);
  }
  context->tree = nullptr;
  context->lexer = nullptr;
  ReleaseDoclinkText(context);
  context->localResourcePrefix.clear();
  // This must be tested before the name is cleared, since the name alone tells an opened database
  // from the item's. Afterwards resourceDb is the item's database again, or 0 without a state.
  if (!context->dbResourceName.empty()) {
    context->dbResourceName.clear();
    context->replicaIdOption[0] = '\0';
    DbClose(context->resourceDb);
    context->resourceDb = ItemDatabase(state);
  }
  context->options.reset();
  context->optionsCapacity = 0;
  if (context->ruleStore != nullptr) DeleteCssRuleStore(context->ruleStore, css::kFreeObject);
  context->ruleStore = nullptr;
  FreeImportChain(context);
  // The cleaner is closed last, after the frees above that still use it.
  CloseCleaner();
}

}  // namespace vorta
