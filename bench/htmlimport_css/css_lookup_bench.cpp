// The CSS queries of the import's element handlers, each ratio measured
// within one run: LookupStyleSheetProperty and StyleAttrElem over every
// element of a 1,000-element page against a style sheet of 1,000 and of
// 10,000 rules (ids, classes and element names); and 10,000 lookups that
// one style-sheet rule answers against the same lookups answered by the
// element's inline style.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/css/css_resolve.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

constexpr int kElements = 1000;

// Holds one parsed page. The pointers in elements lead into the tree owned by parse, so they are
// good only until the destructor frees it, and text is kept beside the tree for the same span.
struct Page {
  explicit Page(const std::string& html) : text(html) {
    BeginCleanerRun();
    InitCleaner(1);
    // Status 0 means the parse succeeded, and with any other status ok stays false.
    ok = ParseMarkup(OpenInputFromString(text.data(), static_cast<std::uint32_t>(text.size())), false, &parse) == 0;
    Collect(parse.root);
  }
  ~Page() { FreeParse(&parse); }
  // Walks siblings in the loop and children by recursion, adding an element before its
  // descendants, so elements is in document order. The search for the two paragraphs in
  // BM_RuleAgainstInlineStyle relies on that order.
  void Collect(HtmlNode* node) {
    for (HtmlNode* n = node; n != nullptr; n = n->next) {
      if (n->type == NodeStartTag || n->type == NodeStartEndTag) elements.push_back(n);
      Collect(n->content);
    }
  }
  std::string text;
  HtmlParse parse;
  bool ok = false;
  std::vector<HtmlNode*> elements;
};

// 1,000 elements in rows of a div holding a p holding a span, with ids and
// classes that some rules of every sheet name.
std::string PageHtml() {
  std::string html = "<body>";
  for (int i = 0; i < kElements / 3; ++i) {
    // The number decides which kind of rule in Sheet fits the div. Row 3 gives 21, a multiple of
    // 3, so the rule for id21 fits; row 4 gives 28, which leaves 1, so the rule for class c28
    // fits; row 2 gives 14, which leaves 2 and has neither. With 1,000 rules the numbers run out
    // at row 143 (1001), while 10,000 rules cover all rows.
    const std::string k = std::to_string(i * 7);
    html += "<div id='id" + k + "' class='c" + k + " box'><p class='c" + std::to_string(i * 3) + "'><span>t" + k +
            "</span></p></div>";
  }
  // The 333 rows hold 999 elements, so body and this last paragraph are what carry the page past
  // the kElements check in BM_SheetLookupGrowth.
  return html + "<p>end</p></body>";
}

// A null kindName makes a rule with an element name alone. The id and class rules pass an empty
// element and carry their test in the condition instead.
CssRule* NewRule(const std::string& element, const char* kindName, std::uint16_t kind, const std::string& value,
                 const char* declarations) {
  CssRule* rule = NewCssRule();
  rule->selector = NewCssSelector(element, 0);
  if (kindName != nullptr) AddSelectorCondition(rule->selector, kindName, std::string_view(value), kind);
  SetRuleDeclarations(rule, declarations);
  return rule;
}

// A sheet of `n` rules: a third each by id, by class and by element name.
CssRuleStore* Sheet(int n) {
  CssRuleStore* store = NewCssRuleStore();
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    switch (i % 3) {
      case 0:
        AddCssRule(store, NewRule("", "id", css::kId, "id" + k, "margin: 1px 2px; font-weight: bold"));
        break;
      case 1:
        AddCssRule(store, NewRule("", "class", css::kClass, "c" + k, "color: red; border: 1px solid blue"));
        break;
      default:
        // Numbers such as 2, 32 and 62 name span, which makes 34 span rules out of 1,000 and 334
        // out of 10,000. The others name elements like t5 that the page doesn't contain, so they
        // only add to the sheet's size.
        AddCssRule(store, NewRule(i % 30 == 2 ? "span" : "t" + k, nullptr, 0, "", "text-align: center"));
        break;
    }
  }
  return store;
}

