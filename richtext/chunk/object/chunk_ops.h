// Operation-layer entries of the chunk class that are plain functions
// (the others are static members of KeldoRTChunk, rtchunk.h): existence,
// sub-chunks, link writes, property access by name, the tests and words
// the find and cell-border entries share, and the entries of chunk output
// and key-list matching that they call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/chunk/object/rtchunk.h"

struct cJSON;

namespace vorta {

class KeldoRTChunk;
struct ElementSpecClause;
struct KeldoSession;
struct ZipStorage;

// Whether the chunk's definition locates a target. A missing target
// leaves no status behind (a case the engine lacks stays in the status).
bool ChunkExists(KeldoRTChunk* chunk);
// A chunk whose definition names nothing in the body: the call fails as
// invalid with its target (20020), naming the definition.
void RefuseMissingTarget(KeldoRTChunk* chunk);
// After a change whose run found nothing to work on (the last operation
// matched nothing), refuses the call as RefuseMissingTarget does when the
// chunk's target is not in the body; a target that is there (the run
// looked for a part of it) is left to the caller.
void RefuseIfTargetMissing(KeldoRTChunk* chunk);
// A method refused for its target (20020) names the chunk and the target's
// kind, unless the method noted a reason of its own; any other outcome is
// left as it is. Direct calls and JSON-RPC requests alike.
void NoteRefusedTarget(const KeldoRTChunk* chunk);

// A new chunk of the same item naming what `definition` names inside the
// chunk's target (by position: match texts are not copied); null when
// memory is short or the text does not parse. The chunk is unchanged.
KeldoRTChunk* NewChunkFromDefinition(KeldoRTChunk* chunk, const char* definition);

// A link property write (2322-2324, 2338-2340) as a doclink change of
// every link in the chunk; an id text of the wrong length changes nothing.
void WriteLinkProperty(KeldoRTChunk* chunk, std::uint32_t id, const char* text);

// Operation 2362 over a request that changes nothing itself: a repair's
// doclink pass (`a2` the repair's id, its options in `properties`).
void RepairDoclinks(KeldoRTChunk* chunk, std::uint32_t a2, const char* properties);

// The source of an HTML append as the operation reads it: an inline
// source ("line" in the kind, any case) in the platform set and then in
// the character set of "Charset=" or "CharEncoding=" (UTF-8 without one;
// left in the platform set when it cannot be converted whole); any other
// source as it is.
std::string HtmlSourceText(KeldoSession* session, const char* kind, std::string_view source, const char* options);

// A table from column values, with the script method's reading of the
// options ("TableWidth=" FIT... fits the window; none: fixed). Each column
// value is a width in inches (negative: fixed), a cell option text or
// nothing (an equal share); `read` gives column 0 to 19 (later columns take
// the equal share). Counts are the caller's to check. The chunk's status.
struct TableColumnArg {
  enum Kind { kNone, kWidth, kText };
  Kind kind = kNone;
  double width = 0;
  std::string_view text;  // host character set; valid until the next read
};
using TableColumnReader = TableColumnArg (*)(void* context, std::uint32_t index);
Status AppendTableWithColumns(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                              const char* options, TableColumnReader read, void* context);

// Whether an HTML or graphic source kind word reads a local file (the
// default kind does), and whether it fetches a URL.
bool HtmlSourceIsFile(const char* kind);
bool GraphicSourceIsFile(const char* kind);
bool GraphicSourceIsUrl(const char* kind);

// Property access by name (names compared without regard to case).
// `buffer` (may be null) receives a terminated text that never passes
// `size`; `number` (may be null) the value of a numeric property when
// `wantNumber` is 1. Returns the text length.
std::uint16_t GetChunkPropertyByName(KeldoRTChunk* chunk, const char* name, char* buffer, std::uint16_t size,
                                     double* number, std::uint16_t wantNumber, void* value,
                                     const char* subDefinition);
// A write by name, or (a null value) by an option string "Name=value"
// naming a writable property. 1 on success, 0 on failure.
std::uint32_t SetPropertyText(KeldoRTChunk* chunk, const char* nameOrOptions, const char* value,
                              std::uint16_t length);

// Whether a definition names a single position to start a search from: no
// clause; one Everything clause; or clauses each Everything, the element
// itself, After, or Inside with a clause after it, each but Everything
// with exactly one occurrence range.
bool DefinitionNamesOnePosition(const ElementSpecClause* chain);
// The match rule of the find entries from its word (compared without
// regard to case on its first letters): EXACT and ENTIRE 1, STARTS 2, ENDS
// 3, SUBSTR 4, EVENT 5, FONT 8, NOTFONT 9, anything else 0.
std::uint16_t MatchRuleFromText(const char* word);
// The filter bits of a text replacement: 1 text, 2 non-text, 4 formulas,
// 8 hide-when formulas, 16 URLs, from the words TEXT (not after an N),
// NONTEXT, FORMULA, HIDEWHEN, URL and EVERYTHING (all), found as written
// or, with `anyCase`, in any case; no filter text gives 1.
std::uint32_t ReplaceFilterBits(const char* filter, bool anyCase = true);
// One letter of a cell border text: "Single" or a text starting with 1
// gives '1', "Double" or 2 '2', "None" or 0 '0', another single digit
// itself; anything else, and no text, 'N' (the edge stays as it is).
char CellBorderLetter(const char* edge);

// Chunk HTML generation: the target named by `definition` inside the
// chunk (null: all of it) in the dialect (null: "HTML") as a tracked text
// the caller frees with KeldoFree, or null. A null callback leaves the
// chunk's own in place. The text is the document in platform text
// (chunk_html.h); the session's result length holds its length.
char* GenerateChunkHTML(KeldoRTChunk* chunk, const char* definition, const char* dialect, const char* options,
                        std::uint16_t optionsLength, void* exportState, std::FILE* outputFile,
                        ChunkTextCallback textCallback, ChunkLinkDataCallback linkCallback,
                        ChunkExportNamesCallback namesCallback);
// Key-list matching over the chunk with the view's keys, the action the
// member id names (key_matching.h): 0 on success, else the failure's code
// (527 when the matching lock stays held).
Status ChunkMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                     const char* fieldName, const char* fieldName2, const char* properties, std::uint32_t memberId);
// Wiki matching (wiki_matching.cpp): 0 when it ran to the end, 20017 for
// a missing file path, view name or Fieldname, 263 when the properties
// cannot be copied, or the status of a failed database or view step. A
// server beginning with "@" is a formula for the compose action and opens
// the database locally; a formula skips the view's identity.
Status ChunkWikiMatching(KeldoRTChunk* chunk, const char* server, const char* filePath, const char* viewName,
                         const char* fieldName, const char* formula, const char* properties);
