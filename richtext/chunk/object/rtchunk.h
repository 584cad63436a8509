// richtext/chunk/object/:
// The chunk object: the class, the wrapper convention and the declarations
// of every script wrapper, the executor, the plain operation-layer entries,
// the property run shared by reads and writes, and the events. The class's
// members are defined in the folders after this one, and the dispatch
// (dispatch/) names their wrappers, so this folder and those (properties to
// dispatch) make one library, vorta_rtchunk_object; their includes still run
// one way only.
//
// The rich-text chunk class `KeldoRTChunk` (script class 3): the script
// object that names one part of a rich-text item by a chunk definition.
//
// A chunk belongs to one KeldoRTItem (none for a chunk the script made with
// New); it keeps its definition as text and compiled, its search switches,
// the mode of the next append or insert, the status of its last operation,
// the script error to raise when the current call returns and the texts
// event handlers hand back. Everything it does runs through
// ExecuteChunkOperation (chunk_executor.h) over its item's records; the
// object itself holds no records.
//
// Ownership: the chunk owns its definition texts, the six result texts, the
// side record and all the side record owns; it owns neither its item nor
// its session. A chunk never outlives its item: the item's end destroys
// every chunk over it (DestroyItemChunks).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>

#include "foundation/base/status.h"
#include "foundation/base/text_arena.h"
#include "platform/core/ids.h"
#include "script/session/rsxsess.h"

namespace vorta {

class KeldoRTItem;
class KeldoRTChunk;
struct ElementSpecClause;
struct ItemBase;
struct ItemStateBlock;
struct RenderContext;
class DefectReport;
struct MimeImageNode;

constexpr std::uint16_t kChunkSideMarker = 2660;
constexpr int kResultSlotCount = 6;    // EventretString1 to 6
constexpr int kFieldRecordCount = 5;   // field, extension, second extension, control, name

// Mode of the next Append or Insert operation.
constexpr std::uint32_t kAppendAfter = 1;
constexpr std::uint32_t kInsertBefore = 0;

// Native callbacks that take the place of the script events during one
// chunk HTML generation (or for as long as a caller set them).
using ChunkTextCallback = Status (*)(KeldoRTChunk* chunk, const char* text, std::uint16_t length);
using ChunkLinkDataCallback = Status (*)(KeldoRTChunk* chunk, void* context);
using ChunkExportNamesCallback = Status (*)(KeldoRTChunk* chunk, void* context);

// One key of a sort: collected by the sort-key operations, consumed by Sort.
struct ChunkSortEntry {
  char* key = nullptr;  // text in the side record's sortKeys or tracked (KeldoAllocate), or null
  std::uint32_t firstRecord = 0;
  std::uint32_t lastRecord = 0;
  std::uint32_t order = 0;
  std::uint32_t pinned = 0;  // a title row: keeps its place in any order
  std::uint32_t endsBefore = 0;  // the unit ended at the record after lastRecord
};

// One attachment the chunk's HTML names: either file name may be null.
struct AttachmentNameEntry {
  std::uint32_t active = 0;
  const char* fileName = nullptr;
  const char* secondFileName = nullptr;
  AttachmentNameEntry* next = nullptr;
};

// A work node of the renderer; its four blocks are malloc'd.
struct ChunkWorkNode {
  ChunkWorkNode* next = nullptr;
  void* blocks[4] = {};
};

// The chunk's side record: created with the chunk, owned by it.
struct ChunkSideRecord {
  std::uint16_t marker = kChunkSideMarker;
  std::uint32_t inEvent = 0;        // one of the chunk's events is being raised into the script
  std::uint32_t imageInPixels = 0;  // GraphicHeight and GraphicWidth writes take pixels
  std::uint32_t repeatPass = 0;     // the item-level matching loop must make another pass
  ElementSpecClause* compiledDefinition = nullptr;  // owned chain (FreeElementSpecList)
  char* namedType = nullptr;        // malloc'd; the NamedType of DefineSubChunk
  void* workBlock = nullptr;        // malloc'd block of the operation layer
  std::uint32_t fieldRecordHandles[kFieldRecordCount] = {};
  void* fieldRecordBuffers[kFieldRecordCount] = {};
  ChunkWorkNode* workList = nullptr;  // owned (malloc'd nodes)
  void* workPointer = nullptr;
  std::uint32_t workWord = 0;
  RenderContext* renderCtx = nullptr;  // the chunk HTML run in progress
  std::uint32_t htmlLength = 0;        // bytes of the last generated chunk HTML text
  std::uint32_t singleTarget = 0;      // the compiled definition selects a single element
  std::uint32_t matchedNothing = 0;    // the last operation run found no target and changed nothing
  ChunkTextCallback eventCallback = nullptr;
  ChunkLinkDataCallback linkDataCallback = nullptr;
  ChunkExportNamesCallback exportNamesCallback = nullptr;
  std::uint16_t sortEntryCount = 0;
  ChunkSortEntry* sortEntries = nullptr;  // tracked array (KeldoAllocate)
  TextArena sortKeys;                     // the entries' key texts
  void* compiledRegex = nullptr;          // a MatchPattern (records/scan/regex_pattern.h), freed when its call ends
  DefectReport* defectReport = nullptr;   // the report a repair's caller holds open for its run, or null
  // The attachments the chunk's HTML names, which image links of an import
  // resolve against; empty until an operation fills it (and owns it).
  AttachmentNameEntry* attachmentNames = nullptr;
  // The image parts of the MIME message whose HTML body is being imported,
  // which its cid: pictures name (not owned); null otherwise.
  const MimeImageNode* mimeImageParts = nullptr;
  // Style-sheet text an HTML import parses before anything else (not
  // owned; none when the length is 0).
  const char* styleText = nullptr;
  std::uint32_t styleTextLength = 0;
};

class KeldoRTChunk : public SessionBoundObject {
 public:
  // The script's New: a chunk without item. The parameter is not read.
  KeldoRTChunk(KeldoSession* session, RsxMethodCall* parameter);
  ~KeldoRTChunk() override;

