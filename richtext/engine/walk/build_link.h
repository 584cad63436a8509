// Link hotspots written into a run's output: URL links around a text,
// document, view and database links from the chunk's link parts, the
// hypertext links that link matching puts around a matched text, and the
// end of a hotspot.
//
// The chunk's link parts are its result slots 1 to 6 (target: replica id
// or URL; view id; document id; pop-up text; server hint; anchor) and its
// link kind (EventRetShort1: 1 link without text, 3 link around a text, 4
// URL link). The lengths of the pop-up text, server hint and anchor are
// the run's arg2, arg3 and arg4 (0: measured).
//
// Each returns 0, lib::kMissing without a target, lib::kInvalid for a
// replica id of other than 16 hex digits, lib::kRefused for texts longer
// than their records hold (checked before anything is written), or the
// first failing status of the writer (the build stops there).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/base/options.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"

namespace vorta {

struct OperationState;

constexpr std::uint16_t kLinkHotspotType = 11;
// The longest target a link holds whole: a URL's link action (its fixed
// part, the URL and a pad) fills a builder's record at most.
constexpr std::uint32_t kLinkTargetMax = kBuilderRecordRoom - kLinkActionFixed - 1;
constexpr char kDefaultLinkPopup[] = "Click here to view...";

// The link action of a URL (resource reference of type 1, the URL as its
// data), padded to even; lib::kRefused for a URL its record cannot hold.
Status AppendUrlLinkAction(OperationState* state, const char* url, std::uint32_t urlLength);

// Opens a URL link hotspot and, unless `leaveOpen`, writes the text in the
// item's URL font. Lengths of 0 are measured (the text's only when not
// left open).
Status BeginUrlHotspot(const char* text, std::uint32_t textLength, const char* url, std::uint32_t urlLength,
                       OperationState* state, std::uint32_t leaveOpen);
// The same, closed.
Status AppendUrlHotspot(const char* text, std::uint32_t textLength, const char* url, std::uint32_t urlLength,
                        OperationState* state);
// The same over texts that need not end in a NUL: each ends at its first
// NUL, as a NUL-ended copy of it would.
Status AppendUrlHotspot(std::string_view text, std::string_view url, OperationState* state);

// What a URL link takes from the run rather than from its text and URL:
// the run's options with their target frame and whether they carry HTML
// attributes, and the font of the link text. It stays right while neither
// the run's options, the item's fonts nor the import context change, as
// between the matches of one text run under options without a formula.
struct UrlLinkStyle {
  const char* options = nullptr;
  bool html = false;
  bool hasTarget = false;
  char target[kOptionValueMax + 1];
  BuilderFont font;
};
void ReadUrlLinkStyle(const OperationState* state, UrlLinkStyle* style);
// The texts of a run on either side of a link, written in the link's own
// sequence without the new-record mark that the link's records may carry:
// each as one text run in the run's font (`header`); empty: none. The
// caller makes sure each is a text that would go out as that one run.
struct LinkNeighbours {
  const std::uint8_t* header = nullptr;
  std::string_view before;
  std::string_view after;
};
// AppendUrlHotspot over texts as above, in a style ReadUrlLinkStyle read.
// The text before (if any) is written first in every case, even when the
// link is then refused; the text after only with a link written in one
// sequence, which `afterWritten` (if given) tells.
Status AppendUrlHotspot(std::string_view text, std::string_view url, OperationState* state,
                        const UrlLinkStyle& style, const LinkNeighbours* around = nullptr,
                        bool* afterWritten = nullptr);

// A document link from the chunk's link parts: around the text for kind 3
// (or left open with `leaveOpen`), bare for kind 1; a URL target goes to
// BeginUrlHotspot.
Status BeginDocLinkHotspot(const char* text, std::uint32_t textLength, OperationState* state,
                           std::uint32_t leaveOpen);
// The same, with the hotspot it opened closed.
Status AppendDocLinkHotspot(const char* text, std::uint32_t textLength, OperationState* state);

// The hotspot end record under its signature and the END record of its
// group; the record writer's status.
Status AppendHotspotEnd(OperationState* work, std::uint16_t hotspotSignature, std::uint32_t flag);
// The HTML import's close of a hotspot it left open.
Status CloseImportHotspot(OperationState* state, std::uint16_t hotspotSignature, std::uint32_t flag);

// The database link matching links to, kept for the matching run: its
// handle, replica id and the matching view's universal id (stored words).
struct LinkMatchDatabase {
  DbHandle db = 0;
  std::uint8_t replica[8] = {};
  std::uint8_t view[16] = {};
};
// The link-matching database of the run on this thread, or null.
const LinkMatchDatabase* BuilderLinkMatch();
class LinkMatchScope {
 public:
  explicit LinkMatchScope(const LinkMatchDatabase* database);
  ~LinkMatchScope();
  LinkMatchScope(const LinkMatchScope&) = delete;
  LinkMatchScope& operator=(const LinkMatchScope&) = delete;

 private:
  const LinkMatchDatabase* saved_;
};

// Links the matched text to the note `noteId` of the link-matching
// database, showing `displayText` (empty: the matched text) as its pop-up.
// Options: Anchor=, and ID=, Class=, Style=, Title=, Other=, Name= of its
// HTML attributes (Class=WikiLink$3 takes the run's text2; Title=$1 the
// matched text, $2 the display text). lib::kMissing without a
// link-matching database, or the platform's status for the note's id.
Status AddHypertextLink(const char* matchedText, const char* displayText, NoteId noteId, const char* options,
                        OperationState* state);

// The notes a view holds under a key. The default asks the library's view
// lookup (foundation/data/view_selection.h, which the collections layer
// installs; until then it fails with lib::kNotBuilt) in the link-matching
// database; lib::kMissing without one. Tests may put their own lookup in
// its place (null: the default again).
using KeyDocumentsFn = Status (*)(OperationState* state, const char* viewName, const char* key, NoteId* ids,
                                  std::uint32_t capacity, std::uint32_t* count);
void InstallKeyDocumentLookup(KeyDocumentsFn lookup);
// At most `capacity` notes the view (or selection formula) finds under the
// key, in the order of the lookup's note-id table.
Status FindKeyDocuments(OperationState* state, const char* viewName, const char* key, NoteId* ids,
                        std::uint32_t capacity, std::uint32_t* count);
// For each note of the link-matching database's view under the text as
// key, a link around the text (hotspot begin, document link, text, end).
Status LinkTextToKeyDocuments(const char* viewName, const char* text, const char* displayText,
                              OperationState* state);

}  // namespace vorta
