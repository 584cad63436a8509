#include "htmlimport/context/document_text.h"

#include <algorithm>
#include <cstring>

#include "htmlimport/context/import_context.h"
#include "platform/text/converter.h"
#include "platform/text/text_status.h"

namespace vorta {

namespace {

// Printable ASCII, tabs and line ends mean the same in UTF-8 and in the
// platform's set.
bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x20 && b < 0x80) || b == '\t' || b == '\n' || b == '\r';
  });
}

std::uint16_t ConverterSet(std::uint16_t charsetId) { return charsetId != 0 ? charsetId : import_html::kUtf8Charset; }

std::uint32_t ConvertWith(const CharsetConverter& converter, std::string_view source, char* out,
                          std::uint32_t capacity) {
  std::uint32_t length = capacity;
  const Status status =
      CharsetConvert(converter, kConvToPlatform, source.data(), static_cast<std::uint32_t>(source.size()), out,
                     &length);
  if (status != 0 && status != st::kBufferTooSmall) return 0;
  return std::min(length, capacity);
}

}  // namespace

std::uint32_t ConvertDocumentText(std::uint16_t charsetId, std::string_view source, char* out,
                                  std::uint32_t capacity) {
  if (source.empty() || capacity == 0) return 0;
  CharsetConverter converter;
  if (CharsetConverterOpen(ConverterSet(charsetId), &converter) != 0) return 0;
  const std::uint32_t length = ConvertWith(converter, source, out, capacity);
  CharsetConverterFree(&converter);
  return length;
}

std::uint32_t ConvertImportText(ImportHtmlContext* context, std::string_view source, char* out,
                                std::uint32_t capacity) {
  if (source.empty() || capacity == 0) return 0;
  const std::uint16_t set = ConverterSet(context->charsetId);
  if (set == import_html::kUtf8Charset && PlainAscii(source)) {
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(source.size(), capacity));
    std::memcpy(out, source.data(), n);
    return n;
  }
  // Each conversion starts the converter afresh, so one open for the
  // import gives what a converter opened for each run would.
  CharsetConverter& converter = context->documentConverter;
  if (converter.id() != set) {
    CharsetConverterFree(&converter);
    if (CharsetConverterOpen(set, &converter) != 0) return 0;
  }
  return ConvertWith(converter, source, out, capacity);
}

namespace {

// A platform character takes at most 3 bytes, for 2 to 4 of UTF-8 or 1 of
// a one-byte set: twice the source and a little holds any text.
template <typename Convert>
std::string WholeText(std::string_view source, Convert convert) {
  std::string out(source.size() * 2 + 8, '\0');
  const std::uint32_t n = convert(out.data(), static_cast<std::uint32_t>(out.size()));
  if (n == 0) return std::string(source);
  out.resize(n);
  return out;
}

}  // namespace

std::string DocumentTextToPlatform(std::uint16_t charsetId, std::string_view source) {
  return WholeText(source,
                   [&](char* out, std::uint32_t capacity) { return ConvertDocumentText(charsetId, source, out, capacity); });
}

std::string ImportTextToPlatform(ImportHtmlContext* context, std::string_view source) {
  return WholeText(source,
                   [&](char* out, std::uint32_t capacity) { return ConvertImportText(context, source, out, capacity); });
}

}  // namespace vorta
