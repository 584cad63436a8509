// The item's properties in-process: the script's member path, the by-name
// access, formula items and the font-name texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/design/formula_items.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/properties/font_names.h"
#include "richtext/item/properties/item_props.h"
#include "script/classes/error_table.h"
#include "tests/richtext/item/item_runtime_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta {
namespace {

// Checks the item's properties by two routes: the script's GetProp and SetProp with a member id,
// and the functions that take a property name. Get, GetText and Set wrap the first route, and
// TakeErrors empties the list of raised errors between checks. The routes differ in places, such
// as how ClientPreference is matched and how SuppressMessages is stored, so a change to one does
// not carry over to the other. Later tests cover properties kept in the note or the icon note, and
// the font table that feeds both the face list and the RTF output.
class ItemPropsTest : public testing::ItemRuntimeTest {
 protected:
  static std::string Narrow(RsxString s) {
    std::string out;
    // Keeps the low byte of each character, which is enough for the ASCII texts compared here. A
    // null string gives an empty text.
    for (; s != nullptr && *s != u'\0'; ++s) out.push_back(static_cast<char>(*s));
    return out;
  }
  RsxValue Get(KeldoRTItem* item, std::uint32_t id) {
    RsxValue value{};
    // The value starts as empty, so a property that writes nothing is read as kEmpty and not as a
    // leftover.
    value.type = rsx_type::kEmpty;
    RsxPropertyAccess access{&value, id};
    item->GetProp(nullptr, &access);
    return value;
  }
  std::string GetText(KeldoRTItem* item, std::uint32_t id) {
    const RsxValue value = Get(item, id);
    // A value that is not a string comes back as its type number in angle brackets, so a
    // comparison fails with the wrong type in view instead of passing as an empty text.
    return value.type == rsx_type::kString ? Narrow(value.v.string) : "<" + std::to_string(value.type) + ">";
  }
  // The status and the raised error are separate. A flag given a text raises an error and still
  // returns 0, while a refused Everything returns 1, so tests check both.
  Status Set(KeldoRTItem* item, std::uint32_t id, RsxValue value) {
    RsxPropertyAccess access{&value, id};
    return item->SetProp(nullptr, &access);
  }
  std::vector<RsxStatus> TakeErrors() {
    std::vector<RsxStatus> out = rt_.errors;
    // Clearing after the copy lets the next check name just the errors raised since this one.
    rt_.errors.clear();
    return out;
  }
  static RsxValue Single(float f) {
    RsxValue v;
    RsxSetSingle(v, f);
    return v;
  }
};

using Errors = std::vector<RsxStatus>;

TEST_F(ItemPropsTest, FontSpecTextsAnswerTheirDefaultsAndKeepWhatIsSet) {
  KeldoRTItem* item = Item(0);
  struct Case {
    std::uint32_t id;
    const char* initial;
  };
  const Case cases[] = {
      {item_member::kHighlightFont, "RED +BOLD"},     {item_member::kHyperlinkFont, "BLUE +UNDERLINE"},
      {item_member::kPermanentPenFont, "BLUE +BOLD"}, {item_member::kURLFont, "BLUE +UNDERLINE"},
      {item_member::kImportExportFile, "default.cd"}, {item_member::kActionHotspotFont, "DARKGREEN +UNDERLINE"},
      {item_member::kPopupFont, "Highlight"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetText(item, c.id), c.initial);
    EXPECT_EQ(Set(item, c.id, Text("GREEN +ITALIC")), 0);
    EXPECT_EQ(GetText(item, c.id), "GREEN +ITALIC");
  }
  // The default in another case points the field at the shared default again.
  EXPECT_EQ(Set(item, item_member::kHighlightFont, Text("red +bold")), 0);
  // This compares addresses and not letters: the field must hold the shared default itself, not a
  // copy of its text.
  EXPECT_EQ(item->highlightFont, kDefaultHighlightFont);
  // The same text in another case keeps the letters first set.
  EXPECT_EQ(Set(item, item_member::kURLFont, Text("BLUE +BOLD +ITALIC")), 0);
  EXPECT_EQ(Set(item, item_member::kURLFont, Text("blue +bold +italic")), 0);
  EXPECT_EQ(GetText(item, item_member::kURLFont), "BLUE +BOLD +ITALIC");
  EXPECT_EQ(TakeErrors(), Errors{});
}

TEST_F(ItemPropsTest, FlagPropertiesTakeIntegersOnly) {
  KeldoRTItem* item = Item(0);
  const std::uint32_t flags[] = {
      item_member::kAutoMergeText,      item_member::kAutoSave,          item_member::kModified,
      item_member::kPermanentPen,       item_member::kForceToWindow,     item_member::kCacheRecords,
      item_member::kImportNativeImages, item_member::kCacheLinkMatching, item_member::kAutoDecrypt};
  for (std::uint32_t id : flags) {
    SCOPED_TRACE(id);
    // Any nonzero number is stored as 1 and read back as -1, the script's True. With 7, a flag
    // that kept the raw number would fail both checks.
    EXPECT_EQ(Set(item, id, Int(7)), 0);
    EXPECT_EQ(Get(item, id).v.integer, -1);
    EXPECT_EQ(*ItemFlagField(item, id), 1);
    // The flag is 1 at this point, so a text "0" that was converted instead of refused would show
    // as a change.
    EXPECT_EQ(Set(item, id, Text("0")), 0);
    EXPECT_EQ(TakeErrors(), Errors{script_error::kPropertyTypeInvalid});
    EXPECT_EQ(*ItemFlagField(item, id), 1);
    EXPECT_EQ(Set(item, id, Int(0)), 0);
    EXPECT_EQ(Get(item, id).v.integer, 0);
  }
  // SuppressMessages keeps the number and feeds the process-wide switch.
  EXPECT_EQ(Set(item, item_member::kSuppressMessages, Int(5)), 0);
  EXPECT_EQ(item->suppressMessages, 5);
  EXPECT_EQ(MessageSuppression, 5);
  EXPECT_EQ(Get(item, item_member::kSuppressMessages).v.integer, -1);
  // MessageSuppression outlives this item, so the test does not leave its 5 behind.
  EXPECT_EQ(Set(item, item_member::kSuppressMessages, Int(1)), 0);
}

TEST_F(ItemPropsTest, DefaultTableWidthIsInInches) {
  KeldoRTItem* item = Item(0);
  // The default of 6 inches is 8640 twips at 1440 to the inch.
  EXPECT_FLOAT_EQ(Get(item, item_member::kDefaultTableWidth).v.single, 6.0f);
  struct Case {
    RsxValue value;
    std::uint16_t twips;
  };
  // The width is stored as inches times 1440 in 16 bits: 2.5 gives 3600 and 0.5 gives 720. Values
  // out of range are clamped and not wrapped, so -3 gives 0, and 1000, which would be 1440000,
  // gives 65535.
  const Case cases[] = {{Single(2.5f), 3600}, {Int(3), 4320}, {Single(-3.0f), 0}, {Real(0.5), 720},
                        {Single(1000.0f), 65535}};
  for (const Case& c : cases) {
    EXPECT_EQ(Set(item, item_member::kDefaultTableWidth, c.value), 0);
    EXPECT_EQ(item->defaultTableWidth, c.twips);
  }
  EXPECT_EQ(Set(item, item_member::kDefaultTableWidth, Text("2")), 0);
  EXPECT_EQ(TakeErrors(), Errors{script_error::kPropertyTypeInvalid});
  // The refused text leaves the last width in place; converted, "2" would have given 2880.
  EXPECT_EQ(item->defaultTableWidth, 65535);
}

TEST_F(ItemPropsTest, ReadOnlyPropertiesRefuseEverySet) {
  KeldoRTItem* item = Item(note_);
  for (std::uint32_t id :
       {item_member::kContainerType, item_member::kFieldName, item_member::kFilePath, item_member::kFontColors,
        item_member::kFontFaces, item_member::kHandle, item_member::kIsConnected, item_member::kNoteID,
        item_member::kServer, item_member::kTextAttributes, item_member::kDefaultFormName, item_member::kFormName}) {
    SCOPED_TRACE(id);
    // The set raises an error but its status is still 0, so a caller who looks at the status alone
    // does not notice the refusal.
    EXPECT_EQ(Set(item, id, Int(1)), 0);
    EXPECT_EQ(TakeErrors(), Errors{script_error::kReadOnlyProperty});
  }
  EXPECT_EQ(item->isConnected, 1);
  // RTFields and ids outside the table are not settable and say nothing.
  EXPECT_EQ(Set(item, item_member::kRTFields, Text("x")), 0);
  // 1900 stands for an id that no property has.
  EXPECT_EQ(Set(item, 1900, Int(1)), 0);
  EXPECT_EQ(TakeErrors(), Errors{});
}

TEST_F(ItemPropsTest, ConnectionPropertiesAreEmptyUntilConnected) {
  KeldoRTItem* bare = Item(0);
  for (std::uint32_t id :
       {item_member::kFieldName, item_member::kFilePath, item_member::kNoteID, item_member::kServer}) {
    EXPECT_EQ(Get(bare, id).type, rsx_type::kEmpty) << id;
  }
  EXPECT_EQ(Get(bare, item_member::kIsConnected).v.integer, 0);
  // Everything differs from the texts above: without a connection it is still of object type, with
  // a null pointer, so a script gets Nothing and not an empty value.
  const RsxValue none = Get(bare, item_member::kEverything);
  EXPECT_EQ(none.type, rsx_type::kObject);
  EXPECT_EQ(none.v.object, nullptr);

  KeldoRTItem* item = Item(note_);
  EXPECT_EQ(GetText(item, item_member::kFieldName), "Body");
  EXPECT_EQ(Get(item, item_member::kIsConnected).v.integer, -1);
  char hex[16];
  // The note id is given in lower-case hexadecimal digits without leading zeros.
  std::snprintf(hex, sizeof hex, "%x", item->noteId);
  EXPECT_EQ(GetText(item, item_member::kNoteID), hex);
  EXPECT_EQ(Get(item, item_member::kHandle).v.longValue, static_cast<std::int32_t>(note_));
  EXPECT_EQ(Get(item, item_member::kContainerType).v.integer, 0);
  const std::string faces = GetText(item, item_member::kFontFaces);
  // Searching backwards from position 0 can match at the start alone, so this checks the beginning
  // of the list and leaves the rest open.
  EXPECT_EQ(faces.rfind("Default Serif,Default Sans Serif,", 0), 0u) << faces;
  EXPECT_EQ(GetText(item, item_member::kNonStandardFonts), "");
  // FontColors stays empty even on a connected item.
  EXPECT_EQ(Get(item, item_member::kFontColors).type, rsx_type::kEmpty);
}

TEST_F(ItemPropsTest, EverythingIsTheDefaultChunk) {
  KeldoRTItem* item = Item(note_);
  // The second item sits on a note of its own, so its default chunk is a valid object that belongs
  // to another item.
  KeldoRTItem* other = Item(NewNote());
  const RsxValue chunk = Get(item, item_member::kEverything);
  ASSERT_EQ(chunk.type, rsx_type::kObject);
  // The script value carries the base class pointer. The cast makes the comparison use that same
  // address, which can differ from the chunk's own under multiple inheritance.
  ASSERT_EQ(chunk.v.object, static_cast<RSXBase*>(item->defaultChunk));
  EXPECT_EQ(Set(item, item_member::kEverything, chunk), 0);
  EXPECT_EQ(item->defaultChunk, chunk.v.object);
  EXPECT_EQ(Set(item, item_member::kEverything, Int(1)), 1);
  EXPECT_EQ(TakeErrors(), Errors{script_error::kPropertyTypeInvalid});
  // The type is right but the owner is wrong, hence an invalid argument where the integer before
  // it was an invalid type.
  EXPECT_EQ(Set(item, item_member::kEverything, Get(other, item_member::kEverything)), 1);
  EXPECT_EQ(TakeErrors(), Errors{script_error::kArgumentInvalid});
  // Another chunk of the item takes the place of the default chunk.
  KeldoRTChunk* table = Define(item, "Table 1");
  RsxValue given;
  // The chunk is handed over through the same base pointer that Get returns, since SetProp reads
  // it back as that type.
  RsxSetObject(given, static_cast<RSXBase*>(table), nullptr);
  EXPECT_EQ(Set(item, item_member::kEverything, given), 0);
  EXPECT_EQ(item->defaultChunk, table);
}

TEST_F(ItemPropsTest, ClientPreferenceLooksForWebAnywhere) {
  KeldoRTItem* item = Item(0);
  struct Case {
    const char* text;
    const char* answer;
  };
  // On this route "web" may stand anywhere in the text and in any case, and an empty text also
  // means Web. Anything else means Raziz, so the answer is one of two fixed words and not the text
  // that was set.
  const Case cases[] = {{"my WEB client", "Web"}, {"Raziz", "Raziz"}, {"web", "Web"}, {"", "Web"}, {"other", "Raziz"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Set(item, item_member::kClientPreference, Text(c.text)), 0);
    EXPECT_EQ(GetText(item, item_member::kClientPreference), c.answer) << c.text;
  }
}

TEST_F(ItemPropsTest, WebPropertiesAreFormulaItemsOfTheNote) {
  KeldoRTItem* item = Item(note_);
  struct Case {
    std::uint32_t id;
    const char* name;
  };
  // The item names do not follow the property names throughout: HTMLHeadContent is kept in
  // $HTMLHeadTag and HTMLBodyAttributes in $HTMLBodyTag.
  const Case cases[] = {{item_member::kWebQueryOpen, "$WEBQueryOpen"},
                        {item_member::kWebQuerySave, "$WEBQuerySave"},
                        {item_member::kWindowTitle, "$WindowTitle"},
                        {item_member::kHTMLHeadContent, "$HTMLHeadTag"},
                        {item_member::kHTMLBodyAttributes, "$HTMLBodyTag"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetText(item, c.id), "");
    // The text is compiled when it is set and turned back into source when it is read. The spacing
    // is the same in both directions, so the texts can be compared directly.
    EXPECT_EQ(Set(item, c.id, Text("\"a\" + \"b\"")), 0);
    EXPECT_EQ(GetText(item, c.id), "\"a\" + \"b\"");
    std::uint16_t type = 0;
    ASSERT_EQ(ItemInfo(note_, c.name, static_cast<std::uint16_t>(std::strlen(c.name)), nullptr, &type, nullptr,
                       nullptr),
              0);
    EXPECT_EQ(type, item_type::kFormula);
    // A formula that does not compile keeps the old one.
    EXPECT_EQ(Set(item, c.id, Text("@If(")), 1);
    EXPECT_EQ(TakeErrors(), Errors{script_error::kArgumentInvalid});
    EXPECT_EQ(GetText(item, c.id), "\"a\" + \"b\"");
    // An empty text removes the item instead of storing an empty formula, and reading it then
    // gives "" as before the first set.
    EXPECT_EQ(Set(item, c.id, Text("")), 0);
    EXPECT_FALSE(ItemExists(note_, c.name));
  }
  // A text item of the name is no formula.
  ASSERT_EQ(ItemSetText(note_, "$WindowTitle", "plain"), 0);
  // The buffer starts with a letter, so the empty result below proves that the function wrote the
  // NUL itself.
  char out[64] = "x";
  EXPECT_EQ(ReadFormulaItemText(item, "$WindowTitle", out, sizeof out), 0u);
  EXPECT_STREQ(out, "");
}

TEST_F(ItemPropsTest, ThemeLivesInTheIconNote) {
  KeldoRTItem* item = Item(note_);
  // The theme belongs to the database and not to the note, so the item needs a database handle. It
  // is lent the fixture's.
  item->dbHandle = db_;
  // No icon note exists yet, so this is the default answer.
  EXPECT_EQ(GetText(item, item_member::kTheme), "webstandard");
  NoteHandle icon = 0;
  ASSERT_EQ(NoteCreate(db_, &icon), 0);
  ASSERT_EQ(NoteSetClass(icon, note_class::kIcon), 0);
  ASSERT_EQ(NoteUpdate(icon, 1), 0);
  // The note's id is registered as the special icon note after NoteUpdate has stored it and before
  // NoteClose ends the handle it is read from.
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialIconNote, NoteGetId(icon)), 0);
  NoteClose(icon);
  EXPECT_EQ(Set(item, item_member::kTheme, Text("Harbour")), 0);
  EXPECT_EQ(GetText(item, item_member::kTheme), "Harbour");
  // The handle is the fixture's to close, so it is taken out of the item before teardown.
  item->dbHandle = 0;
}