  Status GetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status SetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  // 0 handled (also when an error was raised), lib::kChunkNotDefined over no
  // item, lib::kNotDispatched for a member not built.
  Status ExecuteMethod(RsxMethodCall* call) override;
  // The event-mask bit of an event: its id for the chunk's six events.
  std::uint32_t EventBit(std::uint32_t eventId) override;

  // Text insertion at the chunk's target (the text need not be terminated).
  // Each answers the chunk's status after the operation.
  static Status AppendText(KeldoRTChunk* chunk, const char* text, std::uint32_t length, const char* fontSpec);
  static Status InsertText(KeldoRTChunk* chunk, const char* text, std::uint32_t length, const char* fontSpec);
  static Status AppendPassthruHTML(KeldoRTChunk* chunk, const char* text, std::uint32_t length,
                                   const char* fontSpec);
  static Status InsertPassthruHTML(KeldoRTChunk* chunk, const char* text, std::uint32_t length,
                                   const char* fontSpec);
  static Status AppendOrInsertText(KeldoRTChunk* chunk, const char* text, std::uint32_t length,
                                   const char* fontSpec, std::uint32_t append, std::uint32_t passThrough);

  // Tables: rows 1-255, columns 1-64; 20 column texts (null = none).
  // 20017 for counts out of range, lib::kNoMemory when a cell text cannot be had.
  static Status AppendTable(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                            std::uint32_t fit, const char* tableOptions, const char* const columns[20],
                            std::uint32_t append);
  static Status AppendTableArgs(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                                const char* tableOptions, const char* col1, const char* col2,
                                const char* col3, const char* col4, const char* col5, const char* col6,
                                const char* col7, const char* col8, const char* col9, const char* col10,
                                const char* col11, const char* col12, const char* col13,
                                const char* col14, const char* col15, const char* col16,
                                const char* col17, const char* col18, const char* col19,
                                const char* col20);
  static Status InsertTableArgs(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                                const char* tableOptions, const char* col1, const char* col2,
                                const char* col3, const char* col4, const char* col5, const char* col6,
                                const char* col7, const char* col8, const char* col9, const char* col10,
                                const char* col11, const char* col12, const char* col13,
                                const char* col14, const char* col15, const char* col16,
                                const char* col17, const char* col18, const char* col19,
                                const char* col20);

