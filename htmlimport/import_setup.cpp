/*
 * Builds, fills and tears down the context of an HTML import. SetImportDefaults has to come first,
 * because the option readers change only what an option names and leave the rest as they find it.
 * Values are read from the caller's option string into fixed buffers and cut to fit, and some are
 * also written to the operation's item or state. CleanUpImport releases what the context holds
 * through plain pointers and handles, and resets them so that it can run again when the context is
 * deleted.
 */
#include "htmlimport/import_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/base/ascii_case.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "htmlimport/css_rules.h"
#include "htmlimport/driver_entries.h"
#include "htmlimport/import_chain.h"
#include "htmlimport/import_context.h"
#include "htmlimport/import_drivers.h"
#include "htmlparse/html_node.h"
#include "htmlparse/reporter.h"
#include "platform/core/settings.h"
#include "platform/store/db.h"
#include "platform/store/note.h"
#include "richtext/engine/op_records.h"
#include "richtext/engine/op_state.h"
#include "richtext/records/chain/content_walk.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/para/unid_text.h"
#include "script/error_table.h"

namespace vorta {

namespace {

constexpr std::uint8_t kDefaultSizes[import_html::kSizeTableSize] = {8, 10, 12, 14, 18, 24, 32};
constexpr std::uint8_t kSetupHeadingSizes[import_html::kHeadingCount] = {20, 16, 12, 10, 9, 7};
constexpr std::uint8_t kDefaultPtSize = 10;
constexpr std::uint8_t kMinPtSize = 8;
constexpr std::uint8_t kMaxPtSize = 16;
// Room for the longest name tested for, "FCKeditor" with 9 characters.
constexpr std::size_t kEditorNameMax = 10;
constexpr char kDefaultPrefix[] = "/images/";
constexpr char kImageView[] = "$AFIV";
constexpr std::uint32_t kSmallCopy = 1024, kSmallCopyExtra = 201;
constexpr std::uint32_t kItemCopy = 2048, kItemCopyExtra = 1401;
constexpr std::uint32_t kLongOptions = 800;
constexpr char kItemKeyword[] = " indent";

// Options read into this buffer are cut to its size.
struct OptionText {
  char value[kOptionValueMax + 1] = {};
  // True for an option that is present, even with an empty value; several callers treat that
  // differently from an absent one. Null options count as absent.
  bool Read(const char* options, const char* name) {
    return options != nullptr && GetOption(options, name, value) != 0;
  }
  bool ReadNonEmpty(const char* options, const char* name) { return Read(options, name) && value[0] != '\0'; }
};

// size must be at least 1, as size - 1 would wrap at 0. With a size of 64, at most 63 characters
// are copied and the terminator follows; from need not be terminated itself.
void CopyCutTo(char* to, std::size_t size, std::string_view from) {
  const std::size_t n = std::min(from.size(), size - 1);
  if (n != 0) std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

ItemStateBlock* ItemState(OperationState* state) {
  ItemBase* item = StateItem(state);
  return item != nullptr ? item->state : nullptr;
}

// The operation's own database wins over that of its item; 0 means that neither is there.
DbHandle ItemDatabase(OperationState* state) {
  if (state == nullptr) return 0;
  if (state->itemDatabase != 0) return state->itemDatabase;
  ItemBase* item = StateItem(state);
  return item != nullptr ? item->dbHandle : 0;
}

void ReadBasePtSize(ImportHtmlContext* c, const char* options, OperationState* state) {
  OptionText o;
  if (o.Read(options, "BasePtSize=")) {
    const long asked = std::strtol(o.value, nullptr, 10);
    // Zero, which strtol also gives for text without a number, means the default of 10. Other
    // values are clamped to 8 to 16: 4 becomes 8 and 40 becomes 16.
    c->basePtSize = asked == 0 ? kDefaultPtSize
                               : static_cast<std::uint8_t>(std::clamp<long>(asked, kMinPtSize, kMaxPtSize));
  }
  // Byte 7 lies in the font id that SetImportDefaults writes at offset 4, so the defaults must be
  // written before this. It is stored even without the option, which keeps item and context on the
  // same size.
  if (ItemStateBlock* item = ItemState(state)) item->defaultText[7] = c->basePtSize;
}

void ReadSizeTable(ImportHtmlContext* c, const char* options) {
  for (std::size_t n = 0; n < import_html::kSizeTableSize; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "Size%zu=", n + 1);
    OptionText o;
    // An absent or empty SizeN= keeps the entry already in the table; Size1= goes to entry 0 and
    // Size7= to entry 6.
    if (o.ReadNonEmpty(options, name)) c->sizeTable[n] = static_cast<std::uint8_t>(std::strtol(o.value, nullptr, 10));
  }
}

// Each heading format applies its named parts to the heading's font; the
// status of the last parse is returned.
Status ReadHeadingFormats(ImportHtmlContext* c, const char* options, OperationState* state, Status status) {
  for (std::size_t n = 0; n < import_html::kHeadingCount; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "H%zuFmt=", n + 1);
    OptionText o;
    if (!o.ReadNonEmpty(options, name)) continue;
    FontSpecPair specs{};
    FontSpecMaskPair masks{};
    ItemStateBlock* item = ItemState(state);
    status = ParseFontSpec(o.value, nullptr, item != nullptr ? &item->fontTable : nullptr, specs, masks);
    if (state != nullptr) {
      // The operation receives the parsed specs even when the parse failed; the heading font
      // changes only on success.
      state->fontSpec = specs;
      state->fontExtra = masks;
    }
    std::uint32_t rgb = 0;
    std::uint16_t effects = 0;
    if (status == 0) ApplyFontSpec(c->headingFonts[n], &rgb, &effects, specs[0], masks[0]);
  }
  return status;
}

// DBResource= names a database of image and file resources; only a leading
// separator is dropped before it is opened.
Status ReadResourceDatabase(ImportHtmlContext* c, const char* options, OperationState* state, Status status) {
  // The item's database is the fallback: it stays in place when no DBResource= is given or when
  // opening the named one fails.
  c->resourceDb = ItemDatabase(state);
  OptionText o;
  if (!o.ReadNonEmpty(options, "DBResource=")) return status;
  const char* path = o.value;
  if (*path == '/' || *path == '\\') ++path;
  DbHandle db = 0;
  status = OpenDatabaseByName(c->session, nullptr, path, &db);
  if (status == 0) {
    c->resourceDb = db;
    // A non-empty name also marks resourceDb as opened here. CleanUpImport closes the handle only
    // then, so the item's own database is not closed by the import.
    c->dbResourceName = o.value;
  }
  ReplicaId replica;
  char digits[kReplicaTextSize];
  if (DbReplicaId(c->resourceDb, &replica) == 0)
    std::snprintf(c->replicaIdOption, sizeof c->replicaIdOption, "ReplicaID=%s", FormatReplicaId(&replica, digits));
  return status;
}

// ImageView= wins even when empty. Otherwise the view is looked for under the DBResource= path, so
// "res.nsf" gives "res.nsf/$AFIV"; a leading separator stays in this name, though it is dropped
// for opening the database.
void ReadImageView(ImportHtmlContext* c, const char* options) {
  OptionText o;
  if (o.Read(options, "ImageView=")) {
    CopyCutTo(c->imageViewName, sizeof c->imageViewName, o.value);
    return;
  }
  if (o.ReadNonEmpty(options, "DBResource=")) {
    // A longer path is cut, as an ImageView= name is.
    if (std::snprintf(c->imageViewName, sizeof c->imageViewName, "%s/%s", o.value, kImageView) < 0)
      c->imageViewName[0] = '\0';
  } else {
    CopyCutTo(c->imageViewName, sizeof c->imageViewName, kImageView);
  }
}

// The editor name: "Yes" stands for CKEditor (for MireldaEditor= only the
// exact "yes").
std::string EditorName(const char* options, EditorSource source) {
  OptionText o;
  if (source == EditorSource::TextOptions) {
    if (!o.ReadNonEmpty(options, "MireldaEditor=")) return {};
    return std::strcmp(o.value, "yes") == 0 ? "CKEditor" : o.value;
  }
  auto read = [&](const char* name) -> std::string {
    char value[kEditorNameMax + 1] = {};
    if (options == nullptr || GetOptionValue(options, name, value, kEditorNameMax) == 0 || value[0] == '\0')
      return {};
    return AsciiEqualNoCase(value, "Yes") ? "CKEditor" : value;
  };
  // An exact "CKEditor" in the first option settles it. With any other value, a non-empty second
  // option takes precedence, and the first is the fallback.
  std::string name = read("Mirelda=");
  if (name == "CKEditor") return name;
  std::string other = read("Brasken=");
  return other.empty() ? name : other;
}

void ReadIconFont(ImportHtmlContext* c, const char* options) {
  OptionText o;
  // An empty IconFont= counts as given and keeps the environment setting from being used.
  if (o.Read(options, "IconFont=")) {
    CopyCutTo(c->iconFont, sizeof c->iconFont, o.value);
    return;
  }
  if (!EnvText("VortaIconFont", c->iconFont, sizeof c->iconFont)) c->iconFont[0] = '\0';
}

// The database's path with "\" as "/", cut to the base path's room.
void DatabaseBasePath(ImportHtmlContext* c, OperationState* state) {
  const DbHandle db = ItemDatabase(state);
  // With no database, or when its path cannot be read, the base path is empty. SetOptionBasePath
  // turns the separators round afterwards.
  if (db == 0 || DbPath(db, c->basePath, sizeof c->basePath) != 0) c->basePath[0] = '\0';
}

}  // namespace

