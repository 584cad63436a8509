/*
 * Walks the records of a CD file held in memory or read from disk, and hands each one to a
 * callback. ReadStoredRecordHeader decodes one header, NextRecord adds the bounds check and the
 * step to the next record, and EnumerateCdRecords runs that step over the file twice, first to
 * validate and then to deliver. The disk variant loads the file whole and passes it to the same
 * walk. CdRecordsText is a client of the walk, with CollectText as its callback and the output
 * string as the state.
 */
#include "platform/ods/cd_file.h"

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include <sys/stat.h>

#include "platform/core/call_out.h"
#include "platform/os/os_file.h"

namespace vorta {
namespace {

constexpr std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::size_t kMaxFileBytes = std::numeric_limits<std::int32_t>::max();

constexpr std::array kCdFileTexts = {
    StatusTextEntry{st::kCdFileOpen, "CD file cannot be opened or read"},
    StatusTextEntry{st::kCdFileHeader, "Not a CD file"},
    StatusTextEntry{st::kCdRecordCut, "CD file ends inside a record"},
    StatusTextEntry{st::kCdRecordLength, "CD file holds a record of invalid length"},
    StatusTextEntry{st::kCdFileTooLarge, "CD file is too large"},
};

// Constructing this object during static initialisation registers the texts, so no explicit call
// is needed.
const struct CdFileTextsInit {
  CdFileTextsInit() { RegisterStatusTexts(kCdFileTexts); }
} kCdFileTextsInit;

// One step of the walk: the record at `at` and the offset of the next one.
Status NextRecord(std::span<const std::uint8_t> file, std::size_t at, std::uint16_t* signature,
                  std::uint32_t* length, std::size_t* next) {
  std::uint32_t header = 0;
  const Status status = ReadStoredRecordHeader(file.subspan(at), &header, signature, length);
  if (status != st::kOk) return status;
  // Subtracting keeps the test free of overflow, since `at` is below the file size. A record of
  // length 5 at offset 2 puts the next one at 8, counting the pad byte; if that byte is missing at
  // the end, the offset passes the size and the walk's loop simply stops.
  if (*length > file.size() - at) return st::kCdRecordCut;
  *next = at + *length + (*length & 1u);
  return st::kOk;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

Status ReadStoredRecordHeader(std::span<const std::uint8_t> bytes, std::uint32_t* headerSize,
                              std::uint16_t* signature, std::uint32_t* length) {
  if (bytes.size() < 2) return st::kCdRecordCut;
  const std::uint16_t first = Word(bytes.data());
  std::uint32_t size = 2;
  std::uint16_t sig = first;
  std::uint32_t len = 0;
  // Bytes 81 04 form the word 0x0481: byte form, signature 0x81, length 4. Bytes 85 FF form
  // 0xFF85: word form, where the whole word is the signature and the length follows.
  switch (first >> 8) {
    case 0x00:
      size = 6;
      if (bytes.size() < size) return st::kCdRecordCut;
      len = Word(bytes.data() + 2) | (static_cast<std::uint32_t>(Word(bytes.data() + 4)) << 16);
      break;
    case 0xFF:
      size = 4;
      if (bytes.size() < size) return st::kCdRecordCut;
      len = Word(bytes.data() + 2);
      break;
    default:
      sig = first & 0xFF;
      len = first >> 8;
      break;
  }
  // A length at least as large as its header also guarantees that the walk moves forward; a zero
  // length would hold it in place.
  if (sig == 0 || len < size) return st::kCdRecordLength;
  *headerSize = size;
  *signature = sig;
  *length = len;
  return st::kOk;
}

Status EnumerateCdRecords(std::span<const std::uint8_t> file, CdRecordFn callback, void* state) {
  if (callback == nullptr) return st::kBadArgument;
  if (file.size() < 2 || file[0] != kCdFileHeader[0] || file[1] != kCdFileHeader[1]) return st::kCdFileHeader;
  std::uint16_t signature = 0;
  std::uint32_t length = 0;
  for (std::size_t at = 2, next = 0; at < file.size(); at = next) {
    const Status status = NextRecord(file, at, &signature, &length, &next);
    if (status != st::kOk) return status;
  }
  for (std::size_t at = 2, next = 0; at < file.size(); at = next) {
    // The status is dropped because the first pass accepted these same bytes, so they must not
    // change while callbacks run.
    NextRecord(file, at, &signature, &length, &next);
    const Status status = CallOut(callback, file.data() + at, signature, length, state);
    if (status != st::kOk) return status;
  }
  return st::kOk;
}

Status EnumerateCdFileRecords(const char* fileName, CdRecordFn callback, void* state) {
  if (fileName == nullptr || callback == nullptr) return st::kBadArgument;
  std::FILE* raw = nullptr;
  // A refused name keeps its own reason; any other failure is the open's.
  if (const Status s = OsOpenFile(fileName, "rb", &raw); s != st::kOk)
    return OsNameRefused(s) ? s : st::kCdFileOpen;
  std::unique_ptr<std::FILE, FileCloser> f(raw);
  struct stat info {};
  // Only a regular file has a size that can be relied on for reading it in one piece.
  if (fstat(fileno(f.get()), &info) != 0 || !S_ISREG(info.st_mode)) return st::kCdFileOpen;
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) return st::kCdFileTooLarge;
  const auto size = static_cast<std::size_t>(info.st_size);
  // The extra byte keeps the request above zero for an empty file, which then fails as
  // kCdFileHeader.
  std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size + 1]);
  if (!bytes) return st::kNoMemory;
  if (std::fread(bytes.get(), 1, size, f.get()) != size)
    return st::kCdFileOpen;
  // Closed before the walk, so callbacks run without the file being held open.
  f.reset();
  return EnumerateCdRecords({bytes.get(), size}, callback, state);
}

namespace {

constexpr std::uint16_t kSigTextRun = 0xFF85;
constexpr std::uint8_t kSigParagraph = 0x81;
// Text starts after the 4-byte word-form header and 4 further bytes.
constexpr std::size_t kTextRunFixed = 8;

Status CollectText(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  std::string& text = *static_cast<std::string*>(state);
  // Text already in the string before the call counts too, so a first paragraph record then adds a
  // line end.
  if (signature == kSigParagraph && !text.empty()) text += '\n';
  // A run too short for its fixed part is skipped without ending the walk.
  if (signature == kSigTextRun && length >= kTextRunFixed) {
    for (std::size_t i = kTextRunFixed; i < length; ++i)
      text += record[i] == 0 ? '\n' : static_cast<char>(record[i]);
  }
  return st::kOk;
}

}  // namespace

Status CdRecordsText(std::span<const std::uint8_t> file, std::string* text) {
  return EnumerateCdRecords(file, CollectText, text);
}

}  // namespace vorta