  // Elements at the chunk's target: after it (append) or before it
  // (insert). Each answers the chunk's status unless it says otherwise;
  // texts are in the platform set. The AppendOrInsert forms take the mode.
  static Status AppendAnchor(KeldoRTChunk* chunk, const char* name, std::uint16_t length);
  static Status InsertAnchor(KeldoRTChunk* chunk, const char* name, std::uint16_t length);
  // `paragraph` 1: the breaks end with a paragraph break.
  static Status AppendOrInsertNewLines(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t paragraph,
                                       std::uint32_t append);
  static Status AppendNewLines(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t paragraph);
  static Status InsertNewLines(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t paragraph);
  static Status AppendOrInsertTabs(KeldoRTChunk* chunk, std::uint16_t count, std::uint32_t append);
  static Status AppendTabs(KeldoRTChunk* chunk, std::uint16_t count);
  static Status InsertTabs(KeldoRTChunk* chunk, std::uint16_t count);
  static Status AppendOrInsertPageBreak(KeldoRTChunk* chunk, std::uint32_t append);
  static Status AppendPageBreak(KeldoRTChunk* chunk);
  static Status InsertPageBreak(KeldoRTChunk* chunk);
  // An image resource by name: lib::kMissing for a type other than none
  // or IMAGE; otherwise 0 once the run took place (its status in Status).
  static Status AppendOrInsertResource(KeldoRTChunk* chunk, const char* type, const char* name,
                                       const char* properties, std::uint16_t unused, std::uint32_t append);
  static Status AppendResource(KeldoRTChunk* chunk, const char* type, const char* name, const char* properties,
                               std::uint16_t unused);
  static Status InsertResource(KeldoRTChunk* chunk, const char* type, const char* name, const char* properties,
                               std::uint16_t unused);
  // A file attached to the note with its icon; the engine names it.
  static Status AppendOrInsertFileAttachment(KeldoRTChunk* chunk, const char* path, const char* displayName,
                                             std::uint32_t iconFlag, const char* options, std::uint32_t append);
  static Status AppendFileAttachment(KeldoRTChunk* chunk, const char* path, const char* displayName,
                                     const char* options);
  static Status InsertFileAttachment(KeldoRTChunk* chunk, const char* path, const char* displayName,
                                     const char* options);
  // A paragraph with an optional hide formula: true when it was added.
  static bool AppendOrInsertParagraph(KeldoRTChunk* chunk, const char* style, const char* fontSpec,
                                      const char* hideFormula, std::uint16_t formulaLength, std::uint32_t append);
  static bool AppendParagraph(KeldoRTChunk* chunk, const char* style, const char* fontSpec,
                              const char* hideFormula, std::uint16_t formulaLength);
  static bool InsertParagraph(KeldoRTChunk* chunk, const char* style, const char* fontSpec,
                              const char* hideFormula, std::uint16_t formulaLength);
  // A link to a replica id (type 3, or 1 without text) or a URL (type 4);
  // the link data go in copies in result slots 1 to 6. lib::kMissing
  // without a target, else the run's status (also in Status).
  static Status AppendOrInsertLink(KeldoRTChunk* chunk, const char* text, std::uint16_t textLength,
                                   const char* target, const char* viewUnid, const char* noteUnid,
                                   const char* popupText, std::uint16_t popupLength, const char* serverHint,
                                   std::uint16_t hintLength, const char* anchorText, std::uint16_t anchorLength,
                                   std::uint32_t append);
  static Status AppendLink(KeldoRTChunk* chunk, const char* text, std::uint16_t textLength, const char* target,
                           const char* viewUnid, const char* noteUnid, const char* popupText,
                           std::uint16_t popupLength, const char* serverHint, std::uint16_t hintLength,
                           const char* anchorText, std::uint16_t anchorLength);
  static Status InsertLink(KeldoRTChunk* chunk, const char* text, std::uint16_t textLength, const char* target,
                           const char* viewUnid, const char* noteUnid, const char* popupText,
                           std::uint16_t popupLength, const char* serverHint, std::uint16_t hintLength,
                           const char* anchorText, std::uint16_t anchorLength);
  // The target itself made a link (the link data in copies in result slots
  // 1 to 6); lib::kMissing without a target.
  static Status MakeLink(KeldoRTChunk* chunk, const char* target, const char* viewUnid, const char* noteUnid,
                         const char* popupText, std::uint16_t popupLength, const char* serverHint,
                         std::uint16_t hintLength, const char* anchorText);
  // The target made a section with the title (none: "Untitled section"),
  // the title's font and a border: one colour, or "BorderColor=" and
  // "BorderColor2=" options (black when the first is not named).
  static Status MakeSection(KeldoRTChunk* chunk, const char* title, const char* fontSpec, const char* border);
  // Rows: a copy of row `rowToCopy` (0: the first) of a table target, or of
  // a row target, with the column texts unless the contents are copied.
  // 20016 for another target.
  static Status AppendRow(KeldoRTChunk* chunk, std::uint32_t copyContents, std::uint16_t rowToCopy,
                          const char* const columns[20], std::uint32_t append);
  // The same with the column texts as separate arguments.
  static Status AppendRowArgs(KeldoRTChunk* chunk, std::uint32_t copyContents, std::uint16_t rowToCopy,
                              const char* col1, const char* col2, const char* col3, const char* col4,
                              const char* col5, const char* col6, const char* col7, const char* col8,
                              const char* col9, const char* col10, const char* col11, const char* col12,
                              const char* col13, const char* col14, const char* col15, const char* col16,
                              const char* col17, const char* col18, const char* col19, const char* col20);
  static Status InsertRowArgs(KeldoRTChunk* chunk, std::uint32_t copyContents, std::uint16_t rowToCopy,
                              const char* col1, const char* col2, const char* col3, const char* col4,
                              const char* col5, const char* col6, const char* col7, const char* col8,
                              const char* col9, const char* col10, const char* col11, const char* col12,
                              const char* col13, const char* col14, const char* col15, const char* col16,
                              const char* col17, const char* col18, const char* col19, const char* col20);
  // Layers: positions without blanks or ";" (20017 otherwise); answers the
  // hide formula's compile status (the run's status in Status).
  static Status AppendLayer(KeldoRTChunk* chunk, const char* top, const char* left, const char* height,
                            const char* width, std::uint16_t zIndex, const char* options,
                            const char* paragraphStyle, const char* hideFormula, std::uint16_t formulaLength);
  // Hotspots and buttons of the kind the type text names; lib::kMissing
  // for no kind, a refused combination or a formula that does not compile.
  static Status AppendHotspot(KeldoRTChunk* chunk, const char* type, const char* value, std::uint16_t valueLength,
                              const char* options, const char* label, std::uint16_t labelLength);
  static Status InsertHotspot(KeldoRTChunk* chunk, const char* type, const char* value, std::uint16_t valueLength,
                              const char* options, const char* label, std::uint16_t labelLength);
  // A graphic from a file (imported, or attached with "Attach="), or a
  // URL; lib::kMissing for another source kind.
  static Status AppendGraphic(KeldoRTChunk* chunk, const char* kind, const char* value, const char* options);

