// Stored forms, file resources and the web editor code of a form.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/design/formula_items.h"
#include "richtext/item/design/stored_form.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes file data, web editor code and forms into an open note through an item, then reads the
// raw item values back and compares them at fixed offsets. Value() returns a value with its
// leading type word, so the first record of a value starts at offset 2. Form() stores a separate
// form note in db_, and StoreForm finds it by title and copies its items into note_. Steps within
// a test build on each other: later checks rely on what earlier stores left in note_.
class ItemStoredFormTest : public testing::ItemRuntimeTest {
 protected:
  // The i / 251 term keeps the pattern from repeating every 256 bytes. Byte 0 is 0, while byte
  // 10240, the first of a second segment, is 40 (71680 & 0xFF is 0, plus 10240 / 251). Swapped or
  // repeated segments therefore show up in a comparison.
  static Bytes Content(std::size_t size) {
    Bytes content(size);
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    return content;
  }
  std::string WriteFile(const char* name, const Bytes& content) {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller hands the path on.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                static_cast<std::streamsize>(content.size()));
    return path;
  }
  Bytes ReadBack(NoteHandle note) {
    const std::string path = dir_ + "/back.bin";
    EXPECT_EQ(ReadFileDataContent(note, path.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Copies the whole value, type word included, while it is locked; the pointer must not be used
  // after ValueUnlock. A missing item gives an empty vector, so callers check the size before
  // reading at an offset.
  static Bytes Value(NoteHandle note, const char* name) {
    BlockId value;
    std::uint32_t length = 0;
    if (ItemInfo(note, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, nullptr, &value, &length) != 0) {
      return {};
    }
    const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
    Bytes out(p, p + length);
    ValueUnlock(value);
    return out;
  }
  // Connects to "Body" first and then changes the field name, which makes the file resource calls
  // write "$FileData" instead.
  KeldoRTItem* FileItem() {
    KeldoRTItem* item = Item(note_);
    SetItemText(item->fieldName, "$FileData");
    return item;
  }
  // The form lists one field, "A", in "$Fields" and carries that field's options in "$A_O". It is
  // stored and closed before the id is returned, so StoreForm has to find it in the database
  // rather than through an open handle.
  NoteId Form(const char* title, const char* flags, const char* body) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_EQ(NoteSetClass(note, note_class::kForm), 0);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title), 0);
    EXPECT_EQ(ItemSetText(note, "$Flags", flags), 0);
    EXPECT_EQ(ItemSetText(note, "$Body", body), 0);
    EXPECT_EQ(ItemSetText(note, "$Info", "info"), 0);
    EXPECT_EQ(ItemAppendTextEntry(note, "$Fields", "A"), 0);
    EXPECT_EQ(ItemSetText(note, "$A_O", "options of A"), 0);
    EXPECT_EQ(ItemSetText(note, "$$FormScript", "script"), 0);
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  // The buffer starts zeroed, so an item that writes nothing reads as "". Where absent and empty
  // must differ, a test also asks ItemExists.
  static std::string Text(NoteHandle note, const char* name) {
    char text[256] = {};
    ItemGetText(note, name, text, sizeof text);
    return text;
  }
};

