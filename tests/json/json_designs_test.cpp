// JSON into designs and text: placeholders of a chunk filled from a JSON
// record.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "json/delimited_text.h"
#include "json/field_design.h"
#include "json/field_labels.h"
#include "json/view_from_json.h"
#include "platform/core/log.h"
#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/ods/view_format.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "platform/view/view_index.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "tests/json/json_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using testing::JsonPtr;
using testing::ParseJson;

// Shared base for the tests below: it makes a note with a rich text body and hands back a chunk
// that covers all of it.
class JsonDesigns : public testing::JsonRpcTest {
 protected:
  // A chunk over a new note's "Body" holding `text`.
  KeldoRTChunk* BodyWith(const std::string& text) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    // notes_ keeps the handles of notes that stay open after a helper returns; a helper that
    // closes its own note does not add it.
    notes_.push_back(note);
    KeldoRTItem* item = NewItem(0);
    // The item starts without a note and has to be connected before a chunk is defined over it.
    EXPECT_EQ(ConnectItemToNote(item, note, "Body", 1), 0);
    KeldoRTChunk* chunk = Define(item, "Everything");
    EXPECT_EQ(KeldoRTChunk::AppendText(chunk, text.data(), static_cast<std::uint32_t>(text.size()), nullptr), 0);
    return chunk;
  }
  // Runs one replacement on a fresh body and returns the text that is left. The text is read even
  // when the status differs from `expected`, so a failure shows both.
  std::string Filled(const std::string& text, const std::string& json, const char* options, Status expected = 0) {
    KeldoRTChunk* chunk = BodyWith(text);
    const JsonPtr root = ParseJson(json);
    EXPECT_NE(root, nullptr) << json;
    EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, root.get(), options, 1), expected);
    return TextOf(chunk);
  }
};

TEST_F(JsonDesigns, PlaceholdersTakeTheRecordsValues) {
  struct Row {
    const char* label;
    const char* text;
    const char* json;
    const char* options;
    const char* filled;
  };
  // Results that are easy to miss: a member whose name holds the start delimiter is never filled
  // in, TrueString= leaves false as "false", and null takes the placeholder away while an object
  // or array leaves it standing. A ChildOf= path steps through an array by its first element, so
  // data.rec reaches data[0].rec.
  const Row rows[] = {
      {"a string", "Dear {{Name}},", R"({"Name":"Smith"})", "", "Dear Smith,"},
      {"other delimiters", "[[Name]] {{Name}}", R"({"Name":"Smith","a[[b":"x"})", "StartDelim=[[ EndDelim=]]",
       "Smith {{Name}}"},
      {"a name holding a delimiter", "{{a{{b}}", R"({"a{{b":"x"})", "", "{{a{{b}}"},
      {"true string", "{{Ok}}/{{No}}", R"({"Ok":true,"No":false})", "TrueString=Yes", "Yes/false"},
      {"true by default", "{{Ok}}", R"({"Ok":true})", "", "true"},
      {"numbers", "{{A}} and {{B}}", R"({"A":3,"B":2.5})", "", "3 and 2.5"},
      {"null removes", "x{{Gone}}y", R"({"Gone":null})", "", "xy"},
      {"objects and arrays stay", "{{O}} {{L}}", R"({"O":{"a":1},"L":[1]})", "", "{{O}} {{L}}"},
      {"only the first record", "{{N}}", R"([{"N":"first"},{"N":"second"}])", "", "first"},
      {"metadata passed over", "{{@unid}}", R"({"@unid":"x"})", "", "{{@unid}}"},
      {"ChildOf path", "{{N}}", R"({"data":[{"rec":{"N":"deep"}}]})", "ChildOf=data.rec", "deep"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(Filled(r.text, r.json, r.options), r.filled);
  }
}

TEST_F(JsonDesigns, UnusableRecordsAreRefused) {
  // One chunk serves all the calls, so the text check at the end covers each refusal as well.
  KeldoRTChunk* chunk = BodyWith("{{a}}");
  for (const char* json : {"[]", "{}", "\"text\"", "[1,2]"}) {
    SCOPED_TRACE(json);
    const JsonPtr root = ParseJson(json);
    EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, root.get(), "", 1), lib::kInvalid);
  }
  EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, nullptr, "", 1), lib::kInvalid);
  const JsonPtr root = ParseJson(R"({"a":"x"})");
  EXPECT_EQ(ReplaceDelimitedTextWithJSON(nullptr, root.get(), "", 1), lib::kInvalid);
  // A record reached without members replaces nothing.
  const JsonPtr empty = ParseJson(R"({"r":{}})");
  // An empty record reached by a path is a success, whereas the same empty object given as the
  // root is refused above.
  EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, empty.get(), "ChildOf=r", 1), 0);
  EXPECT_EQ(TextOf(chunk), "{{a}}");
}

