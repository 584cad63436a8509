// Wiki references in document text: delimiters, tag, target, anchor and
// shown text; every part found lies inside the text.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "richtext/engine/matching/wiki_reference.h"

using namespace vorta;

namespace {

bool Inside(std::string_view part, std::string_view whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 2);
  const std::string& text = texts[0];
  const std::string tag = texts[1].substr(0, 31);
  for (std::string_view delimiters : {std::string_view("(())"), std::string_view("[[]]"), std::string_view("||||")}) {
    WikiReference r;
    if (!ParseWikiReference(text, delimiters.substr(0, 2), delimiters.substr(2), tag, &r)) continue;
    if (!Inside(r.target, text) || !Inside(r.shown, text) || r.hash > r.target.size()) std::abort();
  }
  return 0;
}
