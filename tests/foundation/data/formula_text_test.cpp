#include "foundation/data/formula_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"

namespace vorta {
namespace {

// The size of `bytes` is the room for a result and `length` the part the formula uses; the two are
// passed separately.
struct Compiled {
  std::vector<std::uint8_t> bytes;
  std::uint16_t length = 0;
};

// `capacity` is a lower limit, not the exact size: 0 gives a buffer that just holds the formula,
// which the tests of fit rely on.
Compiled Compile(const std::string& text, std::size_t capacity = 4096) {
  MemOwner handle;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr,
                           handle.out(), &length, nullptr),
            st::kOk)
      << text;
  Compiled c;
  // The 0xEE filler gives the unused tail a known value, so a comparison of whole buffers also
  // shows writes beyond the formula.
  c.bytes.assign(std::max<std::size_t>(capacity, length), 0xEE);
  // Declared after the handle, so the lock is released before the memory it covers.
  MemLockGuard lock(handle.get());
  std::memcpy(c.bytes.data(), lock.get(), length);
  c.length = length;
  return c;
}

std::string Decompile(const void* compiled, std::uint16_t length) {
  MemOwner handle;
  std::uint16_t textLength = 0;
  EXPECT_EQ(FormulaDecompile(compiled, length, handle.out(), &textLength), st::kOk);
  MemLockGuard lock(handle.get());
  // Uses the reported length instead of looking for a closing zero, and copies the text before the
  // lock ends.
  return std::string(lock.as<const char>(), textLength);
}

// The formula text after preparation.
std::string Prepared(const std::string& text, std::uint32_t flags, const char* field = nullptr) {
  Compiled c = Compile(text);
  // The returned length has to replace c.length from here on, because the rewritten formula may be
  // shorter or longer.
  const std::uint16_t length = PrepareFormulaText(field, flags, 0, c.bytes.data(), c.length,
                                                  static_cast<std::uint16_t>(c.bytes.size()));
  return Decompile(c.bytes.data(), length);
}

TEST(PrepareFormulaText, DocumentStateFunctions) {
  // Bit 0x1 lets the replacement run and 0x2 says the document is new, so 0x1 alone gives @No and
  // 0x3 gives @Yes.
  EXPECT_EQ(Prepared("@If(@IsNewDoc; 1; 2)", 0x1), "@If(@No; 1; 2)");
  EXPECT_EQ(Prepared("@If(@IsNewDoc; 1; 2)", 0x3), "@If(@Yes; 1; 2)");
  EXPECT_EQ(Prepared("@If(@isnewdoc; 1; 2)", 0x81), "@If(@No; 1; 2)");
  EXPECT_EQ(Prepared("@If(@isnewdoc; 1; 2)", 0x80), "@If(@isnewdoc; 1; 2)");  // not a starting bit
  struct Case {
    const char* name;
    std::uint32_t bit;
  };
  const Case cases[] = {{"@IsDocBeingLoaded", 0x4},   {"@IsDocBeingRecalculated", 0x8},
                        {"@IsDocBeingMailed", 0x10},  {"@IsDocBeingSaved", 0x20},
                        {"@IsDocBeingEdited", 0x40}};
  for (const Case& c : cases) {
    // Each state bit also starts the replacement without 0x1, and a state whose bit is clear turns
    // into @No.
    EXPECT_EQ(Prepared(std::string(c.name) + " & @IsNewDoc", c.bit), "@Yes & @No") << c.name;
    // The reverse: every state but the tested one. For 0x8 the flags are 0x1 | 0x76 = 0x77, where
    // 0x2 makes @IsNewDoc @Yes and the missing 0x8 makes the tested function @No.
    EXPECT_EQ(Prepared(std::string(c.name) + " & @IsNewDoc", 0x1 | (0x7E & ~c.bit)), "@No & @Yes")
        << c.name;
  }
}

TEST(PrepareFormulaText, ThisNameAndThisValue) {
  // Bit 0x100 turns on the field functions: @ThisName becomes a quoted string, @ThisValue the bare
  // field name.
  EXPECT_EQ(Prepared("@ThisName + \"=\" + @ThisValue", 0x101, "Subject"),
            "\"Subject\" + \"=\" + Subject");
  EXPECT_EQ(Prepared("@THISNAME", 0x101, "$Price_2"), "\"$Price_2\"");
  // Without the bit, or with no name, both stay.
  EXPECT_EQ(Prepared("@ThisName + @ThisValue", 0x001, "Subject"), "@ThisName + @ThisValue");
  EXPECT_EQ(Prepared("@ThisName + @ThisValue", 0x101, ""), "@ThisName + @ThisValue");
  EXPECT_EQ(Prepared("@ThisName + @ThisValue", 0x101, nullptr), "@ThisName + @ThisValue");
}