// Lays JSON out as fields or as values and reads the result back by target definitions such as
// "Table 1; Row 1; Column 1". The item's design flag chooses between the two: set, the layout
// makes fields; clear, it writes labels with their values.
class JsonFields : public JsonDesigns {
 protected:
  // A chunk over a new note's empty "Body"; `design` makes it a form body.
  KeldoRTChunk* Target(bool design) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    notes_.push_back(note);
    note = notes_.back();
    KeldoRTItem* item = NewItem(0);
    EXPECT_EQ(ConnectOrCreateRichTextItem(item, note, "Body", 1), 0);
    // The flag has to be on the item before Lay runs, since the layout depends on it.
    if (design) item->state->designItem = 1;
    return Define(item, "Everything");
  }
  void Lay(KeldoRTChunk* chunk, const std::string& json, const char* p, const char* c1 = "", const char* c2 = "") {
    const JsonPtr root = ParseJson(json);
    ASSERT_NE(root, nullptr) << json;
    // The return value is null even for a call without a chunk, so it tells nothing about success;
    // tests that care read chunk->status.
    EXPECT_EQ(JsonToFieldDesign(chunk, root.get(), p, c1, c2), nullptr);
  }
  // Reads the whole item and not just the chunk's target. The buffer comes from the C heap, may be
  // null, and is freed here after its bytes are copied by length.
  static std::string All(KeldoRTChunk* chunk) {
    char* text = nullptr;
    std::uint32_t length = 0;
    EXPECT_EQ(ReadItemPlainText(chunk->item, nullptr, &text, &length), 0);
    std::string out = text != nullptr ? std::string(text, length) : "";
    std::free(text);
    return out;
  }
  static std::string Cell(KeldoRTChunk* chunk, const char* cell) {
    KeldoRTChunk* table = CreateItemChunk(chunk->item, (std::string("Table 1; ") + cell).c_str());
    if (table == nullptr) return "<none>";
    const std::string text = TextOf(table);
    // The text is already copied, so the temporary chunk can go; each chunk made by
    // CreateItemChunk here is destroyed by its user.
    table->Destroy(1);
    return text;
  }
};

TEST_F(JsonFields, LinesOfValuesOnADocument) {
  KeldoRTChunk* chunk = Target(false);
  Lay(chunk, R"({"firstName":"Ann","ok":true,"n":2.5,"address":{"street":"Main","geo":{"x":1}},"@unid":"x"})", "");
  EXPECT_EQ(chunk->status, 0);
  // The lines read back with one space between them. The object one level down gives its plain
  // member a line, the object inside that one is left out, and so is the member whose name begins
  // with @.
  EXPECT_EQ(All(chunk), "First Name: Ann Ok? True N: 2.5 Address (Street): Main");
}

TEST_F(JsonFields, LabelsOfInnerMembers) {
  // An inner member is labelled with the outer name followed by its own in brackets. Both go
  // through the same label rules, so "$" and "__c" are dropped on either side.
  const std::pair<const char*, const char*> rows[] = {
      {R"({"address":{"street":"x"}})", "Address (Street):"},
      {R"({"billing_address":{"postalCode":"x"}})", "Billing address (Postal Code):"},
      {R"({"$Ref":{"Account__c":"x"}})", "Ref (Account):"},
  };
  for (const auto& [json, label] : rows) {
    SCOPED_TRACE(json);
    KeldoRTChunk* chunk = Target(false);
    Lay(chunk, json, "AsTable=Yes");
    EXPECT_EQ(Cell(chunk, "Row 1; Column 1"), label);
    EXPECT_EQ(Cell(chunk, "Row 1; Column 2"), "x");
  }
}