// Covers the early returns of the entry points as well. With no state at hand it cannot detach a
// writer, so no writer may still name the context at this point.
void ImportContextFree::operator()(ImportHtmlContext* context) const {
  CleanUpImport(context, nullptr);
  delete context;
}

// Returns an empty pointer when memory runs out; callers must test it before use.
ImportContextPtr NewImportContext(KeldoSession* session) {
  auto* context = new (std::nothrow) ImportHtmlContext();
  if (context != nullptr) context->session = session;
  return ImportContextPtr(context);
}

// Rebuilds the context in the same storage, so the caller's pointer stays good but everything kept
// in the context is lost. The context must already be constructed. The cleanup comes first because
// the destructor does not free the tree, lexer or rule store, which are plain pointers.
void RenewImportContext(ImportHtmlContext* context, KeldoSession* session) {
  CleanUpImport(context, nullptr);
  context->~ImportHtmlContext();
  new (context) ImportHtmlContext();
  context->session = session;
}

void SetImportDefaults(ImportHtmlContext* c, OperationState* state) {
  const FontId defaultFont{1, 0, 0, kDefaultPtSize};
  if (ItemStateBlock* item = ItemState(state)) WriteFontId(item->defaultText + 4, defaultFont);
  c->fontStack[0] = defaultFont;
  c->basePtSize = kDefaultPtSize;
  std::copy(std::begin(kDefaultSizes), std::end(kDefaultSizes), c->sizeTable);
  for (std::size_t n = 0; n < import_html::kHeadingCount; ++n) c->headingFonts[n] = FontId{0, kAttrBold, 0, kSetupHeadingSizes[n]};
  const std::uint16_t pab = state != nullptr ? state->currentParaPabId : 0;
  // Without a current paragraph definition, the default one (id 1) is the base.
  c->basePabId = pab != 0 ? pab : 1;
  c->autoAttachFiles = 1;
  c->localResourcePrefix = kDefaultPrefix;
}

