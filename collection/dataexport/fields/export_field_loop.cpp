// The field loop of one record: the four item lists in their order, the
// groups, the "$$" store names, the value sources, missing values and the
// member or element heads of present values.
#include <cstring>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "collection/dataexport/fields/export_values.h"
#include "collection/dataexport/items/export_chunk_refs.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/fields/formula_eval.h"

namespace vorta {

namespace {

// FindSource picks one of these for each field. kRepeat is set by WriteField itself when the value
// comes from a collected list. Only kItem leaves the value in the store, to be locked and
// converted; kNone ends the field before any separator or head is written.
enum class Source : std::uint8_t { kNone, kRepeat, kLiteral, kPseudo, kFormula, kChunkFormula, kItem };

// A repeated field of the row passes (main list, below RepeatItems=).
bool RepeatField(const ExportRun& run) {
  const ExportFieldState& f = run.fields;
  // With valueListCount 2, main fields 0 and 1 repeat; main field 2 and the fields of the other
  // lists are evaluated again for every record.
  return run.valueListCount > 0 && f.list == ExportFieldList::kMain && f.index < run.valueListCount;
}

// The text starts with a blank so that it can follow an element name directly: in the third
// repetition <Name becomes <Name itempos="3".
std::string ItemPosAttribute(const ExportRun& run) {
  if (!run.includeRepeatInfo || !RepeatField(run)) return {};
  return " itempos=\"" + std::to_string(run.repetition.number) + "\"";
}

// Neighbouring fields with the same parent share one group. A null group only closes the open one,
// so the parents A, A, null, A give two separate groups named A.
void OpenGroup(ExportRun& run, const char* group) {
  ExportFieldState& f = run.fields;
  ExportRecordState& r = run.records;
  if (f.openGroupName != nullptr && (group == nullptr || std::strcmp(group, f.openGroupName) != 0)) {
    if (IsJsonRun(run)) AppendOutput(run, "}");
    else if (IsXmlRun(run)) AppendOutput(run, "</" + ExportNameText(run.outputCharset, f.openGroupName) + ">");
    f.openGroupName = nullptr;
    // The closed group was itself a member of the outer object, so whatever follows it there needs
    // a comma.
    if (IsJsonRun(run)) r.memberWritten = true;
  }
  // A name still set at this point equals the wanted group, which simply stays open.
  if (group == nullptr || f.openGroupName != nullptr || !(IsJsonRun(run) || IsXmlRun(run))) return;
  if (IsJsonRun(run)) {
    AppendOutput(run, std::string(r.memberWritten ? ", " : "") + "\"" + JsonEscaped(ExportNameText(run.outputCharset, group)) + "\": {");
    // memberWritten always speaks of the innermost open object. Left true, it would put a comma
    // before the group's first member.
    r.memberWritten = false;
  } else {
    AppendOutput(run, "<" + ExportNameText(run.outputCharset, group) + ">");
  }
  // Only the pointer is kept, so the definition's parent text must stay in place until the group
  // is closed.
  f.openGroupName = group;
}

// "Total" becomes "$$Total", while a name that already starts with "$$" is taken as it is. Without
// identifier or name the result stays empty, which the callers read as having no store name.
void PrepareScratchName(ExportRun& run) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  f.scratchItemName.clear();
  const char* base = def.identifier != nullptr ? def.identifier : def.name;
  if (base == nullptr || base[0] == '\0') return;
  f.scratchItemName = std::strncmp(base, "$$", 2) == 0 ? base : std::string("$$") + base;
  // The limit covers the "$$" prefix too, so two long names that differ only at the end can become
  // the same store name.
  if (f.scratchItemName.size() > kExportItemNameMax) f.scratchItemName.resize(kExportItemNameMax);
}

// One ExportFieldState serves all fields of the run, so this must come before a field's value is
// sought. It leaves openGroupName alone, because groups span fields, and scratchItemName, which
// WriteField clears itself.
void ResetField(ExportFieldState& f) {
  f.value.clear();
  f.valueType = 0;
  // These flags are an assumption until ItemQuery has supplied the real ones; itemFlagsRead tells
  // the two cases apart.
  f.itemFlags = item_flag::kSummary;
  f.itemFlagsRead = f.valueNeedsQuotes = f.fromItem = f.headWritten = f.cdataOpen = false;
  f.typeDescriptionOpen = f.listBracketOpen = f.chunkField = f.valueFinal = f.written = f.cellWritten = false;
  f.listEntries = f.rangeEntries = 0;
}

void WriteMissing(ExportRun& run) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  const std::string& name = ExportElementName(run, def);
  const bool listed = run.records.allItems || HasExportFlag(def, export_flag::kDefined);
  if (HasExportFlag(def, export_flag::kPlainText)) {
    // A plain-text field gets its separator at most, and f.written stays false.
    if (!IsJsonRun(run)) WriteSeparatorIfDue(run);
    return;
  }
  const char* word = HasExportFlag(def, export_flag::kBoolean) ? "false" : HasExportFlag(def, export_flag::kNumber) ? "0" : nullptr;
  if (word == nullptr && !listed) return;
  WriteSeparatorIfDue(run);
  f.written = true;
  if (IsJsonRun(run)) {
    AppendOutput(run, ExportNamesOf(run, def).jsonMember);
    AppendOutput(run, word != nullptr ? word : "\"\"");
  } else if (IsXmlRun(run)) {
    // The element is written whole, so headWritten stays false. A missing number gives
    // <Total>0</Total>, a listed text field <Total></Total>.
    AppendOutput(run, "<" + name + ItemPosAttribute(run) + ">" + (word != nullptr ? word : "") + "</" + name + ">\n");
  } else if (IsViewTableRun(run)) {
    if (HasExportFlag(def, export_flag::kNumber)) AppendOutput(run, "0");
    else if (HasExportFlag(def, export_flag::kBoolean) && !IsCommaSeparatedRun(run)) AppendOutput(run, "\"false\"");
  } else if (HasExportFlag(def, export_flag::kNumber)) {
    AppendOutput(run, "0");
  } else if (!IsCommaSeparatedRun(run)) {
    // A missing text or boolean leaves its column blank in a comma-separated run; with other
    // separators it is quoted. A missing number is 0 in both.
    AppendOutput(run, HasExportFlag(def, export_flag::kBoolean) ? "\"false\"" : "\"\"");
  }
}

