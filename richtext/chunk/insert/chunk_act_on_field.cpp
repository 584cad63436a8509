// The ActOnField exchange: one field of the chunk's item, read from the
// chunk's five field-record buffers, shown to the script as ten texts, and
// rebuilt from the texts the script answers (chunk_events.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_event_args.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

// Indexes into the chunk's field-record buffers. The exchange cannot start without the field,
// control and name records; the extension record may be absent, and its flags then read as zero.
enum FieldBuffer : int { kField, kExtension, kSecondExtension, kControl, kName };

// Field record (memory form).
constexpr std::size_t kFlagsAt = 4, kDataTypeAt = 6, kDelimiterAt = 8, kFontAt = 20, kDefaultLengthAt = 24,
                      kTranslationLengthAt = 26, kTabOrderAt = 28, kValidationLengthAt = 30, kNameLengthAt = 32,
                      kDescriptionLengthAt = 34, kTextValueLengthAt = 36, kVariableAt = 40;
// Bits of the field record's flags word. Several can be set together, so the order in which
// FieldTypeWord and EditTypeWord test them decides the word that is shown.
constexpr std::uint16_t kAuthors = 0x0001, kEditable = 0x0002, kNames = 0x0004, kStoreComputed = 0x0008,
                        kReaders = 0x0010, kComputed = 0x0100, kKeywords = 0x0200, kRestrictToEditor = 0x0400,
                        kSign = 0x1000, kEncrypt = 0x2000, kCheckBox = 0x4000, kRadioButton = 0x8000;
// Extension record.
constexpr std::uint32_t kDefaultField = 0x00100000, kComboBox = 0x40000000, kListBox = 0x80000000;
// Bits of the extension record's second flag word (offset 8); the constants above belong to the
// first one (offset 4).
constexpr std::uint32_t kHideDelimiters = 0x0004, kPassword = 0x0020, kUseApplet = 0x0040, kNativeStyle = 0x0080,
                        kDynamicSize = 0x0200;
// Control record.
constexpr std::uint32_t kCalendarStyle = 0x0001;
constexpr std::uint16_t kWidthInPercent = 0x0020;

// Upper bound for the length a field record claims: a claim of 65500 is treated as 65406.
constexpr std::uint32_t kFieldBufferSize = 65406;
// Names are cut to 63 bytes on both sides, the old one when it is read and the new one when it is
// answered.
constexpr std::size_t kWorkingNameMax = 63;
constexpr int kMaxNameCandidate = 9999;
constexpr std::uint16_t kStoredFormFlag = 0x0100;
constexpr std::uint16_t kDocumentClassBit = 0x0001;

// These values are both the argument positions of the event and the indexes of the answers, so the
// order is part of the script's interface. Default, translation and validation must stay adjacent
// and in this order, because the formula loop computes kAnswerDefault + i.
enum FieldAnswer : int {
  kAnswerAction, kAnswerName, kAnswerType, kAnswerEdit, kAnswerDefault, kAnswerTranslation, kAnswerValidation,
  kAnswerFont, kAnswerChoices, kAnswerDescription, kAnswerProperties, kAnswerCount
};

// Gives null both for a buffer that was never set and for one whose first word is zero, so callers
// need one test only. The chunk's side block must exist.
const std::uint8_t* FieldRecordBuffer(const KeldoRTChunk* chunk, int which) {
  const auto* bytes = static_cast<const std::uint8_t*>(chunk->side->fieldRecordBuffers[which]);
  return bytes != nullptr && GetU16(bytes, 0) != 0 ? bytes : nullptr;
}

bool IsTextType(std::uint16_t type) { return type == 0x0500 || type == 0x0501; }

// The compiled formula as text; false when it does not decompile.
bool FormulaAsText(const std::uint8_t* compiled, std::uint16_t length, std::string* out) {
  // An absent formula has length zero and is reported as no text, not as an empty one.
  if (length == 0) return false;
  MemHandle text = 0;
  std::uint16_t textLength = 0;
  if (FormulaDecompile(compiled, length, &text, &textLength) != 0) return false;
  const auto* bytes = static_cast<const char*>(MemLock(text));
  // Text of kConvertTextSize bytes or more is refused rather than cut. The handle is freed either
  // way, but unlocked only if the lock succeeded.
  const bool ok = bytes != nullptr && textLength < kConvertTextSize;
  if (ok) out->assign(bytes, textLength);
  if (bytes != nullptr) MemUnlock(text);
  MemFree(text);
  return ok;
}