Status ReadFirstOptionGroup(ImportHtmlContext* c, const char* options, OperationState* state) {
  ReadBasePtSize(c, options, state);
  ReadSizeTable(c, options);
  Status status = ReadHeadingFormats(c, options, state, 0);
  OptionText o;
  if (o.ReadNonEmpty(options, "LocalResourcePrefix=")) c->localResourcePrefix = o.value;
  // The heading status goes in and comes back unchanged when there is no DBResource=; otherwise
  // the result of opening that database replaces it.
  status = ReadResourceDatabase(c, options, state, status);
  ReadImageView(c, options);
  return status;
}

void ReadImportFlagOptions(ImportHtmlContext* c, const char* options) {
  if (options == nullptr) return;
  char scratch[kOptionValueMax + 1];
  // Each call starts from the current flags, so the second keeps the bit the first one set.
  c->importFlags = GetOptionFlag(options, "SupportRoundtrip=", scratch, import_html::kRoundtripFlag, c->importFlags);
  c->importFlags = GetOptionFlag(options, "PreserveImageNotes=", scratch, import_html::kImageNotesFlag, c->importFlags);
}

void ReadAllowZeroSize(ImportHtmlContext* c, const char* options) {
  char scratch[kOptionValueMax + 1];
  // This can only turn the setting on; AllowZeroSize=No leaves it as it was.
  if (options != nullptr && GetOptionYesNo(options, "AllowZeroSize=", scratch, 0) != 0) c->allowZeroSize = 1;
}

void ReadAutoAttachFiles(ImportHtmlContext* c, const char* options) {
  OptionText o;
  if (o.Read(options, "AutoAttachFiles=")) c->autoAttachFiles = AsciiEqualNoCase(o.value, "Yes") ? 1 : 0;
}