// useCdata switches the whole feature. After that a kCharacterData field qualifies whatever its
// source, but an unflagged one only as a stored rich-text item with richTextFileMode 999 and no
// extraProperties[1].
bool UsesCdata(const ExportRun& run, Source source) {
  const ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  if (!run.records.useCdata) return false;
  if (HasExportFlag(def, export_flag::kCharacterData)) return true;
  return def.extraProperties[1] == nullptr && source == Source::kItem && IsRichItemType(f.valueType) &&
         run.records.richTextFileMode == 999;
}

void WriteXmlOpening(ExportRun& run, Source source, std::uint32_t storedLength) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  const bool rich = source == Source::kItem && IsRichItemType(f.valueType);
  const bool listed = run.records.allItems || HasExportFlag(def, export_flag::kDefined);
  // storedLength includes the two bytes in front of the data, so a value above 2 means that the
  // item holds something. An unlisted plain item of exactly 2 gets no element.
  if (!(listed || rich || source == Source::kFormula || (source == Source::kItem && storedLength > 2))) return;
  std::string text = "<" + ExportElementName(run, def) + ItemPosAttribute(run);
  if (rich && run.records.richTextFileMode != 999 && !run.records.rssFeed) text += " contentDisposition=\"file\"";
  text += ">";
  // The section start belongs to the head, so cdataOpen must be decided before this call.
  if (f.cdataOpen) text += "<![CDATA[";
  AppendOutput(run, text);
  f.headWritten = true;
}

// The work text of formulas: sized once per run.
char* WorkText(ExportFieldState& f) {
  // Both evaluators share this buffer, so a result has to be copied to f.value before the next
  // evaluation overwrites it. The extra byte leaves room for a terminator.
  if (f.work.size() < kExportValueCapacity + 1) f.work.assign(kExportValueCapacity + 1, '\0');
  return f.work.data();
}

