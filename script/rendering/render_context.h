// script/rendering/:
// The render context of one rendering or export run, the rendering
// options parsed into it (with the directory texts as URLs), and the
// roads to the layers above that own a part of it: the renderer's entries
// and the release of the HTML import's style-rule store. Both roads are
// process-wide: the renderer and the import install them once when the
// library starts, and they stay until the process ends; until then the
// renderer's entries fail and a store is left alone.
//
// The render context: everything one rendering or export run reads.
//
// An exporter allocates a RenderContext zero-filled from the session's
// tracked memory, may preset switches and flag bits (an absent keyword keeps
// what was preset), and calls ParseRenderOptions with the rendering options
// string. Renderers then read only the context, and may look further
// keywords up in its option index, which points into the caller's string:
// that string must stay unchanged while the context is used.
//
// The context has two parts. `run` holds the working state of one run and is
// cleared whole by ResetRenderState; the rest (the options part) survives a
// reset and is released by FreeRenderContext.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "foundation/base/options.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "script/rendering/render_document.h"

namespace vorta {

struct KeldoSession;
class KeldoRTItem;
struct ZipStorage;
struct CssRuleStore;
struct RecordNode;
struct RenderWork;
struct RenderContext;
struct StyleMapping;
struct ItemBase;

// Markup dialects.
namespace render_dialect {
constexpr std::uint16_t kPlain = 0;  // plain text or pass-through
constexpr std::uint16_t kHtml = 2;
constexpr std::uint16_t kXhtml = 4;
}  // namespace render_dialect

namespace image_handling {
constexpr std::uint16_t kIgnore = 0;
constexpr std::uint16_t kDefault = 1;
constexpr std::uint16_t kDisk = 2;
constexpr std::uint16_t kResource = 4;
}  // namespace image_handling

namespace attachment_handling {
constexpr std::uint16_t kIgnore = 0;
constexpr std::uint16_t kDefault = 1;
constexpr std::uint16_t kDisk = 2;
constexpr std::uint16_t kByName = 4;
constexpr std::uint16_t kByReference = 8;
}  // namespace attachment_handling

// Flag word 1.
namespace rf1 {
constexpr std::uint32_t kForceParagraphs = 0x1;
constexpr std::uint32_t kFragment = 0x2;
constexpr std::uint32_t kResourcesFromCurrentDb = 0x4;
constexpr std::uint32_t kStandardFontTags = 0x8;
constexpr std::uint32_t kLinkEventDoc = 0x10;
constexpr std::uint32_t kLinkEventUrl = 0x20;
constexpr std::uint32_t kPreserveSpaces = 0x40;
constexpr std::uint32_t kWaiCompliant = 0x200;
constexpr std::uint32_t kCrLf = 0x400;
constexpr std::uint32_t kLf = 0x800;
constexpr std::uint32_t kTranslate = 0x1000;
constexpr std::uint32_t kOutputToEvent = 0x2000;
constexpr std::uint32_t kCssBorders = 0x4000;
constexpr std::uint32_t kUrlHotspots = 0x8000;
constexpr std::uint32_t kSparse = 0x10000;
constexpr std::uint32_t kGmail = 0x20000;
constexpr std::uint32_t kRoundtrip = 0x40000;
}  // namespace rf1

// Flag word 2.
namespace rf2 {
constexpr std::uint32_t kStylesInline = 0x1;
constexpr std::uint32_t kEncapsulateTable = 0x2;
constexpr std::uint32_t kImageRelativeToPage = 0x4;
constexpr std::uint32_t kHideFullPercent = 0x8;
constexpr std::uint32_t kTabbedTablesInCss = 0x100;
constexpr std::uint32_t kSectionsInCss = 0x200;
constexpr std::uint32_t kNoExtendedSpecials = 0x400;
constexpr std::uint32_t kMireldaPreset = 0x800;
constexpr std::uint32_t kMimeParts = 0x1000;
constexpr std::uint32_t kRespectHideWhen = 0x2000;
constexpr std::uint32_t kRelativeDoclinks = 0x4000;
constexpr std::uint32_t kUrlEncodeNames = 0x8000;
constexpr std::uint32_t kOpenFormElement = 0x10000;
constexpr std::uint32_t kDisableDoclinks = 0x20000;
}  // namespace rf2

// Flag word 3.
namespace rf3 {
constexpr std::uint32_t kAllToEvent = 0x1;
constexpr std::uint32_t kQuoteParams = 0x2;
constexpr std::uint32_t kCustomPassthru = 0x4;
constexpr std::uint32_t kFillEmptyCells = 0x8;
constexpr std::uint32_t kSuppressImages = 0x10;
constexpr std::uint32_t kSuppressAttachments = 0x20;
constexpr std::uint32_t kSuppressLinks = 0x40;
constexpr std::uint32_t kPreviewMode = 0x100;
constexpr std::uint32_t kWebMode = 0x200;
constexpr std::uint32_t kXmlEntities = 0x800;
constexpr std::uint32_t kSuppressFace = 0x1000;
constexpr std::uint32_t kSuppressSize = 0x2000;
constexpr std::uint32_t kSuppressAttributes = 0x4000;
constexpr std::uint32_t kSuppressColor = 0x8000;
}  // namespace rf3

// Flag word 4.
namespace rf4 {
constexpr std::uint32_t kSparseTable = 0x1;
constexpr std::uint32_t kTagTables = 0x2;
constexpr std::uint32_t kTagRows = 0x4;
constexpr std::uint32_t kTagCells = 0x8;
constexpr std::uint32_t kClassTables = 0x10;
constexpr std::uint32_t kClassRows = 0x20;
constexpr std::uint32_t kClassColumns = 0x40;
constexpr std::uint32_t kClassSections = 0x80;
constexpr std::uint32_t kUsePTags = 0x100;
constexpr std::uint32_t kAllowEmptyDivs = 0x200;
constexpr std::uint32_t kSuppressDivInfo = 0x400;
constexpr std::uint32_t kRelativeIndentsOff = 0x800;
constexpr std::uint32_t kHybridFontTags = 0x1000;
constexpr std::uint32_t kSparseByWidth = 0x2000;
constexpr std::uint32_t kCheckParaIds = 0x4000;
constexpr std::uint32_t kLogImprovements = 0x8000;
constexpr std::uint32_t kAddFontColor = 0x10000;
}  // namespace rf4

// Flag word 5.
namespace rf5 {
constexpr std::uint32_t kCaptionTablesInCss = 0x1;
constexpr std::uint32_t kOutlook = 0x2;
constexpr std::uint32_t kOpenFormData = 0x10;
constexpr std::uint32_t kPlimSections = 0x20;
constexpr std::uint32_t kPlimTabs = 0x40;
constexpr std::uint32_t kPlimLinksPreset = 0x80;
constexpr std::uint32_t kXPage = 0x100;
constexpr std::uint32_t kEpubPage = 0x200;
constexpr std::uint32_t kRelativePtSize = 0x400;
constexpr std::uint32_t kRestoreCssRefs = 0x800;
constexpr std::uint32_t kRelativePtPercent = 0x1000;
constexpr std::uint32_t kAttachmentLinks = 0x2000;
constexpr std::uint32_t kPresetListStyle = 0x4000;
constexpr std::uint32_t kHttpProcess = 0x8000;
constexpr std::uint32_t kOnClickTablesInCss = 0x10000;
constexpr std::uint32_t kHideAttachments = 0x20000;
constexpr std::uint32_t kImageAttachmentsAtBottom = 0x40000;
}  // namespace rf5

// Flag word 6.
namespace rf6 {
constexpr std::uint32_t kSuppressSectionLines = 0x2;
constexpr std::uint32_t kImageMd5Name = 0x4;
constexpr std::uint32_t kAttachmentMd5Name = 0x8;
constexpr std::uint32_t kRenderBegin = 0x10;
constexpr std::uint32_t kFileReference = 0x40;
constexpr std::uint32_t kImageResourceRef = 0x80;
constexpr std::uint32_t kConsolidatePabIds = 0x100;
constexpr std::uint32_t kAttachCaption = 0x200;
constexpr std::uint32_t kAttachCaptionFigure = 0x400;
constexpr std::uint32_t kPseudoJavaScript = 0x800;
constexpr std::uint32_t kExpandAll = 0x1000;
constexpr std::uint32_t kReplaceWingdings = 0x2000;
constexpr std::uint32_t kWrapMailFields = 0x4000;
constexpr std::uint32_t kTextButtons = 0x8000;
}  // namespace rf6

// Flag word 7: file naming and names events.
namespace rf7 {
constexpr std::uint32_t kImageUnidFolder = 0x1;
constexpr std::uint32_t kImageUseName = 0x2;
constexpr std::uint32_t kImageNoOverwrite = 0x4;
constexpr std::uint32_t kImageResourceToDisk = 0x8;
constexpr std::uint32_t kImageUnidPrefix = 0x100;
constexpr std::uint32_t kNamesEventImages = 0x200;
constexpr std::uint32_t kNamesEventAttachments = 0x400;
constexpr std::uint32_t kAttachmentUnidFolder = 0x800;
constexpr std::uint32_t kAttachmentUnidPrefix = 0x1000;
constexpr std::uint32_t kImageUnidField = 0x2000;
constexpr std::uint32_t kAttachmentUnidField = 0x4000;
}  // namespace rf7

// The data flag word.
namespace render_data {
constexpr std::uint32_t kQuotedPrintable = 0x1;
constexpr std::uint32_t kJson = 0x8;
constexpr std::uint32_t kBase64 = 0x10;
constexpr std::uint32_t kCsv = 0x20;
constexpr std::uint32_t kCsvFieldLimit = 0x40;
constexpr std::uint32_t kAttachedFileNewline = 0x80;
constexpr std::uint32_t kIcs = 0x200;
constexpr std::uint32_t kIcsNoImages = 0x800;
constexpr std::uint32_t kFormulaLanguage = 0x1000;
constexpr std::uint32_t kXml = 0x2000;
}  // namespace render_data

// The formula flag word (FormulaTrue=).
namespace render_formula {
constexpr std::uint32_t kGiven = 0x1;
constexpr std::uint32_t kNew = 0x2;
constexpr std::uint32_t kLoad = 0x4;
constexpr std::uint32_t kCalc = 0x8;
constexpr std::uint32_t kMail = 0x10;
constexpr std::uint32_t kSave = 0x20;
constexpr std::uint32_t kEdit = 0x40;
constexpr std::uint32_t kThis = 0x100;
constexpr std::uint32_t kNotes = 0x200;
constexpr std::uint32_t kWeb = 0x400;
constexpr std::uint32_t kAll = 0x17f;
}  // namespace render_formula

namespace render_css3 {
constexpr std::uint16_t kRgba = 0x1, kText = 0x2, kBox = 0x4, kRadius = 0x8, kGradient = 0x10;
constexpr std::uint16_t kAll = 0x1f;
}  // namespace render_css3
namespace render_html5 {
constexpr std::uint16_t kRichTextRegions = 0x1;
}  // namespace render_html5

constexpr std::uint16_t kRenderOptionCapacity = 40;
constexpr std::uint32_t kDataImagesNoLimit = 4294967295u;

// The working state of one run; ResetRenderState clears it whole.
struct RenderRunState {
  KeldoSession* session = nullptr;
  ZipStorage* targetArchive = nullptr;  // set by an exporter writing a package
  const char* archiveEntryName = nullptr;
  // Working tables the renderer allocates from tracked memory.
  // The merged paragraph definitions: paragraphDefinitions holds
  // paragraphDefinitionCount record pointers (RecordNode*) in record order;
  // paragraphIdsFrom/To hold paragraphIdCount 16-bit old and new ids.
  void* paragraphDefinitions = nullptr;
  void* paragraphIdsFrom = nullptr;
  void* paragraphIdsTo = nullptr;
  std::uint16_t paragraphDefinitionCount = 0;
  std::uint16_t paragraphIdCount = 0;
  NoteHandle currentNote = 0;  // the note rendered: formulas, unique id, text properties
  const StyleMapping* styleMappings = nullptr;  // the rendered item's script style mappings
  KeldoRTItem* renderedItem = nullptr;  // the item rendered: the frame leaves its fonts' styles there
  std::uint16_t outputContainer = 0;  // 2 for MHT output
  std::uint16_t defaultTableWidth = 0;  // twips of the rendered item; 0: 8640
  std::uint32_t callerBuffer = 0;   // the run writes into a caller's buffer
  // outputBuffer is the run's own tracked block: kept text makes it grow
  // (GrowOutputBuffer) instead of being cut off.
  std::uint32_t growableBuffer = 0;
  std::uint32_t actOnTextRun = 0;   // the run renders a chunk for the ActOnText event
  void* hotspotWork = nullptr;
  std::uint32_t newlineOnParagraph = 0;
  std::uint32_t forceDirection = 0;

