/*
 * Writes labelled form fields, or labelled values, into a rich text chunk from JSON.
 * JsonToFieldDesign finds the node to use and settles mode, layout and fonts. One of three readers
 * then turns a record, its Items= selection or a list of definitions into a vector of Field, and
 * one of three writers puts that vector out as lines, a two-column table or a table with titles on
 * top. The Call object carries the shared choices to the writers. A failing step does not stop the
 * steps after it; the outcome is left in the chunk's status, as the returned pointer is null on
 * every path.
 */
#include "json/field_design.h"

#include <cjson/cJSON.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/charsets.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "json/field_labels.h"
#include "json/first_failure.h"
#include "json/json_paths.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"

namespace vorta {

namespace {

constexpr std::size_t kMaxFieldRows = 254;
// Must not exceed the 20 slots of the column arrays in Horizontal, which are filled by field index
// without a further check.
constexpr std::size_t kMaxFieldColumns = 20;
// The last table row that receives a record in the horizontal layout. With titles in row 1, that
// makes room for 199 records, in rows 2 to 200.
constexpr std::size_t kLastFilledRow = 200;
constexpr std::uint16_t kFontMax = 63;
constexpr std::uint16_t kRecordTextRoom = 132;
constexpr std::uint16_t kNameRoom = 64;
// The longest item text read from the note; ValueOf adds one byte to it for the end of the text.
constexpr std::uint16_t kItemValueMax = 2048;

// kVertical gives each field a row with its title on the left, kHorizontal gives each field a
// column with its title on top, and kLines uses no table.
enum class FieldLayout { kLines, kVertical, kHorizontal };

// One field to write, whichever reader made it. The defaults hold for a plain editable text field,
// so a reader sets just what differs.
struct Field {
  std::string name;
  std::string label;
  std::string type = "Text";
  std::string edit = "Editable";
  std::string defaultFormula, translation, validation, choices, description;
  // Points into the caller's JSON tree and is not owned, so the tree must outlive the vector. Null
  // for fields made from definitions and for missing entries.
  const cJSON* value = nullptr;  // record mode
  bool boolean = false;
  bool missing = false;  // an Items= entry the record lacks
};

// What the writers share during one call. The chunk, the item and secondColumn are borrowed from
// the caller and not freed here; design chooses fields over values, and records says that values
// come from the JSON instead of the note.
struct Call {
  KeldoRTChunk* chunk;
  KeldoRTItem* item;
  bool design;
  bool records;
  FieldLayout layout;
  std::string titleFont, valueFont;
  const char* secondColumn;