// The formula comes either as text with a length or as a computation handle; FindSource passes
// null, 0 and the handle. On failure the status is kept in lastStatus and the caller treats the
// field as missing.
bool EvaluateField(ExportRun& run, const char* text, std::uint16_t length, ComputeHandle computation) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  char* out = WorkText(f);
  out[0] = '\0';
  std::uint16_t type = item_type::kText;
  const bool repeat = RepeatField(run);
  const Status s = EvaluateFormulaEx(run.session, f.note, text, length, computation, &type, out, kExportFormulaCapacity,
                                     0, run.isoDateMode, 0, 1, IsJsonRun(run) && HasExportFlag(def, export_flag::kArray) ? 1 : 0,
                                     f.scratchItemName.empty() ? nullptr : f.scratchItemName.c_str(), repeat ? 1 : 0);
  if (s != 0) {
    run.lastStatus = s;
    return false;
  }
  f.valueType = type;
  // The value ends at the first zero byte, or at the capacity if there is none, so the copy never
  // reads past the work text.
  f.value.assign(out, ::strnlen(out, kExportFormulaCapacity));
  return true;
}

bool EvaluateChunkFormula(ExportRun& run) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  // The definition serves every chunk, so its references must survive for the next one.
  // Substitution therefore works on a zero-filled copy with one byte beyond the capacity it is
  // told of.
  std::string copy(def.name, ::strnlen(def.name, kExportFormulaCapacity));
  copy.resize(kExportFormulaCapacity + 1, '\0');
  const std::uint32_t n = SubstituteChunkReferences(run.session, run.repetition.chunk, f.note, copy.data(),
                                                    kExportFormulaCapacity, run.mode, false);
  char* out = WorkText(f);
  out[0] = '\0';
  std::uint16_t type = item_type::kText;
  // The evaluator takes a 16-bit length. A count of 70000 is held at 65535, where a bare cast
  // would wrap to 4464.
  const Status s = EvaluateFormula(run.session, f.note, copy.data(), static_cast<std::uint16_t>(std::min<std::uint32_t>(n, 65535)),
                                   0, &type, out, kExportFormulaCapacity, 0, run.isoDateMode, 0);
  if (s != 0) {
    run.lastStatus = s;
    return false;
  }
  f.valueType = type;
  f.value.assign(out, ::strnlen(out, kExportFormulaCapacity));
  return true;
}

// length counts the two leading bytes that readers of the value skip, so the data itself has
// length - 2 bytes.
struct StoredItem {
  BlockId value;
  std::uint32_t length = 0;
};

// The first match wins: literal, pseudo field, computation, chunk formula, stored item. A field
// with a computation therefore never reads an item of the same name. The earlier sources fill
// f.value here; for an item only its type, block and length are returned, and the caller has to
// lock and convert it.
Source FindSource(ExportRun& run, StoredItem* item, bool* missing) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  *missing = false;
  if (HasExportFlag(def, export_flag::kLiteral)) {
    f.value = def.pattern != nullptr ? def.pattern : "";
    return Source::kLiteral;
  }
  const char* name = def.name != nullptr ? def.name : "";
  if (HasExportFlag(def, export_flag::kSpecial)) {
    *missing = !PseudoFieldValue(run, name);
    return Source::kPseudo;
  }
  if (def.computation != 0) {
    *missing = !EvaluateField(run, nullptr, 0, def.computation);
    return Source::kFormula;
  }
  // Without a current chunk the flag has no effect, and the name is looked up as an ordinary item.
  if (HasExportFlag(def, export_flag::kChunkFormula) && run.repetition.chunk != nullptr) {
    *missing = !EvaluateChunkFormula(run);
    return Source::kChunkFormula;
  }
  if (name[0] == '\0') return Source::kNone;
  BlockId block;
  const Status s = ItemInfo(f.note, name, static_cast<std::uint16_t>(std::strlen(name)), &block, &f.valueType,
                            &item->value, &item->length);
  // The callers compute length - 2 in unsigned arithmetic, which would wrap for 0 or 1, so such
  // items count as missing even when the lookup succeeded.
  if (s != 0 || item->length < 2) {
    run.lastStatus = s;
    *missing = true;
    return Source::kItem;
  }
  if (run.flavour == JsonFlavour::kZuzudu && IsJsonRun(run)) {
    std::uint16_t flags = 0;
    // If the query fails, the flags assumed by ResetField stay in force and itemFlagsRead remains
    // false.
    if (ItemQuery(f.note, block, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr) == 0) {
      f.itemFlags = flags;
      f.itemFlagsRead = true;
    }
  }
  f.fromItem = true;
  return Source::kItem;
}

