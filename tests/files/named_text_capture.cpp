#include "tests/files/named_text_capture.h"

#include "foundation/base/named_buffers.h"

namespace vorta {

namespace testing {
namespace {
bool refuse = false;
}

std::vector<NamedAppend>& NamedAppends() {
  static std::vector<NamedAppend> appends;
  return appends;
}

void NamedTextRefuse(bool r) { refuse = r; }

std::string NamedText(const std::string& name) {
  std::string all;
  for (const auto& a : NamedAppends())
    if (a.name == name) all += a.bytes;
  return all;
}

}  // namespace testing

std::uint32_t AppendNamedText(KeldoSession*, std::uint32_t count, const char* name,
                              const void* bytes, std::uint16_t tag) {
  if (testing::refuse || name == nullptr || count == 0 || bytes == nullptr) return 0;
  testing::NamedAppends().push_back({name, std::string(static_cast<const char*>(bytes), count), tag});
  return count;
}

}  // namespace vorta
