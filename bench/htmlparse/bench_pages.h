// Pages, clocks and ratio reporting shared by the parser's benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <time.h>

#include <cstddef>
#include <string>

#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_runtime.h"

namespace vorta::bench_pages {

constexpr std::size_t kMegabyte = 1 << 20;

// A page of mixed markup of about the size.
inline std::string Markup(std::size_t bytes) {
  const std::string block =
      "<div class=\"section\" id=\"s\"><h2>Heading &amp; title</h2>\n"
      "<p>Some <b>bold</b>, <i>italic</i> and <a href=\"http://example.com/page?a=1&amp;b=2\">linked</a> text, "
      "with an entity &copy; and a <span style=\"color: red\">span</span>.</p>\n"
      "<ul><li>first item<li>second <em>item</em></ul>\n"
      "<table border=1 summary=\"s\"><tr><td>cell</td><td align=right>42</td></tr><tr><td>row</td><td>two</td></tr>"
      "</table>\n<p>Unclosed paragraph<br>with a break\n</div>\n";
  std::string page = "<html><head><title>Bench</title></head><body>\n";
  while (page.size() < bytes) page += block;
  return page + "</body></html>\n";
}

// CPU time of this thread: the machine is shared, so wall time says little.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void Prepare() {
  ResetCleanerOptions();
  InitCleaner(1);
  InitCleaner(0);
}

inline double Libxml2Seconds(const std::string& page) {
  const double start = CpuSeconds();
  htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  xmlFreeDoc(doc);
  return CpuSeconds() - start;
}

// Times both in every iteration and reports second / first.
template <typename First, typename Second>
void Ratio(benchmark::State& state, First first, Second second) {
  double a = 0, b = 0;
  for (auto _ : state) {
    a += first();
    b += second();
  }
  state.counters["first_ms"] = a * 1000 / static_cast<double>(state.iterations());
  state.counters["second_ms"] = b * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = b / a;
}

}  // namespace vorta::bench_pages