// The repeated value of this row, converted by the field's kind.
void TakeRepeatValue(ExportRun& run) {
  ExportFieldState& f = run.fields;
  ExportItemDef& def = *f.definition;
  // When this row has no entry in the list, or an entry without a value, the conversions below
  // work on empty text.
  const std::optional<std::string>* entry = run.repetition.lists[f.index].current();
  const std::string_view text = entry != nullptr && entry->has_value() ? std::string_view(**entry) : std::string_view();
  f.value.clear();
  if (HasExportFlag(def, export_flag::kBoolean)) f.value = ExportBooleanWord(text, false) ? "true" : "false";
  else if (HasExportFlag(def, export_flag::kNumber)) AppendNumberText(run, f.value, ExportNumberFromText(text));
  else f.value.assign(text);
  f.valueType = item_type::kText;
  // This counts values, not records: two repeated fields over three records add six.
  ++run.rowsWritten;
}

void WriteHead(ExportRun& run, Source source, std::uint32_t storedLength) {
  ExportFieldState& f = run.fields;
  const ExportItemDef& def = *f.definition;
  if (HasExportFlag(def, export_flag::kPlainText)) return;
  if (IsJsonRun(run)) {
    AppendOutput(run, ExportNamesOf(run, def).jsonMember);
    f.headWritten = true;
  } else if (IsXmlRun(run)) {
    // cdataOpen is set first because WriteXmlOpening reads it to add the section start. If no
    // element was opened, it is cleared again, so that no section counts as open that was never
    // begun.
    f.cdataOpen = UsesCdata(run, source);
    WriteXmlOpening(run, source, storedLength);
    if (!f.headWritten) f.cdataOpen = false;
  }
}

// One field: false ends the loop.
void WriteField(ExportRun& run) {
  ExportFieldState& f = run.fields;
  ExportItemDef& def = *f.definition;
  // This precedes every early return, so even a skipped or missing field closes the previous group
  // and opens its own.
  OpenGroup(run, def.parent);
  ResetField(f);
  if (run.repetition.chunk != nullptr && HasExportFlag(def, export_flag::kRichText) && def.name != nullptr &&
      AsciiEqualNoCase(def.name, run.repetition.chunkFieldName))
    f.chunkField = true;
  f.scratchItemName.clear();
  if (HasExportFlag(def, export_flag::kPlainText)) {
    PrepareScratchName(run);
    // An item left under this name by an earlier row would make the ItemExists test below succeed,
    // and this row's value would not be stored.
    if (!f.scratchItemName.empty() && f.note != 0) ItemDelete(f.note, f.scratchItemName.c_str(),
                                                              static_cast<std::uint16_t>(f.scratchItemName.size()));
  }
  if (run.repeatByAttachment && HasExportFlag(def, export_flag::kRichText)) return;
  if (IsViewTableRun(run)) {
    const Status s = OpenViewCell(run);
    // The first failure of the record is kept, and the field is still written.
    if (s != 0 && run.recordStatus == 0) run.recordStatus = s;
  }
  StoredItem item;
  Source source = Source::kRepeat;
  bool missing = false;
  // In the row passes a repeated field is taken from its collected list and not evaluated again.
  if (RepeatField(run) && run.repetition.itemPass >= 1) TakeRepeatValue(run);
  else source = FindSource(run, &item, &missing);
  if (source == Source::kNone) return;
  if (missing) {
    WriteMissing(run);
    return;
  }
  // An item's value is read in place.
  const unsigned char* data = nullptr;
  std::uint32_t length = 0;
  if (source == Source::kItem) {
    const void* locked = ValueLock(item.value);
    if (locked == nullptr) {
      WriteMissing(run);
      return;
    }
    data = static_cast<const unsigned char*>(locked) + 2;
    length = item.length - 2;
  }
  const bool rich = source == Source::kItem && IsRichItemType(f.valueType);
  // The conversion is handed the whole run, so a plain item's CDATA choice is in place before it.
  // WriteHead decides it anew.
  if (IsXmlRun(run) && !rich && source == Source::kItem) f.cdataOpen = UsesCdata(run, source);
  if (source == Source::kItem && !rich && !ConvertStoredValue(run, f.valueType, data, length, false)) {
    // Each successful lock needs exactly one unlock, on this failure path as well as on the normal
    // one below.
    ValueUnlock(item.value);
    WriteMissing(run);
    return;
  }
  if (source == Source::kItem) ValueUnlock(item.value);
  // The separator waits until a value is certain. Written earlier, it would stand before a member
  // that never comes, or double the one WriteMissing writes.
  if (!(HasExportFlag(def, export_flag::kPlainText) && IsJsonRun(run))) WriteSeparatorIfDue(run);
  if (source == Source::kRepeat && HasExportFlag(def, export_flag::kPlainText) && !f.scratchItemName.empty() && !ItemExists(f.note, f.scratchItemName))
    ItemSetText(f.note, f.scratchItemName, f.value);
  WriteHead(run, source, item.length);
  f.written = true;
  if (rich) {
    // So far only plain-text fields have a store name, but the rich-text conversion is run with
    // one for the others too.
    if (f.scratchItemName.empty()) PrepareScratchName(run);
    if (ConvertRichTextField(run) == RichTextOutcome::kSkipped) {
      f.cellWritten = true;
      f.value.clear();
    }
  }
  WriteFieldValue(run);
}

