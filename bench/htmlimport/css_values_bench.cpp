// Growth of the values the HTML converter reads, each 10x input against
// the smaller one within one run: the style-sheet parser over 1,000 and
// 10,000 rules; paragraph spacing and border sets of 1,000 and 10,000
// elements nested three deep in styled divs; and the span map and column
// widths of 10-column tables with spans at 25 and 250 rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "foundation/base/session.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/css_parse.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "htmlimport/tables/table_grid.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::TenTimesRatio;

// Makes style sheets, styled pages and spanned tables in memory, runs one step of the value
// reading over them and returns the CPU seconds of that step, or -1 when a run failed. A benchmark
// hands such a function to TenTimesRatio with the smaller size, the counter's name and the failure
// message. Page holds a parsed tree, and Context the session, its state and the import context
// that the calls take. Both are built before the clock starts. Collected nodes are borrowed from
// the Page, so it must outlive them.
struct Page {
  explicit Page(const std::string& html) : text(html) {
    BeginCleanerRun();
    InitCleaner(1);
    ok = ParseMarkup(OpenInputFromString(text.data(), static_cast<std::uint32_t>(text.size())), false, &parse) == 0;
  }
  ~Page() { FreeParse(&parse); }
  // Siblings are taken by the loop and children by recursion, so the stack grows with the nesting
  // and not with the page's length. Matches are appended to out, which is not cleared, so calls
  // for several names can add up in one vector.
  void Collect(HtmlNode* node, std::string_view name, std::vector<HtmlNode*>* out) {
    for (HtmlNode* n = node; n != nullptr; n = n->next) {
      if (n->type == NodeStartTag && n->element != nullptr && name == n->element) out->push_back(n);
      Collect(n->content, name, out);
    }
  }
  // The input is opened over this copy and not over the caller's string, which for a temporary
  // such as NestedPage's result is gone once the Page is constructed.
  std::string text;
  HtmlParse parse;
  bool ok = false;
};

struct Context {
  Context() {
    SetDefaultUnitFactors(&import);
    session->state = state.get();
    import.session = session.get();
  }
  ~Context() {
    // The store may come from ParseCssText or be set by OverElements; either way it is released
    // here.
    if (import.ruleStore != nullptr) DeleteCssRuleStore(import.ruleStore, css::kFreeObject);
  }
  // Members are destroyed in reverse order, so import goes before the session it points to, and
  // the session before its state.
  std::unique_ptr<SessionState> state = std::make_unique<SessionState>();
  std::unique_ptr<KeldoSession> session = std::make_unique<KeldoSession>();
  ImportHtmlContext import;
};

// One rule a line, in turn a class with a descendant, an id, and a class with a pseudo-element
// behind a comment: 1,000 rules give 334, 333 and 333. ParseSheet relies on the newline that ends
// each rule.
std::string RuleSheet(int rules) {
  std::string sheet;
  for (int i = 0; i < rules; ++i) {
    const std::string k = std::to_string(i);
    switch (i % 3) {
      case 0: sheet += "div.c" + k + " p { margin-left: 0.5in; color: red }\n"; break;
      case 1: sheet += "#id" + k + " { border-bottom-width: 2px }\n"; break;
      default: sheet += "/* rule " + k + " */ span.s" + k + ":before { content: x }\n"; break;
    }
  }
  return sheet;
}

double ParseSheet(int rules) {
  const std::string sheet = RuleSheet(rules);
  Context c;
  const double start = CpuSeconds();
  // The parser reads at most 65,535 bytes a call, as the import feeds it.
  for (std::size_t at = 0; at < sheet.size();) {
    std::size_t end = std::min(sheet.size(), at + 60000);
    // Moves the cut back to just past the last newline in the window, so that no rule is split
    // between calls. If that newline is at 59,980, the piece ends at 59,981 and the next one
    // starts there. A rule is far shorter than the window, so at moves on in each turn.
    end = sheet.rfind('\n', end - 1) + 1;
    if (ParseCssText(&c.import, nullptr, sheet.data() + at, static_cast<std::uint32_t>(end - at)) != 0) return -1;
    at = end;
  }
  const double seconds = CpuSeconds() - start;
  // A run that stored no class rule counts as failed, so that reading nothing is not taken for
  // speed.
  return c.import.ruleStore != nullptr && c.import.ruleStore->byClass.count > 0 ? seconds : -1;
}

