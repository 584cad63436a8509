// Archives, digests and attachment base64 against the bare libraries over
// the same bytes, in one run:
//   writing 20 MB in 100 entries in memory   within 1.3x compress2
//   reading them back                         within 1.5x uncompress
//   the MD5 of a 50 MB attachment             within 1.3x libmd in memory,
//                                             peak memory flat in the size
//   an attachment as base64                   within 1.5x Base64Encode
//   decoding base64 text of CR LF lines       at 1 GB/s or more
#include <benchmark/benchmark.h>
#include <md5.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/attach/attach_base64.h"
#include "files/attach/attachments.h"
#include "files/attach/md5.h"
#include "files/codecs/base64.h"
#include "files/zip/zipstor.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr int kEntries = 100;
// Integer division gives 209715 bytes, so the 100 entries hold 20971500 bytes, 20 short of 20 MB.
// The rates below are computed from this rounded size.
constexpr std::size_t kEntryBytes = (20u << 20) / kEntries;

// Text-like bytes that deflate about as real documents do.
std::string Text(std::size_t n, unsigned seed) {
  // The loop stops after the word that reaches n and resize cuts the excess. A word takes at most
  // 9 bytes, so the 64 spare bytes avoid a reallocation. The product wraps at 32 bits before the
  // remainder: seed 1 starts with "word4057 ". Equal size and seed give equal bytes, which the
  // paired benchmarks rely on.
  std::string s;
  s.reserve(n + 64);
  for (std::uint32_t i = seed; s.size() < n; ++i) s += "word" + std::to_string(i * 2654435761u % 5003) + ' ';
  s.resize(n);
  return s;
}

// State shared by the benchmarks, two of which leave input for later ones: BM_ZipWriteInMemory
// fills archive for BM_ZipReadBack, and BM_Compress2 fills packed for BM_Uncompress. Keep the
// writers registered ahead of their readers, and select them together when filtering.
struct Fixture {
  std::string dir;
  std::unique_ptr<KeldoSession> session = std::make_unique<KeldoSession>();
  DbHandle db = 0;
  NoteHandle note = 0;
  std::vector<std::string> entries;
  std::vector<std::string> packed;  // each entry as compress2 gives it
  std::string archive;              // the entries as our writer builds them

  Fixture() {
    // The temporary store has to be there before the database is created in it, and the note needs
    // the open database.
    dir = test_support::OpenTempStore("files-bench");
    SessionInit(session.get());
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db);
    NoteCreate(db, &note);
    for (int i = 0; i < kEntries; ++i) entries.push_back(Text(kEntryBytes, static_cast<unsigned>(i)));
  }
  ~Fixture() {
    // Releases in the reverse direction: the note before its database, and the directory last,
    // once all databases are closed.
    NoteClose(note);
    SessionTeardown(session.get());
    DbClose(db);
    DbCloseAll();
    test_support::RemoveTempDir(dir);
  }
};

Fixture& TheFixture() {
  // Built on first use and kept until the program exits, so the entries and the store are made
  // once, outside the timed loops.
  static Fixture f;
  return f;
}

void BM_ZipWriteInMemory(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    ZipStorage* z = ZipStorageCtor(new (std::nothrow) ZipStorage, f.session.get());
    ZipExportOpen(z, 0, nullptr);
    for (int i = 0; i < kEntries; ++i) {
      // Names run from e0.txt to e99.txt, all distinct, since BM_ZipReadBack reads the entries by
      // name.
      const std::string name = std::string(1, 'e').append(std::to_string(i)).append(".txt");
      if (ZipAddFile(z, name.c_str(), f.entries[i].data(), static_cast<std::uint32_t>(kEntryBytes), true, true,
                     false) != 0)
        state.SkipWithError("add failed");
    }
    ZipExportClose(z);
    // Copied after the close, so that the finished archive is taken, and before the destructor,
    // while the storage still exists. Each iteration overwrites the previous copy.
    f.archive.assign(reinterpret_cast<const char*>(z->io.base), z->io.used);
    ZipStorageDeletingDtor(z, 1);
  }
  // Counts the bytes before compression, as BM_Compress2 does, so the two rates compare directly.
  state.SetBytesProcessed(state.iterations() * kEntries * static_cast<std::int64_t>(kEntryBytes));
}
BENCHMARK(BM_ZipWriteInMemory)->Unit(benchmark::kMillisecond);