double LookOverPage(const Page& page, CssRuleStore* store) {
  const double start = CpuSeconds();
  const StyleNames names{{"b", "strong", nullptr, nullptr}};
  for (HtmlNode* node : page.elements) {
    // margin-left and border-top-width are parts of the margin and border shorthands that Sheet
    // declares, while color and text-align are declared under their own names.
    for (const char* name : {"color", "margin-left", "border-top-width", "text-align"}) {
      std::uint32_t owned = 0;
      const char* value = LookupStyleSheetProperty(node, name, &owned, store);
      if (owned == 1) CleanerFree(const_cast<char*>(value));
      std::uint16_t found = 0;
      // Cleared again because the first lookup may have left a 1 here, which would be taken as
      // ownership of the second value.
      owned = 0;
      value = StyleAttrElem(node, name, "align", names, &found, 1, &owned, store);
      if (owned == 1) CleanerFree(const_cast<char*>(value));
      benchmark::DoNotOptimize(value);
    }
  }
  return CpuSeconds() - start;
}

void BM_SheetLookupGrowth(benchmark::State& state) {
  const Page page(PageHtml());
  // Checked before the sheets are built, so the early return has no store to delete.
  if (!page.ok || page.elements.size() < kElements) {
    state.SkipWithError("the page did not parse");
    return;
  }
  CssRuleStore* few = Sheet(1000);
  CssRuleStore* many = Sheet(10000);
  Ratio(
      state, [&] { return LookOverPage(page, few); }, [&] { return LookOverPage(page, many); },
      {.ratio = "ten_times_rules", .first = "rules_1000_ms", .second = "rules_10000_ms"});
  // Both stores are deleted only after Ratio returns, since its callbacks use them in every round.
  DeleteCssRuleStore(few, css::kFreeObject);
  DeleteCssRuleStore(many, css::kFreeObject);
}
BENCHMARK(BM_SheetLookupGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

double Lookups(HtmlNode* node, CssRuleStore* store) {
  const double start = CpuSeconds();
  for (int i = 0; i < 10000; ++i) {
    std::uint32_t owned = 0;
    const char* value = GetNodeStyleProperty(node, "border-left-color", &owned, store);
    // A lookup without an answer ends the timing with -1, which stands for failure and not for a
    // duration.
    if (value == nullptr) return -1;
    if (owned == 1) CleanerFree(const_cast<char*>(value));
  }
  return CpuSeconds() - start;
}

void BM_RuleAgainstInlineStyle(benchmark::State& state) {
  // Both paragraphs get the same border-left declaration, one from its style attribute and one
  // from the rule for class x, so the two timings differ only in where the value comes from.
  const Page page(
      "<body><p style='border-left: 2px dotted #ff0000'>inline</p><p class='x'>sheet</p></body>");
  HtmlNode* inlineP = nullptr;
  HtmlNode* sheetP = nullptr;
  // The first p fills inlineP and a later one goes to sheetP, so the inline paragraph has to come
  // first in the markup.
  for (HtmlNode* n : page.elements)
    if (n->element != nullptr && std::string_view(n->element) == "p") (inlineP == nullptr ? inlineP : sheetP) = n;
  if (inlineP == nullptr || sheetP == nullptr) {
    state.SkipWithError("the page did not parse");
    return;
  }
  CssRuleStore* store = NewCssRuleStore();
  AddCssRule(store, NewRule("", "class", css::kClass, "x", "border-left: 2px dotted #ff0000"));
  Ratio(
      state, [&] { return Lookups(inlineP, store); }, [&] { return Lookups(sheetP, store); },
      {.ratio = "rule_to_inline", .first = "inline_ms", .second = "rule_ms", .failure = "a lookup found nothing"});
  DeleteCssRuleStore(store, css::kFreeObject);
}
BENCHMARK(BM_RuleAgainstInlineStyle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace vorta