// With noClears a "No" turns the setting off; without it only a "Yes" has an effect. The file
// import reads this before the editor options, which then turn it on regardless.
void ReadResolveDoclinks(ImportHtmlContext* c, const char* options, bool noClears) {
  if (options == nullptr) return;
  char scratch[kOptionValueMax + 1];
  if (noClears) {
    c->resolveDoclinks = GetOptionFlag(options, "ResolveDoclinks=", scratch, 1, c->resolveDoclinks);
  } else if (GetOptionYesNo(options, "ResolveDoclinks=", scratch, 0) != 0) {
    c->resolveDoclinks = 1;
  }
}

void ReadResolveLocalResources(ImportHtmlContext* c, const char* options) {
  if (options == nullptr) return;
  char scratch[kOptionValueMax + 1];
  c->resolveLocalResources = GetOptionFlag(options, "ResolveLocalResources=", scratch, 1, c->resolveLocalResources);
}

void ReadBlankAltString(ImportHtmlContext* c, const char* options) {
  OptionText o;
  // An absent and an empty option both give "*", so the string is not empty after this call.
  c->blankAltString = o.ReadNonEmpty(options, "BlankAltString=") ? o.value : "*";
}

// Any editor name turns on editor mode and both resolve settings, but the editor flag and a prefix
// of its own go only to the two names tested below, in any case.
void ApplyEditorOptions(ImportHtmlContext* c, const char* options, EditorSource source) {
  const std::string name = EditorName(options, source);
  if (name.empty()) return;
  c->editorMode = 1;
  if (source == EditorSource::FileOptions) ReadIconFont(c, options);
  c->resolveLocalResources = 1;
  c->resolveDoclinks = 1;
  if (AsciiEqualNoCase(name, "CKeditor") || AsciiEqualNoCase(name, "FCKeditor")) {
    c->importFlags |= import_html::kEditorFlag;
    OptionText o;
    // The prefix keeps the name's spelling, as in "/CKEditor/". A LocalResourcePrefix= that is
    // present but empty blocks this, and the prefix set earlier stays, "/images/" by default.
    if (!o.Read(options, "LocalResourcePrefix=")) c->localResourcePrefix = "/" + name + "/";
  }
}

void SetOptionBasePath(ImportHtmlContext* c, const char* options, bool fromDatabase, OperationState* state) {
  OptionText o;
  // An empty BasePathname= still counts as given: the base path is then empty and the database is
  // not asked.
  c->basePathGiven = o.Read(options, "BasePathname=") ? 1 : 0;
  if (c->basePathGiven != 0)
    CopyCutTo(c->basePath, sizeof c->basePath, o.value);
  else if (fromDatabase)
    DatabaseBasePath(c, state);
  else
    c->basePath[0] = '\0';
  std::replace(c->basePath, c->basePath + std::strlen(c->basePath), '\\', '/');
}

void SetFileBasePath(ImportHtmlContext* c, const char* fileName) {
  c->basePath[0] = '\0';
  c->basePathGiven = 0;
  if (fileName == nullptr) return;
  const char* cut = std::strrchr(fileName, '\\');
  if (cut == nullptr) cut = std::strrchr(fileName, '/');
  // The separator is kept: "web/docs/page.htm" gives "web/docs/". A backslash is looked for first,
  // and a name without any separator leaves the base path empty.
  if (cut != nullptr) CopyCutTo(c->basePath, sizeof c->basePath, std::string_view(fileName, cut - fileName + 1));
}

namespace {

// The import cannot have the sheet the script named: 20029 on the chunk,
// naming the sheet and the reason.
Status FailOptionStyleSheet(ImportHtmlContext* c, OperationState* state, const char* name, std::string_view reason,
                            Status status) {
  NoteFailure(c->session, name, reason);
  SetChunkErrorCode(state, script_error::kImportFileNotFound);
  return status;
}

}  // namespace