void BM_Compress2(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.packed.assign(kEntries, {});
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      // n goes in as the room available and comes out as the compressed size. The second resize
      // trims the string to it, because BM_Uncompress passes packed[i].size() as its input length.
      uLongf n = compressBound(kEntryBytes);
      f.packed[i].resize(n);
      compress2(reinterpret_cast<Bytef*>(f.packed[i].data()), &n,
                reinterpret_cast<const Bytef*>(f.entries[i].data()), kEntryBytes, Z_DEFAULT_COMPRESSION);
      f.packed[i].resize(n);
    }
  }
  state.SetBytesProcessed(state.iterations() * kEntries * static_cast<std::int64_t>(kEntryBytes));
}
BENCHMARK(BM_Compress2)->Unit(benchmark::kMillisecond);

void BM_ZipReadBack(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string path = f.dir + "/read_back.zip";
  // Written before the timed loop; the temporary stream closes at the end of the statement, so the
  // file is complete when ZipLoadFile opens it.
  std::ofstream(path, std::ios::binary) << f.archive;
  for (auto _ : state) {
    ZipStorage* z = ZipStorageCtor(new (std::nothrow) ZipStorage, f.session.get());
    ZipLoadFile(z, path.c_str());
    ZipArchiveOpen(z);
    z->entries = ZipListEntries(z);
    int read = 0;
    for (ZipStorageEntry* e = z->entries; e != nullptr; e = e->next) {
      // An entry counts only if it was read without error and has the full 209715 bytes; anything
      // less than 100 such entries fails the benchmark.
      if (ZipReadEntryByName(z, e, true) == 0 && e->size == kEntryBytes) ++read;
      // Clears each entry's data before the next is read, so the unpacked entries do not pile up.
      ZipEntryClearData(e);
    }
    if (read != kEntries) state.SkipWithError("read back failed");
    ZipStorageDeletingDtor(z, 1);
  }
  state.SetBytesProcessed(state.iterations() * kEntries * static_cast<std::int64_t>(kEntryBytes));
}
BENCHMARK(BM_ZipReadBack)->Unit(benchmark::kMillisecond);

void BM_Uncompress(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<Bytef> out(kEntryBytes);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      // Set again for each entry because uncompress overwrites it with the size it produced.
      uLongf n = kEntryBytes;
      if (uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(f.packed[i].data()), f.packed[i].size()) !=
          Z_OK)
        state.SkipWithError("uncompress failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * kEntries * static_cast<std::int64_t>(kEntryBytes));
}
BENCHMARK(BM_Uncompress)->Unit(benchmark::kMillisecond);

// A "Vm...:" line of /proc/self/status in kB.
long StatusKb(const char* key) {
  // The key includes the colon, so the text after it is the number: "VmHWM:   20480 kB" gives
  // 20480, as atol skips the blanks and stops at the unit. The result is 0 if the file cannot be
  // opened or no line matches.
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  long kb = 0;
  const std::size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
  std::fclose(f);
  return kb;
}
// Starts the peak resident size again from the present one, so that the
// growth a digest causes shows even after the fixture's larger buffers.
long ResetPeakKb() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    // The "5" sits in the stdio buffer until the close hands it to the kernel, so the close must
    // come before the size is read.
    std::fclose(f);
  }
  return StatusKb("VmRSS:");
}
// The highest resident size since the last reset; meaningful as growth only against the value
// ResetPeakKb returned.
long PeakKb() { return StatusKb("VmHWM:"); }

