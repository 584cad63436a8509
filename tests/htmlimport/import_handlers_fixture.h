// The element handlers' tests: a parsed page, an import context whose
// chain receives every record the operation writes, and the chain as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/tree/html_node.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/htmlimport/value_fixture.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta::test_support {

// Builds the context by hand instead of running an entry, so a test can call element handlers
// directly and read what they wrote through Chain().
class ImportHandlersTest : public testing::DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    FreshCleaner();
    InstallHtmlImport();
    item_ = new KeldoRTItem(session(), nullptr);
    state_ = CreateOperationState(session());
    ASSERT_NE(state_, nullptr);
    state_->item = item_;
    context_ = std::make_unique<ImportHtmlContext>();
    ImportHtmlContext& c = *context_;
    c.session = session();
    // Sizes and fonts match the defaults the entries produce: base 10, Size3 12, H1 bold at 20
    // points and a 10 point default font.
    c.basePtSize = 10;
    const std::uint8_t sizes[7] = {8, 10, 12, 14, 18, 24, 32};
    std::copy(sizes, sizes + 7, c.sizeTable);
    const std::uint8_t headings[6] = {20, 16, 12, 10, 9, 7};
    for (int i = 0; i < 6; ++i) c.headingFonts[i] = FontId{0, kAttrBold, 0, headings[i]};
    c.fontStack[0] = FontId{1, 0, 0, 10};
    // From here on, records written through the operation's writer go to this context's chain.
    state_->writer.importContext = &c;
  }
  // The writer lets go of the context first, so nothing can write to it during the clean-up. Chain
  // and rule store are freed while the context that holds them still exists.
  void TearDown() override {
    state_->writer.importContext = nullptr;
    FreeImportChain(context_.get());
    FreeRuleStore();
    FreeOperationState(state_);
    delete item_;
    ReleaseRecordSession(session());
    context_.reset();
    DataStoreTest::TearDown();
  }

  ImportHtmlContext& Context() { return *context_; }

  // The style-sheet rules a converted page's <style> text left, as the
  // import's own clean-up frees them.
  void FreeRuleStore() {
    if (context_->ruleStore != nullptr) DeleteCssRuleStore(context_->ruleStore, css::kFreeObject);
    // Cleared so that a test may call this itself and TearDown can call it again.
    context_->ruleStore = nullptr;
  }

  // A page whose lexer the context reads.
  std::unique_ptr<TextParse> Page(const std::string& html) {
    auto page = std::make_unique<TextParse>(html);
    context_->lexer = page->parse.lexer;
    return page;
  }

  static HtmlNode* Find(HtmlNode* node, const char* name, int skip = 0) { return FindElement(node, name, skip); }
  // Collects text nodes in document order, over the node, its later siblings and all their
  // content. It adds to the vector without emptying it.
  static void TextNodes(HtmlNode* node, std::vector<HtmlNode*>* out) {
    for (HtmlNode* n = node; n != nullptr; n = n->next) {
      if (n->type == NodeText) out->push_back(n);
      TextNodes(n->content, out);
    }
  }

  // Each record of the chain: text runs as T<sig>(face,attributes,colour,size)"text",
  // BEGIN and END as B<construct> and E<construct>, other records as their
  // signature and bytes in hex.
  std::vector<std::string> Chain() const {
    std::vector<std::string> out;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next) {
      const std::uint8_t* d = n->data;
      char line[96];
      // Bytes 4 to 7 hold face, attributes, colour and size, and the text starts at byte 8. A 10
      // point run of "x" in face 1 reads TFF85(1,00,0,10)"x".
      if (n->signature == 0xFF85 || n->signature == 0xFFE4) {
        std::snprintf(line, sizeof line, "T%X(%u,%02X,%u,%u)", n->signature, d[4], d[5], d[6], d[7]);
        std::string text = line;
        text += "\"" + Escaped(std::string_view(reinterpret_cast<const char*>(d) + 8, n->length - 8)) + "\"";
        out.push_back(text);
      } else if (n->signature == 221 || n->signature == 222) {
        // The construct is the 16-bit number at byte 4, after the record's header.
        std::snprintf(line, sizeof line, "%c%X", n->signature == 221 ? 'B' : 'E', GetU16(d, 4));
        out.emplace_back(line);
      } else {
        std::string text;
        std::snprintf(line, sizeof line, "%X:", n->signature);
        text = line;
        // The header bytes are printed too, so the record 81 04 00 00 reads "81:81040000".
        for (std::uint32_t i = 0; i < n->length; ++i) {
          std::snprintf(line, sizeof line, "%02X", d[i]);
          text += line;
        }
        out.push_back(text);
      }
    }
    return out;
  }

  KeldoRTItem* item_ = nullptr;
  OperationState* state_ = nullptr;
  std::unique_ptr<ImportHtmlContext> context_;
};

}  // namespace vorta::test_support