  // Bodies at the chunk's target. Each answers the chunk's status unless
  // it says otherwise; the inserted paragraphs are numbered after the
  // item's own (the engine's preparing operation).
  static Status AppendImportFile(KeldoRTChunk* chunk, const char* path, const char* format);
  static Status InsertImportFile(KeldoRTChunk* chunk, const char* path, const char* format);
  // HTML: kind none/FILE 1, URL 2, IN... 3, BodyContext 4, NONE 0
  // (lib::kMissing for another); "Package=" names a zip whose entries
  // FILE sources name (a package that does not load fails the call).
  static Status AppendHTML(KeldoRTChunk* chunk, const char* kind, const char* source, const char* options);
  // Form, page and subform bodies by name; no name: 0, nothing done.
  static Status AppendOrInsertFormBody(KeldoRTChunk* chunk, const char* name, std::uint32_t append);
  static Status AppendFormBody(KeldoRTChunk* chunk, const char* name);
  static Status InsertFormBody(KeldoRTChunk* chunk, const char* name);
  static Status AppendOrInsertPageBody(KeldoRTChunk* chunk, const char* name, std::uint32_t append);
  static Status AppendPageBody(KeldoRTChunk* chunk, const char* name);
  static Status InsertPageBody(KeldoRTChunk* chunk, const char* name);
  static Status AppendSubformBody(KeldoRTChunk* chunk, const char* name, std::uint32_t computed,
                                  std::uint32_t append);
  static Status AppendSubform(KeldoRTChunk* chunk, const char* name);
  static Status InsertSubform(KeldoRTChunk* chunk, const char* name);
  // Another item's content: 20017 for an item that is not connected.
  // `paragraphBase` 0: computed from this item.
  static Status AppendOrInsertRTItem(KeldoRTChunk* chunk, KeldoRTItem* source, std::uint32_t append,
                                     std::uint16_t paragraphBase);
  static Status AppendRTItem(KeldoRTChunk* chunk, KeldoRTItem* source);
  static Status InsertRTItem(KeldoRTChunk* chunk, KeldoRTItem* source);
  // An item of a note named by id: 546 for a malformed id text, 20017
  // without path or item name, the open's status, lib::kMissing when the
  // note has no such item.
  static Status AppendRTItemByNoteIdText(KeldoRTChunk* chunk, const char* server, const char* path,
                                         const char* noteIdText, const char* itemName);
  static Status AppendRTItemFromNote(KeldoRTChunk* chunk, const char* server, const char* path, NoteId noteId,
                                     const char* itemName);
  // Another chunk's target (546 when it has none); `keepBase` keeps the
  // paragraph numbering as the last preparation left it.
  static Status AppendOrInsertRTChunk(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase,
                                      std::uint32_t append);
  static Status AppendRTChunk(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase);
  static Status InsertRTChunk(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase);
  // The target of `definition` over a chunk of the item `itemName` of a
  // note named by id (546 when it has none); the item and chunk live for
  // the call only.
  static Status AppendNoteChunk(KeldoRTChunk* chunk, const char* server, const char* path, NoteId noteId,
                                const char* itemName, const char* definition, std::uint32_t keepBase);
  // A new definition for the chunk, over `item` when given (it must be
  // connected), else over its own: the chunk, or null (a definition that
  // does not parse leaves the chunk without one).
  static KeldoRTChunk* DefineChunk(KeldoRTChunk* chunk, KeldoRTItem* item, const char* definition);
  // A note rendered through its form (null: the note's own or the
  // database's default form): the form body's status when that fails,
  // else the rendering's.
  static Status AppendRenderedNote(KeldoRTChunk* chunk, NoteHandle note, const char* formName, void* unused);