  // Output, set by the caller before a run and kept by the back end. The
  // pending text is outputBuffer up to outputPosition; its first
  // keptLength bytes were already translated and encoded.
  char* outputBuffer = nullptr;
  char* outputPosition = nullptr;
  std::uint32_t outputCapacity = 0;  // flushable buffer; 0: one buffer of outputLimit
  std::uint32_t outputLimit = 0;
  std::uint32_t keptLength = 0;
  std::uint32_t overflow = 0;        // a write found no room
  std::FILE* outputFile = nullptr;   // text mode: LF written as CR LF
  std::FILE* partFile = nullptr;     // the MHT part file, owned by the run's caller
  std::uint16_t partNumber = 0;
  std::uint16_t partFileCount = 0;
  char partFilePath[256] = {};
  const char* tempDirectory = nullptr;  // folder of part files
  std::uint32_t valueStartPending = 0;
  std::uint32_t valueStarted = 0;       // a JSON value had its first piece
  std::uint32_t valueClosed = 0;        // a quoted value's closing quote is out
  std::uint32_t icsColumn = 0;
  std::uint32_t csvWritten = 0;         // bytes of the current CSV field
  std::uint8_t base64Carry[57] = {};    // bytes held back for whole base64 lines
  std::uint16_t base64CarryLength = 0;
  std::uint32_t zipEntryStart = 0;
  void* exportCollection = nullptr;     // the collection being exported, or null
  std::uint16_t collectionError = 0;    // script error the collection raises afterwards
  void* eventChunk = nullptr;           // chunk whose ActOnText receives event output
  // The built-in link icons this export already saved or refers to as MIME
  // parts (database, view, doclink, anchor, broken link); an exporter may
  // preset them from an earlier document of the same export.
  std::uint32_t linkIconEmitted[5] = {};
  // Event and passthrough targets, installed by the layers that own them.
  Status (*raiseActOnText)(RenderContext* context, const char* text, std::uint32_t length) = nullptr;
  Status (*writePassthru)(RenderContext* context, const char* text, std::uint32_t length) = nullptr;
  std::uint16_t passthruOperation = 0;
  // Passthrough mode 2: receives each record of a field, copied unchanged.
  Status (*copyPassthruRecord)(RenderContext* context, const RecordNode* record) = nullptr;

