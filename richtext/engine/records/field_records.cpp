// The field record builder's frame: the buffers read into a work copy, the
// name, formulas, font, description and choices, and the records written
// back only when every one of them fits.
#include "richtext/engine/records/field_records.h"

#include <cstring>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// Each record starts with its signature at offset 0, followed by its length at offset 2.
constexpr std::uint16_t kSigField = 0xFF8A;
constexpr std::uint16_t kSigExtension = 0xFFB0;
constexpr std::uint16_t kSigExtension2 = 0xFFFE;
constexpr std::uint16_t kSigControl = 0xFFF7;
constexpr std::uint16_t kSigHtml = 0xFF7A;
// ApplyKeywordOptions counts on the same 20 bytes when it looks for the texts behind the fixed
// part.
constexpr std::uint32_t kFieldExtensionFixed = 20;
constexpr std::uint32_t kControlSize = 36;
constexpr std::uint32_t kHtmlFixed = 26;
constexpr std::uint32_t kNewCountry = 840;
// Set in the flags of the keyword kinds by ApplyFieldKind; it decides whether choices and columns
// are handled at all.
constexpr std::uint16_t kKeywordsFlag = 0x0200;
// A record must leave room for the byte that pads it to even when written.
constexpr std::uint32_t kRecordRoom = kMaxAppendRecord - 1;
constexpr int kHtmlTexts = 6;
// The order is the record's own: option i has its length at 4 + 2 * i, and the texts follow in the
// same sequence.
constexpr const char* kHtmlOptions[kHtmlTexts] = {"FieldHTMLID=",    "FieldHTMLClass=", "FieldHTMLStyle=",
                                                  "FieldHTMLTitle=", "FieldHTMLOther=", "FieldHTMLName="};

// Gives null both when the chunk has no side data and when the slot has no buffer.
std::uint8_t* FieldSlot(KeldoRTChunk* chunk, int slot) {
  return chunk->side != nullptr ? static_cast<std::uint8_t*>(chunk->side->fieldRecordBuffers[slot]) : nullptr;
}

// A record kept whole with at least its fixed part.
std::vector<std::uint8_t> ReadRecord(const std::uint8_t* buffer, std::uint32_t fixed) {
  std::uint32_t length = GetU16(buffer, 2);
  // A length outside the range, such as the 0 of a record never written, falls back to the fixed
  // part. The buffer must therefore hold at least that many bytes.
  if (length < fixed || length > kRecordRoom) length = fixed;
  return std::vector<std::uint8_t>(buffer, buffer + length);
}

// The field record of an existing field split into its parts; kInvalid
// when its lengths pass its end.
Status ReadField(const std::uint8_t* buffer, FieldWork& w) {
  const std::uint32_t length = GetU16(buffer, 2);
  if (GetU16(buffer, 0) != kSigField || length < kFieldFixed || length > kRecordRoom) return lib::kInvalid;
  std::uint32_t at = kFieldFixed;
  const std::uint32_t sizes[6] = {GetU16(buffer, 24), GetU16(buffer, 26), GetU16(buffer, 30),
                                  GetU16(buffer, 32), GetU16(buffer, 34), GetU16(buffer, 36)};
  std::uint32_t total = at;
  // The lengths are added up before anything is copied, so a bad record leaves the work copy
  // untouched. Six 16-bit values cannot overflow the 32-bit sum.
  for (std::uint32_t size : sizes) total += size;
  if (total > length) return lib::kInvalid;
  std::memcpy(w.field, buffer, kFieldFixed);
  // The parts lie one after another: three formulas, name, description, choices. JoinField writes
  // them in the same order, so a change here has to be made there as well.
  for (int i = 0; i < 3; ++i) {
    w.formulas[i].assign(buffer + at, buffer + at + sizes[i]);
    at += sizes[i];
  }
  w.name.assign(reinterpret_cast<const char*>(buffer) + at, sizes[3]);
  at += sizes[3];
  w.description.assign(reinterpret_cast<const char*>(buffer) + at, sizes[4]);
  at += sizes[4];
  w.choices.assign(buffer + at, buffer + at + sizes[5]);
  return 0;
}