// The vertical table's cells and fonts in data and design mode: labels in
// column 1 take TitleFont=, then C1's TextFont=, then Font=, then bold;
// values and fields inside column 2 take ColumnFont=, then C2's TextFont=,
// then Font=, then plain.
TEST_F(JsonFields, VerticalTableCellsAndFonts) {
  struct Row {
    const char* label;
    const char* options;
    const char* c1;
    const char* c2;
    const char* titleFont;
    const char* valueFont;
  };
  // Each font source uses its own point size, so the size in the result tells which one won. With
  // TitleFont= at 12pt, C1 at 14pt and Font= at 8pt, the labels show 12pt and the values, which
  // have no font of their own, show 8pt.
  const Row rows[] = {
      {"defaults", "", "", "", "Bold #000000 10pt Default Sans Serif", "Plain #000000 10pt Default Sans Serif"},
      {"TitleFont=", "TitleFont='Italic 12pt'", "", "", "Italic #000000 12pt Default Sans Serif",
       "Plain #000000 10pt Default Sans Serif"},
      {"C1 TextFont=", "", "TextFont='Bold 14pt'", "", "Bold #000000 14pt Default Sans Serif",
       "Plain #000000 10pt Default Sans Serif"},
      {"Font= for both", "Font='Italic 8pt'", "", "", "Italic #000000 8pt Default Sans Serif",
       "Italic #000000 8pt Default Sans Serif"},
      {"TitleFont= before C1 and Font=", "TitleFont='Plain 12pt' Font='Italic 8pt'", "TextFont='Bold 14pt'", "",
       "Plain #000000 12pt Default Sans Serif", "Italic #000000 8pt Default Sans Serif"},
      {"C1 before Font=", "Font='Italic 8pt'", "TextFont='Bold 14pt'", "", "Bold #000000 14pt Default Sans Serif",
       "Italic #000000 8pt Default Sans Serif"},
      {"C2 TextFont=", "", "", "TextFont='Bold 9pt'", "Bold #000000 10pt Default Sans Serif",
       "Bold #000000 9pt Default Sans Serif"},
      {"ColumnFont= before C2", "ColumnFont='Italic 11pt'", "", "TextFont='Bold 9pt'",
       "Bold #000000 10pt Default Sans Serif", "Italic #000000 11pt Default Sans Serif"},
  };
  // The font of a target. The cell's own first run keeps the column's font,
  // so a value is read at the first text run that holds it; a field's font
  // has no reader, so in design mode only the labels' fonts are checked.
  const auto font = [](KeldoRTChunk* chunk, const std::string& definition, std::string* text = nullptr) {
    // `text` is an optional second result. It stays untouched when the target does not exist, and
    // valueFont relies on that to pass over missing runs.
    KeldoRTChunk* c = CreateItemChunk(chunk->item, ("Table 1; " + definition).c_str());
    if (c == nullptr) return std::string("<none>");
    char buffer[128] = {};
    KeldoRTChunk::GetPropertyText(c, "Font", buffer, sizeof buffer);
    if (text != nullptr) *text = TextOf(c);
    c->Destroy(1);
    return std::string(buffer);
  };
  // Tries the first four text runs of the cell and takes the first that is not empty. A cell
  // without such a run gives a marker that matches no expected font, so the check fails with a
  // readable message.
  const auto valueFont = [&](KeldoRTChunk* chunk, int row) {
    const std::string cell = "Row " + std::to_string(row) + "; Inside Column 2; ";
    for (int run = 1; run <= 4; ++run) {
      std::string text;
      const std::string f = font(chunk, cell + "Text " + std::to_string(run), &text);
      if (!text.empty()) return f;
    }
    return std::string("<no value run>");
  };
  // Eight rows in two modes make sixteen layouts, each on a note of its own, so no table is left
  // over from an earlier one.
  for (const bool design : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(design ? "design, " : "data, ") + r.label);
      KeldoRTChunk* chunk = Target(design);
      Lay(chunk, R"({"first_name":"Ann","ok":true})", (std::string("AsTable=Yes ") + r.options).c_str(), r.c1, r.c2);
      EXPECT_EQ(chunk->status, 0);
      KeldoRTChunk* table = CreateItemChunk(chunk->item, "Table 1");
      ASSERT_NE(table, nullptr);
      // Two members give two rows, with labels in the first column and values in the second.
      EXPECT_EQ(KeldoRTChunk::GetCount(table, "Row"), 2);
      EXPECT_EQ(KeldoRTChunk::GetCount(table, "Column"), 2);
      table->Destroy(1);
      KeldoRTChunk* all = CreateItemChunk(chunk->item, "Everything");
      // Counted over the whole body: a single table, with none added beside it or inside its
      // cells.
      EXPECT_EQ(KeldoRTChunk::GetCount(all, "Table"), 1);
      all->Destroy(1);
      EXPECT_EQ(Cell(chunk, "Row 1; Column 1"), "First name:");
      EXPECT_EQ(Cell(chunk, "Row 2; Column 1"), "Ok?");
      EXPECT_EQ(font(chunk, "Row 1; Column 1"), r.titleFont);
      EXPECT_EQ(font(chunk, "Row 2; Column 1"), r.titleFont);
      if (design) {
        for (const char* cell : {"Row 1; Inside Column 2", "Row 2; Inside Column 2"}) {
          KeldoRTChunk* c = CreateItemChunk(chunk->item, (std::string("Table 1; ") + cell).c_str());
          ASSERT_NE(c, nullptr);
          // In design mode each value cell holds one field in place of a value.
          EXPECT_EQ(KeldoRTChunk::GetCount(c, "Field"), 1) << cell;
          c->Destroy(1);
        }
      } else {
        EXPECT_EQ(Cell(chunk, "Row 1; Column 2"), "Ann");
        EXPECT_EQ(Cell(chunk, "Row 2; Column 2"), "True");
        EXPECT_EQ(valueFont(chunk, 1), r.valueFont);
        EXPECT_EQ(valueFont(chunk, 2), r.valueFont);
      }
    }
  }
}