TEST_F(ItemPropsTest, NamesFromExportWaitForTheirSubsystem) {
  KeldoRTItem* item = Item(note_);
  EXPECT_EQ(GetText(item, item_member::kFormName), "");
  EXPECT_EQ(item->lastStatus, st::kNotSupported);
  // Reset so that the second check proves RTFields set the status itself.
  item->lastStatus = 0;
  EXPECT_EQ(GetText(item, item_member::kRTFields), "");
  EXPECT_EQ(item->lastStatus, st::kNotSupported);
}

TEST_F(ItemPropsTest, NumbersByName) {
  KeldoRTItem* item = Item(0);
  struct Case {
    const char* name;
    double value;
  };
  // Names match in any case, as "autosave" shows. A text property asked for as a number gives 0,
  // the same answer as a flag that is off.
  const Case initial[] = {{"autosave", 0}, {"CacheLinkMatching", 1}, {"DefaultTableWidth", 6}, {"URLFont", 0},
                          {"Theme", 0},    {"IsConnected", 0}};
  for (const Case& c : initial) EXPECT_EQ(GetNumberPropertyByName(item, c.name), c.value) << c.name;
  EXPECT_EQ(SetNumberPropertyByName(item, "DefaultTableWidth", 2.5), 0u);
  EXPECT_EQ(item->defaultTableWidth, 3600);
  EXPECT_EQ(SetNumberPropertyByName(item, "AutoSave", -1), 0u);
  EXPECT_EQ(item->autoSave, 1);
  EXPECT_EQ(SetNumberPropertyByName(item, "SuppressMessages", 5), 0u);
  // By name the number is reduced to a flag, so 5 becomes 1, whereas SetProp keeps the 5.
  EXPECT_EQ(item->suppressMessages, 1);
  LogClear();
  // The return value is 0 for this read-only property just as for the sets that worked, so the
  // field has to be checked to see that nothing changed.
  EXPECT_EQ(SetNumberPropertyByName(item, "IsConnected", 1), 0u);
  EXPECT_EQ(item->isConnected, 0);
}