  // The first failure of the call stays in the chunk's status.
  void Keep(Status s) {
    // A later nonzero status would replace an earlier one here, so the writers gather theirs in a
    // FirstFailure and call Keep once on each way out, after their last chunk operation.
    if (s != 0) chunk->status = s;
  }
  // Chunk operations clear the chunk's status; the first failure is kept.
  template <typename Op>
  void Run(FirstFailure& first, Op op) {
    // The operation runs even when an earlier one failed, so one refused cell does not keep the
    // remaining fields from being written.
    first.Keep(op());
  }
};

// The string is first given its full room because the converter writes straight into it, then
// resized to the length the converter returns. Null gives the empty text.
std::string ChunkFromUtf8(KeldoRTChunk* chunk, const char* text, std::uint16_t room) {
  if (text == nullptr) return {};
  std::string out(room, '\0');
  out.resize(ConvertFromCharset(chunk->session(), text, kWholeText, out.data(), room, kCharsetUtf8));
  return out;
}

// The maximum must not exceed kOptionValueMax, the size of the local buffer less its end. Null
// options and an absent option both give the empty text.
std::string FieldOption(const char* options, const char* name, std::uint16_t maximum) {
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOptionValue(options, name, value, maximum) == 0) return {};
  return value;
}

// The order of the list is the precedence, and an empty value counts as absent. Given TitleFont=,
// the first column's TextFont= and Font= in that order, a general Font= is used just when neither
// of the more specific ones has a value.
std::string FirstFont(std::initializer_list<std::pair<const char*, const char*>> choices, const char* fallback) {
  for (const auto& [options, name] : choices) {
    std::string font = FieldOption(options, name, kFontMax);
    if (!font.empty()) return font;
  }
  return fallback;
}

// When ChildOf= leads away from the root, nested arrays are entered through their first element:
// from [[{...}]] the inner array is reached, because its first element is an object. The root
// itself is returned as it stands, so a root list of field names stays a list.
const cJSON* ReachedFieldNode(const cJSON* root, const char* options) {
  const cJSON* node = FollowChildOf(root, options, true);
  if (node == root) return node;
  while (cJSON_IsArray(node) && node->child != nullptr && !cJSON_IsObject(node->child)) node = node->child;
  return node;
}

// Tells which members give no field of their own inside an opened object: deeper objects, since
// opening stops after one level, nameless elements, and "type" in any case. An array is not passed
// over; it gives a field whose value text is empty.
bool PassedInner(const cJSON* m) {
  return cJSON_IsObject(m) || m->string == nullptr || AsciiEqualNoCase(m->string, "type");
}

// A truth value becomes a radio button, and its default formula carries its own quotes because it
// must be a string literal in the formula language. Strings, nulls and arrays keep the type
// "Text".
void RecordType(Field* f) {
  if (cJSON_IsBool(f->value)) {
    f->boolean = true;
    f->type = "Radio button";
    f->choices = "true,false";
    f->defaultFormula = "\"false\"";
  } else if (cJSON_IsNumber(f->value)) {
    f->type = "Number";
  }
}

// The fields of one record, objects opened one level.
std::vector<Field> RecordFields(KeldoRTChunk* chunk, const cJSON* record, std::size_t maximum) {
  std::vector<Field> fields;
  for (const cJSON* m = record->child; m != nullptr && fields.size() < maximum; m = m->next) {
    // Array elements have no name, so the null test must come before the first character is read.
    if (m->string == nullptr || m->string[0] == '@') continue;
    const std::string name = ChunkFromUtf8(chunk, m->string, kRecordTextRoom);
    if (!cJSON_IsObject(m)) {
      Field f;
      f.name = name.substr(0, kLabelMax);
      f.label = MakeFieldLabel(name);
      f.value = m;
      RecordType(&f);
      fields.push_back(std::move(f));
      continue;
    }
    const std::string outerLabel = MakeFieldLabel(name);
    for (const cJSON* inner = m->child; inner != nullptr && fields.size() < maximum; inner = inner->next) {
      if (PassedInner(inner)) continue;
      const std::string innerName = ChunkFromUtf8(chunk, inner->string, kRecordTextRoom);
      Field f;
      // The outer name is cut one short so that the dot always fits, then the whole is cut again.
      // A member "city" inside "address" gives the field name "address.city"; a long outer name
      // leaves less room for the inner one.
      f.name = (name.substr(0, kLabelMax - 1) + "." + innerName).substr(0, kLabelMax);
      std::string label = outerLabel;
      // The brackets around the inner label are added while there is room for them, and the result
      // is cut to kLabelMax afterwards.
      if (label.size() < 58) label += " (";
      label += MakeFieldLabel(innerName);
      if (label.size() < 62) label += ")";
      f.label = label.substr(0, kLabelMax);
      f.value = inner;
      RecordType(&f);
      fields.push_back(std::move(f));
    }
  }
  return fields;
}

// The Items= entries: member names, each with a title after "=".
std::vector<Field> ItemsFields(KeldoRTChunk* chunk, const cJSON* record, const std::string& items,
                               std::size_t maximum) {
  // Fields come out in the order of the entries, not of the record. An entry the record lacks
  // still gives a field, marked missing, so that later entries keep their column in a horizontal
  // table.
  std::vector<Field> fields;
  std::string_view rest(items);
  while (!rest.empty() && fields.size() < maximum) {
    const std::size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    if (entry.empty()) continue;
    const std::size_t eq = entry.find('=');
    const std::string member(entry.substr(0, eq));
    // An entry without a title, or with nothing after "=", uses the member name as its title. From
    // "price=Unit/Price" the member is "price" and the title, with the slash blanked, "Unit
    // Price"; the title also becomes the field name.
    std::string title(eq != std::string_view::npos && eq + 1 < entry.size() ? entry.substr(eq + 1) : entry.substr(0, eq));
    for (char& c : title) {
      const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '-' || c == '(' || c == ')';
      if (!kept) c = ' ';
    }
    Field f;
    const std::string source = ChunkFromUtf8(chunk, title.c_str(), kRecordTextRoom);
    f.name = source.substr(0, kLabelMax);
    f.label = MakeFieldLabel(source);
    // cJSON_GetObjectItem ignores case, so "Price" in the options finds a member "price".
    const cJSON* m = cJSON_GetObjectItem(record, member.c_str());
    if (m != nullptr && PassedInner(m)) m = m->next;
    f.value = m;
    f.missing = m == nullptr;
    if (!f.missing) RecordType(&f);
    fields.push_back(std::move(f));
  }
  return fields;
}

// The first name that holds a string wins, even an empty one: an empty "DVFormula" keeps "formula"
// from being tried. Case is ignored, and values that are not strings are passed over.
std::string Key(const cJSON* element, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const cJSON* v = cJSON_GetObjectItem(element, n);
    if (cJSON_IsString(v)) return v->valuestring;
  }
  return {};
}