TEST_F(JsonFields, VerticalTableOfValues) {
  KeldoRTChunk* chunk = Target(false);
  // Rows follow the order of the members. A false value reads "False" here, while filling a
  // placeholder writes it in small letters.
  Lay(chunk, R"({"first_name":"Ann","Account__c":7,"ok":false})", "AsTable=Yes");
  EXPECT_EQ(Cell(chunk, "Row 1; Column 1"), "First name:");
  EXPECT_EQ(Cell(chunk, "Row 1; Column 2"), "Ann");
  EXPECT_EQ(Cell(chunk, "Row 2; Column 1"), "Account:");
  EXPECT_EQ(Cell(chunk, "Row 2; Column 2"), "7");
  EXPECT_EQ(Cell(chunk, "Row 3; Column 1"), "Ok?");
  EXPECT_EQ(Cell(chunk, "Row 3; Column 2"), "False");
}

TEST_F(JsonFields, HorizontalTableFillsTwoHundredRows) {
  std::string json = "[";
  // Builds [{"Name":"n0","Qty":0},{"Name":"n1","Qty":1}, and so on, so a cell's number tells which
  // record it came from.
  for (int i = 0; i < 250; ++i) json += (i > 0 ? "," : "") + std::string("{\"Name\":\"n") + std::to_string(i) + "\",\"Qty\":" + std::to_string(i) + "}";
  json += "]";
  KeldoRTChunk* chunk = Target(false);
  Lay(chunk, json, "AsTable=Horizontal AsObjectArray=Yes");
  EXPECT_EQ(Cell(chunk, "Row 1; Column 1"), "Name");
  EXPECT_EQ(Cell(chunk, "Row 1; Column 2"), "Qty");
  EXPECT_EQ(Cell(chunk, "Row 2; Column 1"), "n0");
  // The first row holds the titles, so row r shows record r - 2: row 200 shows n198. Of the 250
  // records 199 are laid out, and row 201 reads as empty.
  EXPECT_EQ(Cell(chunk, "Row 200; Column 1"), "n198");
  EXPECT_EQ(Cell(chunk, "Row 200; Column 2"), "198");
  EXPECT_EQ(Cell(chunk, "Row 201; Column 1"), "");
}

