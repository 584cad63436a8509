// The built-in plain-text export: CD file in, text file out.
#include <string>

#include "platform/filter/filter_modules.h"
#include "platform/os/os_file.h"
#include "platform/store/bytes.h"

namespace vorta {
namespace {

constexpr std::uint64_t kMaxCdFile = 64u << 20;
constexpr std::uint16_t kSigTextRun = 0xFF85;
constexpr std::uint8_t kSigParagraph = 0x81;
constexpr std::size_t kTextRunFixed = 8;

// Stored record header forms: a word-form signature (>= 0xFF00) has a u16
// length, a byte-form one a length byte, the long form a u32 length.
struct RecordHead {
  std::uint16_t sig = 0;
  std::uint32_t length = 0;
  std::size_t headSize = 0;
};

bool ReadHead(const std::uint8_t* p, std::size_t left, RecordHead* h) {
  if (left < 2) return false;
  const std::uint16_t word = store::GetU16(p);
  if (word >= 0xFF00) {
    if (left < 4) return false;
    *h = {word, store::GetU16(p + 2), 4};
  } else if (p[1] != 0) {
    *h = {p[0], p[1], 2};
  } else {
    if (left < 6) return false;
    *h = {word, store::GetU32(p + 2), 6};
  }
  return h->length >= h->headSize && h->length <= left;
}

// The text of the text runs; a paragraph after text starts a new line and a
// NUL inside a run is a line break.
Status CdText(std::span<const std::uint8_t> cd, std::string* text) {
  if (cd.size() < 2 || cd[0] != 1 || cd[1] != 0) return st::kFilterBadCdFile;
  std::size_t at = 2;
  while (at < cd.size()) {
    RecordHead h;
    if (!ReadHead(cd.data() + at, cd.size() - at, &h)) return st::kFilterBadCdFile;
    if (h.sig == kSigParagraph && h.headSize == 2 && !text->empty()) *text += '\n';
    if (h.sig == kSigTextRun && h.length >= kTextRunFixed) {
      for (std::size_t i = at + kTextRunFixed; i < at + h.length; ++i)
        *text += cd[i] == 0 ? '\n' : static_cast<char>(cd[i]);
    }
    at += h.length + (h.length & 1);
  }
  if (!text->empty()) *text += '\n';
  return st::kOk;
}

}  // namespace

Status ExportTextEntry(FilterWork* work, std::uint16_t call, FilterModule module, const char*, const char* file) {
  if (Status s = CheckFilterCall(work, call, module, file); s != st::kOk) return s;
  std::vector<std::uint8_t> cd;
  if (Status s = OsReadFile(work->fileName, &cd, kMaxCdFile); s != st::kOk) return s;
  std::string text;
  if (Status s = CdText(cd, &text); s != st::kOk) return s;
  std::FILE* raw = nullptr;
  if (Status s = OsOpenFile(file, "w", &raw); s != st::kOk) return s;
  OsFilePtr out(raw);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), raw) != text.size()) return st::kIoError;
  if (std::fclose(out.release()) != 0) return st::kIoError;
  return st::kOk;
}

}  // namespace vorta
