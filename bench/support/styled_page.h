// The styled page of the import benchmarks: blocks of a heading, styled
// paragraphs with links and inline elements, a list and a table, with
// accented, Greek and Chinese text, up to a size.
#pragma once

#include <cstddef>
#include <string>

namespace vorta::bench {

// One block; `i` makes each one differ.
inline std::string StyledBlock(int i) {
  const std::string n = std::to_string(i);
  std::string s = "<h2 style='color:#336699'>Section " + n + "</h2>\n";
  s += "<p style='font-family:Georgia, serif;font-size:11pt;margin-left:12pt'>Caf\xC3\xA9 number " + n +
       ", <b>bold words</b>, <i>italic words</i> and <a href='https://example.com/page" + n +
       "'>a link to page " + n + "</a> in a paragraph of ordinary text.</p>\n";
  s += "<p>Plain \xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1 text, <span style='color:red;font-weight:bold'>a red span</span>, "
       "<font face='Courier' size='2'>a font element</font> and \xE4\xB8\xAD\xE6\x96\x87 words.</p>\n";
  s += "<ul><li>First item " + n + "</li><li><u>Second</u> item</li><li style='font-style:italic'>Third</li></ul>\n";
  s += "<table border='1'><tr><th>Name</th><th>Value</th></tr><tr><td>Row " + n +
       "</td><td style='background-color:#eeeeee'>" + std::to_string(i * 7) +
       "</td></tr><tr><td><a href='#s" + n + "'>back</a></td><td><em>none</em></td></tr></table>\n";
  return s;
}

inline std::string StyledPage(std::size_t bytes) {
  std::string page = "<!DOCTYPE html><html><head><title>Bench page</title></head><body>\n";
  for (int i = 0; page.size() < bytes; ++i) page += StyledBlock(i);
  return page + "</body></html>\n";
}

}  // namespace vorta::bench