TEST_F(JsonFields, ItemsWithAMissingMember) {
  KeldoRTChunk* table = Target(false);
  // Items= sets both the order and the labels: b comes first under the title "Second". The missing
  // zz still gets its row, with its title, no colon and no value, and a follows in row 3.
  Lay(table, R"({"a":"1","b":"2"})", "AsTable=Yes Items='b=Second,zz=Gone,a'");
  EXPECT_EQ(Cell(table, "Row 1; Column 1"), "Second:");
  EXPECT_EQ(Cell(table, "Row 1; Column 2"), "2");
  EXPECT_EQ(Cell(table, "Row 2; Column 1"), "Gone");
  EXPECT_EQ(Cell(table, "Row 2; Column 2"), "");
  EXPECT_EQ(Cell(table, "Row 3; Column 2"), "1");
  KeldoRTChunk* lines = Target(false);
  // As lines the same gap ends the layout: b is written, zz is not found, and a after it does not
  // appear, unlike in the table.
  Lay(lines, R"({"a":"1","b":"2"})", "Items='b,zz,a'");
  EXPECT_EQ(All(lines), "B: 2");
}

TEST_F(JsonFields, DefinitionListsOnAFormAndOnADocument) {
  KeldoRTChunk* form = Target(true);
  // A definition is a plain name or an object with a FieldName. The number and the object without
  // a name are passed over, which leaves two fields.
  Lay(form, R"(["Subject",{"FieldName":"Due","Text":"Due by","fieldtype":"Date"},7,{"Text":"no name"}])", "");
  EXPECT_EQ(form->status, 0);
  KeldoRTChunk* all = CreateItemChunk(form->item, "Everything");
  EXPECT_EQ(KeldoRTChunk::GetCount(all, "Field"), 2);
  all->Destroy(1);
  // A true/false member is a radio button field.
  KeldoRTChunk* radio = Target(true);
  Lay(radio, R"({"ok":true,"n":1})", "AsTable=Yes");
  EXPECT_EQ(radio->status, 0);
  KeldoRTChunk* fields = CreateItemChunk(radio->item, "Everything");
  EXPECT_EQ(KeldoRTChunk::GetCount(fields, "Field"), 2);
  fields->Destroy(1);
  KeldoRTChunk* doc = Target(false);
  // On a document the values come from the note's own items, so Subject has to exist before the
  // layout. No item named Due exists, so its label stands without a value.
  ASSERT_EQ(ItemSetText(doc->item->noteHandle, "Subject", "Hello"), 0);
  Lay(doc, R"(["Subject",{"FieldName":"Due","Text":"Due by"}])", "");
  EXPECT_EQ(All(doc), "Subject: Hello Due by:");
}

TEST_F(JsonFields, NothingToLayOut) {
  KeldoRTChunk* chunk = Target(false);
  // An empty array and a path that leads to one are no errors; both calls write to the same chunk
  // and it must still be empty afterwards.
  Lay(chunk, "[]", "");
  Lay(chunk, R"({"d":[]})", "ChildOf=d AsTable=Yes");
  EXPECT_EQ(TextOf(chunk), "");
  EXPECT_EQ(JsonToFieldDesign(nullptr, nullptr, "", "", ""), nullptr);
}

TEST_F(JsonDesigns, LabelsFromMemberNames) {
  // A capital starts a new word and an underscore becomes a space, while a hyphen stays. The first
  // letter is raised in "firstName", but not in "iPhone", where a capital follows it directly.
  const std::pair<const char*, const char*> rows[] = {
      {"firstName", "First Name"}, {"first_name", "First name"}, {"$Ref", "Ref"},          {"Account__c", "Account"},
      {"iPhone", "i Phone"},       {"createdDate", "Created Date"}, {"Amount__c", "Amount"}, {"a-b", "A-b"},
  };
  for (const auto& [name, label] : rows) EXPECT_EQ(MakeFieldLabel(name), label) << name;
  // Eighty characters are more than a label may have; the name is cut to the limit.
  EXPECT_EQ(MakeFieldLabel(std::string(80, 'x')).size(), kLabelMax);
  // Names in the platform's set: a first letter of another script keeps
  // the byte that begins it.
  for (const auto& [name, label] : {std::pair{"Имя", "Имя"}, std::pair{"$Ελλάδα", "Ελλάδα"}, std::pair{"北京", "北京"}})
    EXPECT_EQ(FromPlatform(MakeFieldLabel(ToPlatform(name))), label) << name;
}

// What a made view holds, read back structure by structure.
struct ViewRead {
  ViewTableFormat table;
  std::vector<ViewColumnFormat> columns;
  // For each column in turn its item name, title and formula, back to back without separators; the
  // sizes in the column formats tell where each one ends.
  std::string names;  // the names area
  ViewTableFormat2 table2;
  CollationHeader collation;
  std::vector<CollateDescriptor> sorted;
  std::string selection;
  // While this is false, `collation` holds nothing read from the note and `sorted` is empty.
  bool hasCollation = false;
};