  // Sorting: the elements of the target by the key kind (none: the
  // target's own), or a table's rows by row `row` after the secondary keys
  // of "SecondaryCol<k>=" (k 5 to 1). Sort answers 1026 for nothing to
  // sort; SortByRow 0 then, and 20020 for a target that is not a table.
  static Status Sort(KeldoRTChunk* chunk, const char* keyKind, std::uint32_t numeric, std::uint32_t reverse);
  static Status SortByRow(KeldoRTChunk* chunk, std::uint16_t row, std::uint32_t skipTitle, std::uint32_t numeric,
                          std::uint32_t reverse, const char* options);
  // Replacement inside the target; 20017 without both texts. The filter
  // words say what is searched (ReplaceFilterBits).
  static Status ReplaceText(KeldoRTChunk* chunk, const char* target, std::uint16_t targetLength,
                            const char* replacement, std::uint16_t replacementLength, const char* filter);
  // Replacement of delimited texts by the values of a JSON object: 257
  // without item or for JSON that does not parse, 20017 without JSON.
  static Status ReplaceTextWithJSON(KeldoRTChunk* chunk, const char* json, const char* options, const char* filter);
  // Attachment and graphic upkeep with the options handed over for the run.
  static Status RefreshAttachmentIcon(KeldoRTChunk* chunk, std::uint32_t iconFlag, const char* options);
  static Status ResetGraphicDims(KeldoRTChunk* chunk, std::uint32_t useImageData, const char* options);
  static Status RenameAttachment(KeldoRTChunk* chunk, const char* displayName, const char* options);
  static Status RenameAttachmentWithFlag(KeldoRTChunk* chunk, const char* displayName, std::uint32_t iconFlag,
                                         const char* options);
  // The rich-text field set up for the web editor: its name into `output`
  // (at most `outputSize` bytes with the terminator; may be null).
  static Status SetWebEditorField(KeldoRTChunk* chunk, std::uint32_t flag, const char* options, char* output,
                                  std::size_t outputSize);
  // MIME fields of the name become rich-text fields; lib::kMissing without a name.
  static Status ChangeNamedFieldType(KeldoRTChunk* chunk, const char* fieldName);
  // A form field made by the field builder: 0 or the failure before the
  // run (the run's status in Status).
  static Status AppendField(KeldoRTChunk* chunk, const char* name, const char* type, const char* editType,
                            const char* defaultFormula, std::uint16_t defaultLength, const char* translation,
                            std::uint16_t translationLength, const char* validation,
                            std::uint16_t validationLength, const char* fontSpec, const char* choices,
                            std::uint16_t choicesLength, const char* description, const char* options);
  static Status InsertField(KeldoRTChunk* chunk, const char* name, const char* type, const char* editType,
                            const char* defaultFormula, std::uint16_t defaultLength, const char* translation,
                            std::uint16_t translationLength, const char* validation,
                            std::uint16_t validationLength, const char* fontSpec, const char* choices,
                            std::uint16_t choicesLength, const char* description, const char* options);

  // Removal and changes. Each answers the chunk's status; the change
  // entries run nothing (0) without their specification text.
  static Status Remove(KeldoRTChunk* chunk);
  static Status ChangeFont(KeldoRTChunk* chunk, const char* fontSpec, const char* matchFontSpec,
                           std::uint32_t includeNonText);
  static Status ChangeParagraph(KeldoRTChunk* chunk, const char* paragraphSpec, const char* matchSpec,
                                std::uint32_t force);
  // Cuts the caller's text at `length`.
  static Status ChangeTable(KeldoRTChunk* chunk, char* tableProperties, std::uint16_t length);
  // Letters S (storage step) and B (conversion step); null or empty: both.
  static void ConvertBitmaps(KeldoRTChunk* chunk, const char* letters);
  // The message buffer's text when the graphic was written, else null.
  static const char* ExportGraphic(KeldoRTChunk* chunk, const char* path, const char* formatOverride);
  static Status ExtractOLEFile(KeldoRTChunk* chunk, const char* path, const char* properties);

  // Repairs, with the record writer in repair mode: each answers the count
  // the engine leaves in the first found-target word (Fixup a second count
  // in the second word). Fixup mode 10 repairs doclinks; mode 13 runs
  // nothing; mode 11 with "EliminateCheckmarkList=Yes" commits the item
  // between its two passes.
  static std::uint32_t Fixup(KeldoRTChunk* chunk, std::uint16_t mode, const char* properties);
  static std::uint32_t FixupGraphics(KeldoRTChunk* chunk, std::uint16_t mode, const char* properties);
  static std::uint32_t VerifyGraphics(KeldoRTChunk* chunk, std::uint16_t mode);
  // Hands a value to the graphics operation (69); the outcome is the status.
  static void HandGraphicsValue(KeldoRTChunk* chunk, const char* value);
  // A doclink change of every link in the target: ids and texts that are
  // null or empty are left alone ("*NONE*" empties a text); an id that does
  // not parse is left alone too. The numbers are not read. The status.
  static Status ChangeDoclinks(KeldoRTChunk* chunk, const char* replicaId, const char* viewId, const char* noteId,
                               const char* popupText, std::uint32_t unused1, const char* serverHint,
                               const char* matchReplicaId, const char* matchViewId, const char* matchNoteId,
                               const char* matchPopupText, std::uint32_t unused2, const char* matchHintServer,
                               const char* anchorText, std::uint32_t unused3, const char* matchAnchorText);