// The collecting pass of repeated entries: the leading fields' values
// split at "^;^" into their lists, nothing written.
void CollectRepeatedValues(ExportRun& run) {
  ExportFieldState& f = run.fields;
  ExportRepetitionState& rep = run.repetition;
  ExportOptionBlock* b = run.optionBlock;
  const std::uint32_t n = std::min<std::uint32_t>(run.valueListCount, b->mainCount);
  rep.largestCount = 0;
  for (std::uint32_t i = 0; i < n && i < kValueListMax; ++i) {
    ExportValueList& list = rep.lists[i];
    // A fresh list drops whatever the previous document left in it.
    list = ExportValueList();
    f.position = f.index = i;
    f.list = ExportFieldList::kMain;
    f.definition = &b->main[i];
    f.note = run.noteHandle;
    ResetField(f);
    StoredItem item;
    bool missing = false;
    const Source source = FindSource(run, &item, &missing);
    if (source == Source::kItem && !missing && !IsRichItemType(f.valueType)) {
      const void* locked = ValueLock(item.value);
      // data and length follow the same rule as in WriteField: two leading bytes are skipped, and
      // FindSource has ensured that they exist.
      if (locked == nullptr || !ConvertStoredValue(run, f.valueType, static_cast<const unsigned char*>(locked) + 2,
                                                   item.length - 2, true))
        f.value.clear();
      if (locked != nullptr) ValueUnlock(item.value);
    } else if (missing || source == Source::kNone || (source == Source::kItem && IsRichItemType(f.valueType))) {
      // Rich text is not split, so such a field counts as having no value.
      f.value.clear();
    }
    if (f.value.empty()) {
      // The one entry of RepeatAtLeastOnce= is a value, empty; tokens
      // without text are none.
      if (run.repeatAtLeastOnce) {
        list.entries.emplace_back(std::string());
        list.count = 1;
      }
    } else {
      // "a^;^^;^b^;^" gives the entries a, none, b, none, and a count of 3. The gap stays in the
      // list so that later entries keep their row.
      std::string_view rest(f.value);
      while (true) {
        const std::size_t cut = rest.find("^;^");
        const std::string_view token = rest.substr(0, std::min<std::size_t>(cut, kExportRepeatTokenMax));
        if (token.empty()) list.entries.emplace_back(std::nullopt);
        else list.entries.emplace_back(std::string(token));
        // The count is the position of the last entry with text, so trailing empty tokens add no
        // records.
        if (!token.empty()) list.count = static_cast<std::uint32_t>(list.entries.size());
        if (cut == std::string_view::npos) break;
        // The step uses the separator's position, not the token's length, so the part of a long
        // token beyond kExportRepeatTokenMax is dropped and does not turn into another entry.
        rest.remove_prefix(cut + 3);
      }
    }
    rep.largestCount = std::max(rep.largestCount, list.count);
  }
  // The longest list sets the number of rows; with no values at all it is 0 and no record follows.
  rep.count = rep.largestCount;
  // This switches WriteRecordFields from collecting to writing.
  rep.itemPass = 1;
  for (ExportValueList& list : rep.lists) list.cursor = 0;
}