  // The records being rendered, and the item they belong to (its name,
  // note, database and stored segments; null when there is none).
  ItemBase* renderItem = nullptr;
  RecordNode* currentRecord = nullptr;
  RecordNode* lastRecord = nullptr;
  const char* const* faceNames = nullptr;  // face id -> name, faceNameCount entries
  std::uint16_t faceNameCount = 0;
  std::uint8_t baseFont[4] = {};
  std::uint8_t itemDefaultFont[4] = {};
  const char* closingText = nullptr;
  // The renderer's own working state; released through releaseWork.
  RenderWork* work = nullptr;
  void (*releaseWork)(KeldoSession* session, RenderContext* context) = nullptr;
  DocumentRunValues document;  // set by the chunk document writer
};

struct RenderContext {
  RenderRunState run;

  // --- options part: survives ResetRenderState ---
  const char* optionNames[kRenderOptionCapacity] = {};
  std::uint16_t optionLengths[kRenderOptionCapacity] = {};
  std::uint16_t optionCount = 0;
  std::uint16_t maxLineLength = 0;  // 0 = no limit
  std::uint32_t outputChunkSize = 0;  // 0 = only at the end
  std::uint32_t forceFontSize = 0;
  std::uint32_t forceFontFace = 0;
  std::uint32_t forceFontColor = 0;
  std::uint16_t charset = 0;
  std::uint16_t preserveTabs = 0;
  std::uint16_t dialect = 0;
  const char* emptyCloser = nullptr;  // constant text
  std::uint32_t mimeMode = 0;
  std::uint16_t capsuleLevel = 0;
  std::uint16_t imageHandling = 0;
  std::uint16_t attachmentHandling = 0;
  const char* nbsp = nullptr;  // constant text
  // Tracked texts (null when absent).
  char* imageUrlDirectory = nullptr;
  char* attachmentUrlDirectory = nullptr;
  char* inPlaceImageUrlDirectory = nullptr;
  char* inPlaceAttachmentUrlDirectory = nullptr;
  char* imageDirectory = nullptr;
  char* attachmentDirectory = nullptr;
  char* defaultSubdirectory = nullptr;
  char* resourcePath = nullptr;
  char* dbResourcePath = nullptr;
  char* attachmentGraphic = nullptr;
  char extension[64] = {};
  std::uint32_t attachmentTextInLink = 0;
  std::uint32_t attachmentLinkWithoutImage = 0;
  char* linkUrlDirectory = nullptr;
  char* passthruStart = nullptr;
  char* passthruEnd = nullptr;
  char* bulletGraphics[4] = {};   // plain, circle, square, check
  char* openCommands[5] = {};     // database, view, document, image resource, element
  const char* braceOpen = nullptr;   // constant text
  const char* braceClose = nullptr;  // constant text
  // Caption unselected/selected background, tab unselected background and
  // text, tab selected background and text.
  char* tabColors[6] = {};
  char* stylesheetExport = nullptr;
  char* cssLinks[4] = {};
  char* scripts[4] = {};
  char* onloadScript = nullptr;
  char* blankAltText = nullptr;
  char* fileNamesField = nullptr;
  char* seeAttachedMessage = nullptr;
  char* collectionPrefix = nullptr;
  char prependBody[131] = {};
  std::uint16_t fontSizeThresholds[6] = {};
  DbHandle imageResourceDb = 0;  // closed by the exporter at the end of its run
  std::uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0, flags5 = 0, flags6 = 0, flags7 = 0;
  std::uint16_t css3Features = 0;
  std::uint16_t html5Features = 0;
  std::uint32_t dataFlags = 0;
  std::uint32_t formulaFlags = 0;
  std::uint32_t dataOutput = 0;
  std::uint32_t dataImageLimit = 0;  // 0 = none; kDataImagesNoLimit
  char initialFonts[5][32] = {};
  char substituteFonts[6][64] = {};
  std::uint32_t localSymbols = 0;
  std::uint32_t includeToc = 0;
  // AutoTHFont=: with the switch on, a table cell whose last text run has
  // this font is written as a header cell.
  std::uint32_t autoTableHeader = 0;
  ParsedFontSpec autoHeaderFont;
  FontSpecMask autoHeaderMask;
  char basePath[2048] = {};
  char iconFont[64] = {};
  std::uint32_t iconPtSize = 0;
  // Texts and buffer the whole-document renderer keeps here (its markers,
  // link-icon and twistie references, work buffer); freed with the context.
  char* documentTexts[6] = {};
  void* documentBuffer = nullptr;
  CssRuleStore* styleRules = nullptr;  // the renderer's style-rule store
  DocumentTexts documentOwn;           // the chunk document writer's texts