// A decoded look at the field record. The pointers and string views point into the chunk's record
// buffers and own nothing, so they hold only while those buffers stay unchanged. RaiseActOnField
// therefore copies the old name and stops using the view once the event has fired.
struct FieldView {
  const std::uint8_t* field = nullptr;
  const std::uint8_t* extension = nullptr;
  const std::uint8_t* control = nullptr;
  std::uint16_t flags = 0, type = 0;
  std::uint32_t ext1 = 0, ext2 = 0;
  const std::uint8_t* formula[3] = {};
  std::uint16_t formulaLength[3] = {};
  std::string_view name, description;
  const std::uint8_t* textValue = nullptr;
  std::uint16_t textValueLength = 0;
  // Zero means that the text value holds a formula after its count word, or that there is no
  // value.
  std::uint16_t listCount() const { return textValueLength >= 2 ? GetU16(textValue, 0) : 0; }
};

// The field record's variable parts lie inside the record, and its text
// list inside its text value: a record that says otherwise is refused.
bool FieldFits(const std::uint8_t* field) {
  // The sums are kept in 32 bits: six 16-bit lengths can add up to more than 65535, and a wrapped
  // total could pass the test below.
  const std::uint32_t length = std::min<std::uint32_t>(GetU16(field, 2), kFieldBufferSize);
  std::uint32_t used = kVariableAt;
  for (std::size_t at : {kDefaultLengthAt, kTranslationLengthAt, kValidationLengthAt, kNameLengthAt,
                         kDescriptionLengthAt, kTextValueLengthAt})
    used += GetU16(field, at);
  if (length < kVariableAt || used > length) return false;
  const std::uint16_t valueLength = GetU16(field, kTextValueLengthAt);
  if (valueLength == 0) return true;
  if (valueLength < 2) return false;
  // The text value is the last variable part, so its start is found by going back from the end of
  // the used bytes.
  const std::uint8_t* value = field + used - valueLength;
  const std::uint32_t count = GetU16(value, 0);
  // A list is a count word, one length word per entry and then the texts. Two entries of 3 and 2
  // bytes need 2 + 4 + 5 = 11 bytes. The length table is checked against the value before the loop
  // reads it.
  std::uint32_t listBytes = 2 + 2 * count;
  if (listBytes > valueLength) return false;
  for (std::uint32_t i = 0; i < count; ++i) listBytes += GetU16(value, 2 + 2 * i);
  return listBytes <= valueLength;
}

// Needs a present field record that has passed FieldFits, as the lengths are followed here without
// further checks. The variable parts lie back to back in a fixed order: three formulas, name,
// description, text value. Changing the order of these steps would shift each later part.
FieldView ReadField(const KeldoRTChunk* chunk) {
  FieldView f;
  f.field = FieldRecordBuffer(chunk, kField);
  f.extension = FieldRecordBuffer(chunk, kExtension);
  f.control = FieldRecordBuffer(chunk, kControl);
  f.flags = GetU16(f.field, kFlagsAt);
  f.type = GetU16(f.field, kDataTypeAt);
  if (f.extension != nullptr) {
    f.ext1 = GetU32(f.extension, 4);
    f.ext2 = GetU32(f.extension, 8);
  }
  const std::uint8_t* at = f.field + kVariableAt;
  const std::size_t lengths[3] = {kDefaultLengthAt, kTranslationLengthAt, kValidationLengthAt};
  for (int i = 0; i < 3; ++i) {
    f.formula[i] = at;
    f.formulaLength[i] = GetU16(f.field, lengths[i]);
    at += f.formulaLength[i];
  }
  const std::uint16_t nameLength = GetU16(f.field, kNameLengthAt);
  f.name = std::string_view(reinterpret_cast<const char*>(at), nameLength);
  at += nameLength;
  const std::uint16_t descriptionLength = GetU16(f.field, kDescriptionLengthAt);
  f.description = std::string_view(reinterpret_cast<const char*>(at), descriptionLength);
  at += descriptionLength;
  f.textValue = at;
  f.textValueLength = GetU16(f.field, kTextValueLengthAt);
  return f;
}