// Makes views from JSON and reads them back in two ways: Read takes the stored format structures
// apart, and Listed goes through the index to see which documents the view picks and in what
// order.
class JsonViews : public JsonDesigns {
 protected:
  // A saved document of `form` with `key` as its "Key".
  void Doc(const char* form, const char* key) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ASSERT_EQ(ItemSetText(note, "Form", form), 0);
    ASSERT_EQ(ItemSetText(note, "Key", key), 0);
    // The note must be saved before it is closed, because the index works from the database and
    // not from open notes.
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
  }
  // The "Key" of each document the view lists, in the index's order.
  std::vector<std::string> Listed(const char* name) {
    NoteId view = 0;
    std::vector<std::string> out;
    // A view that is not there gives an empty list, the same as a view without documents, so
    // callers first assert that Make succeeded.
    if (OpenViewByName(session(), db_, name, nullptr, &view, 1, 0, nullptr) != 0) return out;
    ViewIndexHandle index = 0;
    EXPECT_EQ(ViewIndexOpen(db_, db_, view, 0, &index), 0);
    // Reading starts at position 1 and takes at most 64 entries, which bounds the number of
    // documents a test may add.
    std::uint32_t position = 1;
    NoteId ids[64];
    std::uint32_t returned = 0;
    std::uint16_t signal = 0;
    EXPECT_EQ(ViewIndexRead(index, &position, 64, ids, &returned, &signal), 0);
    for (std::uint32_t i = 0; i < returned; ++i) {
      NoteHandle note = 0;
      // A note that cannot be opened leaves an empty key in the list, so it shows up in the
      // comparison instead of silently shortening the list.
      char key[32] = {};
      if (NoteOpen(db_, ids[i], 0, &note) == 0) {
        ItemGetText(note, "Key", key, sizeof key);
        NoteClose(note);
      }
      out.push_back(key);
    }
    ViewIndexClose(index);
    return out;
  }
  Status Make(const char* name, const std::string& json, const char* options) {
    const JsonPtr root = ParseJson(json);
    EXPECT_NE(root, nullptr) << json;
    return JsonToView(session(), db_, name, root.get(), options);
  }
  NoteHandle OpenView(const char* name) {
    NoteId id = 0;
    // Zero means that no view has this name, which one test below uses to prove that none was
    // made. A view that is found stays open through notes_.
    if (OpenViewByName(session(), db_, name, nullptr, &id, 1, 0, nullptr) != 0) return 0;
    NoteHandle n = 0;
    EXPECT_EQ(NoteOpen(db_, id, 0, &n), 0);
    notes_.push_back(n);
    return n;
  }
  static std::vector<std::uint8_t> Value(NoteHandle n, const char* name) {
    BlockId value;
    std::uint32_t length = 0;
    // A missing item gives an empty vector, which Read takes to mean that the view has no
    // collation.
    if (ItemInfo(n, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, nullptr, &value, &length) != 0)
      return {};
    const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
    // The first two bytes of the value are left out, so the vector starts at the first stored
    // structure. The bytes are copied because the pointer is good only until the unlock below.
    std::vector<std::uint8_t> bytes(p + 2, p + length);
    ValueUnlock(value);
    return bytes;
  }
  // Walks the format in its stored order: table, columns, names, second table part. OdsRead moves
  // the pointer past what it reads, so the steps cannot be swapped, and the number of columns
  // comes from the table read first.
  ViewRead Read(NoteHandle n) {
    ViewRead r;
    const std::vector<std::uint8_t> format = Value(n, "$ViewFormat");
    const std::uint8_t* p = format.data();
    EXPECT_EQ(OdsRead(&p, ods::kViewTableFormat, &r.table, 1), 0);
    r.columns.resize(r.table.columns);
    for (auto& c : r.columns) EXPECT_EQ(OdsRead(&p, ods::kViewColumnFormat, &c, 1), 0);
    // The names area has no length of its own. It is the sum of the three sizes over all columns,
    // so it can be skipped only once each column format has been read.
    std::size_t names = 0;
    for (const auto& c : r.columns) names += c.nameSize + c.titleSize + c.formulaSize;
    r.names.assign(reinterpret_cast<const char*>(p), names);
    p += names;
    EXPECT_EQ(OdsRead(&p, ods::kViewTableFormat2, &r.table2, 1), 0);
    const std::vector<std::uint8_t> collation = Value(n, "$Collation");
    r.hasCollation = !collation.empty();
    if (r.hasCollation) {
      const std::uint8_t* c = collation.data();
      EXPECT_EQ(OdsRead(&c, ods::kCollationHeader, &r.collation, 1), 0);
      r.sorted.resize(r.collation.count);
      for (auto& d : r.sorted) EXPECT_EQ(OdsRead(&c, ods::kCollateDescriptor, &d, 1), 0);
      // The size in the header covers the whole value, including the names that follow the
      // descriptors.
      EXPECT_EQ(r.collation.size, collation.size());
    }
    return r;
  }
};