// The answer concerns the current row only. When the sole list is a, none, b, row 2 gives no
// record but row 3 still does, and keeps the number 3. An empty string from RepeatAtLeastOnce=
// counts as a value.
bool RepeatValuesUsedUp(const ExportRun& run) {
  const std::uint32_t n = std::min<std::uint32_t>(run.valueListCount, kValueListMax);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::optional<std::string>* e = run.repetition.lists[i].current();
    if (e != nullptr && e->has_value()) return false;
  }
  return true;
}

// A repeated record opens with the document's saved head.
void OpenRepeatedRecord(ExportRun& run) {
  ExportRecordState& r = run.records;
  if (IsJsonRun(run)) {
    WriteJsonRecordSeparator(run);
    AppendOutput(run, run.savedHead.empty() ? "{" : run.savedHead);
    // The flag has to match the head just written: if that already holds members, the first field
    // needs a comma.
    r.memberWritten = run.repetition.savedHeadMembers;
    if (run.includeRepeatInfo) {
      WriteSeparatorIfDue(run);
      AppendOutput(run, "\"@itempos\":" + std::to_string(run.repetition.number));
      r.memberWritten = true;
    }
  } else if (IsXmlRun(run)) {
    AppendOutput(run, run.savedHead);
    if (run.includeRepeatInfo) {
      // The saved head's closing bracket is taken back so that the attribute lands inside the tag:
      // <doc> becomes <doc iteration-type="item">.
      if (PendingOutput(run) > 0 && run.writePosition[-1] == '>') {
        --run.writePosition;
        *run.writePosition = '\0';
      }
      AppendOutput(run, " iteration-type=\"item\">");
    }
  } else if (IsCsvRun(run)) {
    WriteCsvClosingColumns(run);
    if (run.includeRepeatInfo) AppendOutput(run, std::to_string(run.repetition.number) + run.csvSeparator);
  }
}

}  // namespace

// False means that no record was opened, in the collecting pass or for a row without values, and
// the caller must then write no record end.
bool WriteRecordFields(ExportRun& run) {
  ExportFieldState& f = run.fields;
  ExportRepetitionState& rep = run.repetition;
  ExportOptionBlock* b = run.optionBlock;
  f.openGroupName = nullptr;
  f.position = 0;
  // In JSON the head may already hold members, so the flag is kept there; the other formats start
  // without a separator due.
  if (!IsJsonRun(run)) run.records.memberWritten = false;
  if (b == nullptr) return true;
  if (run.valueListCount > 0) {
    if (rep.itemPass == 0) {
      CollectRepeatedValues(run);
      return false;
    }
    // This is tested before the record is opened, because returning false afterwards would leave
    // an opened record without its end.
    if (RepeatValuesUsedUp(run)) return false;
    OpenRepeatedRecord(run);
  }
  const std::uint32_t m = b->mainCount, r = b->responseCount, p = b->parentCount, k = b->linkCount;
  const std::uint32_t total = m + r + p + k;
  // The counter is part of the shared field state, so code called from the loop must not change
  // it.
  for (f.position = 0; f.position < total; ++f.position) {
    const std::uint32_t pos = f.position;
    ExportItemDef* list;
    std::uint32_t count;
    // The ranges are tested from the last to the first. With 3 main, 1 response, 2 parent and 1
    // link fields, position 4 is parent 0 and position 6 is link 0.
    if (pos >= m + p + r) {
      f.list = ExportFieldList::kLink, f.index = pos - (m + p + r), list = b->link, count = k;
    } else if (pos >= m + r) {
      f.list = ExportFieldList::kParent, f.index = pos - (m + r), list = b->parent, count = p;
    } else if (pos >= m) {
      f.list = ExportFieldList::kResponse, f.index = pos - m, list = b->response, count = r;
    } else {
      f.list = ExportFieldList::kMain, f.index = pos, list = b->main, count = m;
    }
    f.definition = &list[f.index];
    // Response, parent and link fields all read the second note; only main fields read the
    // document itself.
    f.note = f.list == ExportFieldList::kMain ? run.noteHandle : run.secondNoteHandle;
    f.lastOfList = f.index + 1 == count;
    WriteField(run);
    EndField(run);
  }
  return true;
}

}  // namespace vorta
