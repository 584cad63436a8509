// The rich-text copy into another note. Copying an item of 10,000 links by
// index (each resolved into an inline link) should take at most 12 times
// as long as one of 1,000; a plain copy of text paragraphs at most 5 times
// the platform's item copy of the same items. Ratios are counters of one
// run, in thread processor time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "bench/support/ratio.h"
#include "export/install/install.h"
#include "export/item/item_copy.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitemi.h"

namespace vorta {
namespace {

constexpr std::uint32_t kValueBytes = 40000;  // each stored value, well under the item limit
constexpr std::uint16_t kLinkListType = 0x0010;

// Stored records packed into values of at most kValueBytes, each its own
// "Body" item.
Status StoreRecords(NoteHandle note, const std::vector<std::vector<std::uint8_t>>& records) {
  std::vector<std::uint8_t> value;
  auto flush = [&] {
    if (value.empty()) return Status{0};
    const Status s = ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
    value.clear();
    return s;
  };
  for (const auto& r : records) {
    if (value.size() + r.size() > kValueBytes)
      if (Status s = flush(); s != 0) return s;
    value.insert(value.end(), r.begin(), r.end());
    if (value.size() % 2 != 0) value.push_back(0);
  }
  return flush();
}

std::vector<std::uint8_t> Word(std::uint16_t signature, const std::string& tail, std::size_t fixed) {
  std::vector<std::uint8_t> r(fixed + tail.size(), 0);
  PutU16(r.data(), 0, signature);
  PutU16(r.data(), 2, static_cast<std::uint16_t>(r.size()));
  std::copy(tail.begin(), tail.end(), r.begin() + static_cast<std::ptrdiff_t>(fixed));
  return r;
}

// A document of `count` links by index into a link table of as many.
Status FillLinks(NoteHandle note, int count) {
  std::vector<std::uint8_t> table(2 + 40 * static_cast<std::size_t>(count), 0x5A);
  PutU16(table.data(), 0, static_cast<std::uint16_t>(count));
  if (Status s = ItemAppend(note, 0, "$Links", 6, kLinkListType, table.data(), static_cast<std::uint32_t>(table.size()));
      s != 0)
    return s;
  std::vector<std::vector<std::uint8_t>> records;
  for (int i = 0; i < count; ++i) {
    auto r = Word(0xFF91, std::string("Link\0", 5), 6);
    PutU16(r.data(), 4, static_cast<std::uint16_t>(i));
    records.push_back(std::move(r));
  }
  return StoreRecords(note, records);
}

// Paragraphs of plain text, about `bytes` of it.
Status FillText(NoteHandle note, std::size_t bytes) {
  std::vector<std::vector<std::uint8_t>> records;
  const std::string text(120, 'w');
  for (std::size_t made = 0; made < bytes; made += text.size()) {
    records.push_back({129, 2});  // paragraph
    auto run = Word(0xFF85, text, 8);
    run[4] = 1;
    run[7] = 10;
    records.push_back(std::move(run));
  }
  return StoreRecords(note, records);
}

struct Copy {
  explicit Copy(const BenchStore& store) : source(store), target(store) {}
  NewBody source;
  NewBody target;
};

double RichTextCopy(Copy& c, std::uint32_t plain) {
  ConnectItemToNote(&c.source.item, c.source.note, "Body", 0);
  ConnectItemToNote(&c.target.item, c.target.note, "Body", 1);
  Status status = 0;
  const double seconds = CpuSeconds([&] { status = CopyRichTextItemRecords(&c.source.item, &c.target.item, plain, 0); });
  return status == 0 ? seconds : -1;
}

// The platform's item copy of every "Body" item, the old ones gone first.
double PlatformCopy(Copy& c) {
  Status status = 0;
  const double seconds = CpuSeconds([&] {
    ItemDelete(c.target.note, "Body", 4);
    BlockId item;
    Status s = ItemInfo(c.source.note, "Body", 4, &item, nullptr, nullptr, nullptr);
    while (s == 0 && status == 0) {
      status = ItemCopy(c.source.note, item, c.target.note);
      s = ItemInfoNext(c.source.note, item, "Body", 4, &item, nullptr, nullptr, nullptr);
    }
  });
  return status == 0 ? seconds : -1;
}

void BM_LinkCopyTenTimes(benchmark::State& state) {
  BenchStore store;
  InstallDocumentExport();
  Copy few(store), many(store);
  if (!store.ready() || FillLinks(few.source.note, 1000) != 0 || FillLinks(many.source.note, 10000) != 0) {
    state.SkipWithError("the documents could not be made");
    return;
  }
  bench::TenTimesRatio(state, 1000, "ten_times_links_ratio", "a copy failed",
                       [&](int n) { return RichTextCopy(n == 1000 ? few : many, 0); });
}
BENCHMARK(BM_LinkCopyTenTimes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainCopyOverItemCopy(benchmark::State& state) {
  BenchStore store;
  InstallDocumentExport();
  Copy c(store);
  if (!store.ready() || FillText(c.source.note, 1u << 20) != 0) {
    state.SkipWithError("the document could not be made");
    return;
  }
  bench::Ratio(
      state, [&] { return PlatformCopy(c); }, [&] { return RichTextCopy(c, 1); },
      {.ratio = "plain_copy_over_item_copy", .first = "item_copy_ms", .second = "plain_copy_ms",
       .failure = "a copy failed"});
}
BENCHMARK(BM_PlainCopyOverItemCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
