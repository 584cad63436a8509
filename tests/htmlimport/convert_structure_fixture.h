// The converter's structure tests: a page converted from its body into the
// import's chain, described one record a word.
#pragma once

#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "htmlimport/css_parse.h"
#include "htmlimport/css_rules.h"
#include "htmlimport/pending.h"
#include "richtext/engine/op_records.h"
#include "richtext/records/para/pab_definition.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta::test_support {

class ConvertStructureTest : public ImportHandlersTest {
 protected:
  void SetUp() override {
    ImportHandlersTest::SetUp();
    UseDefaultPab(state_);
  }
  void TearDown() override {
    if (Context().ruleStore != nullptr) DeleteCssRuleStore(Context().ruleStore, css::kFreeObject);
    Context().ruleStore = nullptr;
    ImportHandlersTest::TearDown();
  }

  // Converts the body of `html` (with `css` as the import's style sheet)
  // and keeps the page until the next conversion.
  void Convert(const std::string& html, const std::string& css = "") {
    FreeImportChain(&Context());
    page_.reset();
    page_ = Page(html);
    if (!css.empty()) {
      if (Context().ruleStore == nullptr) Context().ruleStore = new CssRuleStore();
      ParseCssText(&Context(), nullptr, css.c_str(), static_cast<std::uint32_t>(css.size()));
    }
    HtmlNode* body = Find(page_->parse.root, "body");
    ASSERT_NE(body, nullptr) << html;
    ConvertHtmlTree(state_, &Context(), body, 1);
  }

  // P paragraph, D<id>[:list type] definition, R<id> reference, T"text",
  // B/E<construct> BEGIN and END, S section record, H hotspot begin,
  // h<sig> hotspot end, < and > pass-through begin and end, else the
  // signature in hex.
  static std::string Describe(const RecordNode* n) {
    const std::uint8_t* d = n->data;
    char line[64];
    switch (n->signature) {
      case 0x81: return "P";
      case 0x83: return "R" + std::to_string(GetU16(d, 2));
      case 0xFF82: {
        const PabDefinition pab = PabFromBytes(d, n->length);
        char type[kPabDescribeSize];
        PabDescribe(pab, type, true, kMemberListType);
        return "D" + std::to_string(pab.Id) + (type[0] != '\0' ? std::string(":") + type : "");
      }
      case 0xFF85:
      case 0xFFE4:
        return "T\"" + Escaped(std::string_view(reinterpret_cast<const char*>(d) + 8, n->length - 8)) + "\"";
      case 221:
      case 222:
        std::snprintf(line, sizeof line, "%c%X", n->signature == 221 ? 'B' : 'E', GetU16(d, 4));
        return line;
      case 0xFFCC: return "<";
      case 0xFFCD: return ">";
      case 0xFFAD: return "H";
      case 0xAE: return "h";
      default:
        std::snprintf(line, sizeof line, "%X", n->signature);
        return line;
    }
  }
  std::string Records() const {
    std::string out;
    for (const RecordNode* n = Context().chainHead; n != nullptr; n = n->next) {
      if (!out.empty()) out += ' ';
      out += Describe(n);
    }
    return out;
  }
  ImportHtmlContext& Context() const { return *context_; }
  // The definition records in chain order.
  std::vector<PabDefinition> Definitions() const {
    std::vector<PabDefinition> out;
    for (const RecordNode* n = Context().chainHead; n != nullptr; n = n->next)
      if (n->signature == 0xFF82) out.push_back(PabFromBytes(n->data, n->length));
    return out;
  }

  std::unique_ptr<TextParse> page_;
};

}  // namespace vorta::test_support
