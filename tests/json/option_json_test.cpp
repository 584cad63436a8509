/*
 * Drives the conversion between flat JSON and option strings of name and value pairs, first in
 * each direction and then both in a row. Two wrappers supply the output buffer, so a case states
 * only its input, the expected text and, where cutting matters, a capacity.
 */
#include "json/option_json.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>


namespace vorta {
namespace {

// A null result becomes "(none)", which keeps it apart from an empty string. The capacity is
// passed on unchecked, so it must stay within the 1024 bytes of the buffer.
std::string ToOptions(const char* json, std::uint16_t capacity = 512) {
  char out[1024];
  const char* result = JsonToOptionString(nullptr, json, out, capacity);
  return result != nullptr ? std::string(result) : std::string("(none)");
}

std::string ToJson(const char* options, std::uint16_t capacity = 512) {
  char out[1024];
  return OptionStringToJson(options, out, capacity);
}

TEST(OptionJson, JsonToOptionString) {
  struct Case {
    const char* json;
    const char* options;
  };
  const Case cases[] = {
      {R"({"Bold": true, "Size": 10, "Face": "Arial"})", "Bold='Yes' Size='10' Face='Arial' "},
      {R"({"A": false, "B": null, "C": 2.5})", "A='No' B='' C='2.5' "},
      {R"({"Name": "O'Brien"})", "Name=|O'Brien| "},
      {R"({"Name": "it's a|b"})", "Name=\"it's a|b\" "},
      {R"({"Name": "'|\""})", "Name=~'|\"~ "},
      // Holding even the last quote it would not read back: passed over.
      {R"({"Bad": "'|\"~", "Good": "x"})", "Good='x' "},
      {R"({"Skip": [1], "Obj": {}, "Keep": 1})", "Keep='1' "},
      {R"([{"First": "yes"}, {"Second": 1}])", "First='yes' "},
      {R"({})", "(none)"},
      {R"([1, 2])", "(none)"},
      {"not json", "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToOptions(c.json), c.options) << c.json;
  // The pair "A='1' " takes six characters, so a capacity of 2 leaves nothing to return.
  EXPECT_EQ(ToOptions(R"({"A": 1})", 2), "(none)");
}

TEST(OptionJson, MembersThatDoNotFitArePassedOver) {
  // Capacity 40: the long name cannot fit, the short one after it can.
  EXPECT_EQ(ToOptions(R"({"A": 1, "AVeryLongMemberNameThatWillNotFit": 2, "B": 3})", 40), "A='1' B='3' ");
}

TEST(OptionJson, OptionStringToJson) {
  struct Case {
    const char* options;
    const char* json;
  };
  const Case cases[] = {
      {"Bold='Yes' Face=|Arial Black| Width=12", R"({"Bold":true,"Face":"Arial Black","Width":"12"})"},
      {"", "{}"},
      {"no pairs here", "{}"},
      {"A=no B=\"say \"x", R"({"A":false,"B":"say "})"},
      {"Q=~a\"b~ P='c\\d'", R"({"Q":"a\"b","P":"c\\d"})"},
      {"9lives=1 x1=2", R"({"lives":"1","x1":"2"})"},
  };
  for (const Case& c : cases) {
    const std::string json = ToJson(c.options);
    EXPECT_EQ(json, c.json) << c.options;
    cJSON* parsed = cJSON_Parse(json.c_str());
    EXPECT_NE(parsed, nullptr) << json;
    cJSON_Delete(parsed);
  }
  // Only whole pairs within the capacity less 5.
  EXPECT_EQ(ToJson("Alpha='1' Beta='2'", 20), R"({"Alpha":"1"})");
  // 8 less 5 leaves 3 characters, and "Alpha":"1" needs 11, so only the braces remain.
  EXPECT_EQ(ToJson("Alpha='1'", 8), "{}");
}

// Numbers are left out on purpose of the comparison: they would come back as strings, as Width=12
// does above.
TEST(OptionJson, FlatObjectSurvivesTheRoundTrip) {
  const char* json = R"({"Bold":true,"Face":"Arial Black","Note":"O'Brien","Plain":false})";
  EXPECT_EQ(ToJson(ToOptions(json).c_str()), json);
}

}  // namespace
}  // namespace vorta
