// The converter over tables and rules: a 10-column table whose cells carry
// borders, gradients, images and spans, at 100 and 1,000 rows; 100 and
// 1,000 small tables, each nested in a cell of an outer table; 1,000 and
// 10,000 hr elements. Only the conversion is timed (the parse and clean
// happen before the clock starts); each ratio is the ten-times page against
// the small one within one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/htmlimport/import_bench_session.h"
#include "bench/support/ratio.h"
#include "foundation/base/session.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "tests/htmlparse/clean_support.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::TenTimesRatio;

// Writes pages of tables or rules for a given count, converts each into a new item and returns the
// CPU seconds of ConvertHtmlTree alone. The lambdas join a page maker with ConvertSeconds, and
// TenTimesRatio runs them at the small size and at ten times that. A page is written, parsed and
// cleaned anew for each call, before the clock starts. The runs share one session; the item, state
// and context are made for each run and taken down in a fixed order after it.
std::string StyledTable(int rows) {
  std::string page = "<html><body><table border=1 cellspacing=2>";
  for (int r = 0; r < rows; ++r) {
    page += "<tr>";
    for (int c = 0; c < 10; ++c) {
      if (r % 4 == 1 && c == 3) continue;  // under the rowspan of the row above
      // In every third row the ninth cell spans the last two columns, so the row ends here with
      // its ten columns filled.
      if (c == 8 && r % 3 == 0) {
        page += "<td colspan=2 bgcolor=#ccffcc>span</td>";
        break;
      }
      // This cell also fills column 3 of the next row, which is why that row leaves the column
      // out: row 4 has the tall cell and row 5 skips it.
      if (c == 3 && r % 4 == 0) {
        page += "<td rowspan=2 style='background:linear-gradient(to right, red, #0000ff 100%)'>tall</td>";
        continue;
      }
      // The column alone decides the style. Column 7 gets the most: a top border of 7 % 4 = 3px,
      // the image p7.png since 7 % 3 is 1, and middle alignment since 7 % 5 is 2. Each added part
      // starts with its own semicolon.
      std::string style = "border-top-width:" + std::to_string(c % 4) + "px;border-left:thin solid";
      if (c % 3 == 1) style += ";background-image:url(p" + std::to_string(c) + ".png);background-repeat:no-repeat";
      if (c % 5 == 2) style += ";vertical-align:middle";
      page += "<td style='" + style + "' align=center>r" + std::to_string(r) + "c" + std::to_string(c) + "</td>";
    }
    page += "</tr>";
  }
  return page + "</table></body></html>";
}

// Puts four small tables in a row of the outer one. A row opens at i % 4 == 0 and closes at i % 4
// == 3, so count should be a multiple of four for the last row to be closed; 100 and 1,000 give 25
// and 250 rows.
std::string NestedTables(int count) {
  std::string page = "<html><body><table>";
  for (int i = 0; i < count; ++i) {
    if (i % 4 == 0) page += "<tr>";
    page += "<td><table border=1><tr><td>a</td><td bgcolor=red>b</td></tr><tr><td colspan=2>c</td></tr></table></td>";
    if (i % 4 == 3) page += "</tr>";
  }
  return page + "</table></body></html>";
}

// Takes four kinds of rule in turn, a plain one, one with height and width, one with a colour and
// one with a gradient, so 1,000 rules hold 250 of each at any ten-times step.
std::string Rules(int count) {
  std::string page = "<html><body>";
  for (int i = 0; i < count; ++i) {
    switch (i % 4) {
      case 0: page += "<hr>"; break;
      case 1: page += "<hr style='height:2px;width:50%' noshade=noshade>"; break;
      case 2: page += "<hr style='background-color:red;width:200px'>"; break;
      default: page += "<hr style='background:linear-gradient(to right, red, #0000ff 100%)'>"; break;
    }
  }
  return page + "</body></html>";
}

double ConvertSeconds(const std::string& page) {
  test_support::FreshCleaner();
  KeldoSession* session = bench::ImportSession();
  HtmlParse parse;
  ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse);
  test_support::RunTextImportPasses(parse.lexer, parse.root);
  // The state keeps a pointer to this local item, which lives until the function returns and so
  // outlasts the state freed below.
  KeldoRTItem item(session, nullptr);
  OperationState* state = CreateOperationState(session);
  state->item = &item;
  UseDefaultPab(state);
  auto context = std::make_unique<ImportHtmlContext>();
  context->session = session;
  context->lexer = parse.lexer;
  context->basePtSize = 10;
  context->basePabId = 1;
  // Set before the conversion because these pages give lengths in px and in percent.
  SetDefaultUnitFactors(context.get());
  const std::uint8_t sizes[7] = {8, 10, 12, 14, 18, 24, 32};
  std::copy(sizes, sizes + 7, context->sizeTable);
  context->fontStack[0] = FontId{1, 0, 0, 10};
  // An empty string and not null: make_unique sets the single char to zero.
  context->options = std::make_unique<char[]>(1);
  state->writer.importContext = context.get();
  const double start = CpuSeconds();
  ConvertHtmlTree(state, context.get(), bench::FindBodyElement(parse.root), 1);
  const double seconds = CpuSeconds() - start;
  benchmark::DoNotOptimize(context->chainTail);
  // The context belongs to the unique_ptr, so the state lets go of it before being freed. The
  // chain is freed while the context is alive, and the parse last, as the context holds its lexer.
  state->writer.importContext = nullptr;
  FreeImportChain(context.get());
  FreeOperationState(state);
  FreeParse(&parse);
  return seconds;
}

void BM_StyledTableRows(benchmark::State& state) {
  // At 100 rows the whole table is inside the grid; at 1,000 rows 745 of them lie past its 255th
  // row, so this ratio compares two mixes of work.
  TenTimesRatio(state, 100, "rows_ratio", "the conversion failed",
                [](int rows) { return ConvertSeconds(StyledTable(rows)); });
}
BENCHMARK(BM_StyledTableRows)->Iterations(3)->Unit(benchmark::kMillisecond);

// Rows past the grid's 255th take the no-cell path, so the growth of the
// table itself is measured inside the grid too: 25 against 250 rows.
void BM_StyledTableRowsInGrid(benchmark::State& state) {
  TenTimesRatio(state, 25, "rows_ratio", "the conversion failed",
                [](int rows) { return ConvertSeconds(StyledTable(rows)); });
}
BENCHMARK(BM_StyledTableRowsInGrid)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_NestedTables(benchmark::State& state) {
  // The larger page has 250 outer rows, so the outer table stays within the grid at both sizes.
  TenTimesRatio(state, 100, "tables_ratio", "the conversion failed",
                [](int count) { return ConvertSeconds(NestedTables(count)); });
}
BENCHMARK(BM_NestedTables)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Rules(benchmark::State& state) {
  TenTimesRatio(state, 1000, "rules_ratio", "the conversion failed",
                [](int count) { return ConvertSeconds(Rules(count)); });
}
BENCHMARK(BM_Rules)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
