// The state of one HTML import: options, the record chain, the resource
// database, the style-sheet rules, font tables and the link and hotspot
// state that the converter and the element handlers share.
//
// One context lives for one call of an entry point, which owns it; in the
// text import's parse-and-check mode the caller owns it. While it runs,
// the operation's record writer names it, so every record written reaches
// its chain (import_chain.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/elements/fonts/fontspec.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/paragraph_option_reads.h"
#include "htmlimport/context/run_styles.h"
#include "platform/core/ids.h"
#include "platform/text/converter.h"
#include "richtext/engine/walk/build_common.h"

namespace vorta {

struct KeldoSession;
struct HtmlLexer;
struct HtmlNode;
struct HtmlAttrValue;
struct RecordNode;
struct ParsedItem;
struct CssRuleStore;
struct PabReuseIndex;
struct MimeImageNode;

namespace import_html {
// Bits of ImportHtmlContext::importFlags.
constexpr std::uint32_t kEditorFlag = 1;     // a CKEditor or FCKeditor editor
constexpr std::uint32_t kRoundtripFlag = 2;  // SupportRoundtrip=
constexpr std::uint32_t kImageNotesFlag = 4; // PreserveImageNotes=
constexpr std::uint16_t kUtf8Charset = 171;
constexpr std::size_t kBasePathSize = 2048;
constexpr std::size_t kImageViewSize = 132;
constexpr std::size_t kReplicaOptionSize = 28;
constexpr std::size_t kIconFontSize = 64;
constexpr std::size_t kColourTextSize = 64;
constexpr std::size_t kFaceCacheSize = 10;
constexpr std::size_t kFaceNameSize = 33;
constexpr std::size_t kFontStackSize = 10;
constexpr std::size_t kSizeTableSize = 7;
constexpr std::size_t kHeadingCount = 6;
}  // namespace import_html

// The cell map of one table nesting level, by row, then column.
constexpr std::size_t kTableGridRows = 256;
constexpr std::size_t kTableGridColumns = 64;
constexpr std::int32_t kTableGridLevels = 10;
namespace grid_flag {
constexpr std::uint16_t kAreaStart = 2;      // a merged area starts here (top left)
constexpr std::uint16_t kHiddenByColumn = 4; // the values the cell record's flags byte uses
constexpr std::uint16_t kHiddenByRow = 8;
}  // namespace grid_flag
struct ImportTableGrid {
  // The spans of a merged area, at its bottom-right position; 0 elsewhere.
  std::uint8_t spanColumns[kTableGridRows][kTableGridColumns];
  std::uint8_t spanRows[kTableGridRows][kTableGridColumns];
  std::uint16_t cellFlags[kTableGridRows][kTableGridColumns];
  // Rows past this one were never written: a table clears only the rows
  // the one before it marked.
  std::uint32_t rowsWritten;
};

struct ImportHtmlContext {
  KeldoSession* session = nullptr;
  HtmlLexer* lexer = nullptr;
  HtmlNode* tree = nullptr;
  HtmlAttrValue* attributeCursor = nullptr;
  HtmlNode* consumedTextNode = nullptr;
  std::int32_t faceCacheIndex = 0;
  // The record chain.
  RecordNode* insertPoint = nullptr;  // the next record goes after it; null: at the end
  RecordNode* chainTail = nullptr;
  RecordNode* chainHead = nullptr;
  RecordNode* lastAppended = nullptr;
  ChainNodeArena chainNodes;  // every node of the chain, freed with it
  std::uint16_t charsetId = import_html::kUtf8Charset;
  std::uint32_t importFlags = 0;
  std::uint32_t preformatted = 0;
  std::uint32_t resolveLocalResources = 0;
  std::uint32_t resolveDoclinks = 0;
  std::uint32_t autoAttachFiles = 0;
  std::uint32_t suppressBlackBackground = 0;
  std::uint32_t retrieveUrlImages = 0;
  std::uint32_t annotateFileIcon = 0;
  std::uint32_t allowZeroSize = 0;
  std::uint32_t rightToLeft = 0;
  std::uint32_t editorMode = 0;
  std::uint32_t tableLevel = 0;
  // The import's own copy of the caller's option string, in a block of
  // optionsCapacity bytes (the table start appends to it and cuts back).
  std::unique_ptr<char[]> options;
  std::uint32_t optionsCapacity = 0;
  FontId headingFonts[import_html::kHeadingCount] = {};
  char iconFont[import_html::kIconFontSize] = {};
  std::string blankAltString;
  std::uint16_t lastStatus = 0;
  char faceCacheNames[import_html::kFaceCacheSize][import_html::kFaceNameSize] = {};
  std::uint8_t faceCacheIds[import_html::kFaceCacheSize] = {};
  std::uint16_t faceCacheCount = 0;
  char basePath[import_html::kBasePathSize] = {};
  // The base path came from "BasePathname=": relative URLs are taken under
  // it. A default one (the database's or the file's path) is the machine's
  // and never goes into a link.
  std::uint32_t basePathGiven = 0;
  char imageViewName[import_html::kImageViewSize] = {};
  std::uint32_t skipChildren = 0;
  std::uint32_t hotspotOpen = 0;
  std::uint32_t skipNextImage = 0;
  std::uint32_t fixedFontMode = 0;
  FontId fixedFont{};
  std::uint32_t fixedRgb = 0;
  std::uint32_t suppressAnchorText = 0;
  char fontColourText[import_html::kColourTextSize] = {};
  std::string localResourcePrefix;
  std::string dbResourceName;  // empty: no DBResource= database was opened
  char replicaIdOption[import_html::kReplicaOptionSize] = {};
  DbHandle resourceDb = 0;
  // The XPage dependency copy.
  DbHandle sourceDb = 0;
  DbHandle targetDb = 0;
  std::uint32_t overwrite = 0;
  const char* exclude = nullptr;  // into the caller's option string
  const void* copySlots[3] = {};
  CssRuleStore* ruleStore = nullptr;  // the style-sheet rules of the import
  std::unique_ptr<RunStyleStack> runStyles;  // the text runs' style lookups, while the tree is converted
  CharsetConverter documentConverter;         // the runs' text into the platform's set (opened on first use)
  // The table being started and the grids of its levels (made on first use,
  // table_grid.h), with the kind of the table at each level, by level.
  std::uint8_t tableRows = 0;
  std::uint8_t tableColumns = 0;
  std::unique_ptr<ImportTableGrid> tableGrids[kTableGridLevels];
  std::uint32_t tabbedAtLevel[kTableGridLevels + 1] = {};
  std::uint32_t captionAtLevel[kTableGridLevels + 1] = {};
  std::uint16_t basePabId = 0;
  std::uint8_t basePtSize = 0;
  std::uint8_t sizeTable[import_html::kSizeTableSize] = {};
  FontId fontStack[import_html::kFontStackSize] = {};  // entry 0: the item's default text font
  std::uint16_t fontLevel = 0;
  std::uint32_t textSizeCount = 0;
  std::uint16_t headingPtSize = 0;
  // Twips per pixel, inches per em, per cm, per mm and per point.
  float pixelMultiplier = 0;
  float emMultiplier = 0;
  float inchesPerCm = 0;
  float inchesPerMm = 0;
  float inchesPerPoint = 0;
  char defaultViewUnid[33] = {};
  char* doclinkText = nullptr;  // the text driver's
  // The chunk item's record source of the item import.
  ParsedItem* itemSource = nullptr;
  std::uint32_t itemSourcePosition = 0;
  // The drivers, the head pre-pass and the MIME body's images.
  std::uint32_t wordDocument = 0;  // saved by a word processor (the text parse sets it)
  char* passthruStart = nullptr;   // tracked; held only while the item parse runs
  char* passthruEnd = nullptr;
  std::uint32_t inStyleBlock = 0;  // the head pre-pass: a style element's text is CSS
  std::uint32_t inHead = 0;
  // The chunk's style text is in the rule store: the pre-pass and the
  // converter's first level both take it, and it goes in once.
  std::uint32_t chunkStyleParsed = 0;
  // The first failure of a record to reach the chain: an import that lost
  // a record must not report success.
  std::uint16_t lostRecordStatus = 0;
  // The MIME body's inline images: where they go, the message's image
  // parts, and whether a reference was rewritten.
  std::uint16_t operationKind = 0;
  const char* exportDirectory = nullptr;
  const MimeImageNode* mimeImageParts = nullptr;
  std::uint32_t linksChanged = 0;
  // (end of block)

