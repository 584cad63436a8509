// Character-set conversions: into and out of the platform set, for the
// set named by the first two bytes, over a source that is exactly as long
// as stated.
#include <cstring>

#include "foundation/base/charsets.h"
#include "fuzz/fuzz_support.h"
#include "platform/text/converter.h"

using namespace vorta;

namespace {

constexpr std::uint16_t kSets[] = {171, 160, 32, 82, 81, 3299, 0, 256, 38, 85};

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 3 || size > 0xFFF0) return 0;
  const std::uint16_t charset = (data[0] & 0x80) != 0 ? static_cast<std::uint16_t>(data[0] | data[1] << 8)
                                                      : kSets[data[0] % std::size(kSets)];
  const std::uint16_t destinationSize = static_cast<std::uint16_t>(1 + data[1] * 4);
  // The converters take NUL-terminated byte texts: one zero byte closes the
  // source, exactly where the heap block ends.
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  bytes.push_back('\0');
  const auto source = fuzz::Exact(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const char* text = reinterpret_cast<const char*>(source.get());
  const auto length = static_cast<std::uint16_t>(size - 2);
  KeldoSession* session = fuzz::Session();
  char out[1100];

  // A stated length, also for a 16-bit text that ends in that single zero.
  ConvertFromCharset(session, text, length, out, destinationSize, charset);
  for (std::uint16_t mode = 0; mode < 2; ++mode)
    ConvertToCharset(session, text, length, out, destinationSize, charset, mode);

  // The whole text up to its terminator (two zero bytes end a 16-bit text).
  std::string terminated(text, length);
  terminated.append(2, '\0');
  ConvertFromCharset(session, terminated.c_str(), kWholeText, out, destinationSize, charset);
  ConvertToCharset(session, terminated.c_str(), kWholeText, out, destinationSize, charset, 0);

  CharsetConverter conv;
  if (CharsetConverterOpen(charset, &conv) == 0) {
    for (std::uint16_t flags : {kConvToPlatform, kConvFromPlatform, kConvToUtf8}) {
      std::uint32_t capacity = destinationSize;
      CharsetConvert(conv, flags, text, length, out, &capacity);
    }
    std::uint32_t bytes = 0;
    CharsetBytesOfChars(conv, text, static_cast<std::uint16_t>(length / 2), &bytes, length);
    CharsetWholeCharBytes(conv, text, length, length / 2, &bytes);
  }
  return 0;
}
