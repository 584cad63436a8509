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
#include <vector>

#include "foundation/elements/fontspec.h"
#include "platform/core/ids.h"
#include "richtext/engine/build_common.h"

namespace vorta {

struct KeldoSession;
struct HtmlLexer;
struct HtmlNode;
struct HtmlAttrValue;
struct RecordNode;
struct ParsedItem;
struct CssRuleStore;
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

  // The converter's frame, text, blocks and fonts.
  // (end of block)

  // Headings, lists, sections and pass-through HTML.
  // (end of block)

  // Tables, cells and rules.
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
