// The session's JSON calculation, source type codes, id texts and the
// inline conversion, in-process.
#include "script/session/session_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/base/session.h"

namespace vorta {
namespace {

struct Calc {
  std::uint32_t count;
  double sum, average, maximum, minimum;
};

Calc Calculate(const char* json, const char* member, const char* options = "", const char* type = "Inline") {
  Calc c{};
  c.sum = c.average = c.maximum = c.minimum = -99.0;
  c.count = CalculateFromJSONBackend(nullptr, type, json, member, &c.sum, &c.average, &c.maximum, &c.minimum,
                                     options);
  return c;
}

TEST(CalculateFromJSON, SumsAndBoundsOverRecords) {
  const struct {
    const char* json;
    const char* member;
    const char* options;
    Calc want;
  } cases[] = {
      // Maximum and minimum come from the values, not from 0.
      {R"([{"v":5},{"v":7}])", "v", "", {2, 12, 6, 7, 5}},
      {R"([{"v":-5},{"v":-7},{"v":-1}])", "v", "", {3, -13, -13.0 / 3, -1, -7}},
      {R"([{"v":2.5},{"v":-4}])", "V", "", {2, -1.5, -0.75, 2.5, -4}},
      // Records without the member, and non-object records, are passed over.
      {R"([{"v":1},{"w":9},3,{"v":4}])", "v", "", {2, 5, 2.5, 4, 1}},
      // A string counts with its number, an empty string and others as 0.
      {R"([{"v":"3"},{"v":""},{"v":true},{"v":6}])", "v", "", {4, 9, 2.25, 6, 0}},
      // SkipInvalid passes over everything that is not a number.
      {R"([{"v":"3"},{"v":null},{"v":6}])", "v", "SkipInvalid=Yes", {1, 6, 6, 6, 6}},
      // A top-level array of plain values: the values are the records.
      {"[1,2,3]", "", "", {3, 6, 2, 3, 1}},
      {"[1,-2,3]", nullptr, "", {3, 2, 2.0 / 3, 3, -2}},
      // A top-level object is one record.
      {R"({"v":-8})", "v", "", {1, -8, -8, -8, -8}},
      // Nothing counted: every output 0.
      {"[]", "v", "", {0, 0, 0, 0, 0}},
      {"{}", "v", "", {0, 0, 0, 0, 0}},
      {"42", nullptr, "", {0, 0, 0, 0, 0}},
      {"[{\"v\":", "v", "", {0, 0, 0, 0, 0}},
      {"not json", "v", "", {0, 0, 0, 0, 0}},
      {"", "v", "", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.json) + " / " + (c.member ? c.member : "(none)") + " / " + c.options);
    const Calc got = Calculate(c.json, c.member, c.options);
    EXPECT_EQ(got.count, c.want.count);
    EXPECT_DOUBLE_EQ(got.sum, c.want.sum);
    EXPECT_DOUBLE_EQ(got.average, c.want.average);
    EXPECT_DOUBLE_EQ(got.maximum, c.want.maximum);
    EXPECT_DOUBLE_EQ(got.minimum, c.want.minimum);
  }
}

TEST(CalculateFromJSON, UnknownSourceTypeAnswers1028WithZeros) {
  const Calc got = Calculate(R"([{"v":5}])", "v", "", "online");
  EXPECT_EQ(got.count, 1028u);
  EXPECT_EQ(got.sum, 0.0);
  EXPECT_EQ(got.average, 0.0);
  EXPECT_EQ(got.maximum, 0.0);
  EXPECT_EQ(got.minimum, 0.0);
  // Outputs may be left out.
  EXPECT_EQ(CalculateFromJSONBackend(nullptr, "", "[{\"v\":1}]", "v", nullptr, nullptr, nullptr, nullptr, ""), 1u);
}

TEST(JsonSourceType, CodesAndInline) {
  const struct {
    const char* text;
    bool known;
    std::uint16_t code;
    bool inlineConversion;
  } cases[] = {
      {nullptr, true, 1, false},  {"", true, 1, false},        {"file", true, 1, false},
      {"URL", true, 2, false},    {"Inline", true, 3, true},   {"INLINE", true, 3, true},
      {"InText", true, 3, false}, {"bodycontext", true, 4, false}, {"None", true, 0, false},
      {"online", false, 0, true}, {"Files", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    std::uint16_t code = 77;
    EXPECT_EQ(JsonSourceTypeCode(c.text, &code), c.known);
    if (c.known) {
      EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(JsonSourceIsInline(c.text), c.inlineConversion);
  }
}

TEST(JsonScriptUnid, GroupsAreSwappedInPairs) {
  Unid unid;
  ASSERT_TRUE(ReadJsonScriptUnid("00000001000000020000000300000004", &unid));
  EXPECT_EQ(unid.w[0], 2u);
  EXPECT_EQ(unid.w[1], 1u);
  EXPECT_EQ(unid.w[2], 4u);
  EXPECT_EQ(unid.w[3], 3u);
  ASSERT_TRUE(ReadJsonScriptUnid("ABCDEF01abcdef01FFFFFFFF00000000", &unid));
  EXPECT_EQ(unid.w[1], 0xABCDEF01u);
  EXPECT_EQ(unid.w[2], 0u);
  EXPECT_FALSE(ReadJsonScriptUnid("0000000100000002000000030000000", &unid));
  EXPECT_FALSE(ReadJsonScriptUnid("0000000100000002000000030000000G", &unid));
}

TEST(InlineConversion, TargetSetFromTheOptions) {
  const std::string text = "{\"name\":\"caf\xC3\xA9\"}";
  // UTF-8 by default: the text comes back as it went in.
  EXPECT_EQ(ConvertInlineJson(nullptr, text, ""), text);
  EXPECT_EQ(ConvertInlineJson(nullptr, text, "Charset=''"), text);
  // Latin-1 through either option.
  const std::string latin = "{\"name\":\"caf\xE9\"}";
  EXPECT_EQ(ConvertInlineJson(nullptr, text, "Charset='ISO-8859-1'"), latin);
  EXPECT_EQ(ConvertInlineJson(nullptr, text, "CharEncoding='latin1'"), latin);
  // A long text is converted whole.
  std::string big = "[";
  for (int i = 0; i < 20000; ++i) big += "{\"v\":1},";
  big += "{\"v\":1}]";
  const std::string converted = ConvertInlineJson(nullptr, big, "");
  EXPECT_EQ(converted, big);
  EXPECT_EQ(CalculateFromJSONBackend(nullptr, "Inline", converted.c_str(), "v", nullptr, nullptr, nullptr, nullptr,
                                     ""),
            20001u);
}

TEST(SessionPackage, APackageThatDoesNotLoadIsNotKept) {
  auto session = std::make_unique<KeldoSession>();
  ASSERT_EQ(SessionInit(session.get()), 0);
  EXPECT_NE(UpdateSessionPackage(session.get(), "Package='/nowhere/p.zip'"), 0);
  EXPECT_EQ(session->state->packageArchive, nullptr);
  EXPECT_EQ(UpdateSessionPackage(session.get(), ""), 0);
  EXPECT_EQ(session->state->packageArchive, nullptr);
  SessionTeardown(session.get());
}

}  // namespace
}  // namespace vorta