const char* FieldTypeWord(const FieldView& f) {
  const std::uint16_t k = f.flags;
  if (IsTextType(f.type)) {
    // For keyword fields the access kinds win over the look of the control, so a Names field shown
    // as a combobox is still "Names". Dialog list is what remains when no other bit is set.
    if ((k & kKeywords) != 0) {
      if ((k & kReaders) != 0) return "Readers";
      if ((k & kAuthors) != 0) return "Authors";
      if ((k & kNames) != 0) return "Names";
      if ((f.ext1 & kComboBox) != 0) return "Combobox";
      if ((f.ext1 & kListBox) != 0) return "Listbox";
      if ((k & kRadioButton) != 0) return "Radio button";
      if ((k & kCheckBox) != 0) return "Checkbox";
      return "Dialog list";
    }
    // Without keywords, the reader and author bits count only together with the names bit: 0x0014
    // gives "Readers", while 0x0010 alone gives "Text".
    if ((k & kNames) != 0) {
      if ((k & kReaders) != 0) return "Readers";
      if ((k & kAuthors) != 0) return "Authors";
      return "Names";
    }
    return (f.ext2 & kPassword) != 0 ? "Password" : "Text";
  }
  switch (f.type) {
    case 0x0600: return "Formula";
    case 0x0400:
    case 0x0401: return "Date/Time";
    case 0x0300:
    case 0x0301: return "Number";
    case 0x0001: return "RichText";
    default: return "Text";
  }
}

// The editable bit wins over the others. 0x0108 gives "Computed", 0x0100 gives "Computed for
// display", and neither editable nor computed gives "Computed when composed".
const char* EditTypeWord(const FieldView& f) {
  if ((f.flags & kEditable) != 0) return "Editable";
  if ((f.flags & kComputed) != 0) return (f.flags & kStoreComputed) != 0 ? "Computed" : "Computed for display";
  return "Computed when composed";
}

