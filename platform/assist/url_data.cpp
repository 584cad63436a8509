#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/assist/assist.h"
#include "platform/core/call_out.h"
#include "platform/graphic/image_header.h"
#include "platform/os/os_file.h"
#include "platform/store/base/bytes.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

constexpr std::uint64_t kMaxUrlData = 64u << 20;
constexpr std::size_t kBlock = 16384;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool PercentDecode(std::string_view in, std::string* out) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      *out += in[i];
      continue;
    }
    if (i + 2 >= in.size()) return false;
    const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

// Strict base64 (blanks skipped, '=' only at the end).
bool Base64Decode(std::string_view in, std::vector<std::uint8_t>* out) {
  std::uint32_t acc = 0;
  int bits = 0;
  bool padding = false;
  for (char c : in) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const int v = Base64Value(c);
    if (v < 0 || padding) return false;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  }
  return bits < 6;
}

Status DataUrl(std::string_view rest, std::vector<std::uint8_t>* out) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return st::kAssistBadUrl;
  const std::string_view meta = rest.substr(0, comma);
  std::string data;
  if (!PercentDecode(rest.substr(comma + 1), &data)) return st::kAssistBadUrl;
  const bool base64 = meta.size() >= 7 && AsciiEqualNoCase(meta.substr(meta.size() - 7), ";base64");
  if (!base64) {
    out->assign(data.begin(), data.end());
    return st::kOk;
  }
  return Base64Decode(data, out) ? st::kOk : st::kAssistBadUrl;
}

Status FileUrl(std::string_view rest, std::vector<std::uint8_t>* out) {
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !AsciiEqualNoCase(host, "localhost")) return st::kAssistBadUrl;
    if (slash == std::string_view::npos) return st::kAssistBadUrl;
    rest.remove_prefix(slash);
  }
  std::string path;
  if (!PercentDecode(rest, &path) || path.empty()) return st::kAssistBadUrl;
  // "/c:/dir" names a drive.
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':' &&
      std::isalpha(static_cast<unsigned char>(path[1])))
    path.erase(0, 1);
  return OsReadFile(path, out, kMaxUrlData);
}

constexpr std::array<std::string_view, 8> kNetworkSchemes = {"http", "https", "ftp",    "ftps",
                                                             "ws",   "wss",   "gopher", "smb"};

}  // namespace

Status FetchUrlBytes(std::string_view url, std::vector<std::uint8_t>* out) {
  out->clear();
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return st::kAssistUnknownUrl;
  const std::string_view scheme = url.substr(0, colon), rest = url.substr(colon + 1);
  Status s = st::kAssistUnknownUrl;
  if (AsciiEqualNoCase(scheme, "data")) {
    s = DataUrl(rest, out);
  } else if (AsciiEqualNoCase(scheme, "file")) {
    s = FileUrl(rest, out);
  } else if (std::any_of(kNetworkSchemes.begin(), kNetworkSchemes.end(),
                         [&](std::string_view n) { return AsciiEqualNoCase(scheme, n); })) {
    s = st::kAssistNoNetwork;
  }
  if (s != st::kOk) out->clear();
  return s;
}

Status GetDataFromURL(const char* url, AssistWriteFn write, void* context) {
  if (url == nullptr || write == nullptr) return st::kBadArgument;
  std::vector<std::uint8_t> bytes;
  if (Status s = FetchUrlBytes(url, &bytes); s != st::kOk) return s;
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, bytes.size() - at);
    if (CallOut(write, bytes.data() + at, 1, n, context) != n) return st::kAssistWriteShort;
  }
  return st::kOk;
}

Status GetImageSizeFromURL(const char* url, std::uint16_t* width, std::uint16_t* height) {
  if (url == nullptr || width == nullptr || height == nullptr) return st::kBadArgument;
  std::vector<std::uint8_t> bytes;
  if (Status s = FetchUrlBytes(url, &bytes); s != st::kOk) return s;
  ImageKind kind;
  return ImageSizeFromBytes(bytes, &kind, width, height);
}

}  // namespace vorta