// Adds the rules of the sheet named by UseStyleSheet= to the import. No such option is a success
// with nothing loaded. Each failure sets the chunk's error code as well as returning a status, and
// the entry points then skip the conversion.
Status LoadOptionStyleSheet(ImportHtmlContext* c, const char* options, OperationState* state) {
  OptionText o;
  if (!o.ReadNonEmpty(options, "UseStyleSheet=")) return 0;
  const DbHandle db = ItemDatabase(state);
  if (db == 0) return FailOptionStyleSheet(c, state, o.value, "no database to find the style sheet in", lib::kBadTarget);
  NoteId id = 0;
  // The style sheet lookup runs only when no file resource has the name, so a file resource wins
  // over a sheet of the same name.
  if (FindFileResourceNote(c->session, db, o.value, &id) == 0 && FindStyleSheetNote(c->session, db, o.value, &id) == 0)
    return FailOptionStyleSheet(c, state, o.value, "the database holds no file resource or style sheet of that name",
                                lib::kBadTarget);
  NoteHandle note = 0;
  if (const Status s = NoteOpen(db, id, 0, &note); s != 0) {
    NoteFileError(c->session, o.value, s);
    SetChunkErrorCode(state, script_error::kImportFileNotFound);
    return s;
  }
  char* text = nullptr;
  std::uint32_t length = 0;
  const Status read = ReadCompositeItemContent(note, "$FileData", &text, &length, 0, 1, 1, 1);
  if (read == 0 && text != nullptr) CurrentImportDrivers().parseCss(c, nullptr, text, length);
  // The text belongs to this function and is freed whatever the read returned, as is the note
  // handle; the status is looked at only after both are released.
  std::free(text);
  NoteClose(note);
  if (read != 0) {
    NoteFileError(c->session, o.value, read);
    SetChunkErrorCode(state, script_error::kImportFileNotFound);
  }
  return read;
}

// Leaves spare room behind the options for later additions. Up to 800 characters get the fixed
// block; a longer string gets its length plus an extra, so 900 characters take 1101 bytes, or 2301
// for an item import.
Status CopyImportOptions(ImportHtmlContext* c, const char* options, bool itemImport) {
  const std::size_t length = options != nullptr ? std::strlen(options) : 0;
  std::size_t capacity = itemImport ? kItemCopy : kSmallCopy;
  if (length > kLongOptions) capacity = length + (itemImport ? kItemCopyExtra : kSmallCopyExtra);
  // The block is zero-filled, which supplies the terminator that the copy below leaves out.
  c->options.reset(new (std::nothrow) char[capacity]());
  if (c->options == nullptr) {
    c->optionsCapacity = 0;
    return lib::kNoMemory;
  }
  c->optionsCapacity = static_cast<std::uint32_t>(capacity);
  if (length != 0) std::memcpy(c->options.get(), options, length);
  // sizeof counts the keyword's terminator too, so the joined string stays closed.
  if (itemImport) std::memcpy(c->options.get() + length, kItemKeyword, sizeof kItemKeyword);
  return 0;
}

void ReportUnparsedInput(OperationState* state, Status parseStatus) {
  // Only this status means that the input was not found; other parse failures leave the chunk's
  // error code alone.
  if (parseStatus == lib::kBadTarget) SetChunkErrorCode(state, script_error::kImportFileNotFound);
}

// Warnings alone count as success, and errors in the markup become kInvalid; any other status
// passes through.
Status MapConversionResult(Status result) {
  if (result == clean::kWarned) return 0;
  if (result == clean::kHadErrors) return lib::kInvalid;
  return result;
}

void CleanUpImport(ImportHtmlContext* c, OperationState* state) {
  if (c == nullptr) return;
  // The writer is detached only if it still names this context, so another import's pointer is
  // left alone.
  if (state != nullptr && state->writer.importContext == c) state->writer.importContext = nullptr;
  // The summary needs the lexer, so it comes before the tree and lexer are freed.
  if (c->lexer != nullptr) ErrorSummary(c->lexer);
  if (c->tree != nullptr) FreeNode(c->tree);
  if (c->lexer != nullptr) FreeLexer(c->lexer);
  c->tree = nullptr;
  c->lexer = nullptr;
  ReleaseDoclinkText(c);
  c->localResourcePrefix.clear();
  if (!c->dbResourceName.empty()) {
    c->dbResourceName.clear();
    c->replicaIdOption[0] = '\0';
    DbClose(c->resourceDb);
    // Falls back to the item's database, or to 0 without a state, so that the closed handle is not
    // used again.
    c->resourceDb = ItemDatabase(state);
  }
  c->options.reset();
  c->optionsCapacity = 0;
  if (c->ruleStore != nullptr) DeleteCssRuleStore(c->ruleStore, css::kFreeObject);
  c->ruleStore = nullptr;
  FreeImportChain(c);
  CloseCleaner();
}

}  // namespace vorta