TEST_F(ItemPropsTest, TextsByName) {
  KeldoRTItem* item = Item(note_);
  char out[64];
  // The return value is the length without the NUL: "BLUE +UNDERLINE" has 15 characters.
  EXPECT_EQ(GetTextPropertyByName(item, "HYPERLINKFONT", out, sizeof out), 15);
  EXPECT_STREQ(out, "BLUE +UNDERLINE");
  EXPECT_EQ(GetTextPropertyByName(item, "Theme", out, sizeof out), 0);
  EXPECT_EQ(GetTextPropertyByName(item, "RTFields", out, sizeof out), 0);
  EXPECT_EQ(GetTextPropertyByName(item, "FieldName", out, sizeof out), 4);
  // A text longer than the buffer is cut, its NUL inside the buffer.
  char small[5];
  std::memset(small, 'x', sizeof small);
  // Five bytes hold four characters and the NUL, so DARKGREEN is cut to DARK. The length returned
  // is that of the cut text, not of the full one.
  EXPECT_EQ(GetTextPropertyByName(item, "ActionHotspotFont", small, sizeof small), 4);
  EXPECT_STREQ(small, "DARK");

  struct Case {
    const char* text;
    std::uint32_t preference;
  };
  // By name the whole text must be "web", in any case, to select 0. "website" selects 1 here,
  // although SetProp would take it for Web.
  const Case cases[] = {{"wEb", 0}, {"website", 1}, {"Raziz", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetTextPropertyByName(item, "ClientPreference", c.text, 0), 1u);
    EXPECT_EQ(item->state->clientPreference, c.preference) << c.text;
  }
  // The last argument is the text's length. The 0 passed in the other calls lets the function
  // measure the text up to its NUL, as "@Now" shows below.
  EXPECT_EQ(SetTextPropertyByName(item, "urlfont", "GREEN", 5), 1u);
  EXPECT_STREQ(item->urlFont, "GREEN");
  EXPECT_EQ(SetTextPropertyByName(item, "WebQueryOpen", "@Now", 0), 1u);
  EXPECT_EQ(GetTextPropertyByName(item, "WebQueryOpen", out, sizeof out), 4);
  EXPECT_STREQ(out, "@Now");
  // NoteID is read-only and AutoSave is not a text, so both sets answer 0 for refused.
  EXPECT_EQ(SetTextPropertyByName(item, "NoteID", "1", 0), 0u);
  EXPECT_EQ(SetTextPropertyByName(item, "AutoSave", "1", 0), 0u);
  // With a plain name a null value is refused. A name that carries an equals sign is answered with
  // 1, yet the font stays GREEN, so that 1 does not mean the field was changed.
  EXPECT_EQ(SetTextPropertyByName(item, "URLFont", nullptr, 0), 0u);
  EXPECT_EQ(SetTextPropertyByName(item, "URLFont=RED", nullptr, 0), 1u);
  EXPECT_STREQ(item->urlFont, "GREEN");
}

