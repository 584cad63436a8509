// The named paragraph styles as CSS rules (RestoreCSSRefs=): the run fills
// the render context's rule store, sorted by element name, and releasing
// the context frees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/elements/colors/palette_table.h"
#include "htmlimport/css/css_rules.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// A named-style record: flags, definition id, the name in its 38 bytes and
// the font id when flag 1 is set.
std::string NamedStyle(std::uint16_t id, const std::string& name, const std::string& font = "") {
  // The body is four zeroed bytes, the id word and the 38-byte name, so a font id starts at offset
  // 44. Byte 0 becomes 1 only when a font is passed.
  std::string body(4, '\0');
  body[0] = font.empty() ? 0 : 1;
  body += RecordList::Word(id);
  std::string field = name;
  // Short names are padded with zeros and longer ones cut at 38 bytes, which keeps the font at its
  // fixed place.
  field.resize(38, '\0');
  return body + field + font;
}

class StyleClasses : public RenderFixture {};

TEST_F(StyleClasses, RulesCarryIdsFontsAndColours) {
  Prepare("RestoreCSSRefs=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  // The braces build the string from four chars and keep the zero byte, where a plain literal
  // would end at it.
  r.add(0xA6, NamedStyle(2, "p", std::string{1, 0, 3, 12}));
  r.add(0xA6, NamedStyle(3, "h2.note", std::string{2, 1, static_cast<char>(250), 14}));
  r.add(0xA6, NamedStyle(4, ".box"));
  r.add(0xA6, NamedStyle(5, "[hidden]"));
  r.add(0xA6, NamedStyle(6, "H2"));
  Pab pab;
  pab.id = 2;
  AddPab(r, pab);
  r.paragraph();
  AddRef(r, 2);
  r.text("text");
  ASSERT_EQ(Render(r), 0);
  const CssRuleStore* store = context_->styleRules;
  ASSERT_NE(store, nullptr);
  // Even the rule for ".box" goes into the element list, under an empty name.
  EXPECT_EQ(store->byId.head, nullptr);
  EXPECT_EQ(store->byClass.head, nullptr);
  struct Expected {
    std::uint16_t id;
    const char* element;
    const char* className;  // null: no condition
    std::uint8_t font[4];
    std::uint32_t colour;
  };
  // The order ignores case: "" first, then h2 and H2 as they were added, then p. Id 5 is absent
  // because "[hidden]" yields no rule. A third font byte of 3 picks palette entry 3, while 250
  // leaves the colour 0.
  const Expected expected[] = {
      {4, "", "box", {0, 0, 0, 0}, 0},
      {3, "h2", "note", {2, 1, 250, 14}, 0},
      {6, "H2", nullptr, {0, 0, 0, 0}, 0},
      {2, "p", nullptr, {1, 0, 3, 12}, kColorPalette[3]},
  };
  const CssRule* rule = store->byElement.head;
  for (const Expected& e : expected) {
    ASSERT_NE(rule, nullptr) << e.id;
    EXPECT_EQ(rule->pabId, e.id);
    ASSERT_NE(rule->selector, nullptr) << e.id;
    EXPECT_EQ(rule->selector->name, e.element);
    EXPECT_EQ(rule->selector->next, nullptr);
    if (e.className == nullptr) {
      EXPECT_EQ(rule->selector->conditions, nullptr) << e.id;
    } else {
      ASSERT_NE(rule->selector->conditions, nullptr) << e.id;
      EXPECT_EQ(rule->selector->conditions->name, "class");
      EXPECT_EQ(rule->selector->conditions->value, e.className);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(rule->font, rule->font + 4), std::vector<std::uint8_t>(e.font, e.font + 4));
    EXPECT_EQ(rule->colour, e.colour) << e.id;
    rule = rule->next;
  }
  EXPECT_EQ(rule, nullptr);
  // From here on store and rule point to freed memory. The context object itself lives until the
  // reset below, so its pointer can still be read back as null.
  FreeRenderContext(session_.get(), context_.get());
  EXPECT_EQ(context_->styleRules, nullptr);
  context_.reset();
}

TEST_F(StyleClasses, NoStoreWithoutTheOption) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  r.add(0xA6, NamedStyle(2, "p"));
  Pab pab;
  pab.id = 2;
  AddPab(r, pab);
  r.paragraph();
  AddRef(r, 2);
  r.text("text");
  ASSERT_EQ(Render(r), 0);
  EXPECT_EQ(context_->styleRules, nullptr);
}

}  // namespace
}  // namespace vorta