TEST_F(JsonViews, ThreeMembersGiveThreeColumns) {
  // Six members give three columns: the @ name, the object and the null make none.
  ASSERT_EQ(Make("Orders", R"({"Subject":"Lunch","Amount__c":5,"Done":true,"@unid":"x","o":{"a":1},"z":null})", ""), 0);
  const NoteHandle view = OpenView("Orders");
  ASSERT_NE(view, 0u);
  char title[64];
  ItemGetText(view, "$TITLE", title, sizeof title);
  EXPECT_STREQ(title, "Orders");
  const ViewRead r = Read(view);
  EXPECT_EQ(r.table.header.version, 1);
  EXPECT_EQ(r.table.tableFlags, 0x001A);
  ASSERT_EQ(r.columns.size(), 3u);
  // Name and title alternate: Subject and Subject, Amount__c and Amount, Done and Done. The title
  // goes through the label rules while the item name keeps its "__c".
  EXPECT_EQ(r.names, "SubjectSubjectAmount__cAmountDoneDone");
  // Without Key= the first column is the sorted one.
  EXPECT_EQ(r.columns[0].flags1, view_column1::kSorted);
  // The text column has data type 2 and the number column below has 0.
  EXPECT_EQ(r.columns[0].dataType, 2);
  EXPECT_EQ(r.columns[0].displayWidth, 64);
  EXPECT_EQ(r.columns[1].flags1, 0);
  EXPECT_EQ(r.columns[1].dataType, 0);
  EXPECT_EQ(r.columns[1].numberFormat[0], 2);
  EXPECT_EQ(r.columns[1].numberFormat[2], 1);
  EXPECT_EQ(r.columns[2].flags2, 0x0082);
  for (const auto& c : r.columns) {
    EXPECT_EQ(c.formulaSize, 0);
    EXPECT_EQ(c.spare, 0x3004);
    EXPECT_EQ(c.font.face, 1);
    EXPECT_EQ(c.font.attributes, 0);
    EXPECT_EQ(c.font.pointSize, 10);
  }
  EXPECT_EQ(r.table2.word0, 40);
  EXPECT_EQ(r.table2.background, 1);
  EXPECT_EQ(r.table2.titleFont, 0x0A000101u);
  EXPECT_EQ(r.table2.dword16, 0x0A000001u);
  EXPECT_EQ(r.table2.wideTitles, 0);
  ASSERT_TRUE(r.hasCollation);
  ASSERT_EQ(r.sorted.size(), 1u);
  EXPECT_EQ(r.sorted[0].keyType, 0);
  // Seven is the length of "Subject", the item name that the descriptor sorts by.
  EXPECT_EQ(r.sorted[0].nameSize, 7);
}

TEST_F(JsonViews, CategorisedKeyAndWideViews) {
  // The key column keeps its place as the second one. As a category it loses its title and shrinks
  // to a width of 4, and its key type is 7 where a plain sorted column has 0.
  ASSERT_EQ(Make("ByCity", R"({"Name":"a","City":"b"})", "Key=City Cats=1"), 0);
  ViewRead r = Read(OpenView("ByCity"));
  ASSERT_EQ(r.columns.size(), 2u);
  EXPECT_EQ(r.columns[1].flags1, view_column1::kSorted | view_column1::kCategorized);
  EXPECT_EQ(r.columns[1].titleSize, 0);
  EXPECT_EQ(r.columns[1].displayWidth, 4);
  ASSERT_EQ(r.sorted.size(), 1u);
  EXPECT_EQ(r.sorted[0].keyType, 7);

  ASSERT_EQ(Make("Wide", R"({"a":"1","b":"2","c":"3","d":"4","e":"5","f":"6","aVeryLongMemberNameHere":"x"})", ""), 0);
  r = Read(OpenView("Wide"));
  ASSERT_EQ(r.columns.size(), 7u);
  // The title becomes "a Very Long Member Name Here", 28 characters, and 112 is four for each of
  // them; the short "Subject" had 64.
  EXPECT_EQ(r.columns[6].displayWidth, 112);
  // With seven columns this value is 2; the view with three had 0.
  EXPECT_EQ(r.table2.wideTitles, 2);
}

