// Pages and the libxml2 baseline shared by the parser's benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <cstddef>
#include <string>

#include "bench/support/ratio.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"

namespace vorta::bench_pages {

using bench::CpuSeconds;
using bench::Ratio;

constexpr std::size_t kMegabyte = 1 << 20;

// A page of mixed markup of about the size.
inline std::string Markup(std::size_t bytes) {
  // The open li and p elements and the attributes without quotes are deliberate input: they make a
  // parser supply missing end tags and not just read tidy markup.
  const std::string block =
      "<div class=\"section\" id=\"s\"><h2>Heading &amp; title</h2>\n"
      "<p>Some <b>bold</b>, <i>italic</i> and <a href=\"http://example.com/page?a=1&amp;b=2\">linked</a> text, "
      "with an entity &copy; and a <span style=\"color: red\">span</span>.</p>\n"
      "<ul><li>first item<li>second <em>item</em></ul>\n"
      "<table border=1 summary=\"s\"><tr><td>cell</td><td align=right>42</td></tr><tr><td>row</td><td>two</td></tr>"
      "</table>\n<p>Unclosed paragraph<br>with a break\n</div>\n";
  // Whole blocks are added until the size is reached, so the page ends up larger than asked by
  // less than one block, plus the closing tags.
  std::string page = "<html><head><title>Bench</title></head><body>\n";
  while (page.size() < bytes) page += block;
  return page + "</body></html>\n";
}

// Has to run before each parse.
inline void Prepare() {
  BeginCleanerRun();
  InitCleaner(1);
}

inline double Libxml2Seconds(const std::string& page) {
  const double start = CpuSeconds();
  // The size is passed as an int, so a page must stay below 2 GB. Freeing the document is part of
  // the measured time.
  htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  xmlFreeDoc(doc);
  return CpuSeconds() - start;
}

}  // namespace vorta::bench_pages