TEST_F(ItemStoredFormTest, FileResourcesReadBackByteForByte) {
  KeldoRTItem* item = FileItem();
  struct Case {
    std::size_t size;
    std::uint32_t segments;
  };
  // Segments hold up to 10,240 bytes: 10,240 fits in one, one byte more needs two, and 64,382
  // takes six full ones and a rest of 2,942. That last size is also the largest accepted, as
  // RefusedFilesChangeNothing shows with 64,383.
  const Case cases[] = {{0, 0}, {10240, 1}, {10241, 2}, {64382, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Bytes content = Content(c.size);
    ASSERT_EQ(StoreFileResourceData(item, "css", WriteFile("in.bin", content).c_str()), 0);
    EXPECT_EQ(ReadBack(note_), content);
    const Bytes value = Value(note_, "$FileData");
    // Type word (2) plus file header with its padded type text (28) make 30 bytes, present even
    // for an empty file. The check guards the fixed offsets read below.
    ASSERT_GE(value.size(), 30u);
    EXPECT_EQ(GetU16(value.data(), 2), 97);
    EXPECT_EQ(GetU32(value.data(), 4), 24u + 4u);  // the odd type text takes a pad byte
    EXPECT_EQ(GetU16(value.data(), 8), 3);
    EXPECT_EQ(GetU32(value.data(), 10), c.size);
    EXPECT_EQ(GetU32(value.data(), 14), c.segments);
    // Starts at -1 so that a failed read cannot pass for the size 0 of the empty file.
    double size = -1;
    EXPECT_TRUE(ItemGetNumber(note_, "$FileSize", &size));
    EXPECT_EQ(size, static_cast<double>(c.size));
  }
  // The second segment of 10,241 bytes holds one byte and a pad byte.
  ASSERT_EQ(StoreFileResourceText(item, "xsp", reinterpret_cast<const char*>(Content(10241).data()), 10241), 0);
  const Bytes value = Value(note_, "$FileData");
  // Type word 2, file header 28, first segment header 18 and its 10,240 bytes put the second
  // segment at 10,288.
  const std::size_t second = 2 + 28 + 18 + 10240;
  EXPECT_EQ(GetU16(value.data(), second), 96);
  // The record length is 18 + 1 without the pad byte; the word at +6 is the data size 1 and the
  // word at +8 is the padded size 2. The value ends at 10,308.
  EXPECT_EQ(GetU32(value.data(), second + 2), 19u);
  EXPECT_EQ(GetU16(value.data(), second + 6), 1);
  EXPECT_EQ(GetU16(value.data(), second + 8), 2);
  EXPECT_EQ(value.size(), second + 18 + 2);
}

TEST_F(ItemStoredFormTest, RefusedFilesChangeNothing) {
  KeldoRTItem* item = FileItem();
  ASSERT_EQ(StoreFileResourceData(item, "", WriteFile("kept.bin", Content(100)).c_str()), 0);
  const Bytes kept = Value(note_, "$FileData");
  EXPECT_EQ(StoreFileResourceData(item, "css", WriteFile("big.bin", Content(64383)).c_str()), lib::kNoMemory);
  EXPECT_EQ(StoreFileResourceData(item, "css", (dir_ + "/missing.bin").c_str()), 259);
  // The text behind the pointer is far shorter than the length given, so the length has to be
  // refused before any of the text is read.
  EXPECT_EQ(StoreFileResourceText(item, "css", "x", 64383), lib::kNoMemory);
  EXPECT_EQ(Value(note_, "$FileData"), kept);
  EXPECT_EQ(StoreFileResourceData(Bare(), "css", WriteFile("any.bin", Content(1)).c_str()), 259);
}

TEST_F(ItemStoredFormTest, WebEditorCodeAndHeaderFormula) {
  KeldoRTItem* item = Item(note_);
  ASSERT_EQ(BuildWebEditorFormCode(item, "CKeditor", "Body", 4, nullptr), 0);
  const Bytes code = Value(note_, "$HTMLCode");
  // Type word, then event 13 (32 + 18 + 26 bytes), event 16 (32 + 18 + 14), two entries of 16.
  ASSERT_EQ(code.size(), 2u + 76 + 64 + 32);
  // Offsets count from the first record at 2: its event is at +8, its text length at +12, and the
  // script record follows after 32 bytes at 34. With that record's 18-byte header the text begins
  // at 52.
  EXPECT_EQ(GetU16(code.data(), 2), 0xFFF9);
  EXPECT_EQ(GetU16(code.data(), 10), 13);
  EXPECT_EQ(GetU32(code.data(), 14), 26u);
  EXPECT_EQ(GetU16(code.data(), 34), 0xFFDC);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&code[52]), 26), "doLoadAlternateEditor() ; ");
  EXPECT_EQ(GetU16(code.data(), 2 + 76 + 8), 16);
  // The two event blocks take 76 + 64 = 140 bytes, so the closing entries sit at 142 and 158, each
  // with its event number at +6.
  EXPECT_EQ(GetU16(code.data(), 2 + 140), 0xFF5F);
  EXPECT_EQ(GetU16(code.data(), 2 + 140 + 6), 13);
  EXPECT_EQ(GetU16(code.data(), 2 + 156 + 6), 16);
  char formula[4096];
  ASSERT_GT(ReadFormulaItemText(item, "$HTMLHeadTag", formula, sizeof formula), 0u);
  EXPECT_NE(std::strstr(formula, "new CKeditor( 'Body' )"), nullptr);
  EXPECT_NE(std::strstr(formula, "ToolbarSet  = 'MireldaDefault'"), nullptr);
  EXPECT_NE(std::strstr(formula, "Width            = '100%'"), nullptr);
  // Names that would change the script or formula text are refused.
  ASSERT_EQ(ItemDelete(note_, "$HTMLCode", 9), 0);
  const char* fields[] = {"Bo'dy", "x\"+@Command", "", "a b"};
  for (const char* field : fields) {
    EXPECT_EQ(BuildWebEditorFormCode(item, "CKeditor", field, static_cast<std::uint16_t>(std::strlen(field)), nullptr),
              lib::kMissing)
        << field;
  }
  for (const char* toolbar : {"a'b", "a\\b", "a\nb", "a\"b"}) {
    EXPECT_EQ(BuildWebEditorFormCode(item, "CKeditor", "Body", 4, toolbar), lib::kMissing) << toolbar;
  }
  EXPECT_FALSE(ItemExists(note_, "$HTMLCode"));
}