  // In-page targets: the fragments the page's links name, and the anchor
  // names the item holds or this import wrote (read from the item once),
  // so that a name is written once.
  std::unordered_set<std::string> linkTargets;
  std::unordered_set<std::string> anchorNames;
  bool anchorNamesRead = false;

  // The converter's frame, text, blocks and fonts.
  std::uint32_t inPassthru = 0;         // inside pass-through HTML
  std::uint32_t firstBlockUnstarted = 0;  // the body's first block wrote no paragraph start
  std::uint32_t pageBreakPending = 0;   // the next block definition breaks the page before it
  // A heading's saved text font, colour and paragraph id, restored at a p or blockquote end.
  std::uint32_t headingFontSaved = 0;
  FontId savedFont{};
  std::uint32_t savedTextRgb = 0;
  std::uint32_t savedColorRgb = 0;
  // The definition id in force when the table at each level began, by level - 1.
  std::uint16_t pabIdAtLevel[kTableGridLevels] = {};
  // The page colour as written: its stored record, length and palette index.
  std::uint8_t paperColorRecord[16] = {};
  std::uint32_t paperColorLength = 0;
  double paperColorNumber = 0;
  // The highest paragraph definition id the chain holds, raised as
  // definitions are written (0: not yet taken from the item).
  std::uint16_t highestPabIdSeen = 0;
  std::uint32_t highestPabIdKnown = 0;
  // The converter's definitions by content, for reuse.
  std::shared_ptr<PabReuseIndex> pabIndex;
  // The paragraph option texts read so far, with the settings each gave.
  ParagraphOptionReadsPtr optionReads;
  // The text-run template when the operation has no item.
  std::uint8_t textTemplate[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
  // (end of block)

  // Headings, lists, sections and pass-through HTML.
  // The definition in force when the first of adjacent headings began.
  std::uint16_t headingPabId = 0;
  // Open ul and ol elements, and per level the definition of the list at
  // that level (entry 0: the one in force before the outermost list).
  // List levels 0 to the parser's depth bound (512 nested elements).
  static constexpr std::size_t kListLevels = 513;
  std::uint16_t listLevel = 0;
  RecordNode* listPabAtLevel[kListLevels] = {};
  std::uint32_t listContinues = 0;  // the next item goes on in the paragraph in force
  // (end of block)

  // Tables, cells and rules.
  // The cell being started: its record, the paragraph definition nearest
  // after it, whether a side got a width, the width from the border
  // attributes and the width of the side being placed; the insertion point
  // kept while a colour record is copied into a covered cell.
  RecordNode* cellRecord = nullptr;
  RecordNode* cellFirstPab = nullptr;
  std::uint32_t cellBorderSet = 0;
  std::uint16_t defaultCellBorder = 0;
  std::uint16_t sideWidth = 0;
  RecordNode* savedInsertionPoint = nullptr;
  // The table being built is to fit the window (its width is "100%").
  std::uint32_t tableFitsWindow = 0;
  // The option text of the table being built: the import's own with the
  // table's additions, dropped after the build (null: the import's own).
  const char* tableOptions = nullptr;
  // Per level (index level): a click table; per level (index level - 1):
  // the table's end record, after which what follows the table goes.
  std::uint32_t clickAtLevel[kTableGridLevels + 1] = {};
  RecordNode* tableEndAtLevel[kTableGridLevels] = {};
  // Per level (index level - 1): the cell records the builder wrote for the
  // table, by grid row and column, so a cell is found without walking the
  // chain; and the last row looked up with its index, so rows are counted
  // once.
  struct CellIndex {
    const HtmlNode* table = nullptr;
    std::uint16_t columns = 0;
    std::vector<RecordNode*> cells;
    const HtmlNode* lastRow = nullptr;
    std::uint32_t lastRowIndex = 0;
    std::uint32_t lastRowSkips = 0;
  };
  CellIndex cellIndex[kTableGridLevels];
  // The paragraph definitions the import wrote, by id (ids are unique in
  // one import), so the one a reference names is found without a walk.
  std::unordered_map<std::uint16_t, RecordNode*> definitionById;
  // (end of block)

  // Links.
  // Image documents to delete when the import ends (image_notes.h).
  struct QueuedImageNote {
    DbHandle db = 0;
    NoteId id = 0;
  };
  std::vector<QueuedImageNote> imageNotesToDelete;
  // (end of block)

  // Images and image maps.
  // (end of block)

  // What the element builders see of the import while it drives them.
  ImportBuilderView builder;
};

// The context behind the record writer's import pointer.
inline ImportHtmlContext* WriterImportContext(void* importContext) {
  return static_cast<ImportHtmlContext*>(importContext);
}

}  // namespace vorta