// An element is either a bare name or an object with at least a "FieldName"; others are skipped
// and do not count towards the maximum. Properties an object leaves out keep the defaults of
// Field.
std::vector<Field> DefinitionFields(KeldoRTChunk* chunk, const cJSON* list, std::size_t maximum) {
  std::vector<Field> fields;
  const cJSON* first = cJSON_IsArray(list) ? list->child : list;
  for (const cJSON* e = first; e != nullptr && fields.size() < maximum; e = e->next) {
    Field f;
    if (cJSON_IsString(e)) {
      f.name = ChunkFromUtf8(chunk, e->valuestring, kNameRoom);
      f.label = MakeFieldLabel(f.name);
    } else if (cJSON_IsObject(e)) {
      const std::string name = Key(e, {"FieldName"});
      if (name.empty()) continue;
      f.name = ChunkFromUtf8(chunk, name.c_str(), kNameRoom);
      const std::string text = Key(e, {"Text"});
      f.label = !text.empty() ? ChunkFromUtf8(chunk, text.c_str(), kNameRoom) : MakeFieldLabel(f.name, kLabelMax + 1);
      f.defaultFormula = Key(e, {"DVFormula", "formula", "defaultformula"});
      f.translation = Key(e, {"ITFormula", "inputtranslation"});
      f.validation = Key(e, {"IVFormula", "inputvalidation"});
      f.choices = Key(e, {"choices"});
      if (std::string edit = Key(e, {"edittype"}); !edit.empty()) f.edit = edit;
      if (std::string type = Key(e, {"fieldtype"}); !type.empty()) f.type = type;
      f.description = Key(e, {"description"});
    } else {
      continue;
    }
    fields.push_back(std::move(f));
  }
  return fields;
}

// The value text of a record member in data mode; nothing for null,
// arrays and objects.
std::string RecordValue(const cJSON* v) {
  if (cJSON_IsString(v)) return ConvertWholeFromCharset(v->valuestring, kCharsetUtf8);
  if (cJSON_IsTrue(v)) return "True";
  if (cJSON_IsFalse(v)) return "False";
  if (!cJSON_IsNumber(v)) return {};
  return JsonNumberText(v->valuedouble);
}