TEST_F(ItemPropsTest, FontFaceListAndLookup) {
  KeldoRTItem* item = Item(note_);
  FontTable& table = item->state->fontTable;
  ASSERT_TRUE(AddFontFace(table, 5, 0x32, "Mono"));
  ASSERT_TRUE(AddFontFace(table, 6, 0x52, "  Fancy"));
  ASSERT_TRUE(AddFontFace(table, 7, 0x00, "wingdings"));
  const std::string list = FontFaceList(item);
  // The names are joined by commas in table order and exactly as stored: the leading blanks of "
  // Fancy" stay, and no name is quoted.
  EXPECT_NE(list.find(",COURIER,Roman,Swiss,Mono,  Fancy,wingdings"), std::string::npos) << list;
  // An item without a connection answers 0 for a face name instead of failing.
  EXPECT_EQ(LookupFontId(Item(0), "Arial"), 0u);
}

// The item's RTF font table, as an RTF document's \fonttbl group: the
// fixed standard entries, a Wingdings entry when its number is asked for,
// then the faces after the eight standard ones numbered from 5.
TEST_F(ItemPropsTest, RtfFontTableOfTheItemsFaces) {
  KeldoRTItem* item = Item(note_);
  // The first three entries are constants and do not come from the item's table. Numbers 3 and 4
  // are left out of the item's own faces, which start at 5.
  const std::string fixed = "{\\fonttbl{\\f0\\froman Tms Rmn;}{\\f1\\fswiss Helv;}{\\f2\\fmodern Courier;}";
  const std::string f3 = "{\\f3\\fnil\\fcharset2 \nWingdings;}";
  std::string rtf;
  std::uint16_t wingdings = 0;
  // Only the standard faces: the fixed entries, and f3 when asked.
  EXPECT_EQ(WriteRtfFontTable(item, &rtf, &wingdings), 1u);
  EXPECT_EQ(rtf, fixed + f3 + "}");
  EXPECT_EQ(wingdings, 3);
  // The same string is passed again and must hold just the new table, so the function replaces its
  // content and does not append.
  EXPECT_EQ(WriteRtfFontTable(item, &rtf, nullptr), 1u);
  EXPECT_EQ(rtf, fixed + "}");

  FontTable& table = item->state->fontTable;
  // The high half of the third argument selects the RTF family, as the expected text shows: 3
  // gives fmodern, 5 fdecor, 1 froman, 4 fscript and 0 fnil.
  ASSERT_TRUE(AddFontFace(table, 5, 0x32, "Mono"));
  ASSERT_TRUE(AddFontFace(table, 6, 0x52, "  Fancy"));
  ASSERT_TRUE(AddFontFace(table, 7, 0x12, "微软雅黑"));
  ASSERT_TRUE(AddFontFace(table, 8, 0x00, "wingdings"));
  ASSERT_TRUE(AddFontFace(table, 9, 0x42, "Ελληνικά Script"));
  // The table's own Wingdings (entry 11, any case) is f8; no f3 entry.
  EXPECT_EQ(WriteRtfFontTable(item, &rtf, &wingdings), 1u);
  // The numbers follow the order of the table, so the Wingdings entry keeps its place as f8 and
  // the face after it stays f9. Its name is written in the standard spelling with charset 2, while
  // the other names go out unchanged as UTF-8 bytes.
  EXPECT_EQ(rtf, fixed +
                     "{\\f5\\fmodern \\fcharset0 \nMono;}"
                     "{\\f6\\fdecor \\fcharset0 \n  Fancy;}"
                     "{\\f7\\froman \\fcharset0 \n微软雅黑;}"
                     "{\\f8\\fnil\\fcharset2 \nWingdings;}"
                     "{\\f9\\fscript \\fcharset0 \nΕλληνικά Script;}}");
  EXPECT_EQ(wingdings, 8);
  // Without the pointer it is a face like any other.
  EXPECT_EQ(WriteRtfFontTable(item, &rtf, nullptr), 1u);
  // f8 now has the spelling stored in the table and charset 0, like its neighbours. Its number is
  // unchanged, so asking for Wingdings does not renumber the other faces.
  EXPECT_EQ(rtf, fixed +
                     "{\\f5\\fmodern \\fcharset0 \nMono;}"
                     "{\\f6\\fdecor \\fcharset0 \n  Fancy;}"
                     "{\\f7\\froman \\fcharset0 \n微软雅黑;}"
                     "{\\f8\\fnil \\fcharset0 \nwingdings;}"
                     "{\\f9\\fscript \\fcharset0 \nΕλληνικά Script;}}");
  // The groups are balanced: an RTF reader takes the table whole.
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}'));
  // The face list reads the same table and gives the stored "wingdings", so writing the RTF table
  // did not alter the entry.
  const std::string list = FontFaceList(item);
  EXPECT_NE(list.find(",Mono,  Fancy,微软雅黑,wingdings,Ελληνικά Script"), std::string::npos) << list;
}

}  // namespace
}  // namespace vorta