  // Chunk output: the design-to-HTML run over the target (options default
  // "DesignToHTML='inline'"), answering the item's state block (null when
  // the item has none); the status says whether the run succeeded.
  static ItemStateBlock* RenderDesignInline(KeldoRTChunk* chunk, const char* options);
  // The target as HTML of the type ("HTML" when null): a tracked text the
  // caller frees with KeldoFree, or null (the status says why).
  static char* GenerateHTMLText(KeldoRTChunk* chunk, const char* definition, const char* type,
                                const char* properties, std::uint16_t propertiesLength);
  // GenerateChunkHTML (chunk_ops.h) with no names callback: GenerateHTML
  // without an output file, GenerateHTMLToFile with one.
  static char* GenerateHTML(KeldoRTChunk* chunk, const char* definition, const char* dialect, const char* options,
                            std::uint16_t optionsLength, void* exportState, ChunkTextCallback textCallback,
                            ChunkLinkDataCallback linkCallback);
  static char* GenerateHTMLToFile(KeldoRTChunk* chunk, const char* definition, const char* dialect,
                                  const char* options, std::uint16_t optionsLength, void* exportState,
                                  std::FILE* outputFile, ChunkTextCallback textCallback,
                                  ChunkLinkDataCallback linkCallback);

  // JSON: a JSON-RPC request over the chunk and its item (the note saved
  // afterwards when `save` is not 0), answering the reply text (tracked,
  // the caller's) or null. `properties` is not read here.
  static char* JSONScript(KeldoRTChunk* chunk, const char* request, std::uint32_t save, const char* properties);
  // Fields from a JSON description: the builder's text; for JSON that does
  // not parse a tracked {"@parser":{"@error":"..."}} text (valid JSON);
  // null without JSON text or item.
  static char* AppendFieldsWithJSON(KeldoRTChunk* chunk, const char* json, const char* properties,
                                    const char* firstColumnProperties, const char* secondColumnProperties);

  // Finding from the chunk's target (a definition that passes
  // DefinitionNamesOnePosition): the ordinal of the element of the kind
  // whose name matches, or of the text that matches under the rule words
  // (MatchRuleFromText) and the match font; 0 when none. A definition that
  // names no single position sets the status to 20017 and answers 0.
  static std::uint16_t FindNamedElement(KeldoRTChunk* chunk, std::uint32_t inside, const char* kind,
                                        const char* matchText, std::uint16_t matchLength, const char* rule,
                                        std::uint32_t extra);
  static std::uint16_t FindTextElement(KeldoRTChunk* chunk, std::uint32_t inside, const char* text,
                                       std::uint16_t length, const char* rule, const char* matchFont);

  // Removals of kinds of elements from the target (a null field
  // specification removes every field).
  static Status RemoveFields(KeldoRTChunk* chunk, const char* fieldSpec, std::uint16_t length);
  static Status RemoveHotspots(KeldoRTChunk* chunk);
  static Status RemoveLinks(KeldoRTChunk* chunk, std::uint32_t excludeUrls);
  static Status RemoveNonText(KeldoRTChunk* chunk, std::uint32_t stripStyles);
  static Status RemoveSections(KeldoRTChunk* chunk);
  // The target image as a hotspot: type FORMULA, RAZIZSCRIPT (RAZISCRIPT)
  // or JAVASCRIPT. lib::kInvalid for another type, 20017 for a formula that does not
  // compile, lib::kNoMemory when memory is short, else the chunk's status.
  static Status SetImageHotspot(KeldoRTChunk* chunk, const char* type, const char* code, std::uint16_t codeLength,
                                const char* properties, const char* coordinates, std::uint16_t coordinatesLength);
  // Targets of an element kind below the chunk's target; -1 when the kind
  // text does not parse. The chunk is left as it was.
  static std::int32_t GetCount(KeldoRTChunk* chunk, const char* kind);
  static bool MergeCells(KeldoRTChunk* chunk, std::uint16_t top, std::uint16_t left, std::uint16_t bottom,
                         std::uint16_t right);
  static Status SplitCells(KeldoRTChunk* chunk);
  // 1 bytes of text, 2 characters, 3 words, 4 forbidden content.
  static std::uint32_t GetTextStatistic(KeldoRTChunk* chunk, std::uint16_t code);

