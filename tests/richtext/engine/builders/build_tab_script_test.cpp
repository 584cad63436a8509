// The "$HTMLCode" item of the browser script and pass-through HTML text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/store/core/item.h"
#include "richtext/engine/builders/build_tab_script.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

// Checks that WriteTabSwitchScriptItem keeps one script item on the note and that
// AppendPassthruHtmlText adds block records only when none are open. TabScriptTest reads the item
// back in two steps: Code() copies the value out of the store and counts the items of that name,
// then Parse() splits the copy into signatures and script texts. The pass-through test looks at
// the records put out through the writer state instead.
struct StoredCode {
  std::uint16_t type = 0;
  Bytes value;  // after the type word
  int items = 0;
};

class TabScriptTest : public BuilderStateTest {
 protected:
  StoredCode Code() {
    StoredCode code;
    BlockId item, value;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    // A missing item returns the defaults, so items stays 0 and value stays empty.
    if (ItemInfo(note_, "$HTMLCode", 9, &item, &type, &value, &length) != 0) return code;
    code.type = type;
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    // The stored length counts the two-byte type word, so offsets into value are two lower than in
    // the item. The copy is taken while the value is still locked.
    code.value.assign(bytes + 2, bytes + length);
    ValueUnlock(value);
    code.items = 1;
    for (BlockId at = item, next; ItemInfoNext(note_, at, "$HTMLCode", 9, &next, nullptr, nullptr, nullptr) == 0;
         at = next)
      ++code.items;
    return code;
  }
  // The scripts of the two events and the signatures in stored order.
  static void Parse(const Bytes& v, Sigs* sigs, std::vector<std::string>* scripts) {
    std::size_t at = 0;
    while (at + 4 <= v.size()) {
      const std::uint16_t sig = GetU16(v.data(), at);
      sigs->push_back(sig);
      if (sig == 0xFFDC) {
        // The count at offset 6 includes a pad byte, so a script handed back here may end in NUL.
        // Other records are stepped over by the length word at offset 2.
        const std::uint16_t n = GetU16(v.data(), at + 6);
        scripts->emplace_back(v.begin() + static_cast<std::ptrdiff_t>(at + 18),
                              v.begin() + static_cast<std::ptrdiff_t>(at + 18 + n));
        at += 18 + n;
      } else {
        at += GetU16(v.data(), at + 2);
      }
    }
  }
};

TEST_F(TabScriptTest, TheItemIsACompositeOfTwoEventsAndTheirEntries) {
  ASSERT_EQ(WriteTabSwitchScriptItem(note_, nullptr), 0);
  ASSERT_EQ(WriteTabSwitchScriptItem(note_, "\rvar extra=1;"), 0);
  const StoredCode code = Code();
  EXPECT_EQ(code.type, item_type::kComposite);
  EXPECT_EQ(code.items, 1) << "the old item is replaced";
  Sigs sigs;
  std::vector<std::string> scripts;
  Parse(code.value, &sigs, &scripts);
  EXPECT_EQ(sigs, (Sigs{0xFFF9, 0xFFDC, 0xFFF9, 0xFFDC, 0xFF5F, 0xFF5F}));
  ASSERT_EQ(scripts.size(), 2u);
  const std::string& page = scripts[0];
  EXPECT_EQ(page.find('\r'), std::string::npos) << "line breaks are stored as NUL bytes";
  // The extra text is 13 bytes with its CR turned into NUL, and it must come last. If the script
  // as a whole was odd, one pad NUL follows and the expected start moves back by one.
  EXPECT_EQ(page.rfind(std::string("\0var extra=1;", 13)), page.size() - 13 - (page.back() == '\0' ? 1 : 0));
  for (const char* function : {"function switchTab(", "function expandCollapseSection(", "function collapseSections(",
                               "function switchCaption(", "function loadActiveElements(", "function toEditMode(",
                               "function toReadMode(", "function loadMireldaDesign("})
    EXPECT_NE(page.find(function), std::string::npos) << function;
  EXPECT_EQ(scripts[1], std::string("{loadMireldaDesign();loadActiveElements();}\0", 44)) << "odd: one pad byte";
  EXPECT_EQ(GetU16(code.value.data(), 8), 15);
  EXPECT_EQ(GetU16(code.value.data(), 10), 4);
}