  OptionIndex optionIndex() const {
    return OptionIndex{const_cast<const char**>(optionNames), const_cast<std::uint16_t*>(optionLengths),
                       optionCount};
  }
};

// Reads the rendering options string into the context (see above). `unused`
// and `optionsLength` are not read: the string ends at its NUL. Raises no
// error itself; only a failed image resource database sets 20017.
void ParseRenderOptions(KeldoSession* session, RenderContext* context, std::uint32_t unused,
                        std::uint32_t mimeMode, const char* outputKind, const char* options,
                        std::uint16_t optionsLength, std::uint32_t toFile, const char* fileName);

// The dialect and empty-element closer of an output kind: XHTML for
// "XHTML" and "XHTML 1.0...", plain for "Plain Text" and "Passthrough",
// else HTML (also for none). A reused context re-reads it for each run.
void ReadDialect(RenderContext* context, const char* outputKind);

// Prepares the context for another run with the same options: frees the
// run's working tables and zero-fills the run part (session included).
void ResetRenderState(KeldoSession* session, RenderContext* context);

// Gives a growable output buffer room for `needed` bytes (its zero byte
// included) below its flush mark, keeping the pending text; false when the
// buffer is not growable or no memory is left. Pointers into the old
// buffer are the caller's to move.
bool GrowOutputBuffer(RenderContext* context, std::uint32_t needed);

// Releases everything the context holds. A null context stands for the
// session's cached one, which is then freed itself and cleared; any other
// context is freed by the exporter that allocated it.
void FreeRenderContext(KeldoSession* session, RenderContext* context);

}  // namespace vorta