// Definitions carry no values, so in data mode the text comes from the note's item of the field's
// name, with several values joined by commas.
std::string ValueOf(const Call& call, const Field& f) {
  if (call.records) return RecordValue(f.value);
  std::string text(kItemValueMax + 1, '\0');
  text.resize(ItemGetTextJoined(call.item->noteHandle, f.name, text.data(), kItemValueMax + 1, ','));
  return text;
}

// The field (design mode) or its value (data mode) after the chunk's target.
Status WriteField(const Call& call, KeldoRTChunk* at, const Field& f) {
  // The second column's option text also serves as the options of the field itself.
  if (call.design) {
    return KeldoRTChunk::AppendField(at, f.name.c_str(), f.type.c_str(), f.edit.c_str(), f.defaultFormula.c_str(),
                                     static_cast<std::uint16_t>(f.defaultFormula.size()), f.translation.c_str(),
                                     static_cast<std::uint16_t>(f.translation.size()), f.validation.c_str(),
                                     static_cast<std::uint16_t>(f.validation.size()), call.valueFont.c_str(),
                                     f.choices.c_str(), static_cast<std::uint16_t>(f.choices.size()),
                                     f.description.c_str(), call.secondColumn);
  }
  const std::string value = ValueOf(call, f);
  // Nothing to append is a success, so a null member or an empty item leaves its label without a
  // value.
  if (value.empty()) return 0;
  return KeldoRTChunk::AppendText(at, value.data(), static_cast<std::uint32_t>(value.size()), call.valueFont.c_str());
}

// The body takes a 16-bit length, and without the check a text of 65,536 bytes would be passed as
// length 0. The text is taken by value because the body needs a writable pointer.
Status SetCell(KeldoRTChunk* table, const std::string& cell, std::string text, const std::string& font) {
  // A cell's text goes whole or not at all.
  if (text.size() > 0xFFFF) return lib::kRefused;
  return KeldoRTChunk::SetTextValue(table, cell.c_str(), text.data(), static_cast<std::uint16_t>(text.size()),
                                    font.c_str());
}

// Formats with a single number leave the second argument unused, which snprintf allows.
std::string Cell(const char* format, std::size_t a, std::size_t b = 0) {
  char cell[64];
  std::snprintf(cell, sizeof cell, format, a, b);
  return cell;
}

void Lines(Call& call, const std::vector<Field>& fields) {
  FirstFailure first;
  for (const Field& f : fields) {
    // An entry the record lacks ends the list here, whereas both table layouts write its title and
    // go on.
    if (f.missing) break;
    const std::string label = f.label + (f.boolean ? "? " : ": ");
    call.Run(first, [&] {
      return KeldoRTChunk::AppendText(call.chunk, label.data(), static_cast<std::uint32_t>(label.size()),
                                      call.titleFont.c_str());
    });
    call.Run(first, [&] { return WriteField(call, call.chunk, f); });
    call.Run(first, [&] { return KeldoRTChunk::AppendNewLines(call.chunk, 1, 0); });
    call.Run(first, [&] { return KeldoRTItem::Commit(call.item); });
  }
  call.Keep(first.status);
}

// The new table: the last "Table 1" of the item.
KeldoRTChunk* TableChunk(KeldoRTItem* item) {
  // The chunk made here belongs to the caller, which ends it with Destroy. It can be null, and
  // both table writers then report the failure of AppendTable, or lib::kInvalid if that step gave
  // none.
  KeldoRTChunk* table = CreateItemChunk(item, "Table 1");
  if (table != nullptr) KeldoRTChunk::GetLastTarget(table);
  return table;
}