// The HTML attributes record from the options, keeping the old texts of
// an existing record that are not given again.
Status BuildHtml(const FieldWork& w, const std::uint8_t* old, std::vector<std::uint8_t>* out) {
  std::string texts[kHtmlTexts];
  // A new field ignores the buffer even if an earlier field left a record with the right signature
  // in it.
  if (!w.isNew && GetU16(old, 0) == kSigHtml) {
    const std::uint32_t length = GetU16(old, 2);
    std::uint32_t at = kHtmlFixed;
    for (int i = 0; i < kHtmlTexts; ++i) {
      const std::uint32_t size = GetU16(old, 4 + 2 * i);
      if (at + size > length || length > kRecordRoom) return lib::kInvalid;
      texts[i].assign(reinterpret_cast<const char*>(old) + at, size);
      at += size;
    }
  }
  // FieldOption leaves the text alone when the option is absent; that is how the old texts
  // survive.
  for (int i = 0; i < kHtmlTexts; ++i) FieldOption(w, kHtmlOptions[i], &texts[i]);
  out->assign(kHtmlFixed, 0);
  PutU16(out->data(), 0, kSigHtml);
  for (int i = 0; i < kHtmlTexts; ++i) {
    // Tested before the cast below, which would otherwise cut a long size down to 16 bits.
    if (texts[i].size() > kRecordRoom) return lib::kRefused;
    PutU16(out->data(), 4 + 2 * i, static_cast<std::uint16_t>(texts[i].size()));
    out->insert(out->end(), texts[i].begin(), texts[i].end());
  }
  if (out->size() > kRecordRoom) return lib::kRefused;
  PutU16(out->data(), 2, static_cast<std::uint16_t>(out->size()));
  return 0;
}

// Choices: a formula, a comma list (empty entries are skipped), or the
// stored ones; *count is the number of choices the columns follow.
Status ApplyChoices(FieldWork& w, const FieldDefinition& field, std::uint32_t* count) {
  const std::string_view choices(field.choices, field.choicesLength);
  // Without new choices the stored ones stay, and a count of 1 stands for a single column.
  if (choices.empty()) {
    *count = 1;
    return 0;
  }
  std::string style;
  const bool styled = FieldOption(w, "ChoiceStyle=", &style);
  *count = 0;
  if (styled && AsciiEqualNoCase(style, "FORMULA")) {
    std::vector<std::uint8_t> compiled;
    if (Status s = CompileFieldFormula(field.choices, field.choicesLength, &compiled); s != 0) return s;
    w.choices.clear();
    if (!compiled.empty()) {
      // The two zero bytes stand where a list has its entry count, so a count of 0 followed by
      // data marks a formula. A formula that compiles to nothing leaves the choices empty.
      w.choices.assign(2, 0);
      w.choices.insert(w.choices.end(), compiled.begin(), compiled.end());
    }
    return 0;
  }
  // An unknown style keeps the stored choices and leaves the count at 0.
  if (styled && !AsciiEqualNoCase(style, "LIST")) return 0;
  std::vector<std::string_view> entries;
  std::size_t start = 0;
  // The last entry has no comma, so the end of the text serves as one; start then passes the size
  // and the loop ends. Blanks around an entry are kept as part of it.
  while (start <= choices.size()) {
    std::size_t comma = choices.find(',', start);
    if (comma == std::string_view::npos) comma = choices.size();
    if (comma > start) entries.push_back(choices.substr(start, comma - start));
    start = comma + 1;
  }
  // The layout is a count, one 16-bit length per entry, then the texts. "Red,,Blue" has two
  // entries and takes 2 + 4 + 7 = 13 bytes.
  std::size_t size = 2 + 2 * entries.size();
  for (std::string_view entry : entries) size += entry.size();
  // This limit also guarantees that the count and every entry length fit the 16-bit casts below.
  if (size > kRecordRoom) return lib::kRefused;
  w.choices.assign(2 + 2 * entries.size(), 0);
  PutU16(w.choices.data(), 0, static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PutU16(w.choices.data(), 2 + 2 * i, static_cast<std::uint16_t>(entries[i].size()));
    w.choices.insert(w.choices.end(), entries[i].begin(), entries[i].end());
  }
  *count = static_cast<std::uint32_t>(entries.size());
  return 0;
}

