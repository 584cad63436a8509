// The HTML and XML parsers: any bytes in every encoding and mode give a
// tree whose links hold. The first byte chooses encoding, mode and a few
// options; the rest is the page, read from an exact copy. The file
// import's look for a declared character set reads the same bytes.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/streams/declared_charset.h"
#include "htmlparse/tree/cleaner_tables.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  BeginCleanerRun();
  InitCleaner(1);
  gCleanerOptions.charEncoding = choice % 6;
  gCleanerOptions.quoteAmpersand = (choice >> 4) & 1;
  gCleanerOptions.encloseText = (choice >> 5) & 1;
  gCleanerOptions.literalAttributes = (choice >> 6) & 1;
  const bool xml = (choice & 0x08) != 0;
  auto page = fuzz::Exact(data + 1, size - 1);
  const std::string declared = PrescanMetaCharset(std::string_view(reinterpret_cast<const char*>(page.get()), size - 1));
  if (declared.size() > size) std::abort();
  HtmlParse parse;
  const Status status =
      ParseMarkup(OpenInputFromString(reinterpret_cast<const char*>(page.get()), static_cast<std::uint32_t>(size - 1)),
                  xml, &parse);
  if (status == 0 && !VerifyTreeLinks(parse.root)) std::abort();
  FreeParse(&parse);
  return 0;
}