  // Targets: the innermost clause's occurrences move; true when the new
  // target exists. The changed occurrences stay, also on false.
  static bool GetNextTarget(KeldoRTChunk* chunk, std::uint32_t unused);
  static bool GetPreviousTarget(KeldoRTChunk* chunk, std::uint32_t unused);
  static bool GetLastTarget(KeldoRTChunk* chunk);
  static bool NextTarget(KeldoRTChunk* chunk);
  static bool PreviousTarget(KeldoRTChunk* chunk);
  // Value readers: the text the engine leaves in the conversion buffer.
  static const char* GetCellBorder(KeldoRTChunk* chunk, const char* edge);
  // Null for a bound of 1 to 127 or when nothing was encoded; an encoding
  // code other than 0 and 1 is refused (status lib::kMissing).
  static const char* GetEncodedValue(KeldoRTChunk* chunk, std::uint16_t bound, std::uint16_t encoding,
                                     std::uint16_t object);
  static const char* GetHTMLValue(KeldoRTChunk* chunk, const char* tagName, const char* targetType);
  static const char* GetTableProperty(KeldoRTChunk* chunk, std::uint16_t index, std::uint32_t flag,
                                      const char* subDefinition);
  static const char* GetTargetProperties(KeldoRTChunk* chunk, const char* kind, const char* propertyName);
  // A table property by its name (index 0 for a name that is not one).
  static const char* GetTablePropertyByName(KeldoRTChunk* chunk, const char* name);
  // The target's text (unformatted when the switch is set) into `buffer`,
  // cut to fit and terminated; the copied length (0 for no room at all).
  static std::uint32_t GetTextIntoBuffer(KeldoRTChunk* chunk, const char* subDefinition, char* buffer,
                                         std::uint32_t size, std::uint32_t unformatted, const char* value);
  // Cell borders of the edges as in CellBorderLetter (a null text leaves
  // that edge as it is).
  static void SetCellBorders(KeldoRTChunk* chunk, const char* top, const char* bottom, const char* left,
                             const char* right);
  // Key-list matching that makes links; 0 or the failure's code.
  static Status LinkMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                             const char* fieldName, const char* fieldName2, const char* properties);
  // Its twins (ChunkMatching with their member ids); KeywordMatching
  // answers the keyword text (the conversion buffer), null on a failure.
  static Status AppendMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                               const char* fieldName, const char* fieldName2, const char* properties);
  static Status HighlightMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                  const char* viewName, const char* fieldName, const char* fieldName2,
                                  const char* properties);
  static Status InsertMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                               const char* fieldName, const char* fieldName2, const char* properties);
  static const char* KeywordMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                     const char* viewName, const char* fieldName, const char* fieldName2,
                                     const char* properties);
  static Status PopupMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                              const char* fieldName, const char* fieldName2, const char* properties);
  static Status ReplaceMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                                const char* fieldName, const char* fieldName2, const char* properties);
  // Regular-expression matching (ChunkRegexMatching); RegexKeywords
  // answers the keyword text, null on a failure.
  static Status RegexHighlight(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                               const char* properties);
  static const char* RegexKeywords(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                                   const char* properties);
  static Status RegexLink(KeldoRTChunk* chunk, const char* expression, const char* pattern, const char* properties);
  static Status RegexPopup(KeldoRTChunk* chunk, const char* expression, const char* pattern, const char* properties);
  static Status RegexReplace(KeldoRTChunk* chunk, const char* expression, const char* pattern,
                             const char* properties);
  static Status Highlight(KeldoRTChunk* chunk, std::uint32_t includeNonText);
  // The script wrappers of the matching methods (the wrapper convention of
  // chunk_args.h; the member id comes with the call): LinkMatching and the
  // key-list matching methods, the regular-expression ones, WikiMatching.
  static Status ScriptRunMatchingMethod(KeldoRTChunk* chunk, RsxMethodCall* call);
  static Status ScriptRunRegexMethod(KeldoRTChunk* chunk, RsxMethodCall* call);
  static Status ScriptWikiMatching(KeldoRTChunk* chunk, RsxMethodCall* call);
  // Cell colour and HTML attribute writes; nothing runs for a colour that
  // does not parse or a tag name that is not known.
  static void SetCellColor(KeldoRTChunk* chunk, const char* color);
  static void SetHTMLValue(KeldoRTChunk* chunk, const char* tagName, const char* value, const char* targetType);
  // Whether the target uses the font (the engine answers "1").
  static bool FontInUse(KeldoRTChunk* chunk, const char* fontSpec);
  static Status HighlightText(KeldoRTChunk* chunk, char* text, std::uint16_t length);

  // Zoom: narrows the definition inside the current target (true when it
  // did); ZoomOut undoes every zoom at once.
  static bool ZoomIn(KeldoRTChunk* chunk, const char* definition);
  static void ZoomOut(KeldoRTChunk* chunk);
  // Property access by name (chunk_ops.h has the core).
  static double GetPropertyNumber(KeldoRTChunk* chunk, const char* name);
  static double GetSubChunkPropertyNumber(KeldoRTChunk* chunk, const char* name, const char* subDefinition);
  static std::uint16_t GetPropertyText(KeldoRTChunk* chunk, const char* name, char* buffer, std::uint16_t size);
  static std::uint16_t GetSubChunkPropertyText(KeldoRTChunk* chunk, const char* name, char* buffer,
                                               std::uint16_t size, const char* subDefinition);
  static std::uint16_t GetPropertyTextRegex(KeldoRTChunk* chunk, const char* name, char* buffer,
                                            std::uint16_t size, const char* expression, const char* separator);
  static std::uint16_t GetSubChunkPropertyTextRegex(KeldoRTChunk* chunk, const char* name, char* buffer,
                                                    std::uint16_t size, const char* expression,
                                                    const char* separator, const char* subDefinition);
  static std::uint32_t SetPropertyNumber(KeldoRTChunk* chunk, const char* name, double number);
  static std::uint32_t SetSubChunkPropertyNumber(KeldoRTChunk* chunk, const char* name, double number,
                                                 const char* subDefinition);
  static std::uint32_t SetSubChunkPropertyText(KeldoRTChunk* chunk, const char* nameOrOptions, const char* value,
                                               std::uint16_t length, const char* subDefinition);
  // Replaces the sub-definition's text; 0 without running for no sub-definition.
  static Status SetTextValue(KeldoRTChunk* chunk, const char* subDefinition, char* text, std::uint16_t length,
                             const char* fontSpec);
  // MD5 digests (32 lower-case hex digits) into the message buffer.
  static Status ComputeTextMD5(KeldoRTChunk* chunk, void* unused);
  static Status ComputeRichTextMD5(KeldoRTChunk* chunk, void* unused);
  static ChunkSideRecord* SetEventCallback(KeldoRTChunk* chunk, ChunkTextCallback callback);

  // Property access by member id with plain values, for native code that
  // holds a chunk: the same cases as the script's reads and writes. A
  // read leaves a text in the session's conversion buffer (NUL-terminated,
  // its length in resultLength), an Integer or Long in *number (a boolean
  // as -1 or 0) and a Single or Double in *real. A write takes the value
  // of the property's type (a boolean is true when the integer is not 0;
  // a text from *text, host set) and frees the tracked text in *text,
  // leaving it null. Both answer 1 (ErrorCode 20028) for a chunk without
  // item, else 0 with any failure in ErrorCode; nothing is raised.
  static std::uint32_t JsonGetProp(KeldoRTChunk* chunk, std::uint32_t id, std::uint32_t* number, double* real);
  static std::uint32_t JsonSetProp(KeldoRTChunk* chunk, std::uint32_t id, std::int32_t integer, double real,
                                   char** text);

  // The item whose records the chunk names; null for a chunk made by New
  // or detached by a reset of its item.
  KeldoRTItem* item = nullptr;
  char* definition = nullptr;          // malloc'd: the printed definition
  char* unzoomedDefinition = nullptr;  // malloc'd: the definition before the first ZoomIn
  std::uint16_t targetType = 0;        // element kind of the innermost clause
  Status status = 0;                   // platform status of the last operation
  std::uint16_t errorCode = 0;         // script error raised when the current call returns
  std::uint16_t accentSensitive = 1;
  std::uint16_t caseSensitive = 0;
  std::uint16_t regularExpression = 0;
  std::uint16_t searchWordBoundaries = 0;
  std::uint16_t setImpliedProperties = 0;
  std::uint16_t textWildcards = 0;
  std::uint32_t appendMode = kAppendAfter;
  std::uint16_t eventRetShort1 = 0;  // also the engine's result-slot selector
  std::uint16_t eventRetShort2 = 0;
  // Result slots 1 to 6 at indexes 0 to 5; who made each text says how it
  // is released (eventRetFromRuntime).
  char* eventRetStrings[kResultSlotCount] = {};
  std::uint8_t eventRetFromRuntime[kResultSlotCount] = {};
  ChunkSideRecord* side = nullptr;
  // The item a reset detached this chunk from while it was the item's
  // default chunk, so that the item's pointer to it never dangles.
  ItemBase* detachedFrom = nullptr;
};

// Result slots (1 to 6; other numbers do nothing / give null).
void ReleaseResultSlot(KeldoRTChunk* chunk, int slot);
// Stores a copy of `length` bytes of `text` plus a zero byte; returns it.
char* SetResultSlot(KeldoRTChunk* chunk, int slot, const char* text, std::uint32_t length);
// Stores a text the script runtime made (a property write); the slot takes it over.
void SetResultSlotFromRuntime(KeldoRTChunk* chunk, int slot, char* runtimeText);

// Prints the compiled definition into the message buffer and makes it
// the chunk's Definition, TargetType following its last clause. False
// (nothing changed) when it does not print whole or memory is short.
bool ReprintChunkDefinition(KeldoRTChunk* chunk);

// A new chunk over a connected item from a definition; null when the item
// is not connected, memory is short or the definition does not parse.
KeldoRTChunk* NewItemChunk(KeldoRTItem* item, const char* definition);

// Installs the chunk class into the record layer's hooks (CreateItemChunk,
// DetachItemChunk, DestroyItemChunks) and the session's end.
void InstallChunkClass();

}  // namespace vorta