void ApplyColumnsAndBorder(FieldWork& w, std::uint32_t count) {
  std::string value;
  std::uint32_t columns = 0;
  if (FieldOption(w, "NumberKeywordColumns=", &value)) {
    const std::uint32_t n = static_cast<std::uint16_t>(std::strtoul(value.c_str(), nullptr, 10));
    // The record stores the columns less one, so 3 is kept as 2. Zero is tested first because the
    // unsigned value would wrap.
    columns = n > 0 ? n - 1 : 0;
    // Three bits are available, which allows eight columns; a larger number would run into the
    // border bits above them.
    if (columns > 7) columns = 7;
  } else {
    // Without the option there is one column per choice up to eight, and five for longer lists: 3
    // choices store 2, 12 choices store 4.
    if (count > 8) count = 5;
    columns = count > 0 ? count - 1 : 0;
  }
  std::uint32_t flags = GetU32(w.extension.data(), 4);
  flags = (flags & ~0x0E000000u) | (columns << 25);
  // Two bits hold the border, and a value that is neither "Single" nor "None" selects 0x20000000.
  // Without the option the stored border stays.
  if (FieldOption(w, "KeywordBorder=", &value)) {
    const std::uint32_t border = AsciiEqualNoCase(value, "Single") ? 0x10000000u
                                 : AsciiEqualNoCase(value, "None") ? 0u
                                                                   : 0x20000000u;
    flags = (flags & ~0x30000000u) | border;
  }
  PutU32(w.extension.data(), 4, flags);
}

// The three computed forms clear 0x0002 and differ in 0x0100 and 0x0008. Starting from 0x008A,
// "Computed when" gives 0x0080, "Computed for" 0x0180 and plain "Computed" 0x0188. An empty or
// unknown text is treated like "Edit".
void ApplyEditKind(FieldWork& w, std::string_view edit) {
  std::uint16_t flags = GetU16(w.field, 4);
  if (AsciiStartsWithNoCase(edit, "Edit")) {
    flags |= 0x008A;
  } else if (AsciiStartsWithNoCase(edit, "Computed when")) {
    flags &= static_cast<std::uint16_t>(~0x010Au);
  } else if (AsciiStartsWithNoCase(edit, "Computed for")) {
    flags = static_cast<std::uint16_t>((flags | 0x0100) & ~0x000Au);
  } else if (AsciiEqualNoCase(edit, "Computed")) {
    flags = static_cast<std::uint16_t>((flags | 0x0108) & ~0x0002u);
  } else {
    flags |= 0x008A;
  }
  PutU16(w.field, 4, flags);
}

// An existing field's font id merged with the font its font text names.
void ApplyFont(FieldWork& w, KeldoRTItem* item, const char* spec) {
  if (w.isNew || spec == nullptr || spec[0] == '\0') return;
  const FontTable* fonts = item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  // A font text that cannot be read is no error; the field keeps its font.
  if (ParseFontSpec(spec, nullptr, fonts, specs, masks) != 0) return;
  FontId font = ReadFontId(w.field + 20);
  // The colour results are received but not stored, because only the font id goes back into the
  // record.
  std::uint32_t rgb = 0;
  std::uint16_t colorFlags = 0;
  if (ApplyFontSpec(font, &rgb, &colorFlags, specs[0], masks[0]) == 0) WriteFontId(w.field + 20, font);
}

// The field record from its parts; kRefused when it passes the room.
Status JoinField(FieldWork& w, std::vector<std::uint8_t>* out) {
  const std::size_t parts[6] = {w.formulas[0].size(), w.formulas[1].size(), w.formulas[2].size(),
                                w.name.size(),        w.description.size(), w.choices.size()};
  std::size_t total = kFieldFixed;
  for (std::size_t part : parts) total += part;
  // With the total inside the room, every part's length and the total fit their 16-bit places.
  if (total > kRecordRoom) return lib::kRefused;
  const std::uint32_t offsets[6] = {24, 26, 30, 32, 34, 36};
  for (int i = 0; i < 6; ++i) PutU16(w.field, offsets[i], static_cast<std::uint16_t>(parts[i]));
  PutU16(w.field, 0, kSigField);
  PutU16(w.field, 2, static_cast<std::uint16_t>(total));
  out->assign(w.field, w.field + kFieldFixed);
  for (const auto& formula : w.formulas) out->insert(out->end(), formula.begin(), formula.end());
  out->insert(out->end(), w.name.begin(), w.name.end());
  out->insert(out->end(), w.description.begin(), w.description.end());
  out->insert(out->end(), w.choices.begin(), w.choices.end());
  return 0;
}