TEST_F(TabScriptTest, TheScriptsParseAsJavaScript) {
  ASSERT_EQ(WriteTabSwitchScriptItem(note_, nullptr), 0);
  Sigs sigs;
  std::vector<std::string> scripts;
  Parse(Code().value, &sigs, &scripts);
  ASSERT_EQ(scripts.size(), 2u);
  const std::string path = std::string(::testing::TempDir()) + "tab_switch_script.js";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  for (const std::string& script : scripts) {
    // NUL is not legal in JavaScript source, so stored line breaks and pad bytes go out as
    // newlines.
    for (char c : script) std::fputc(c == '\0' ? '\n' : c, file);
    std::fputc('\n', file);
  }
  std::fclose(file);
  // The file is closed by now, so node sees all of it. The check parses without running, and it
  // also fails on a machine where node cannot be started.
  EXPECT_EQ(std::system(("node --check '" + path + "'").c_str()), 0) << "node refuses the script";
  std::remove(path.c_str());
}

TEST_F(TabScriptTest, AnOddScriptGetsAPadByteItsPartCounts) {
  ASSERT_EQ(WriteTabSwitchScriptItem(note_, nullptr), 0);
  const std::uint32_t plain = GetU32(Code().value.data(), 12);
  // Either choice makes the total odd: an even script gains one byte, an odd one gains two.
  const char* extra = plain % 2 == 0 ? "x" : "xy";
  ASSERT_EQ(WriteTabSwitchScriptItem(note_, extra), 0);
  const Bytes v = Code().value;
  const std::uint32_t n = GetU32(v.data(), 12);
  ASSERT_EQ(n % 2, 1u);
  // The first record takes 32 bytes and holds the unpadded length n at offset 12, while the script
  // record behind it counts the pad. With n = 101 its length is 120, its text count 102, and the
  // pad byte lies at 151.
  EXPECT_EQ(GetU16(v.data(), 32 + 2), n + 18 + 1);
  EXPECT_EQ(GetU16(v.data(), 32 + 6), n + 1);
  EXPECT_EQ(v[32 + 18 + n], 0);
}

TEST_F(TabScriptTest, AnExtraTextBeyondOnePartChangesNothing) {
  ASSERT_EQ(WriteTabSwitchScriptItem(note_, nullptr), 0);
  const Bytes before = Code().value;
  // This text fills a part by itself, so the built-in script takes it past the limit. The refusal
  // has to come before the old item is touched.
  const std::string extra(kScriptPartMaximum, 'x');
  EXPECT_EQ(WriteTabSwitchScriptItem(note_, extra.c_str()), lib::kRefused);
  EXPECT_EQ(Code().value, before);
}

TEST_F(TabScriptTest, PassThroughTextOpensABlockOnlyWhenNoneIsOpen) {
  ASSERT_EQ(AppendPassthruHtmlText("<b>", 0, state_), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{0xFFCC, 0xFF85, 0xFFCD}));
  EXPECT_EQ(state_->writer.passThroughHtmlOpen, 0u);
  state_->writer.passThroughHtmlOpen = 1;
  // With the flag set, only a run is added, holding the first 3 of the 4 characters, and the block
  // is left open.
  ASSERT_EQ(AppendPassthruHtmlText("<i>x", 3, state_), 0);
  const std::vector<Rec> out = Out();
  EXPECT_EQ(SigsOf(out), (Sigs{0xFFCC, 0xFF85, 0xFFCD, 0xFF85}));
  EXPECT_EQ(out.back().Text(8, 3), "<i>");
  EXPECT_EQ(state_->writer.passThroughHtmlOpen, 1u);
}

}  // namespace
}  // namespace vorta::testing
