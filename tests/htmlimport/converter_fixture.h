// The converter's tests: a parsed page converted from its body into the
// import's chain, and the chain as short record texts.
#pragma once

#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "htmlimport/handlers/element_handlers.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta::test_support {

using Records = std::vector<std::string>;
struct Case {
  const char* html;
  Records want;
};

class ConverterTest : public ImportHandlersTest {
 protected:
  void SetUp() override {
    ImportHandlersTest::SetUp();
    Reset();
  }

  // The page converted from its body (or its root without one).
  Records Convert(const std::string& html) {
    page_ = Page(html);
    HtmlNode* body = Find(page_->parse.root, "body");
    ConvertHtmlTree(state_, &Context(), body != nullptr ? body : page_->parse.root->content, 1);
    return Summary();
  }

  // The whole document, head included.
  Records ConvertWhole(const std::string& html) {
    page_ = Page(html);
    ConvertHtmlTree(state_, &Context(), page_->parse.root->content, 1);
    return Summary();
  }

  // Paragraphs "P", definitions "D<id>", references "R<id>", text runs as
  // T(face,attributes,colour,size)"text", BEGIN and END as B and E with
  // the construct, others as their signature in hex.
  Records Summary() const {
    Records out;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next) {
      const std::uint8_t* d = n->data;
      char line[64];
      switch (n->signature) {
        case 0x81: out.emplace_back("P"); break;
        case 0xFF82: out.push_back("D" + std::to_string(GetU16(d, 4))); break;
        case 0x83: out.push_back("R" + std::to_string(GetU16(d, 2))); break;
        case 0xFF85:
        case 0xFFE4: {
          std::snprintf(line, sizeof line, "%s(%u,%X,%u,%u)", n->signature == 0xFF85 ? "T" : "RT", d[4], d[5], d[6],
                        d[7]);
          out.push_back(line + ("\"" + Escaped(std::string_view(reinterpret_cast<const char*>(d) + 8, n->length - 8)) +
                                "\""));
          break;
        }
        case 221:
        case 222:
          std::snprintf(line, sizeof line, "%c%X", n->signature == 221 ? 'B' : 'E', GetU16(d, 4));
          out.emplace_back(line);
          break;
        default:
          std::snprintf(line, sizeof line, "%X", n->signature);
          out.emplace_back(line);
      }
    }
    return out;
  }

  // The chain's definition of the id, or null.
  const std::uint8_t* Definition(std::uint16_t id) const {
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next)
      if (n->signature == 0xFF82 && GetU16(n->data, 4) == id) return n->data;
    return nullptr;
  }

  void ExpectCases(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      Reset();
      EXPECT_EQ(Convert(cases[i].html), cases[i].want) << cases[i].html;
    }
  }

  // A new import in the same operation: empty chain, fresh context.
  void Reset() {
    FreeImportChain(&Context());
    FreeRuleStore();
    page_.reset();
    const std::uint32_t flags = Context().importFlags;
    const std::uint32_t tableLevel = Context().tableLevel;
    context_ = std::make_unique<ImportHtmlContext>();
    state_->writer.importContext = context_.get();
    ImportHtmlContext& c = Context();
    c.session = session();
    c.basePtSize = 10;
    const std::uint8_t sizes[7] = {8, 10, 12, 14, 18, 24, 32};
    std::copy(sizes, sizes + 7, c.sizeTable);
    const std::uint8_t headings[6] = {20, 16, 12, 10, 9, 7};
    for (int i = 0; i < 6; ++i) c.headingFonts[i] = FontId{0, kAttrBold, 0, headings[i]};
    c.fontStack[0] = FontId{1, 0, 0, 10};
    Context().importFlags = flags;
    Context().tableLevel = tableLevel;
    state_->highestPabId = 0;
    UseDefaultPab(state_);
    PutU16(state_->writer.currentPabReference, 2, 1);
    Context().basePabId = 1;
    WriteFontId(item_->state->defaultText + 4, FontId{1, 0, 0, 10});
  }

  std::unique_ptr<TextParse> page_;
};

}  // namespace vorta::test_support
