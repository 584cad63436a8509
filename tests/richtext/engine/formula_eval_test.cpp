// Formula results as text: every type with its list separator, appended
// text, results that do not fit, and failures that are reported.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/status.h"
#include "platform/store/item.h"
#include "richtext/engine/formula_eval.h"
#include "tests/richtext/engine/body_fixture.h"

namespace vorta::testing {
namespace {

class FormulaTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override { return {MemRun("x")}; }
  Status Eval(const std::string& formula, std::uint32_t first = 0, std::uint32_t second = 0,
              const char* item = nullptr, std::uint32_t append = 0) {
    type_ = 0;
    return EvaluateFormulaEx(session_.get(), note_, formula.c_str(), static_cast<std::uint16_t>(formula.size()), 0,
                             &type_, out_, sizeof out_, append, 0, 0, 0, first, item, second);
  }
  char out_[256] = {};
  std::uint16_t type_ = 0;
};

TEST_F(FormulaTest, EachTypeAsText) {
  struct Case {
    const char* formula;
    std::uint32_t first, second;
    const char* text;
    std::uint16_t type;
  };
  const Case cases[] = {
      {"3", 0, 0, "3", 0x0300},
      {"1.5 : 2", 0, 0, "1.5,2", 0x0301},
      {"\"a\"", 0, 0, "a", 0x0500},
      {"\"a\" : \"b\"", 0, 0, "a;b", 0x0501},
      {"\"a\" : \"b\"", 0, 1, "a^;^b", 0x0501},
      {"\"a\" : \"b\"", 1, 0, "a];[b", 0x0501},
      {"\"a\" : \"b\"", 1, 1, "a]^;^[b", 0x0501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    ASSERT_EQ(Eval(c.formula, c.first, c.second), 0);
    EXPECT_STREQ(out_, c.text);
    EXPECT_EQ(type_, c.type);
  }
}

TEST_F(FormulaTest, AppendedTextFollowsTheBuffersText) {
  std::strcpy(out_, "Total: ");
  ASSERT_EQ(Eval("\"12\"", 0, 0, nullptr, 1), 0);
  EXPECT_STREQ(out_, "Total: 12");
}

TEST_F(FormulaTest, ResultsAreStoredUnderTheItemName) {
  ASSERT_EQ(Eval("\"kept\"", 0, 0, "Result"), 0);
  char text[16] = {};
  ItemGetText(note_, "Result", text, sizeof text);
  EXPECT_STREQ(text, "kept");
  ASSERT_EQ(Eval("4 : 5", 0, 0, "Numbers"), 0);
  EXPECT_EQ(ItemEntryCount(note_, "Numbers"), 2);
}

TEST_F(FormulaTest, FailuresAreReportedAndTheBufferKept) {
  std::strcpy(out_, "old");
  EXPECT_NE(Eval("1 +"), 0);  // does not compile
  const std::string longText = "\"" + std::string(300, 'z') + "\"";
  std::strcpy(out_, "old");
  EXPECT_EQ(Eval(longText), lib::kNoRoom);
  EXPECT_STREQ(out_, "old");
  EXPECT_EQ(EvaluateFormula(session_.get(), 0, "1", 1, 0, nullptr, out_, sizeof out_, 0, 0, 0), lib::kMissing);
}

}  // namespace
}  // namespace vorta::testing