// The table starts with one row and grows by one before each further field, so the row named in a
// cell path exists by the time it is written. Unused column slots stay null.
void Vertical(Call& call, const std::vector<Field>& fields, const char* properties, const char* firstColumn) {
  std::array<const char*, 20> columns{};
  columns[0] = firstColumn;
  columns[1] = call.secondColumn;
  FirstFailure first;
  call.Run(first, [&] { return KeldoRTChunk::AppendTable(call.chunk, 1, 2, 0, properties, columns.data(), 1); });
  KeldoRTChunk* table = TableChunk(call.item);
  if (table == nullptr) {
    call.Keep(first.status != 0 ? first.status : lib::kInvalid);
    return;
  }
  for (std::size_t row = 1; row <= fields.size(); ++row) {
    const Field& f = fields[row - 1];
    // The new row is modelled on the row above, without its contents: for the third field, row 2
    // is the model.
    if (row > 1) call.Run(first, [&] { return KeldoRTChunk::AppendRow(table, 0, static_cast<std::uint16_t>(row - 1), columns.data(), 1); });
    const std::string label = f.missing ? f.name : f.label + (f.boolean ? "?" : ":");
    call.Run(first, [&] { return SetCell(table, Cell("Row %zu; Column 1", row), label, call.titleFont); });
    if (!f.missing) {
      // The value goes inside the cell, so the chunk is narrowed to it first. ZoomOut must follow
      // before the next step, because the row and cell paths are meant from the whole table.
      KeldoRTChunk::ZoomIn(table, Cell("Row %zu; Inside Column 2", row).c_str());
      call.Run(first, [&] { return WriteField(call, table, f); });
      KeldoRTChunk::ZoomOut(table);
    }
    call.Run(first, [&] { return KeldoRTItem::Commit(call.item); });
  }
  table->Destroy(1);
  call.Keep(first.status);
}

// Row 1 takes the titles and row 2 the fields or the first record's values. The vector must hold
// at most 20 fields, which the caller ensures through the maximum it gives the readers.
void Horizontal(Call& call, const std::vector<Field>& fields, const cJSON* record, const std::string& items,
                const char* properties, const char* firstColumn) {
  std::array<const char*, 20> firsts{};
  std::array<const char*, 20> seconds{};
  for (std::size_t c = 0; c < fields.size(); ++c) {
    firsts[c] = firstColumn;
    seconds[c] = call.secondColumn;
  }
  FirstFailure first;
  const auto count = static_cast<std::uint16_t>(fields.size());
  call.Run(first, [&] { return KeldoRTChunk::AppendTable(call.chunk, 1, count, 0, properties, firsts.data(), 1); });
  KeldoRTChunk* table = TableChunk(call.item);
  if (table == nullptr) {
    call.Keep(first.status != 0 ? first.status : lib::kInvalid);
    return;
  }
  // Row 2 is added before any cell is filled, modelled on row 1 but with the second column's
  // options.
  call.Run(first, [&] { return KeldoRTChunk::AppendRow(table, 0, 1, seconds.data(), 1); });
  call.Run(first, [&] { return KeldoRTItem::Commit(call.item); });
  for (std::size_t column = 1; column <= fields.size(); ++column) {
    const Field& f = fields[column - 1];
    const std::string& label = f.missing ? f.name : f.label;
    call.Run(first, [&] { return SetCell(table, Cell("Row 1; Column %zu", column), label, call.titleFont); });
    if (f.missing) continue;
    KeldoRTChunk::ZoomIn(table, Cell("Row 2; Inside Column %zu", column).c_str());
    call.Run(first, [&] { return WriteField(call, table, f); });
    KeldoRTChunk::ZoomOut(table);
  }
  // Further records, one row each, up to the last filled row.
  if (call.records && !call.design) {
    // Rows 1 and 2 are taken, so the second record goes to row 3. A following element that is
    // empty or no object still uses up its row, which stays blank.
    std::size_t row = 3;
    for (const cJSON* next = record->next; next != nullptr && row <= kLastFilledRow; next = next->next, ++row) {
      call.Run(first, [&] { return KeldoRTChunk::AppendRow(table, 0, static_cast<std::uint16_t>(row - 1), seconds.data(), 1); });
      if (!cJSON_IsObject(next) || next->child == nullptr) continue;
      // Values are matched to columns by position. Without Items= the records must therefore list
      // their members in the same order as the first; with Items= each is looked up by name and a
      // missing one leaves its cell blank.
      const std::vector<Field> values =
          items.empty() ? RecordFields(call.chunk, next, fields.size()) : ItemsFields(call.chunk, next, items, fields.size());
      for (std::size_t column = 1; column <= values.size(); ++column) {
        std::string value = RecordValue(values[column - 1].value);
        if (value.empty()) continue;
        call.Run(first, [&] { return SetCell(table, Cell("Row %zu; Inside Column %zu", row, column), value, call.valueFont); });
      }
    }
  }
  call.Run(first, [&] { return KeldoRTItem::Commit(call.item); });
  table->Destroy(1);
  call.Keep(first.status);
}

}  // namespace

