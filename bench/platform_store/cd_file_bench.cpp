// Enumerating the records of a 10 MB CD file against reading the same file
// with one fread: the enumeration should stay within 3x of the plain read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/ods/cd_file.h"

namespace vorta {
namespace {

constexpr std::size_t kFileBytes = 10u << 20;

// A file of text runs, paragraph references and image segments, the mix an
// import filter writes.
class CdFileOnDisk {
 public:
  CdFileOnDisk() {
    char tmpl[] = "/tmp/vorta-cd-bench-XXXXXX";
    const int fd = mkstemp(tmpl);
    // mkstemp has created the file under a unique name; the descriptor is not needed because the
    // content is written by name with fopen below.
    if (fd >= 0) close(fd);
    path_ = tmpl;
    std::vector<std::uint8_t> bytes = {1, 0};
    std::uint32_t n = 0;
    // The last record may pass the limit. One cycle of three records takes 4 + 42 + 1034 = 1,080
    // bytes, and the loop ends at 10,485,768 bytes with 29,129 records.
    while (bytes.size() < kFileBytes) {
      const std::uint16_t length = (n % 3 == 0) ? 4 : (n % 3 == 1 ? 41 : 1034);
      const std::size_t at = bytes.size();
      // Odd records get one fill byte so that the next one starts at an even offset: 41 bytes
      // occupy 42. The length written in the header leaves the fill byte out.
      bytes.resize(at + length + (length & 1u), 0x20);
      // The short header keeps its length in the second byte. The long one has 0xFF there and a
      // 16-bit length after it, low byte first: 1034 is stored as 0x0A, 0x04.
      if (length == 4) {
        bytes[at] = 0x83;
        bytes[at + 1] = 4;
      } else {
        bytes[at] = static_cast<std::uint8_t>(length == 41 ? 0x85 : 0x7C);
        bytes[at + 1] = 0xFF;
        bytes[at + 2] = static_cast<std::uint8_t>(length);
        bytes[at + 3] = static_cast<std::uint8_t>(length >> 8);
      }
      ++n;
    }
    size_ = bytes.size();
    if (std::FILE* f = std::fopen(path_.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  ~CdFileOnDisk() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }
  std::size_t size() const { return size_; }

 private:
  std::string path_;
  std::size_t size_ = 0;
};

// Built on the first call and shared by both benchmarks, so they read identical bytes; the
// destructor removes the file at program exit. Both fetch it ahead of their timed loop, which
// keeps the building out of the result.
const CdFileOnDisk& File() {
  static const CdFileOnDisk file;
  return file;
}

// Reads the first byte of the record as well as its length, so the record memory is really
// touched.
Status CountRecord(const std::uint8_t* record, std::uint16_t, std::uint32_t length, void* state) {
  *static_cast<std::uint64_t*>(state) += record[0] + length;
  return st::kOk;
}

void BM_CdFileEnumerate(benchmark::State& state) {
  const CdFileOnDisk& file = File();
  for (auto _ : state) {
    std::uint64_t sum = 0;
    if (EnumerateCdFileRecords(file.path(), &CountRecord, &sum) != st::kOk) state.SkipWithError("enumeration failed");
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_CdFileEnumerate)->Unit(benchmark::kMillisecond);

void BM_CdFileOneFread(benchmark::State& state) {
  const CdFileOnDisk& file = File();
  for (auto _ : state) {
    // The buffer is allocated anew in each iteration, so its cost counts as part of the plain
    // read. This form of new leaves the bytes unset, so no time goes into clearing them.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[file.size()]);
    std::FILE* f = std::fopen(file.path(), "rb");
    if (f == nullptr) state.SkipWithError("open failed");
    // SkipWithError does not leave the loop body, so the rest of this iteration has to cope with a
    // null file.
    const std::size_t read = f != nullptr ? std::fread(bytes.get(), 1, file.size(), f) : 0;
    if (f != nullptr) std::fclose(f);
    benchmark::DoNotOptimize(bytes.get());
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_CdFileOneFread)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
