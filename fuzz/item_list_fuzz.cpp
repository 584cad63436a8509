// Item lists of the data export as scripts give them: the first byte picks
// the output kind, the rest is the list. Every entry parsed has a name, the
// count stays within the list, and everything parsed is given back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "collection/dataexport/items/export_items.h"
#include "fuzz/fuzz_support.h"

using namespace vorta;

namespace {

constexpr std::uint16_t kModes[] = {export_mode::kCsv, export_mode::kJson, export_mode::kXml,
                                    export_mode::kPlainText | export_mode::kJson, export_mode::kViewTable};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1 || size > 70000) return 0;
  static ExportOptionBlock* block = [] {
    auto* b = new ExportOptionBlock();
    b->session = fuzz::Session();
    return b;
  }();
  const std::uint16_t mode = kModes[data[0] % std::size(kModes)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::uint16_t count = 0;
  std::uint32_t system = 0;
  const Status s = ParseExportItemList(block->session, mode, text.c_str(), &count, block->main, &system);
  if (s != 0) {
    for (const ExportItemDef& e : block->main) {
      if (e.name != nullptr || e.computation != 0) std::abort();
    }
    return 0;
  }
  if (count > kExportListMax) std::abort();
  for (std::uint16_t i = 0; i < count; ++i) {
    if (block->main[i].name == nullptr || (block->main[i].flags & export_flag::kDefined) == 0) std::abort();
  }
  block->mainCount = count;
  FreeExportOptions(block);
  block->mainCount = 0;
  return 0;
}