// The choices: the list joined with commas, or the formula as text.
bool ChoicesText(const FieldView& f, std::string* out) {
  if (f.textValueLength == 0) return false;
  const std::uint16_t count = f.listCount();
  // The subtraction cannot wrap: FieldFits refuses a non-empty value shorter than its two-byte
  // count word.
  if (count == 0) return FormulaAsText(f.textValue + 2, static_cast<std::uint16_t>(f.textValueLength - 2), out);
  // The texts start behind the whole length table; with three entries that is offset 8.
  const std::uint8_t* text = f.textValue + 2 + 2 * static_cast<std::size_t>(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t length = GetU16(f.textValue, 2 + 2 * static_cast<std::size_t>(i));
    // Entries are joined as they are, with no quoting, so a comma inside an entry looks like a
    // separator.
    if (i > 0) out->push_back(',');
    out->append(reinterpret_cast<const char*>(text), length);
    text += length;
  }
  return true;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Builds the properties as Key=Value words, each followed by a space. The same text is later
// compared with the script's answer to see whether the properties changed, so spelling and order
// matter beyond display.
std::string PropertiesText(const FieldView& f) {
  std::string p;
  const bool keywords = (f.flags & kKeywords) != 0;
  if (keywords && f.textValueLength != 0) p += f.listCount() != 0 ? "ChoiceStyle=List " : "ChoiceStyle=Formula ";
  const bool radio = (f.flags & kRadioButton) != 0;
  const bool checkBox = (f.flags & kCheckBox) != 0;
  if (f.type == 0x0500 && keywords && !radio && (f.ext2 & kPassword) == 0) p += "Multiple=NO ";
  if (f.type == 0x0501 && (!keywords || !checkBox)) p += "Multiple=YES ";
  // For this type the answer comes from the delimiter word, not from the data type as with the two
  // text types.
  if (f.type == 0x0600) p += GetU16(f.field, kDelimiterAt) != 0 ? "Multiple=YES " : "Multiple=NO ";
  if ((f.ext2 & kHideDelimiters) != 0) p += "HideDelimiters=Yes ";
  if ((f.ext2 & kUseApplet) != 0) p += "UseApplet=Yes ";
  if ((f.ext1 & kDefaultField) != 0) p += "DefaultField=Yes ";
  if (const std::uint16_t tab = GetU16(f.field, kTabOrderAt); tab != 0) p += "TabOrder=" + std::to_string(tab) + " ";
  if ((f.flags & kRestrictToEditor) != 0) p += "RestrictToEditor=Yes ";
  if ((f.flags & kSign) != 0) p += "SignField=Yes ";
  if ((f.flags & kEncrypt) != 0) p += "EncryptField=Yes ";
  // Size and style are offered only for a native-style field whose control record has a nonzero
  // second word; otherwise all the words in this block are left out.
  if ((f.ext2 & kNativeStyle) != 0 && f.control != nullptr && GetU16(f.control, 2) != 0) {
    p += "OSStyle=Native ";
    if ((GetU16(f.control, 8) & kWidthInPercent) != 0) {
      p += "Unit=Percent Width=" + std::to_string(GetU16(f.control, 22)) + " ";
    } else {
      // Sizes are stored in 1440ths of an inch: 2160 gives "Width=1.5 ". The percent form above
      // uses another word of the record, at offset 22, unscaled.
      p += "Unit=Inches " + Format("Width=%g ", static_cast<double>(static_cast<float>(GetU16(f.control, 10)) / 1440.0f));
    }
    p += Format("Height=%g ", static_cast<double>(static_cast<float>(GetU16(f.control, 12)) / 1440.0f));
    if ((f.ext2 & kDynamicSize) != 0) p += "DynamicSize=Yes ";
    if (f.type == 0x0400) p += (GetU32(f.control, 4) & kCalendarStyle) != 0 ? "TimeStyle=Calendar " : "TimeStyle=Time ";
  }
  return p;
}

// A name no item of the note has: the name itself, else name + n (name +
// "_" + n after a digit), n from 1 to 9999. False when all are taken.
bool FreeItemName(NoteHandle note, const std::string& name, std::string* out) {
  if (!ItemExists(note, name)) {
    *out = name;
    return true;
  }
  // The underscore keeps an existing number apart from the added one: a taken "Total" becomes
  // "Total1", but a taken "Item2" becomes "Item2_1" rather than "Item21".
  const bool digit = !name.empty() && name.back() >= '0' && name.back() <= '9';
  for (int n = 1; n <= kMaxNameCandidate; ++n) {
    *out = name + (digit ? "_" : "") + std::to_string(n);
    if (!ItemExists(note, *out)) return true;
  }
  return false;
}

// The note's items that follow a field's name, after a rename.
Status AdjustNamedItems(KeldoRTChunk* chunk, NoteHandle note, const std::string& oldName, const std::string& chosen,
                        bool deleteOld, bool renamed) {
  // Must run after the field's records are rebuilt, since it deletes and adds items of the note.
  // The first failing append ends the remaining steps and is returned; the result of the delete is
  // not looked at.
  Status status = 0;
  if (deleteOld) ItemDelete(note, oldName.data(), static_cast<std::uint16_t>(oldName.size()));
  if (renamed) {
    // Only the two body items have a matching list of field names; for an item of another name,
    // just the stored-form item below is added.
    const char* itemName = chunk->item->fieldName != nullptr ? chunk->item->fieldName : "";
    if (AsciiEqualNoCase(itemName, "$Body")) status = ItemAppendTextEntry(note, "$Fields", chosen);
    else if (AsciiEqualNoCase(itemName, "$Body_StoredForm")) status = ItemAppendTextEntry(note, "$Fields_StoredForm", chosen);
    const std::string stored = chosen + "_StoredForm";
    if (status == 0)
      status = ItemAppend(note, kStoredFormFlag, stored.data(), static_cast<std::uint16_t>(stored.size()), 0, nullptr, 0);
  }
  const std::string oldHidden = "$$" + oldName;
  // Depends on the name having changed, not on renamed, so a copy under a new name also gets its
  // hidden item. The old hidden item stays in place.
  if (status == 0 && !oldName.empty() && !AsciiEqualNoCase(oldName, chosen) && ItemExists(note, oldHidden)) {
    std::uint16_t type = 0;
    BlockId value{};
    std::uint32_t valueLength = 0;
    status = ItemInfo(note, oldHidden.data(), static_cast<std::uint16_t>(oldHidden.size()), nullptr, &type, &value,
                      &valueLength);
    if (status == 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
      const std::string newHidden = "$$" + chosen;
      // The value's type word comes first; the copy takes what follows it.
      status = bytes == nullptr ? lib::kInvalid
                                : ItemAppend(note, 0, newHidden.data(), static_cast<std::uint16_t>(newHidden.size()),
                                             type, bytes + 2, valueLength >= 2 ? valueLength - 2 : 0);
      if (bytes != nullptr) ValueUnlock(value);
    }
  }
  return status;
}

}  // namespace