// The extensions' final signatures and lengths.
Status FinishExtensions(FieldWork& w) {
  if (w.markExtension) {
    PutU16(w.extension.data(), 0, kSigExtension);
    // A longer length stays as it is, since ApplyKeywordOptions may have added a formula and set
    // it already.
    if (GetU16(w.extension.data(), 2) < kFieldExtensionFixed) PutU16(w.extension.data(), 2, kFieldExtensionFixed);
  }
  if (w.markExtension2) PutU16(w.extension2.data(), 0, kSigExtension2);
  if (GetU16(w.extension2.data(), 2) > 1 && (w.markExtension2 || w.isNew)) {
    const std::uint8_t* e = w.extension2.data();
    // The sum is 64 bits wide because four of the lengths are 32-bit values from the record and
    // could wrap a narrower one, which would let a false length pass the test below.
    const std::uint64_t length = std::uint64_t{kExtension2Fixed} + GetU32(e, 8) + GetU32(e, 12) + GetU32(e, 16) +
                                 GetU32(e, 36) + e[68] + e[69] + e[70] + e[71];
    // Texts the record says it holds must be there.
    if (length > w.extension2.size()) return lib::kInvalid;
    PutU16(w.extension2.data(), 2, static_cast<std::uint16_t>(length));
    // Bytes beyond the counted texts are cut off, so the stored length and the size written back
    // agree.
    w.extension2.resize(length);
  }
  return 0;
}

}  // namespace

// Copies the option's value and tells whether it was given. When it was not, *value is left as it
// was, which callers use to keep a default.
bool FieldOption(const FieldWork& w, const char* name, std::string* value) {
  char buffer[kOptionValueMax + 1];
  if (GetOption(w.options, name, buffer) == 0) return false;
  value->assign(buffer);
  return true;
}

