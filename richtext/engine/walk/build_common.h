// Pieces the element builders share: the running method's option string,
// the item's fonts for link and label texts, records padded to even, the
// target frame, note-link ids from their texts, and what the HTML import
// hands to a builder it drives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

struct RecordNode;

// Records the builders make in the session's 4,096-byte work areas: a
// record that would not fit is refused (lib::kRefused) before anything of
// the element is written.
constexpr std::uint32_t kBuilderRecordRoom = 4096;

// The option string the running method keeps in the session, or null.
inline const char* BuilderOptions(const OperationState* state) {
  const ChunkSessionState* handOver = state != nullptr ? ChunkSessionOf(state->session) : nullptr;
  return handOver != nullptr ? handOver->matchProperties : nullptr;
}
// The run's item as the item class (null without one).
inline KeldoRTItem* BuilderItem(const OperationState* state) {
  if (state == nullptr) return nullptr;
  ItemBase* item = state->item != nullptr ? state->item : state->writer.item;
  return static_cast<KeldoRTItem*>(item);
}

// A text-run header (8 bytes) with the colour its font specification asks
// for; rgb or effect non-zero: the text needs a colour record.
struct BuilderFont {
  std::uint8_t header[8] = {};
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
};
// The item's default text-run header with its font changed by the font
// specification text `spec` (null or empty: unchanged).
BuilderFont DefaultLeadWithFont(const OperationState* state, const char* spec);
// The item's default text-run header with the operation's parsed font.
BuilderFont DefaultLeadWithRunFont(const OperationState* state);
// The text in that font; a coloured font wraps each run in a text group
// with its colour record.
Status AppendFontText(OperationState* state, const char* text, std::uint32_t length, const BuilderFont& font);

// A record's length rounded up to even, the pad byte (for which its buffer
// has room) cleared.
inline std::uint32_t PadEven(std::uint8_t* record, std::uint32_t length) {
  if ((length & 1) != 0) record[length++] = 0;
  return length;
}
// Appends a record whose buffer has room for one more zero byte, with its
// length rounded up to even.
Status AppendEven(OperationState* state, std::uint8_t* record, std::uint16_t signature, std::uint32_t length);

// The id of a new paragraph definition: one past the highest of the
// item's records and of the run (stored back as the run's highest).
std::uint16_t NextBuilderPabId(OperationState* state);
// The paragraph, a new definition made from the writer's current one with
// `settings` applied (null: none; `hideFormula`: its hide formula flag
// and record, the compiled formula in the conversion buffer), and the
// reference to it. Its id in `id`.
struct ParagraphSettings;
Status AppendBuilderParagraph(OperationState* state, ParagraphSettings* settings, bool hideFormula,
                              std::uint16_t* id);

// Signs `length` bytes and writes the signature block (u16 length, then
// the platform's signature bytes) at `out`, at most `room` bytes; its size
// in `written`. A failing status (no key, no room) writes nothing.
Status WriteSignatureBlock(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out, std::uint32_t room,
                           std::uint32_t* written);

// The target frame record 0xFFF2 for a name (12 + name + NUL).
Status AppendTargetFrame(OperationState* state, const char* name, std::size_t length);

// Note-link parts from hexadecimal texts of exactly 16 (replica id) or 32
// (universal id) digits, as stored words (little-endian u32s): the replica
// digits 9-16 then 1-8; the universal id digits 9-16, 1-8, 25-32, 17-24.
// False, leaving `out` as it was, for any other text.
bool ReplicaIdFromText(const char* text, std::uint8_t out[8]);
bool UnidFromText(const char* text, std::uint8_t out[16]);

// What the HTML import hands to the builders while it drives them: its
// current node and that node's type (4 a text node), its current graphic
// node (two candidates; the first non-null counts) and the font override
// of link texts. The import context holds it as a member.
struct ImportHtmlNode;
struct ImportBuilderView {
  const ImportHtmlNode* currentNode = nullptr;
  std::uint16_t currentNodeType = 0;
  RecordNode* graphicNode[2] = {nullptr, nullptr};
  const char* linkFont = nullptr;
};
constexpr std::uint16_t kImportTextNode = 4;

// The context of the import driving the builders on this thread, or null.
inline constinit thread_local ImportBuilderView* ActiveImport = nullptr;
inline ImportBuilderView* BuilderImportContext() { return ActiveImport; }
// Sets it for the builders called while the scope lives.
class ImportContextScope {
 public:
  explicit ImportContextScope(ImportBuilderView* context);
  ~ImportContextScope();
  ImportContextScope(const ImportContextScope&) = delete;
  ImportContextScope& operator=(const ImportContextScope&) = delete;

 private:
  ImportBuilderView* saved_;
};

// The import writes the text of its current text node in the font it
// computes from the node's markup (an entry of the HTML import).
Status CalcFontFromHTML(OperationState* state, ImportBuilderView* context, const ImportHtmlNode* node);
// The import installs it when the library starts; until then it fails.
using ImportTextFontFn = Status (*)(OperationState* state, ImportBuilderView* context, const ImportHtmlNode* node);
void InstallImportTextFontHook(ImportTextFontFn fn);

// The import writes link texts itself: it drives the build from a text node.
inline bool ImportWritesLinkText() {
  const ImportBuilderView* import = BuilderImportContext();
  return import != nullptr && import->currentNode != nullptr && import->currentNodeType == kImportTextNode;
}
// A link text: written by the import when it drives the build from a text
// node, otherwise in `font`.
Status AppendLinkText(OperationState* state, const char* text, std::uint32_t length, const BuilderFont& font);

}  // namespace vorta
