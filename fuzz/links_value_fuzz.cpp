// "$Links" values as a document holds them: the reader takes no more links
// than the value holds, whatever count it claims, and reads nothing past
// its end (the harness hands it an exact-size copy).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "collection/core/object/links_value.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> value(data, data + size);
  std::vector<EntryIdentity> links;
  const std::size_t n = ReadNoteLinks(value, &links);
  if (n != links.size() || (size >= 4 && n * kNoteLinkSize > size - 4) || (size < 4 && n != 0)) std::abort();
  return 0;
}