// Compiles into a vector the caller owns. A length of 0 gives an empty result without calling the
// compiler, so the text may then be null.
Status CompileFieldFormula(const char* text, std::uint16_t length, std::vector<std::uint8_t>* out) {
  out->clear();
  if (length == 0) return 0;
  MemHandle handle = 0;
  std::uint16_t compiledLength = 0;
  if (Status s = FormulaCompile(text, length, nullptr, &handle, &compiledLength, nullptr); s != 0) return s;
  const void* data = MemLock(handle);
  if (data == nullptr) {
    // The compiled block belongs to this function once FormulaCompile succeeds, so it is freed on
    // this path as well as after the copy.
    MemFree(handle);
    return lib::kNoMemory;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->assign(bytes, bytes + compiledLength);
  MemUnlock(handle);
  MemFree(handle);
  return 0;
}

// Builds all records in a work copy and copies them to the chunk's buffers at the end, so an error
// return leaves the buffers unchanged. The kind comes first, then the edit flags, choices and
// keyword options, as each builds on flags or extension bits set before it. Every slot needs room
// for its record, up to kRecordRoom bytes.
Status MakeFieldRecords(std::uint32_t isNew, KeldoRTItem* item, const FieldDefinition& field,
                        const std::uint32_t changes[kFieldChangeCount], KeldoRTChunk* chunk) {
  if (chunk == nullptr || chunk->side == nullptr) return lib::kMissing;
  for (int i = 0; i < kFieldRecordCount; ++i)
    if (FieldSlot(chunk, i) == nullptr) return lib::kMissing;
  FieldWork w;
  w.isNew = isNew != 0;
  w.options = field.options != nullptr ? field.options : "";
  if (!w.isNew) {
    if (Status s = ReadField(FieldSlot(chunk, kSlotField), w); s != 0) return s;
  }
  // A new field starts from nothing, whatever the buffers still hold.
  if (w.isNew) {
    w.extension.assign(kFieldExtensionFixed, 0);
    w.extension2.assign(kExtension2Fixed, 0);
  } else {
    w.extension = ReadRecord(FieldSlot(chunk, kSlotExtension), kFieldExtensionFixed);
    w.extension2 = ReadRecord(FieldSlot(chunk, kSlotExtension2), kExtension2Fixed);
    std::memcpy(w.control, FieldSlot(chunk, kSlotControl), kControlSize);
  }

  std::string value;
  // "Yes" and "No" settle the mode. Without the option a new field is single, while an existing
  // one keeps the mode open so that its stored data type can decide.
  if (FieldOption(w, "Multiple=", &value)) {
    if (AsciiEqualNoCase(value, "Yes")) w.multiple = 1;
    else if (AsciiEqualNoCase(value, "No")) w.multiple = 0;
  } else if (w.isNew) {
    w.multiple = 0;
  }
  if (w.isNew) {
    PutU16(w.extension.data(), 0, kSigExtension);
    PutU16(w.extension.data(), 2, kFieldExtensionFixed);
    PutU16(w.extension2.data(), 0, kSigExtension2);
    PutU16(w.extension2.data(), 2, kExtension2Fixed);
    // Stored before the options are read, so ISOCountry= can replace it.
    PutU32(w.extension2.data(), 40, kNewCountry);
  }
  if (FieldOption(w, "OSStyle=", &value) && AsciiEqualNoCase(value, "Raziz")) {
    // Clears signature, length and control flags together; from then on the field counts as having
    // no control record and its size options are skipped.
    std::memset(w.control, 0, 8);
  } else if (w.isNew && AsciiEqualNoCase(value, "Native")) {
    PutU16(w.control, 0, kSigControl);
    PutU16(w.control, 2, kControlSize);
    PutU32(w.control, 4, 0x80000000u);
  }
  std::vector<std::uint8_t> html;
  // A single FieldHTML option is enough to rebuild the record; without one an existing HTML record
  // is not touched.
  const bool withHtml = AsciiContainsNoCase(w.options, "FieldHTML");
  if (withHtml) {
    if (Status s = BuildHtml(w, FieldSlot(chunk, kSlotHtml), &html); s != 0) return s;
  }
  w.name = field.name != nullptr ? field.name : "";

  // changes[1] gates the size and kind steps; when it is zero or changes is null, the stored data
  // type stays.
  if (changes != nullptr && changes[1] != 0) {
    if (GetU16(w.control, 0) != 0) ApplyControlSize(w);
    if (Status s = ApplyFieldKind(w, field); s != 0) return s;
  }
  // Has to follow ApplyFieldKind, which may have replaced the flags this works on.
  ApplyEditKind(w, field.editType != nullptr ? field.editType : "");

  const char* sources[3] = {field.defaultFormula, field.translation, field.validation};
  const std::uint16_t lengths[3] = {field.defaultLength, field.translationLength, field.validationLength};
  for (int i = 0; i < 3; ++i) {
    // All three formulas are replaced on every call. A null source compiles to an empty formula,
    // so a caller who wants to keep one must pass it again.
    if (Status s = CompileFieldFormula(sources[i], sources[i] != nullptr ? lengths[i] : 0, &w.formulas[i]); s != 0)
      return s;
  }
  ApplyFont(w, item, field.fontSpec);
  w.description = field.description != nullptr ? field.description : "";
  // Tests the flags as they stand now, after a possible change of kind. The columns also have to
  // wait until here, because a dialog or keyword kind clears the extension word that holds them.
  if ((GetU16(w.field, 4) & kKeywordsFlag) != 0) {
    std::uint32_t count = 0;
    if (Status s = ApplyChoices(w, field, &count); s != 0) return s;
    ApplyColumnsAndBorder(w, count);
  }
  if (Status s = ApplyKeywordOptions(w); s != 0) return s;

  std::vector<std::uint8_t> record;
  if (Status s = JoinField(w, &record); s != 0) return s;
  if (Status s = FinishExtensions(w); s != 0) return s;
  // Joining has already limited the field record, and the control record has a fixed size, so the
  // two extensions are the last to be measured.
  if (w.extension.size() > kRecordRoom || w.extension2.size() > kRecordRoom) return lib::kRefused;

  // Everything fits: the buffers change now, and only now.
  std::memcpy(FieldSlot(chunk, kSlotField), record.data(), record.size());
  std::memcpy(FieldSlot(chunk, kSlotExtension), w.extension.data(), w.extension.size());
  std::memcpy(FieldSlot(chunk, kSlotExtension2), w.extension2.data(), w.extension2.size());
  std::memcpy(FieldSlot(chunk, kSlotControl), w.control, kControlSize);
  // A new field without HTML options gets a zero signature and length, so a later edit does not
  // take leftovers in the buffer for its old texts.
  if (withHtml) std::memcpy(FieldSlot(chunk, kSlotHtml), html.data(), html.size());
  else if (w.isNew) std::memset(FieldSlot(chunk, kSlotHtml), 0, 4);
  return 0;
}

}  // namespace vorta