// Regular-expression matching with the action the member id names (2817
// to 2821; another id is 2817): 0, 20017 for an empty expression, 20014
// for a properties formula that does not compile, 257 for an expression
// that does not compile or a pattern over 4,095 characters, 263 when
// memory runs out. RegexKeywords leaves its text in the conversion buffer.
Status ChunkRegexMatching(KeldoRTChunk* chunk, const char* expression, const char* pattern, const char* properties,
                          std::uint32_t memberId);

// The parse of a JSON text from outside: the tree (the caller deletes it
// with cJSON_Delete), or null with *errorReply a tracked text
// {"@parser":{"@error":"<the text from the error position>"}} that is
// valid JSON (null when memory is short). The log shows the position, the
// reason and a short excerpt, never the whole text; the reason is noted
// for the script error of a caller that raises one.
cJSON* ParseJsonOrErrorReply(KeldoSession* session, const char* json, char** errorReply);
// True, with the argument error (20017) and its reason kept for the chunk's
// script error, when a string of the JSON text holds \u0000: the parse
// would end the string there and lose the rest.
bool RefuseJsonNul(KeldoRTChunk* chunk, std::string_view json);

// Width and height in pixels of graphic 1 of the image resource note's
// "$ImageData" item (installed as the record layer's image measure).
Status MeasureImageWithChunk(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                             std::uint16_t* height);

// The EPUB export's operations into a package: 73 writes the graphic at
// the chunk's current target as the entry `entry`; 76 writes a
// placeholder picture of each attachment under the page name `page` (its
// entry name less ".xhtml") and appends its manifest line to the session's
// package manifest. 0 without running when an argument is missing, else
// the chunk's status.
Status WriteChunkGraphicToPackage(KeldoRTChunk* chunk, ZipStorage* zip, const char* entry);
Status PrepareChunkEpubPage(KeldoRTChunk* chunk, ZipStorage* zip, const char* page);

// Room of a table-of-contents title, its NUL included.
constexpr std::uint16_t kTocTitleSize = 256;
// A page's table-of-contents title for the EPUB export: the text of the
// part of the chunk that `definition` names (as "Paragraph 1"), cut to
// kTocTitleSize - 1 bytes, into `output` (kTocTitleSize bytes); empty when
// the definition names nothing there. 0 without running when the
// definition or the output is missing, else the chunk's status. (The
// internal operation 73 writes a package image, so the title is read as
// the text of the definition's target instead.)
Status GetChunkTocTitle(KeldoRTChunk* chunk, const char* definition, char* output);

}  // namespace vorta