TEST(PrepareFormulaText, FieldNamesThatCannotStandInAFormulaAreRefused) {
  // The name is put into the formula as text, so a quote, blank or semicolon in it would change
  // what the formula says. Keywords are refused in either case of letters. For such a name
  // @ThisName stays too, though it would have been quoted.
  const char* refused[] = {"a\"; @SetField(\"x\"; 1); \"", "Sub ject", "x;y", "1abc",
                           "a\\b",  "SELECT",  "field", "{x}", "@All"};
  for (const char* name : refused) {
    EXPECT_FALSE(IsFormulaFieldName(name)) << name;
    EXPECT_EQ(Prepared("@ThisValue + @ThisName", 0x101, name), "@ThisValue + @ThisName") << name;
  }
  EXPECT_TRUE(IsFormulaFieldName("_x9"));
  EXPECT_TRUE(IsFormulaFieldName("\xE9t\xE9"));  // letters of the platform set
  // The other replacements still run.
  EXPECT_EQ(Prepared("@ThisValue + @IsNewDoc", 0x103, "Sub ject"), "@ThisValue + @Yes");
}

TEST(PrepareFormulaText, ClientType) {
  EXPECT_EQ(Prepared("@CLIENTTYPE", 0x201), "\"Raziz\"");
  // With 0x200 and 0x400 both set, 0x200 decides.
  EXPECT_EQ(Prepared("@CLIENTTYPE", 0x601), "\"Raziz\"");
  EXPECT_EQ(Prepared("@ClientType", 0x401), "\"Web\"");
  // Neither client bit starts the replacement alone; without a starting bit the function stays.
  EXPECT_EQ(Prepared("@ClientType", 0x400), "@ClientType");
  EXPECT_EQ(Prepared("@ClientType + @ThisName", 0x200, "Subject"), "@ClientType + @ThisName");
}

TEST(PrepareFormulaText, StringConstantsStayAsWritten) {
  // A function name inside a string constant is only text. The cases cover plain quotes, escaped
  // quotes within a string, and braces as the other way to write one.
  EXPECT_EQ(Prepared("\"@IsNewDoc\" + @IsNewDoc", 0x3), "\"@IsNewDoc\" + @Yes");
  EXPECT_EQ(Prepared("\"say \\\"@ClientType\\\"\" + @ClientType", 0x401),
            "\"say \\\"@ClientType\\\"\" + \"Web\"");
  EXPECT_EQ(Prepared("{@ThisName} + @ThisName", 0x101, "Subject"), "{@ThisName} + \"Subject\"");
}

TEST(PrepareFormulaText, NothingToReplaceLeavesTheBuffer) {
  struct Case {
    const char* text;
    std::uint32_t flags;
  };
  // Four ways to have nothing to do: no such function, no flags, no starting bit, and a name found
  // only in a string.
  const Case cases[] = {{"Subject + \"x\"", 0x7F}, {"@IsNewDoc", 0x0}, {"@IsNewDoc", 0x600},
                        {"\"@IsNewDoc\"", 0x1}};
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    const std::vector<std::uint8_t> before = compiled.bytes;
    EXPECT_EQ(PrepareFormulaText("Subject", c.flags, 0, compiled.bytes.data(), compiled.length,
                                 static_cast<std::uint16_t>(compiled.bytes.size())),
              compiled.length)
        << c.text;
    EXPECT_EQ(compiled.bytes, before) << c.text;
  }
}

TEST(PrepareFormulaText, AResultThatDoesNotFitIsNotWritten) {
  // A long field name makes the formula longer than the room it had.
  Compiled longer = Compile("@ThisName", 0);
  ASSERT_EQ(longer.bytes.size(), longer.length);
  const std::vector<std::uint8_t> before = longer.bytes;
  // The answer is the old length, the same as when nothing was replaced, so a caller cannot tell
  // the two cases apart by it.
  EXPECT_EQ(PrepareFormulaText("AVeryLongFieldNameIndeed", 0x101, 0, longer.bytes.data(),
                               longer.length, longer.length),
            longer.length);
  EXPECT_EQ(longer.bytes, before);
  // A shorter result fits in place.
  Compiled shorter = Compile("@If(@IsNewDoc; 1; 2)", 0);
  // Even with no spare room the call succeeds, since @No takes less space than @IsNewDoc.
  const std::uint16_t length =
      PrepareFormulaText(nullptr, 0x1, 0, shorter.bytes.data(), shorter.length, shorter.length);
  EXPECT_LT(length, shorter.length);
  EXPECT_EQ(Decompile(shorter.bytes.data(), length), "@If(@No; 1; 2)");
  // A buffer that is not a compiled formula is left alone.
  std::uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(PrepareFormulaText(nullptr, 0x1, 0, junk, sizeof junk, sizeof junk), sizeof junk);
  EXPECT_EQ(junk[0], 1);
}

}  // namespace
}  // namespace vorta