TEST_F(JsonViews, UnsafeNamesAreNotCompiled) {
  // The raw string needs the delimiter j because the JSON itself contains a bracket followed by a
  // quote. The first member is passed over for its @; the next two are no plain item names, so
  // their columns get the names Item1 and Item2, while "ok" keeps its own.
  ASSERT_EQ(Make("Safe", R"j({"@Set(\"x\";1)":"v","T@Set(\"x\";1)":"v","a-b":"w","ok":"z"})j", "Form='My\"Form'"), 0);
  const NoteHandle view = OpenView("Safe");
  const ViewRead r = Read(view);
  ASSERT_EQ(r.columns.size(), 3u);
  EXPECT_EQ(r.names.substr(0, 5), "Item1");
  // Only the item name is replaced; the title is still made from the member's name.
  EXPECT_NE(r.names.find("Item2A-b"), std::string::npos) << r.names;
  EXPECT_NE(r.names.find("okOk"), std::string::npos) << r.names;
  const std::vector<std::uint8_t> formula = Value(view, "$Formula");
  MemHandle text = 0;
  std::uint16_t length = 0;
  // The stored selection is compiled, so it is turned back into text to be compared. The text
  // comes in a memory handle that is locked, copied by length, unlocked and freed.
  ASSERT_EQ(FormulaDecompile(formula.data(), static_cast<std::uint16_t>(formula.size()), &text, &length), 0);
  const std::string selection(static_cast<const char*>(MemLock(text)), length);
  MemUnlock(text);
  MemFree(text);
  // The quote in the form's name comes back escaped, so it stays inside the string and cannot end
  // it early.
  EXPECT_EQ(selection, "SELECT Form = \"My\\\"Form\"");
}

TEST_F(JsonViews, TheIndexListsTheFormsDocumentsByTheKey) {
  // The documents are saved out of key order and with another form among them, so the order b, c,
  // a of saving cannot pass for the sorted result.
  Doc("Order", "b");
  Doc("Memo", "a");
  Doc("Order", "c");
  Doc("Order", "a");
  Doc("Order\"X", "d");
  ASSERT_EQ(Make("ByKey", R"({"Title":"t","Key":"k"})", "Key=Key Form=Order"), 0);
  EXPECT_EQ(Listed("ByKey"), (std::vector<std::string>{"a", "b", "c"}));
  // The first column is the key when none is named; Form= holding a quote
  // selects that form alone.
  ASSERT_EQ(Make("Quoted", R"({"Key":"k"})", "Form='Order\"X'"), 0);
  EXPECT_EQ(Listed("Quoted"), (std::vector<std::string>{"d"}));
}

TEST_F(JsonViews, AnExistingViewStaysAsItIs) {
  ASSERT_EQ(Make("Same", R"({"A":"1"})", ""), 0);
  LogClear();
  EXPECT_EQ(Make("Same", R"({"B":"1","C":"2"})", ""), 0);
  // The second call reports success but leaves the stored view alone: it still has the one column
  // of the first record, not the two of the second.
  EXPECT_EQ(Read(OpenView("Same")).columns.size(), 1u);
}

TEST_F(JsonViews, RecordsWithoutColumnsMakeNoView) {
  // No member here can be a column, so the call fails before a view is stored, and the lookup
  // below finds none.
  EXPECT_EQ(Make("None", R"({"@a":1,"o":{},"n":null})", ""), lib::kMissing);
  EXPECT_EQ(Make("None", "[]", ""), lib::kMissing);
  EXPECT_EQ(OpenView("None"), 0u);
  EXPECT_EQ(JsonToView(session(), db_, "", nullptr, ""), lib::kInvalid);
}

}  // namespace
}  // namespace vorta
