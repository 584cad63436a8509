// Reading a "$Links" value.
#include "collection/core/object/links_value.h"

#include "foundation/base/le_bytes.h"

namespace vorta {

std::size_t ReadNoteLinks(std::span<const std::uint8_t> value, std::vector<EntryIdentity>* out) {
  out->clear();
  if (value.size() < 4) return 0;
  const std::size_t claimed = GetU16(value.data(), 2);
  const std::size_t held = (value.size() - 4) / kNoteLinkSize;
  const std::size_t n = claimed < held ? claimed : held;
  out->resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* link = value.data() + 4 + i * kNoteLinkSize;
    EntryIdentity& id = (*out)[i];
    for (int w = 0; w < 2; ++w) id.replica.w[w] = GetU32(link, 4 * w);
    for (int w = 0; w < 4; ++w) id.view.w[w] = GetU32(link, 8 + 4 * w);
    for (int w = 0; w < 4; ++w) id.note.w[w] = GetU32(link, 24 + 4 * w);
  }
  return n;
}

}  // namespace vorta