void BM_ParseCssTextGrowth(benchmark::State& state) {
  TenTimesRatio(state, 1000, "ten_times_ratio", "no rules were read", ParseSheet);
}
BENCHMARK(BM_ParseCssTextGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

std::string NestedPage(int elements) {
  std::string html = "<body>";
  // Three elements a group, so 1,000 gives 333 groups with 999 elements. The groups are siblings:
  // a larger page gets longer, not deeper.
  for (int i = 0; i < elements / 3; ++i)
    html += "<div style='margin-left:0.25in;padding-left:2px'><div class='box' style='border-style:solid'>"
            "<p style='margin-bottom:0.2in;text-indent:5%'>t</p></div></div>";
  return html + "</body>";
}

template <typename Each>
double OverElements(int elements, Each each) {
  Page page(NestedPage(elements));
  if (!page.ok) return -1;
  std::vector<HtmlNode*> nodes;
  // All divs come first and then all paragraphs, not document order: 666 and 333 for a size of
  // 1,000.
  for (const char* name : {"div", "p"}) page.Collect(page.parse.root, name, &nodes);
  Context c;
  c.import.ruleStore = NewCssRuleStore();
  // The sheet has 200 rules at both sizes, so only the number of elements grows. None of its
  // selectors matches the page, which has no ids or spans and no class but box; the values come
  // from the style attributes.
  const std::string sheet = RuleSheet(200);
  ParseCssText(&c.import, nullptr, sheet.data(), static_cast<std::uint32_t>(sheet.size()));
  std::string text;
  const double start = CpuSeconds();
  for (HtmlNode* n : nodes) each(&c.import, n, &text);
  const double seconds = CpuSeconds() - start;
  benchmark::DoNotOptimize(text);
  return seconds;
}

void BM_ParagraphSpacingGrowth(benchmark::State& state) {
  TenTimesRatio(state, 1000, "ten_times_ratio", "the page did not parse", [](int n) {
    return OverElements(n, [](ImportHtmlContext* c, HtmlNode* node, std::string* text) {
      CalcParagraphSpacingFromHTML(c, node, text);
    });
  });
}
BENCHMARK(BM_ParagraphSpacingGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_BorderSetGrowth(benchmark::State& state) {
  TenTimesRatio(state, 1000, "ten_times_ratio", "the page did not parse", [](int n) {
    return OverElements(n, [](ImportHtmlContext* c, HtmlNode* node, std::string* text) {
      CalcBorderSetFromHTML(c, node, text, border_mode::kEverySide);
    });
  });
}
BENCHMARK(BM_BorderSetGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

std::string SpannedTable(int rows) {
  std::string html = "<table style='width:6in'><colgroup><col width=1in><col width=10%></colgroup>";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    // Six cells that take 2+1+3+1+1+1 = 9 columns. The first also covers two columns of the next
    // row, so that row's own cells start at the third column.
    if (r % 5 == 0) html += "<td rowspan=2 colspan=2>a</td><td>b</td><td colspan=3>c</td><td>d</td><td>e</td>"
                            "<td rowspan=3>f</td>";
    else html += "<td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td><td>8</td>";
    html += "</tr>";
  }
  return html + "</table>";
}

double TableGrid(int rows) {
  Page page(SpannedTable(rows));
  std::vector<HtmlNode*> tables;
  page.Collect(page.parse.root, "table", &tables);
  if (!page.ok || tables.empty()) return -1;
  Context c;
  c.import.tableLevel = 1;
  c.state->tableWidthAtLevel[0] = 8640;
  // The result is the time of all 20 rounds at either size, which leaves the ratio as it is.
  constexpr int kRepeats = 20;
  const double start = CpuSeconds();
  for (int i = 0; i < kRepeats; ++i) {
    // Clearing first makes each round build the span map anew, and the map is in place before the
    // widths are worked out.
    ClearTableGrid(&c.import, 1);
    BuildTableSpanMap(&c.import, tables[0]->content);
    CalcColumnWidthsFromHTML(&c.import, tables[0], 10);
  }
  return CpuSeconds() - start;
}

void BM_TableGridGrowth(benchmark::State& state) {
  // The larger size, 250 rows, still fits in the grid's 255.
  TenTimesRatio(state, 25, "ten_times_ratio", "the table did not parse", TableGrid);
}
BENCHMARK(BM_TableGridGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
