/*
 * Shapes text headers, records and ids for the element builders and passes the finished records to
 * the run's writer in `state->writer`. A text header starts as the item's default or a plain one,
 * gets a font written over its font id, and then decides in AppendFontText whether a colour record
 * is needed. Font texts are parsed through a one-entry memo kept per thread. New paragraph
 * definitions take their ids from a highest id kept in the run, so each call moves it on. Link
 * texts go to the HTML import instead when it drives the build, through a thread's active context
 * and a hook that has to be installed first.
 */
#include "richtext/engine/walk/build_common.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/memory.h"
#include "platform/store/names/sign.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/para/pab_lookup.h"

namespace vorta {

namespace {

// Used when the run has no item or the item has no state. The font id is read and replaced from
// byte 4 on, as in an item's own default header.
constexpr std::uint8_t kPlainLead[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Eight hex digits as a number; false when one is no digit.
bool HexWord(const char* text, std::uint32_t& out) {
  std::uint32_t value = 0;
  for (int i = 0; i < 8; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) return false;
    // The first digit ends up highest: "0000001F" gives 1 * 16 + 15 = 31.
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  out = value;
  return true;
}

// Groups of eight digits stored in the given order (group numbers from 0).
bool HexWords(const char* text, std::size_t digits, const int* order, std::uint8_t* out) {
  // The exact length guarantees eight digits to every HexWord call below. `digits` has to be a
  // multiple of 8 and at most 32, the four words there is room for.
  if (text == nullptr || std::strlen(text) != digits) return false;
  std::uint32_t words[4] = {};
  for (std::size_t g = 0; g < digits / 8; ++g) {
    if (!HexWord(text + 8 * g, words[g])) return false;
  }
  // Nothing is stored until every group has parsed, so a bad digit leaves `out` untouched. With
  // order {1, 0}, "0123456789ABCDEF" is stored as 89ABCDEF, then 01234567, each low byte first: EF
  // CD AB 89 67 45 23 01.
  for (std::size_t i = 0; i < digits / 8; ++i) PutU32(out, 4 * i, words[order[i]]);
  return true;
}

// The last lead a builder made from a font text, with the default lead and
// the faces it was made from: link builders write one text per match in
// the same font, and parsing the text is most of their cost.
struct LeadFontMemo {
  static constexpr std::size_t kSpecMax = 255;
  bool valid = false;
  bool withFonts = false;
  char spec[kSpecMax + 1] = {};
  std::uint8_t lead[8] = {};
  FontTable fonts;
  BuilderFont font;
  // The library's default link font, whose text cannot change, when the
  // lead was made from it.
  const char* fixedSpec = nullptr;
};

bool SameFaces(const FontTable& a, const FontTable& b) {
  if (a.count != b.count) return false;
  // The count may exceed the table's capacity, so the compared range is capped to the faces that
  // exist.
  const std::size_t n = std::min<std::size_t>(a.count, kFontTableSize);
  return std::memcmp(a.faces.data(), b.faces.data(), n * sizeof(FontFace)) == 0;
}

bool SameSpec(const LeadFontMemo& memo, const char* spec) {
  // An equal address proves an equal text only for the constant default font; another caller's
  // buffer may hold new text at the same address, so it is compared by content.
  return (spec == kDefaultLinkFont && memo.fixedSpec == spec) || std::strcmp(memo.spec, spec) == 0;
}

bool SameLead(const LeadFontMemo& memo, const BuilderFont& lead, const char* spec, const FontTable* fonts) {
  // The lead's `rgb` and `effect` are not compared: the one caller of LeadWithFont passes them as
  // zero. A lead that arrived with a colour would need them in this test.
  return memo.valid && memo.withFonts == (fonts != nullptr) && std::memcmp(memo.lead, lead.header, 8) == 0 &&
         SameSpec(memo, spec) && (fonts == nullptr || SameFaces(memo.fonts, *fonts));
}

// The lead with the font text applied (a text that does not parse leaves
// it), answered from the memo when nothing it was made from changed.
BuilderFont LeadWithFont(const BuilderFont& lead, const char* spec, const FontTable* fonts) {
  // One entry per thread needs no lock, but two fonts used in turn are parsed again each time.
  thread_local LeadFontMemo memo;
  if (SameLead(memo, lead, spec, fonts)) return memo.font;
  BuilderFont font = lead;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  // A text that fails to parse is remembered as well, with the unchanged lead as its result.
  if (ParseFontSpec(spec, nullptr, fonts, specs, masks) == 0) {
    FontId id = ReadFontId(font.header + 4);
    ApplyFontSpec(id, &font.rgb, &font.effect, specs[0], masks[0]);
    WriteFontId(font.header + 4, id);
  }
  // 255 bytes still fit with their NUL. For a longer text strnlen stops at 256, the earlier entry
  // is dropped and the font is returned without being remembered.
  const std::size_t length = strnlen(spec, LeadFontMemo::kSpecMax + 1);
  memo.valid = length <= LeadFontMemo::kSpecMax;
  if (!memo.valid) return font;
  std::memcpy(memo.spec, spec, length + 1);
  // Reset to null for other texts; otherwise a later call with the default font would match by
  // address and get this text's font.
  memo.fixedSpec = spec == kDefaultLinkFont ? spec : nullptr;
  std::memcpy(memo.lead, lead.header, 8);
  memo.withFonts = fonts != nullptr;
  if (fonts != nullptr) {
    memo.fonts.count = fonts->count;
    const std::size_t n = std::min<std::size_t>(fonts->count, kFontTableSize);
    std::memcpy(memo.fonts.faces.data(), fonts->faces.data(), n * sizeof(FontFace));
  }
  memo.font = font;
  return font;
}

}  // namespace

BuilderFont DefaultLeadWithFont(const OperationState* state, const char* spec) {
  BuilderFont font;
  const KeldoRTItem* item = BuilderItem(state);
  const bool known = item != nullptr && item->state != nullptr;
  std::memcpy(font.header, known ? item->state->defaultText : kPlainLead, 8);
  if (spec == nullptr || spec[0] == '\0') return font;
  // The item's own font table takes part in the parse, which is why the memo also compares tables.
  return LeadWithFont(font, spec, known ? &item->state->fontTable : nullptr);
}

BuilderFont DefaultLeadWithRunFont(const OperationState* state) {
  BuilderFont font;
  const KeldoRTItem* item = BuilderItem(state);
  std::memcpy(font.header, item != nullptr && item->state != nullptr ? item->state->defaultText : kPlainLead, 8);
  FontId id = ReadFontId(font.header + 4);
  // The specification is already parsed here, so neither the parser nor the memo is involved.
  // `state` must not be null, although BuilderItem would accept that.
  ApplyFontSpec(id, &font.rgb, &font.effect, state->fontSpec[0], state->fontExtra[0]);
  WriteFontId(font.header + 4, id);
  return font;
}

Status AppendFontText(OperationState* state, const char* text, std::uint32_t length, const BuilderFont& font) {
  // An effect alone is enough to need the colour record, even with `rgb` at 0.
  if (font.rgb != 0 || font.effect != 0)
    return AppendColoredText(text, length, font.header, TextColor{font.rgb, font.effect, kGroupVersion},
                             &state->writer);
  return AppendTextRun(text, length, font.header, &state->writer);
}

Status AppendEven(OperationState* state, std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  // Only the length given to the writer is rounded up; a length field inside the record keeps what
  // the caller stored. A target frame for a 4-byte name stores 17 and hands over 18 bytes.
  return AppendRecord(record, signature, PadEven(record, length), &state->writer);
}

std::uint16_t NextBuilderPabId(OperationState* state) {
  PabLookup& lookup = state->pabLookup;
  lookup.records = state->records;
  lookup.highestId = state->highestPabId;
  const std::uint16_t highest = RunDefinitionIds(state, false).highest;
  // The larger of the two wins: with 7 kept in the run and 12 found among the definitions, the new
  // id is 13. Storing it makes the next call return at least 14, even if 13 was never written.
  if (highest > lookup.highestId) lookup.highestId = highest;
  state->highestPabId = static_cast<std::uint16_t>(lookup.highestId + 1);
  return state->highestPabId;
}

Status AppendBuilderParagraph(OperationState* state, ParagraphSettings* settings, bool hideFormula,
                              std::uint16_t* id) {
  PabDefinition pab = PabFromBytes(state->writer.currentPab, kPabMemorySize);
  pab.Length = static_cast<std::uint16_t>(kPabMemorySize);
  // The copy still carries the id of the current definition, so it needs its own before it is
  // written. The id stays used up if a later write fails.
  pab.Id = NextBuilderPabId(state);
  if (settings != nullptr) PabApplySettings(&pab, settings, state->impliedProperties != 0, false);
  if (hideFormula) pab.Flags |= pab_flag::HideIf;
  std::uint8_t bytes[kPabMemorySize];
  PabToBytes(pab, bytes);
  if (Status s = WriteParagraphStart(state); s != 0) return s;
  // The definition goes out before the hide formula and the reference, which both name its id.
  if (Status s = AppendRecord(bytes, SigPabDefinition, kPabMemorySize, &state->writer); s != 0) return s;
  if (hideFormula) {
    if (Status s = WriteHideFormulaRecord(state, pab.Id); s != 0) return s;
    // Recorded only once the formula record is written, so a failed write leaves the run's hide
    // state as it was.
    state->hidePabId = pab.Id;
    state->hidePabSet = 1;
  }
  // Set before the last write, so the caller has the id even when the reference fails.
  if (id != nullptr) *id = pab.Id;
  return WritePabReference(state, pab.Id);
}

Status WriteSignatureBlock(const std::uint8_t* data, std::uint32_t length, std::uint8_t* out, std::uint32_t room,
                           std::uint32_t* written) {
  *written = 0;
  MemHandle handle = 0;
  if (Status s = SignData(data, length, &handle); s != 0) return s;
  const std::uint32_t size = MemSize(handle);
  const void* bytes = MemLock(handle);
  Status status = 0;
  // The size is tested against the u16 prefix first, so `size + 2` cannot wrap. With a room of 66,
  // a signature of 64 bytes just fits and one of 65 is refused.
  if (bytes == nullptr) status = lib::kNoMemory;
  else if (size > 0xFFFF || size + 2 > room) status = lib::kRefused;
  else {
    PutU16(out, 0, static_cast<std::uint16_t>(size));
    std::memcpy(out + 2, bytes, size);
    *written = size + 2;
  }
  // Unlocking depends on a successful lock, but the handle is freed on either path.
  if (bytes != nullptr) MemUnlock(handle);
  MemFree(handle);
  return status;
}

Status AppendTargetFrame(OperationState* state, const char* name, std::size_t length) {
  constexpr std::uint32_t kFixed = 12;
  // The 2 covers the NUL and a possible pad byte. The longest name is 4,082 bytes: a record of
  // 4,095, padded to 4,096.
  if (length + kFixed + 2 > kBuilderRecordRoom) return lib::kRefused;
  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto recordLength = static_cast<std::uint32_t>(kFixed + length + 1);
  PutU16(record, 0, SigTargetFrame);
  PutU16(record, 2, static_cast<std::uint16_t>(recordLength));
  PutU16(record, 4, static_cast<std::uint16_t>(length));
  // The name's NUL comes from the cleared buffer; the length stored at offset 4 leaves it out.
  std::memcpy(record + kFixed, name, length);
  return AppendEven(state, record, SigTargetFrame, recordLength);
}

bool ReplicaIdFromText(const char* text, std::uint8_t out[8]) {
  static constexpr int kOrder[2] = {1, 0};
  return HexWords(text, 16, kOrder, out);
}

bool UnidFromText(const char* text, std::uint8_t out[16]) {
  static constexpr int kOrder[4] = {1, 0, 3, 2};
  return HexWords(text, 32, kOrder, out);
}

// Saving the previous context lets scopes nest, provided they end in reverse order on the thread
// that made them. The context has to outlive its scope.
ImportContextScope::ImportContextScope(ImportBuilderView* context) : saved_(ActiveImport) { ActiveImport = context; }
ImportContextScope::~ImportContextScope() { ActiveImport = saved_; }

Status AppendLinkText(OperationState* state, const char* text, std::uint32_t length, const BuilderFont& font) {
  if (ImportWritesLinkText()) {
    ImportBuilderView* import = BuilderImportContext();
    // `text`, `length` and `font` are ignored on this path; the import works from its current
    // node.
    return CalcFontFromHTML(state, import, import->currentNode);
  }
  return AppendFontText(state, text, length, font);
}

namespace {
// Shared by all threads, unlike the active import context, and read without a lock.
ImportTextFontFn gImportTextFont = nullptr;
}  // namespace

void InstallImportTextFontHook(ImportTextFontFn fn) { gImportTextFont = fn; }

Status CalcFontFromHTML(OperationState* state, ImportBuilderView* context, const ImportHtmlNode* node) {
  // Installing null brings back the kNotBuilt answer.
  return gImportTextFont != nullptr ? gImportTextFont(state, context, node) : lib::kNotBuilt;
}

}  // namespace vorta