char* JsonToFieldDesign(KeldoRTChunk* chunk, const cJSON* root, const char* properties, const char* firstColumn,
                        const char* secondColumn) {
  if (chunk == nullptr || chunk->item == nullptr || chunk->item->state == nullptr || root == nullptr) return nullptr;
  // An empty array or object ends the call here, with the chunk's status untouched.
  if ((!cJSON_IsArray(root) && !cJSON_IsObject(root)) || root->child == nullptr) return nullptr;
  const char* p = properties != nullptr ? properties : "";
  const char* c1 = firstColumn != nullptr ? firstColumn : "";
  const char* c2 = secondColumn != nullptr ? secondColumn : "";
  const cJSON* node = ReachedFieldNode(root, p);
  char flag[kOptionShortMax + 1] = {};
  const bool objectArray = GetOptionYesNo(p, "AsObjectArray=", flag, 0) != 0;
  // An object is always a record. An array of objects is read as field definitions unless
  // AsObjectArray= says yes; then its first object is the record that sets the columns.
  const cJSON* record = nullptr;
  if (cJSON_IsObject(node)) record = node;
  else if (objectArray && cJSON_IsArray(node) && cJSON_IsObject(node->child)) record = node->child;
  FieldLayout layout = FieldLayout::kLines;
  char asTable[kOptionValueMax + 1] = {};
  // AsTable= absent or "No" gives lines, a value starting with "horiz" the horizontal table, and
  // other values, such as "Yes", the vertical one.
  if (GetOption(p, "AsTable=", asTable) != 0 && !AsciiEqualNoCase(asTable, "No"))
    layout = AsciiStartsWithNoCase(asTable, "horiz") ? FieldLayout::kHorizontal : FieldLayout::kVertical;
  const bool table = layout != FieldLayout::kLines;
  Call call{chunk,
            chunk->item,
            chunk->item->state->designItem != 0,
            record != nullptr,
            layout,
            FirstFont({{p, "TitleFont="}, {c1, "TextFont="}, {p, "Font="}}, table ? "Bold 10pt" : "Plain 10pt"),
            FirstFont({{p, "ColumnFont="}, {c2, "TextFont="}, {p, "Font="}}, table ? "-Bold 10pt" : "Plain 10pt"),
            c2};
  // The limit must be known before the readers run, as it is what keeps Horizontal within its
  // arrays.
  const std::size_t maximum = layout == FieldLayout::kHorizontal ? kMaxFieldColumns : kMaxFieldRows;
  const std::string items = record != nullptr ? FieldOption(p, "Items=", kOptionValueMax) : std::string();
  std::vector<Field> fields;
  if (record != nullptr)
    fields = items.empty() ? RecordFields(chunk, record, maximum) : ItemsFields(chunk, record, items, maximum);
  else if (cJSON_IsArray(node))
    fields = DefinitionFields(chunk, node, maximum);
  if (fields.empty()) return nullptr;
  // Cleared once there is something to write, so a call that finds no fields leaves the earlier
  // status in place.
  chunk->status = 0;
  if (layout == FieldLayout::kLines) Lines(call, fields);
  else if (layout == FieldLayout::kVertical) Vertical(call, fields, p, c1);
  else Horizontal(call, fields, record, items, p, c1);
  return nullptr;
}

}  // namespace vorta