// Offers the field to the script and applies the answers. All checks of the records come first,
// because ReadField and the text builders rely on them. The note is changed only after the event
// has returned, a name has been settled and the records have been rebuilt, so an earlier failure
// leaves its items as they were.
Status RaiseActOnField(KeldoRTChunk* chunk, const char* action) {
  if (chunk == nullptr || chunk->side == nullptr || chunk->item == nullptr) return lib::kMissing;
  if (FieldRecordBuffer(chunk, kField) == nullptr || FieldRecordBuffer(chunk, kControl) == nullptr ||
      FieldRecordBuffer(chunk, kName) == nullptr)
    return lib::kMissing;
  if (!FieldFits(FieldRecordBuffer(chunk, kField))) return lib::kInvalid;
  KeldoSession* session = chunk->session();
  const FieldView f = ReadField(chunk);
  const std::string oldName(f.name.substr(0, kWorkingNameMax));
  // These two texts are kept so that the answers can be compared with exactly what was offered.
  const std::string offeredEdit = EditTypeWord(f);
  const std::string offeredProperties = PropertiesText(f);

  EventArguments args(chunk, kAnswerCount);
  args.Value(kAnswerAction, action != nullptr ? action : "", kRsxToNul);
  args.TextReference(kAnswerName, oldName.data(), static_cast<std::uint32_t>(oldName.size()));
  args.TextReference(kAnswerType, FieldTypeWord(f), kRsxToNul);
  args.TextReference(kAnswerEdit, offeredEdit.c_str(), kRsxToNul);
  for (int i = 0; i < 3; ++i) {
    std::string text;
    const bool has = FormulaAsText(f.formula[i], f.formulaLength[i], &text);
    args.TextReference(kAnswerDefault + i, has ? text.data() : nullptr, static_cast<std::uint32_t>(text.size()));
  }
  std::string font;
  if (chunk->item->state != nullptr)
    DescribeFontAttributes(ReadFontId(f.field + kFontAt), nullptr, &chunk->item->state->fontTable, font,
                           chunk_member::kFont);
  args.TextReference(kAnswerFont, font.c_str(), kRsxToNul);
  std::string choices;
  const bool hasChoices = ChoicesText(f, &choices);
  args.TextReference(kAnswerChoices, hasChoices ? choices.data() : nullptr, static_cast<std::uint32_t>(choices.size()));
  args.TextReference(kAnswerDescription, f.description.empty() ? nullptr : f.description.data(),
                     static_cast<std::uint32_t>(f.description.size()));
  args.TextReference(kAnswerProperties, offeredProperties.c_str(), kRsxToNul);
  ChunkFireEvent(chunk, chunk_member::kActOnField, args.count(), args.data());

  // The answers, as texts of the module.
  std::string answers[kAnswerCount];
  RsxContext* context = chunk->context();
  // Starts after the action, which is input only. An answer without text stays an empty string,
  // and each text taken is released once it has been copied.
  for (int i = kAnswerName; i < kAnswerCount; ++i) {
    char* text = args.TakeText(static_cast<std::size_t>(i));
    if (text == nullptr) continue;
    answers[i] = text;
    context->services->release(context, text);
  }
  // An empty name means no rename: the old name is put back before the comparisons below.
  if (answers[kAnswerName].empty()) answers[kAnswerName] = oldName;
  if (answers[kAnswerName].size() > kWorkingNameMax) answers[kAnswerName].resize(kWorkingNameMax);
  // If the conversion fails, the answer is used as the script gave it.
  for (int i : {kAnswerDefault, kAnswerTranslation, kAnswerValidation, kAnswerChoices}) {
    std::string platform;
    if (!answers[i].empty() && PlatformArgText(session, answers[i], &platform) == 0) answers[i] = platform;
  }
  // The field as it was: nothing of the note changes either.
  if (chunk->eventRetShort2 != 0) return 0;

  const std::string& newName = answers[kAnswerName];
  const bool modify = action != nullptr && AsciiEqualNoCase(action, "Modify");
  const bool copy = action != nullptr && AsciiEqualNoCase(action, "Copy");
  const NoteHandle note = chunk->item->noteHandle;
  // Only "Modify" can rename, and a change of letter case alone does not count as one.
  const bool renamed = modify && !AsciiEqualNoCase(newName, oldName);
  const bool oldPresent = renamed && ItemExists(note, oldName);
  bool deleteOld = false;
  // The old item is deleted only for a design item in a note whose class lacks the document bit.
  // If the class cannot be read, deleteOld stays false and the item is kept.
  if (renamed && chunk->item->state != nullptr && chunk->item->state->designItem != 0) {
    std::uint16_t noteClass = 0;
    deleteOld = NoteGetHeader(note, NoteMember::Class, &noteClass) == 0 && (noteClass & kDocumentClassBit) == 0;
  }
  std::string chosen = newName;
  // A free name is sought for a copy, or for a rename while the old item is present. Copying
  // "Total" with its name unchanged gives "Total1" if "Total" exists. In other cases the answered
  // name is used even if an item has it.
  if ((oldPresent || copy) && !FreeItemName(note, newName, &chosen)) return lib::kInvalid;

  // The definition holds pointers into chosen and answers, so neither may be altered before
  // BuildFieldRecords returns.
  FieldDefinition field;
  field.name = chosen.c_str();
  field.type = answers[kAnswerType].c_str();
  field.editType = answers[kAnswerEdit].c_str();
  field.defaultFormula = answers[kAnswerDefault].c_str();
  field.defaultLength = static_cast<std::uint16_t>(answers[kAnswerDefault].size());
  field.translation = answers[kAnswerTranslation].c_str();
  field.translationLength = static_cast<std::uint16_t>(answers[kAnswerTranslation].size());
  field.validation = answers[kAnswerValidation].c_str();
  field.validationLength = static_cast<std::uint16_t>(answers[kAnswerValidation].size());
  field.fontSpec = answers[kAnswerFont].c_str();
  field.choices = answers[kAnswerChoices].c_str();
  field.choicesLength = static_cast<std::uint16_t>(answers[kAnswerChoices].size());
  field.description = answers[kAnswerDescription].c_str();
  field.options = answers[kAnswerProperties].c_str();
  // Entries other than 1 and 2 stay zero. The comparison ignores case, so an answer that differs
  // from the offer only in case is not a change.
  std::uint32_t changes[kFieldChangeCount] = {};
  changes[1] = !AsciiEqualNoCase(answers[kAnswerProperties].c_str(), offeredProperties) ? 1 : 0;
  changes[2] = !AsciiEqualNoCase(answers[kAnswerEdit].c_str(), offeredEdit) ? 1 : 0;
  const Status built = BuildFieldRecords(0, chunk->item, field, changes, chunk);
  // A failed rebuild returns here, before any item is deleted, added or copied under the new name.
  if (built != 0) return built;
  return AdjustNamedItems(chunk, note, oldName, chosen, deleteOld, renamed);
}

}  // namespace vorta
