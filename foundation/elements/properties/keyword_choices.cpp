#include "foundation/elements/properties/keyword_choices.h"

#include <cstring>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/elements/properties/record_signatures.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

std::string_view LabelOf(std::string_view text) {
  std::size_t bar = text.size() > 1 ? text.find('|', 1) : std::string_view::npos;
  if (bar == std::string_view::npos) return text;
  std::string_view label = text.substr(0, bar);
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  return label;
}

}  // namespace

std::string KeywordFieldText(const RecordRef& record, bool words, std::uint16_t mode,
                             std::size_t capacity) {
  std::string text;
  const std::uint8_t* p = record.data.data();
  const std::size_t size = record.data.size();
  if (size < keyword_field::kMarks) return text;
  const std::size_t n = GetU16(p, keyword_field::kCount);
  const std::uint16_t flags = GetU16(p, keyword_field::kFlags);
  const bool radio = (flags & keyword_field::kRadio) != 0;
  const unsigned columns = ((flags & keyword_field::kColumnsMask) >> 1) + 1;
  if (keyword_field::TextsAt(n) > size) return text;

  std::size_t at = keyword_field::TextsAt(n);
  unsigned onLine = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t length = GetU16(p, keyword_field::LengthsAt(n) + 2 * i);
    if (at + length > size) break;  // a cut record: keep what is whole
    const std::string_view raw(reinterpret_cast<const char*>(p + at), length);
    at += length;
    if (length == 0) continue;
    const bool selected = p[keyword_field::kMarks + i] == '1';
    if (words && !selected) continue;

    const std::string_view label = LabelOf(raw);
    std::string item;
    if (onLine > 0 && (columns < 2 || (onLine + 1) % columns == 0)) {
      item += '\0';
      onLine = 0;
    }
    if (words) {
      item.append(label).append(" ");
    } else {
      item.append(radio ? "(" : "[").append(selected ? "x" : " ").append(radio ? ") " : "] ");
      item.append(label).append("  ");
    }
    const bool lineEnd = mode == kKeywordModeLinePerChoice && n > 1 && i + 1 < n;
    if (lineEnd) item += '\0';
    if (text.size() + item.size() > capacity) {
      LogMessage(0, "VORTA: Keyword field choices cut after %zu of %zu to fit the text buffer", i,
                 n);
      break;
    }
    text += item;
    onLine = lineEnd ? 0 : onLine + 1;
  }
  return text;
}

Status RenderKeywordFieldAsText(const KeywordFieldSite* site, std::uint16_t /*style*/,
                                std::uint16_t mode, std::uint8_t* defaultTextHeader,
                                AppendTextRunFn append, void* writer) {
  if (site == nullptr || site->record.data.size() < keyword_field::kMarks) return lib::kInvalid;
  const bool words =
      site->nextSignature == SigControlFrame || site->previousSignature == SigHotspotBegin;
  if (defaultTextHeader) {
    std::memcpy(defaultTextHeader + text_run::kFontId,
                site->record.data.data() + keyword_field::kFontId, 4);
  }
  const std::string text = KeywordFieldText(site->record, words, mode, kConvertTextSize);
  if (text.empty()) return 0;
  if (append == nullptr) return lib::kInvalid;
  return append(writer, defaultTextHeader, text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace vorta