// The attachment of state.range(0) MB, attached once.
const std::string& Attached(std::size_t megabytes) {
  // Indexed by the size in megabytes, which must therefore stay below 128. An empty name means not
  // attached yet. The vector is not resized, so the returned references stay valid.
  static std::vector<std::string> names(128);
  std::string& name = names[megabytes];
  if (name.empty()) {
    Fixture& f = TheFixture();
    name = std::string(1, 'a').append(std::to_string(megabytes)).append(".bin");
    // The same seed 7 as in BM_Md5InMemory and BM_Base64Encode, so the attachment at 50 or 20 MB
    // holds exactly the bytes those benchmarks work on in memory.
    const std::string bytes = Text(megabytes << 20, 7);
    AttachBufferAsFile(f.db, f.note, name.c_str(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  return name;
}

void BM_Md5OfAttachment(benchmark::State& state) {
  Fixture& f = TheFixture();
  const auto mb = static_cast<std::size_t>(state.range(0));
  const std::string& name = Attached(mb);
  // Taken after the attachment is made, so that the buffer used to build it does not count as
  // growth. The runs at 10 and 50 MB should then show about the same counter.
  const long before = ResetPeakKb();
  char digest[kMd5TextSize];
  for (auto _ : state)
    if (Md5OfAttachment(f.note, digest, name.c_str(), nullptr) != 0) state.SkipWithError("digest failed");
  state.counters["peak_growth_kb"] = static_cast<double>(PeakKb() - before);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(mb << 20));
}
BENCHMARK(BM_Md5OfAttachment)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_Md5InMemory(benchmark::State& state) {
  // Size and seed match the 50 MB attachment, which makes this the baseline for BM_Md5OfAttachment
  // at that size.
  const std::string bytes = Text(50u << 20, 7);
  std::uint8_t digest[MD5_DIGEST_LENGTH];
  for (auto _ : state) {
    MD5_CTX c;
    MD5Init(&c);
    MD5Update(&c, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    MD5Final(digest, &c);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Md5InMemory)->Unit(benchmark::kMillisecond);

constexpr std::size_t kBase64Mb = 20;

void BM_AttachmentToBase64(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string& name = Attached(kBase64Mb);
  // The trailing 0 and 1 match the arguments BM_Base64Encode gives the encoder, so both sides size
  // their buffer alike. The 20971520 bytes make 6990507 groups of three, or 27962028 digits before
  // line ends.
  const std::uint32_t room = Base64EncodedLength(kBase64Mb << 20, 0, 1) + 1;
  std::vector<char> out(room);
  std::uint32_t count = 0;
  for (auto _ : state)
    if (AttachmentToBase64(f.session.get(), f.note, out.data(), room, name.c_str(), nullptr, nullptr, 0, &count) !=
        0)
      state.SkipWithError("encoding failed");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBase64Mb << 20));
}
BENCHMARK(BM_AttachmentToBase64)->Unit(benchmark::kMillisecond);

void BM_Base64Encode(benchmark::State& state) {
  // The same bytes as the 20 MB attachment, so the difference from BM_AttachmentToBase64 is the
  // cost of going through the attachment.
  const std::string bytes = Text(kBase64Mb << 20, 7);
  const std::uint32_t room = Base64EncodedLength(static_cast<std::uint32_t>(bytes.size()), 0, 1) + 1;
  std::vector<char> out(room);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Base64Encode(out.data(), room, bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, 1));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

// A mail's attachment text as it comes: lines of 76 digits ending in CR LF.
// The rate is of the text read.
void BM_Base64Decode(benchmark::State& state) {
  const std::string bytes = Text(kBase64Mb << 20, 9);
  std::vector<char> text(Base64EncodedLength(static_cast<std::uint32_t>(bytes.size()), 0, 1) + 1);
  // The encoder's return value is the length of the text, used below both as the decoder's input
  // and for the rate; the buffer itself is larger.
  const std::uint32_t length = Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), bytes.data(),
                                            static_cast<std::uint32_t>(bytes.size()), nullptr, 0, 1);
  std::vector<std::uint8_t> out(bytes.size());
  for (auto _ : state)
    benchmark::DoNotOptimize(Base64Decode(text.data(), out.data(), length, static_cast<std::uint32_t>(out.size())));
  // Checked once after the loop, so the comparison stays out of the measured time.
  if (std::memcmp(out.data(), bytes.data(), bytes.size()) != 0) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