TEST_F(ItemStoredFormTest, StoreFormCopiesTheDesignByPattern) {
  Form("Memo", "", "memo body");
  Form("Part", "U", "part body");
  KeldoRTItem* item = Item(note_);
  // A "Form" item naming the form would compete with the stored design; StoreForm removes it, as
  // checked below.
  ASSERT_EQ(ItemSetText(note_, "Form", "Memo"), 0);
  EXPECT_TRUE(StoreForm(item, "Memo", ""));
  EXPECT_EQ(Text(note_, "$Body"), "memo body");
  EXPECT_EQ(Text(note_, "$TITLE"), "Memo");
  EXPECT_EQ(Text(note_, "$$ScriptName"), "Memo");
  EXPECT_EQ(Text(note_, "$A_O"), "options of A");
  EXPECT_EQ(Text(note_, "$$FormScript"), "script");
  EXPECT_FALSE(ItemExists(note_, "Form"));
  // A subform only with its form type; a missing form changes nothing.
  EXPECT_FALSE(StoreForm(item, "Part", ""));
  EXPECT_EQ(Text(note_, "$Body"), "memo body");
  EXPECT_FALSE(StoreForm(item, "Nowhere", "FormType=Subform"));
  EXPECT_EQ(Text(note_, "$Body"), "memo body");
  // The flags "U" make "Part" a subform, which the same call without the form type did not find.
  // The second form replaces the first one's body.
  EXPECT_TRUE(StoreForm(item, "Part", "FormType='Subform'"));
  EXPECT_EQ(Text(note_, "$Body"), "part body");
}

TEST_F(ItemStoredFormTest, TheFieldItselfAsForm) {
  KeldoRTItem* item = Item(note_);
  // Taken before the call, type word included, so "$Body" must match the field byte for byte. No
  // form titled "Own" exists in the database; the title is simply the name passed in.
  const Bytes body = Value(note_, "Body");
  EXPECT_TRUE(StoreForm(item, "Own", "UseFieldAsForm='yes'"));
  EXPECT_EQ(Value(note_, "$Body"), body);
  EXPECT_EQ(Text(note_, "$TITLE"), "Own");
  EXPECT_EQ(Text(note_, "$$ScriptName"), "Own");
  // Both checks are needed because Text() gives "" for an absent item as well.
  EXPECT_TRUE(ItemExists(note_, "$Flags"));
  EXPECT_EQ(Text(note_, "$Flags"), "");
  EXPECT_EQ(ItemEntryCount(note_, "$Fields"), 1);
  const Bytes info = Value(note_, "$Info");
  // Type word plus one record of 24 bytes, whose own length byte at offset 3 says 24.
  ASSERT_EQ(info.size(), 26u);
  EXPECT_EQ(info[2], 0x86);
  EXPECT_EQ(info[3], 24);
  EXPECT_EQ(GetU16(info.data(), 4), 1);
}

TEST_F(ItemStoredFormTest, UnstoreFormRemovesTheFormAndItsFields) {
  Form("Memo", "", "memo body");
  KeldoRTItem* item = Item(note_);
  ASSERT_TRUE(StoreForm(item, "Memo", ""));
  // "A" belongs to the note and not to the copied design; it is removed because "$Fields" lists it
  // and RemoveFields is 'Yes'.
  ASSERT_EQ(ItemSetText(note_, "A", "field A"), 0);
  UnstoreForm(item, "RemoveFields='Yes' Form='Memorandum form'");
  for (const char* gone : {"$Body", "$TITLE", "$Fields", "$$FormScript", "$$ScriptName", "$Info", "A", "$A_O"}) {
    EXPECT_FALSE(ItemExists(note_, gone)) << gone;
  }
  EXPECT_EQ(Text(note_, "Form"), "Memorandum form");
  // With no stored form left, the call does nothing, so even its Form option leaves the item as it
  // was.
  UnstoreForm(item, "Form='Other'");
  EXPECT_EQ(Text(note_, "Form"), "Memorandum form");
  EXPECT_TRUE(ItemExists(note_, "Body"));
}

}  // namespace
}  // namespace vorta
