// A stand-in for the script layer's named text buffers: every append is
// recorded, so tests see the pieces the writers hand over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorta::testing {

struct NamedAppend {
  std::string name;
  std::string bytes;
  std::uint16_t tag;
};

std::vector<NamedAppend>& NamedAppends();
// When set, appends take nothing (a buffer that cannot grow).
void NamedTextRefuse(bool refuse);
std::string NamedText(const std::string& name);

}  // namespace vorta::testing
