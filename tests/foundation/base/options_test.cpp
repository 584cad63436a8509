/*
 * Checks the reading and editing of option text such as "A=1 Title='x y'", where a name is passed
 * with its "=" included. Direct look-ups scan the text, while the indexed ones first collect
 * pointers to names and their lengths in caller arrays and then search those, so the text must
 * outlive the arrays. Typed getters turn a found value into a yes/no, a clamped number or a flag
 * bit. Later tests cover keyword lists, removal in place, CSS property names, quoting and
 * case-blind search. Output buffers often start with a marker word, so that a miss which writes to
 * them is noticed.
 */
#include "foundation/base/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/text.h"

namespace vorta {
namespace {

struct Read {
  const char* options;
  const char* name;
  // Compared with the return value of GetOption: 1 for a found name, even when its value is empty,
  // and 0 for a miss.
  std::uint32_t present;
  const char* value;  // expected output when present
};

TEST(GetOption, NamesQuotesAndValues) {
  // In the first row "Font=" also occurs inside "TitleFont=", but the letter before it rules that
  // place out, so the search goes on and yields Courier rather than Arial. A value that opens with
  // one of the four quote characters runs to the same character again, or to the end of the text
  // if it is not closed.
  const Read cases[] = {
      {"TitleFont='Arial' Font=Courier", "Font=", 1, "Courier"},
      {"TitleFont='Arial' Font=Courier", "TitleFont=", 1, "Arial"},
      {"TitleFont='Arial' Font=Courier", "titlefont=", 1, "Arial"},
      {"A=1 Empty=", "Empty=", 1, ""},
      {"Empty='' A=1", "Empty=", 1, ""},
      {"Empty= A=1", "Empty=", 1, ""},
      {"A=1", "Missing=", 0, nullptr},
      {"Text=|it's \"quoted\"| B=2", "Text=", 1, "it's \"quoted\""},
      {"Text=~a 'b' \"c\" |d|~", "Text=", 1, "a 'b' \"c\" |d|"},
      {"Text=\"no close", "Text=", 1, "no close"},
      {"Note='x'Keep=1", "Keep=", 0, nullptr},      // directly after a quote
      {"Mode=a,Keep=1", "Keep=", 1, "1"},           // after a comma
      {"X=1 Mode=a=Keep=1", "Keep=", 1, "1"},       // after an "="
      {"Tab=a\tb c", "Tab=", 1, "a\tb"},            // only the space ends it
      {"Line=a\nb c", "Line=", 1, "a\nb"},
      {"XFont=1 Font=2", "Font=", 1, "2"},          // a letter before: not this one
      {"9Font=1 Font=2", "Font=", 1, "2"},
      {"", "A=", 0, nullptr},
      {nullptr, "A=", 0, nullptr},
      {"A=1", "", 0, nullptr},
  };
  for (const auto& c : cases) {
    // The marker tells a miss from an empty value: a miss must leave "untouched" standing, while a
    // found empty value must replace it with "".
    char out[4096] = "untouched";
    EXPECT_EQ(GetOption(c.options, c.name, out), c.present) << c.options << " / " << c.name;
    EXPECT_STREQ(out, c.present ? c.value : "untouched") << c.options << " / " << c.name;
  }
}

// The 5000 characters of the value exceed the limit. 4095 of them are kept at indexes 0 to 4094,
// the NUL goes to index 4095, and the 16 spare bytes filled with "#" reveal a write beyond that.
TEST(GetOption, ValueIsCutAt4095) {
  std::string options = "Long='" + std::string(5000, 'x') + "' B=1";
  char out[4096 + 16];
  std::memset(out, '#', sizeof out);
  ASSERT_EQ(GetOption(options.c_str(), "Long=", out), 1u);
  EXPECT_EQ(std::strlen(out), 4095u);
  EXPECT_EQ(out[4096], '#');  // nothing written past the NUL
  // The limit passed to GetOptionValue counts characters without the NUL, so a limit of 3 needs a
  // buffer of 4 bytes.
  char small[4];
  ASSERT_EQ(GetOptionValue("A=abcdef", "A=", small, 3), 1u);
  EXPECT_STREQ(small, "abc");
}

TEST(IndexOptions, NamesAndValuesPassedOver) {
  // The quoted value and the |bar| part are skipped as units. Unlike in GetOption, a tab ends a
  // plain value here, so Height= is recorded, and the digit in "9x=" is dropped while "x=" is
  // kept.
  const char* opts = "Mode=a,Keep=1 Title='Hello Other=x' |bar| Width=5\tHeight=6 9x=1 End=";
  const char* names[10];
  std::uint16_t lengths[10];
  const std::uint16_t n = IndexOptions(opts, names, lengths, 10);
  std::vector<std::string> got;
  // The recorded pointers lead into opts and no NUL follows a name there, so a name can only be
  // read together with its length, which includes the "=".
  for (int i = 0; i < n; ++i) got.emplace_back(names[i], lengths[i]);
  // Keep= follows a value without a blank; Other= is inside quotes; 9x is no name.
  EXPECT_EQ(got, (std::vector<std::string>{"Mode=", "Title=", "Width=", "Height=", "x=", "End="}));
  // The capacity bounds the result: with room for two names the remaining ones are dropped without
  // an error value, and with room for none the count is 0.
  EXPECT_EQ(IndexOptions(opts, names, lengths, 2), 2);
  EXPECT_EQ(IndexOptions("", names, lengths, 10), 0);
  EXPECT_EQ(IndexOptions(opts, names, lengths, 0), 0);

  const OptionIndex ix = MakeOptionIndex(opts, names, lengths, 10);
  char out[4096] = "untouched";
  // Names in the index are compared without regard to case, and the value is read from the text
  // behind the recorded name, with its quotes removed.
  EXPECT_EQ(GetIndexedOption(ix.names, ix.lengths, ix.count, "title=", out), 1u);
  EXPECT_STREQ(out, "Hello Other=x");
  // End= is the last thing in the text, so its value is empty. It still counts as found, and the
  // earlier "Hello Other=x" in the buffer is replaced by "".
  EXPECT_EQ(GetIndexedOption(ix.names, ix.lengths, ix.count, "End=", out), 1u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(HasIndexedOption(ix.names, ix.lengths, ix.count, "Keep="), 0u);
  EXPECT_EQ(HasIndexedOption(ix.names, ix.lengths, ix.count, "WIDTH="), 1u);
  EXPECT_EQ(HasIndexedOption(ix.names, ix.lengths, 0, "WIDTH="), 0u);
  EXPECT_EQ(HasIndexedOption(ix.names, ix.lengths, ix.count, ""), 0u);
  EXPECT_EQ(GetIndexedOptionValue(ix.names, ix.lengths, ix.count, "Height=", out, 10), 1u);
  EXPECT_STREQ(out, "6");
}

// Unlike IndexOptions, the counting names are found where GetOption finds
// them: a look-up gives GetOption's answer for every text and name.
TEST(IndexCountingNames, GivesWhatGetOptionGives) {
  // Each text is tried with every name below, including names it does not hold, so agreement is
  // checked for misses as well as for hits.
  const char* texts[] = {
      "LEFTMARGIN=1 RIGHTMARGIN=2",
      "FirstLeftMarginOffset=0.5 LeftMarginOffset=0.25",    // a name that ends another
      "RightMarginOffset=1 ShiftRightOffset=2 RIGHTMARGIN=3",
      "Above=DOUBLE above=SINGLE ABOVE=x",                  // repeated, in any case
      "  leftmargin=1    Justify=center  ",                 // blanks around
      "Above= Below=DOUBLE Tabs=",                          // empty values
      "Tabs=L1,Above=DOUBLE",                               // a name inside a plain value counts
      "Tabs='L1 Above=DOUBLE' Above=SINGLE",                // and inside a quoted one after a blank
      "Tabs='Above=DOUBLE' Above=SINGLE",                   // but not right after a quote
      "Above='x'Below=DOUBLE",                              // nor right after a closing quote
      "Tabs='unclosed Above=DOUBLE",
      "+KEEP_TOGETHER X_LEFTMARGIN=1 XRIGHTMARGIN=2",       // after "_" it counts, inside a name not
      "Above=x\tBelow=y\nJustify=RIGHT",                    // tabs and line ends belong to values
      "Above\t=x =Below=1 1Justify=2 Above==x",
      "Größe=1 Αθήνα=2 LEFTMARGIN=3 Москва=4 北京=5 🎉=6 Below=7",
      "Title=\"Grüße\" |x| ~y~ InterLine=|DOUBLE| Tabs=~L1 R2~",
      "",
  };
  // The list mixes names that are the tail of others, such as LeftMarginOffset= in
  // FirstLeftMarginOffset=, with the empty name, which both look-ups must report as absent.
  const char* names[] = {"LEFTMARGIN=", "RIGHTMARGIN=", "LeftMarginOffset=", "FirstLeftMarginOffset=",
                         "RightMarginOffset=", "ShiftRightOffset=", "Above=", "Below=", "InterLine=",
                         "Tabs=", "Justify=", "Title=", "x=", ""};
  for (const char* text : texts) {
    const char* at[32];
    std::uint16_t lengths[32];
    const std::uint16_t count = IndexCountingNames(text, at, lengths, 32);
    // A count equal to the capacity could mean that the index was cut short, and a comparison with
    // GetOption would then prove nothing. A longer text in the list may need larger arrays.
    ASSERT_LT(count, 32) << text;
    for (const char* name : names) {
      // Both buffers start alike, so the string comparison below also holds on a miss, provided
      // that neither function writes to its buffer.
      char expected[kOptionValueMax + 1] = "absent";
      char got[kOptionValueMax + 1] = "absent";
      EXPECT_EQ(GetIndexedOption(at, lengths, count, name, got), GetOption(text, name, expected))
          << text << " / " << name;
      EXPECT_STREQ(got, expected) << text << " / " << name;
    }
  }
  const char* at[2];
  std::uint16_t lengths[2];
  // The third name does not fit and is dropped; the two recorded ones stay usable, with "B=" as
  // the second.
  EXPECT_EQ(IndexCountingNames("A=1 B=2 C=3", at, lengths, 2), 2);
  EXPECT_EQ(std::string(at[1], lengths[1]), "B=");
  EXPECT_EQ(IndexCountingNames(nullptr, at, lengths, 2), 0);
  EXPECT_EQ(IndexCountingNames("A=1", at, lengths, 0), 0);
}

TEST(TypedGetters, YesNo) {
  struct Case {
    const char* options;
    // def comes back unchanged when the option is absent, empty or neither yes nor no, so "S=x"
    // with 5 gives 5. A recognised word overrides it in any case: "S=no" with 5 gives 0, and yes
    // gives 1.
    std::uint32_t def, want;
  } cases[] = {
      {"S=no", 1, 0},  {"S=NO", 1, 0},   {"S=maybe", 1, 1}, {"S=yes", 1, 1},  {"S=", 1, 1},
      {"", 1, 1},      {"S=Yes", 0, 1},  {"S=YES", 0, 1},   {"S=sure", 0, 0}, {"S=No", 0, 0},
      {"S=no", 5, 0},  {"S=x", 5, 5},    {"", 0, 0},
  };
  for (const auto& c : cases) {
    char out[16];
    EXPECT_EQ(GetOptionYesNo(c.options, "S=", out, c.def), c.want) << c.options << " " << c.def;
  }
  const char* names[4];
  std::uint16_t lengths[4];
  const std::uint16_t n = IndexOptions("S=No T=yes", names, lengths, 4);
  char out[16];
  EXPECT_EQ(GetIndexedOptionYesNo(names, lengths, n, "S=", out, 1), 0u);
  EXPECT_EQ(GetIndexedOptionYesNo(names, lengths, n, "T=", out, 0), 1u);
  EXPECT_EQ(GetOptionYesNo("S=no", "S=", nullptr, 1), 0u);  // works without a buffer
}

TEST(TypedGetters, Clamped) {
  struct Case {
    const char* options;
    // The call below passes minimum 1, maximum 100 and default 7. The default serves only an
    // absent or empty value. Text without leading digits reads as 0 and is then clamped, so
    // "N=abc" gives 1 and not 7, while "N=42px" stops at the letters and gives 42.
    std::uint16_t want;
  } words[] = {{"N=250", 100}, {"N=0", 1},  {"N=abc", 1}, {"N=42px", 42}, {"N=", 7},
               {"", 7},        {"N= 42", 7} /* a blank after "=" is the empty value */, {"N=-5", 1}, {"N=70000", 100}, {"N=+9", 9}};
  for (const auto& c : words) {
    char out[16];
    EXPECT_EQ(GetOptionWordClamped(c.options, "N=", out, 1, 100, 7), c.want) << c.options;
  }
  char out[32];
  // Negative values clamp to the minimum, not the maximum.
  EXPECT_EQ(GetOptionLongClamped("N=-5", "N=", out, 0, 1000, 3), 0);
  EXPECT_EQ(GetOptionLongClamped("N=5000", "N=", out, 0, 1000, 3), 1000);
  EXPECT_EQ(GetOptionLongClamped("N=500", "N=", out, 0, 1000, 3), 500);
  EXPECT_EQ(GetOptionLongClamped("N=", "N=", out, 0, 1000, 3), 3);
  // Twenty nines do not fit in 64 bits, so the number must stop at the upper bound instead of
  // wrapping round to some smaller value.
  EXPECT_EQ(GetOptionLongClamped("N=99999999999999999999", "N=", out, 0, 99999, 3), 99999);
  EXPECT_STREQ(out, "99999999999999999999");  // the raw text stays for the caller
}

TEST(TypedGetters, Flags) {
  char out[64];
  // The fourth argument is the bit to change and the fifth the flags so far. Yes sets the bit
  // (0x01 becomes 0x11), no clears it (0x11 becomes 0x01), and another word or a missing option
  // returns the flags as they were.
  EXPECT_EQ(GetOptionFlag("F=Yes", "F=", out, 0x10, 0x01), 0x11u);
  EXPECT_EQ(GetOptionFlag("F=no", "F=", out, 0x10, 0x11), 0x01u);
  EXPECT_EQ(GetOptionFlag("F=other", "F=", out, 0x10, 0x11), 0x11u);
  EXPECT_EQ(GetOptionFlag("G=yes", "F=", out, 0x10, 0x01), 0x01u);

  const char* names[4];
  std::uint16_t lengths[4];
  // Indexes opts afresh on each call, overwriting the shared arrays, and then applies bit 0x4 to
  // flags according to the value of M=.
  auto match = [&](const char* opts, const char* on, const char* off, std::uint32_t flags) {
    const std::uint16_t n = IndexOptions(opts, names, lengths, 4);
    return GetIndexedOptionFlagMatch(names, lengths, n, "M=", out, 0x4, flags, on, off);
  };
  EXPECT_EQ(match("M=inline", "Inline", "Block", 0), 0x4u);
  EXPECT_EQ(match("M=BLOCK", "Inline", "Block", 0x5), 0x1u);
  // With both words given, a value that matches neither keeps the flags at 0x5. With a null off
  // word, as two lines below, whatever is not the on word clears the bit, an empty value included,
  // which leaves 0x1.
  EXPECT_EQ(match("M=third", "Inline", "Block", 0x5), 0x5u);
  EXPECT_EQ(match("M=", "Inline", "Block", 0x5), 0x5u);
  EXPECT_EQ(match("M=third", "Inline", nullptr, 0x5), 0x1u);
  EXPECT_EQ(match("M=", "Inline", nullptr, 0x5), 0x1u);
  // With both words null the plain yes sets the bit. A missing option leaves the flags alone even
  // then.
  EXPECT_EQ(match("M=yes", nullptr, nullptr, 0), 0x4u);
  EXPECT_EQ(match("X=yes", nullptr, nullptr, 0x5), 0x5u);
  const std::uint16_t n = IndexOptions("F=yes", names, lengths, 4);
  EXPECT_EQ(GetIndexedOptionFlag(names, lengths, n, "F=", out, 2, 1), 3u);
}

TEST(Lists, CommaListAndFlagKeywords) {
  const char* list = "bold,italic";
  // An entry must match as a whole and in the same case, so neither the beginning "ital" nor the
  // tail "old" is found.
  EXPECT_EQ(IsInCommaList(list, 11, "italic", 6), 1u);
  EXPECT_EQ(IsInCommaList(list, 11, "bold", 4), 1u);
  EXPECT_EQ(IsInCommaList(list, 11, "ital", 4), 0u);
  EXPECT_EQ(IsInCommaList(list, 11, "Bold", 4), 0u);
  EXPECT_EQ(IsInCommaList(list, 11, "old", 3), 0u);
  // The list ends where its length says, not at the NUL: with length 3 only "bol" is seen, and
  // "bold" is not in it.
  EXPECT_EQ(IsInCommaList(list, 3, "bold", 4), 0u);
  EXPECT_EQ(IsInCommaList(nullptr, 3, "b", 1), 0u);

  struct Case {
    const char* text;
    const char* keyword;
    int at;  // -1: not found
  } cases[] = {
      {"PAGINATE_BEFORE KEEP_TOGETHER", "KEEP_TOGETHER", 16},
      {"PAGINATE_BEFOREKEEP_TOGETHER", "KEEP_TOGETHER", -1},
      {"X_KEEP_TOGETHER", "KEEP_TOGETHER", -1},  // after an underscore
      {"A HIDE_READERS HIDE_READ", "HIDE_READ", 15},
      {"HIDE_READERS", "HIDE_READ", 0},  // at the start any occurrence counts
      {"a hide_read", "HIDE_READ", 2},
      {"", "X", -1},
  };
  for (const auto& c : cases) {
    // In "A HIDE_READERS HIDE_READ" the place at 2 is passed over because letters follow the
    // keyword, and the search goes on to 15. The same word at index 0 is accepted.
    const char* got = FindFlagKeyword(c.text, c.keyword);
    EXPECT_EQ(got == nullptr ? -1 : static_cast<int>(got - c.text), c.at) << c.text;
  }
  // In one pass over a text, each keyword stands where it alone does.
  const char* keywords[] = {"KEEP_TOGETHER", "HIDE_READ", "PAGINATE_BEFORE", "", "KEEP", "HIDE_READERS_X"};
  for (const char* text : {"PAGINATE_BEFORE KEEP_TOGETHER", "HIDE_READERS +KEEP_TOGETHER -hide_read", "KEEP_TOGETHER",
                           "x_keep keep", "", "\xC3\xBC" "ber KEEP_TOGETHER\xC3\xBC"}) {
    const char* found[std::size(keywords)];
    // Fills found with one pointer into the text per keyword, in keyword order, and null where a
    // keyword is missing or empty.
    FindFlagKeywords(text, keywords, std::size(keywords), found);
    for (std::size_t k = 0; k < std::size(keywords); ++k)
      EXPECT_EQ(found[k], FindFlagKeyword(text, keywords[k])) << text << " " << keywords[k];
  }
  // A list longer than one part of the search, its last keywords too.
  std::vector<std::string> many;
  for (int i = 0; i < 70; ++i) many.push_back("W" + std::to_string(i));
  many.push_back("KEEP_TOGETHER");
  many.push_back("HIDE_READ");
  // The pointers are taken only once the list is complete, because growing the vector of strings
  // could move their characters and leave earlier pointers dangling.
  std::vector<const char*> words;
  for (const std::string& w : many) words.push_back(w.c_str());
  const char* text = "w3 W69 -HIDE_READ w64_x KEEP_TOGETHER W0";
  std::vector<const char*> found(words.size());
  FindFlagKeywords(text, words.data(), words.size(), found.data());
  for (std::size_t k = 0; k < words.size(); ++k) EXPECT_EQ(found[k], FindFlagKeyword(text, words[k])) << words[k];
  // The loop above would also pass if both functions returned null, so these two lines demand real
  // hits for W69 and for HIDE_READ, the last keyword.
  EXPECT_NE(found[69], nullptr);
  EXPECT_NE(found[71], nullptr);
}

// Removal takes one of two forms. A plain value is cut out and the rest moves left, while a quoted
// or empty one with text behind it is overwritten with blanks, so later options keep their
// offsets. The name takes 14 characters and 'Y e s' takes 7, which makes 21 blanks. With an
// unclosed quote only the name is blanked.
TEST(RemoveOption, InPlaceForms) {
  const std::string blanks21(21, ' '), blanks14(14, ' ');
  struct Case {
    std::string before;
    std::uint32_t result;
    std::string after;
  } cases[] = {
      {"A=1 OutputToEvent=Yes B=2", 1, "A=1 B=2"},
      {"A=1 OutputToEvent=Yes", 1, "A=1"},
      {"OutputToEvent=Yes", 1, ""},
      {"A=1 OutputToEvent='Y e s' B=2", 1, "A=1 " + blanks21 + " B=2"},
      {"A=1 OutputToEvent='Y e s'", 1, "A=1"},
      {"A=1 OutputToEvent= B=2", 1, "A=1 " + blanks14 + " B=2"},
      {"A=1 OutputToEvent='open B=2", 1, "A=1 " + blanks14 + "'open B=2"},
      {"A=1 outputtoevent=x\n", 1, "A=1"},
      {"A=1,OutputToEvent=x B=2", 1, "A=1,B=2"},
      {"A=1 XOutputToEvent=Yes", 0, "A=1 XOutputToEvent=Yes"},
      {"A=1", 0, "A=1"},
  };
  for (const auto& c : cases) {
    char buf[128];
    std::strcpy(buf, c.before.c_str());
    EXPECT_EQ(RemoveOption(buf, "OutputToEvent="), c.result) << c.before;
    EXPECT_EQ(std::string(buf), c.after) << c.before;
  }
  // The bytes freed by moving the rest left become NULs.
  char buf[32] = "A=1 OutputToEvent=Yes B=2";
  RemoveOption(buf, "OutputToEvent=");
  // The old text was 25 characters long and the new one, "A=1 B=2", is 7, so indexes 7 to 24 are
  // the freed bytes.
  for (int i = 7; i < 25; ++i) EXPECT_EQ(buf[i], '\0');
}

TEST(Css, HasProperty) {
  // Blanks between the property name and its colon are accepted.
  EXPECT_EQ(HasCssProperty("height:2px; width : 5px", "width"), 1u);
  EXPECT_EQ(HasCssProperty("background-color: red", "color"), 0u);
  // The "color" inside "background-color" does not count as a place at all, so the search
  // continues to the later one, unlike in the "widths" case below.
  EXPECT_EQ(HasCssProperty("background-color: red; color: blue", "color"), 1u);
  EXPECT_EQ(HasCssProperty("widths: 1; width: 2", "width"), 0u);  // the first counting one decides
  EXPECT_EQ(HasCssProperty("COLOR:red", "color"), 1u);
  EXPECT_EQ(HasCssProperty("", "color"), 0u);
}

TEST(QuoteOptionValue, QuotesWithAQuoteTheValueDoesNotHold) {
  struct Case {
    const char* value;
    const char* quoted;
  };
  // The quote characters are tried in the order ' " | ~ and the first one that the value lacks is
  // taken. If it holds all four, ~ is used and each ~ in the value is dropped. An "=" becomes "-",
  // so a look-up for "Name=" cannot hit inside the quoted value.
  const Case cases[] = {
      {"left", "'left'"},
      {"", "''"},
      {"Don't", "\"Don't\""},
      {"a'b\"c", "|a'b\"c|"},
      {"a'b\"c|d", "~a'b\"c|d~"},
      {"a'b\"c|d~e~", "~a'b\"c|de~"},
      {"x~y", "'x~y'"},
      {"Tabs=1 Name==2", "'Tabs-1 Name--2'"},
      {"Grüße=Καλημέρα 😀", "'Grüße-Καλημέρα 😀'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteOptionValue(c.value), c.quoted) << c.value;
    std::string out = "Name=";
    // Only the appended value is converted: the "=" of the "Name=" already in the string must
    // survive.
    AppendQuotedOptionValue(&out, c.value);
    EXPECT_EQ(out, std::string("Name=") + c.quoted) << c.value;
  }
}

TEST(StrFindNoCase, Basics) {
  const char* text = "HELLO WORLD";
  // The result points into the searched text, not at a copy, so its offset can be checked. An
  // empty search word finds nothing.
  EXPECT_EQ(StrFindNoCase(text, "world"), text + 6);
  EXPECT_EQ(StrFindNoCase("ab", "abc"), nullptr);
  const char* same = "MiXeD";
  EXPECT_EQ(StrFindNoCase(same, "mixed"), same);
  EXPECT_EQ(StrFindNoCase("", "a"), nullptr);
  EXPECT_EQ(StrFindNoCase("a", ""), nullptr);
  // Texts of 64 KB and more are searched whole.
  std::string big(70000, 'x');
  big += "Needle";
  EXPECT_EQ(StrFindNoCase(big.c_str(), "NEEDLE"), big.c_str() + 70000);
}

}  // namespace
}  // namespace vorta
