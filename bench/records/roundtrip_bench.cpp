// Reading a 10 MB rich-text field into the record chain and writing it back,
// beside a plain copy of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elements/fonts/font_table.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends a record and fills it up to an even length, so the next one starts at an even offset; a
// record of 49 bytes takes 50.
void Add(Bytes& value, const Bytes& record) {
  value.insert(value.end(), record.begin(), record.end());
  if (record.size() % 2 != 0) value.push_back(0);
}

// Paragraphs of a reference and text runs of varied lengths, with a
// paragraph definition and a table now and then; split as write-back splits.
std::vector<Bytes> FieldValues(std::size_t total) {
  std::vector<Bytes> values;
  Bytes value{1, 0};
  std::size_t bytes = 0;
  unsigned n = 0;
  auto put = [&](const Bytes& record) {
    // A value holding only its two lead bytes is never closed, so no empty value is stored. The
    // fill byte needs no room in this check: the value's size is even, so with an odd record the
    // sum is at most 49,021 and the fill brings it to 49,022.
    if (value.size() > 2 && value.size() + record.size() > 49022) {
      bytes += value.size();
      values.push_back(value);
      // Keeps the lead bytes 1 and 0 for the next value and drops the records.
      value.resize(2);
    }
    Add(value, record);
  };
  // Counts the finished values and the one being filled. That last one is added after the loop,
  // since put only stores a value when the next record does not fit.
  while (bytes + value.size() < total) {
    ++n;
    put({0x81, 2});
    put({0x83, 4, static_cast<std::uint8_t>(n % 7 + 1), 0});
    // Runs are 48 to 347 bytes long, header included. For n = 1 that is 49 bytes of 'b', of which
    // the first eight are then overwritten or kept as header space.
    Bytes run(8 + 40 + n % 300, static_cast<std::uint8_t>('a' + n % 26));
    PutU16(run.data(), 0, 0xFF85);
    PutU16(run.data(), 2, static_cast<std::uint16_t>(run.size()));
    run[4] = 1;
    run[7] = 10;
    put(run);
    if (n % 50 == 0) {
      Bytes def(90, 0);
      PutU16(def.data(), 0, 0xFF82);
      PutU16(def.data(), 2, 90);
      // Uses the same number as the reference written above in this round; for n = 50 both are 2.
      PutU16(def.data(), 4, static_cast<std::uint16_t>(n % 7 + 1));
      put(def);
      put({163, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      put({164, 18, 0, 0, 100, 0, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      put({165, 8, 0, 0, 0, 0, 0, 0});
    }
  }
  values.push_back(value);
  return values;
}

// Holds what the chain code needs around one 10 MB field. The item keeps plain pointers to the
// session and the state, so this object must outlive any parsed item made from it.
struct Field {
  std::string dir;
  std::unique_ptr<KeldoSession> session = std::make_unique<KeldoSession>();
  std::unique_ptr<ItemStateBlock> state = std::make_unique<ItemStateBlock>();
  ItemBase item;
  DbHandle db = 0;
  NoteHandle note = 0;
  std::vector<Bytes> values;
  std::size_t bytes = 0;

  Field() {
    dir = test_support::OpenTempStore("records-bench");
    SessionInit(session.get());
    InitStandardFaces(state->fontTable);
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db);
    NoteCreate(db, &note);
    item.session = session.get();
    item.state = state.get();
    item.noteHandle = note;
    // The field name is a char pointer, but it points at a literal here, so nothing may write
    // through it.
    item.fieldName = const_cast<char*>("Body");
    values = FieldValues(10u << 20);
    for (const Bytes& v : values) {
      // The two lead bytes are left out, as the type is passed separately as 1. They still count
      // in bytes, which keeps the total equal to the one in BM_PlainCopy.
      ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2));
      bytes += v.size();
    }
  }
  ~Field() {
    // The work blocks are released through the session, so this has to come before the session is
    // torn down. Note, databases and directory follow in that order.
    for (KeldoBlock*& b : state->workBlock)
      if (b != nullptr) KeldoReleaseBlock(session.get(), b);
    ReleaseRecordSession(session.get());
    SessionTeardown(session.get());
    NoteClose(note);
    DbCloseAll();
    test_support::RemoveTempDir(dir);
  }
};

void BM_ReadAndWriteBack(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    ParsedItem* parsed = CreateParsedItem(&field.item, 0, 0, nullptr, 0, 0, 0, nullptr);
    // The chain is written back only if it was read without loss. It goes into the item it came
    // from, so each iteration reads what the one before wrote.
    if (parsed == nullptr || parsed->lossStatus != 0 || WriteRecordChainToItem(parsed, &field.item) != 0) {
      state.SkipWithError("round trip failed");
      break;
    }
    // First the contents of the parsed item are released, then its own block; the other way round,
    // FreeParsedItem would read freed memory.
    FreeParsedItem(field.session.get(), parsed);
    KeldoFree(field.session.get(), __LINE__, "bench", parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * field.bytes));
  state.counters["values"] = static_cast<double>(field.values.size());
}
BENCHMARK(BM_ReadAndWriteBack)->Unit(benchmark::kMillisecond);

// Leaves out the write-back, so the gap to BM_ReadAndWriteBack shows what writing costs.
void BM_ReadOnly(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    ParsedItem* parsed = CreateParsedItem(&field.item, 0, 0, nullptr, 0, 0, 0, nullptr);
    benchmark::DoNotOptimize(parsed->firstRecord);
    FreeParsedItem(field.session.get(), parsed);
    KeldoFree(field.session.get(), __LINE__, "bench", parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * field.bytes));
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);

// The same bytes copied value by value: the floor for any round trip.
void BM_PlainCopy(benchmark::State& state) {
  // The generator uses no random input, so the same total gives the same bytes as in Field.
  const std::vector<Bytes> values = FieldValues(10u << 20);
  std::size_t bytes = 0;
  for (const Bytes& v : values) bytes += v.size();
  std::vector<std::uint8_t> out(bytes);
  for (auto _ : state) {
    std::size_t at = 0;
    for (const Bytes& v : values) {
      std::memcpy(out.data() + at, v.data(), v.size());
      at += v.size();
    }
    // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy calls.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
