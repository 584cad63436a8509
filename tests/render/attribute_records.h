// The attributes record (0xFF7A unless told otherwise) for the renderer's
// tests: six text lengths, ten bytes of zeros, then the texts.
#pragma once

#include <cstdint>
#include <string>

#include "tests/render/render_fixture.h"

namespace vorta {

struct Attributes {
  std::string id, cls, style, title, other, name;
};

inline RecordNode* AddAttributes(RecordList& r, const Attributes& a, std::uint16_t signature = 0xFF7A) {
  std::string b(22, '\0');
  const std::string* texts[] = {&a.id, &a.cls, &a.style, &a.title, &a.other, &a.name};
  for (int i = 0; i < 6; ++i) PutWord(b, 2 * i, static_cast<std::uint16_t>(texts[i]->size()));
  for (const std::string* t : texts) b += *t;
  return r.add(signature, b);
}

}  // namespace vorta
