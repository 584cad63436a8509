// A view's column design read from any "$ViewFormat" bytes (type word
// first): the structures, each column's item name, title, compiled
// formula, constant, hide-when formula and twistie resource, with the
// texts kept and the formulas rewritten. The texts must stay inside the
// value and within their records.
#include <cstdlib>
#include <cstring>
#include <span>

#include "collection/core/design/view_format_read.h"
#include "fuzz/fuzz_support.h"

using namespace vorta;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  KeldoSession* session = fuzz::Session();
  ViewFormatReadOptions options;
  options.viewName = "fuzz";
  options.keepTexts = 1;
  options.formulaFlags = size > 0 && (data[0] & 1) != 0 ? 0x201 : 0;
  ViewFormatInfo info;
  ViewColumn* list = nullptr;
  const Status s = ReadViewFormatValue(session, std::span(data, size), options, &info, &list);
  if (s != 0 && list != nullptr) std::abort();
  for (const ViewColumn* c = list; c != nullptr; c = c->next) {
    if (std::strlen(c->itemName) >= kViewColumnTextSize || std::strlen(c->title) >= kViewColumnTextSize) std::abort();
    if (c->constantText != nullptr && std::strlen(c->constantText) > size) std::abort();
  }
  FreeViewColumnList(session, list);
  return 0;
}
