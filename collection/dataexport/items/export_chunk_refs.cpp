// Chunk references substituted into export formulas in one pass, and the
// truth of a formula's result.
#include "collection/dataexport/items/export_chunk_refs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collection/dataexport/items/export_item_parts.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/number_text.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

namespace {

constexpr std::string_view kChunkStr = "@ChunkStr(";
constexpr std::string_view kChunkNum = "@ChunkNum(";
constexpr std::size_t kKeywordLength = 10;
constexpr std::size_t kReferenceRoom = 11;
constexpr std::size_t kPropertyNameMax = 63;
constexpr std::uint16_t kPropertyTextSize = 200;
constexpr std::size_t kConditionSize = 2048;
constexpr std::size_t kConditionKept = 1800;

// A formula string constant needs '"' and '\' escaped whatever the mode.
void AppendFormulaQuoted(std::string_view value, std::string* out) {
  for (char c : value) {
    if (c == '"' || c == '\\') out->push_back('\\');
    out->push_back(c == '\0' ? '\n' : c);
  }
}

std::string ChunkText(KeldoRTChunk* chunk, const std::string& property) {
  char buffer[kPropertyTextSize + 1] = {};
  const std::uint16_t n =
      KeldoRTChunk::GetPropertyTextRegex(chunk, property.c_str(), buffer, kPropertyTextSize, nullptr, ",");
  return std::string(buffer, std::min<std::size_t>(n, kPropertyTextSize));
}

}  // namespace

std::uint32_t SubstituteChunkReferences(KeldoSession*, KeldoRTChunk* chunk, NoteHandle note, char* text,
                                        std::uint32_t capacity, std::uint16_t mode, bool escapeNewlines) {
  if (text == nullptr) return 0;
  const std::size_t length = std::strlen(text);
  if (length >= capacity || note == 0 || chunk == nullptr) return static_cast<std::uint32_t>(length);
  const bool jsonEscapes = (mode & (export_mode::kPlainText | export_mode::kHtml)) == 0;
  const std::string_view source(text, length);
  std::string out;
  out.reserve(length);
  std::string value;
  std::size_t i = 0;
  while (i < source.size() && out.size() + (source.size() - i) < capacity) {
    const std::size_t at = source.find('@', i);
    if (at == std::string_view::npos || at + kReferenceRoom > source.size()) break;
    const std::string_view here = source.substr(at);
    const bool isText = AsciiStartsWithNoCase(here, kChunkStr);
    if (!isText && !AsciiStartsWithNoCase(here, kChunkNum)) {
      out.append(source.substr(i, at + 1 - i));
      i = at + 1;
      continue;
    }
    const std::size_t nameStart = at + kKeywordLength;
    const std::size_t close = source.find(')', nameStart);
    if (close == std::string_view::npos || close == nameStart) {
      out.append(source.substr(i, nameStart - i));
      i = nameStart;
      continue;
    }
    out.append(source.substr(i, at - i));
    i = close + 1;
    const std::string property(source.substr(nameStart, std::min(close - nameStart, kPropertyNameMax)));
    value.clear();
    if (isText) {
      const std::string raw = ChunkText(chunk, property);
      value.push_back('"');
      if (jsonEscapes) AppendExportEscaped(raw, escapeNewlines, capacity, &value);
      else AppendFormulaQuoted(raw, &value);
      value.push_back('"');
    } else {
      value = ShortestNumberText(KeldoRTChunk::GetPropertyNumber(chunk, property.c_str()));
    }
    const std::size_t used = out.size() + (source.size() - i);
    const std::size_t room = used + 1 < capacity ? capacity - 1 - used : 0;
    if (value.size() > room) {
      // A cut text keeps its closing quote and no dangling escape.
      if (!isText || room < 2) {
        value.resize(isText ? 0 : room);
      } else {
        value.resize(room - 1);
        std::size_t backslashes = 0;
        while (backslashes < value.size() - 1 && value[value.size() - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 1) value.pop_back();
        value.push_back('"');
      }
    }
    out.append(value);
  }
  out.append(source.substr(i));
  if (out.size() >= capacity) out.resize(capacity - 1);
  std::memcpy(text, out.data(), out.size());
  text[out.size()] = '\0';
  return static_cast<std::uint32_t>(out.size());
}

std::uint16_t EvaluateFormulaIsTrue(KeldoSession* /*session*/, NoteHandle note, ComputeHandle computation) {
  MemHandle result = 0;
  std::uint32_t length = 0;
  if (FormulaEvaluate(computation, note, &result, &length, nullptr, nullptr, nullptr) != 0 || result == 0)
    return 0;
  bool truth = false;
  {
    MemLockGuard lock(result);
    const auto* v = lock.as<const std::uint8_t>();
    if (v != nullptr && length >= 2) {
      const std::uint16_t type = GetU16(v, 0);
      double number = 0;
      bool isNumber = false;
      if (type == item_type::kNumber && length >= 10) {
        number = GetF64(v + 2, 0);
        isNumber = true;
      } else if (type == item_type::kNumberRange && length >= 14 && GetU16(v + 2, 0) > 0) {
        number = GetF64(v + 2, 4);
        isNumber = true;
      }
      truth = isNumber && (number != 0 || std::isnan(number));
    }
  }
  MemFree(result);
  return truth ? 1 : 0;
}

std::uint16_t EvaluateFormulaToNumber(KeldoSession* session, NoteHandle note, ComputeHandle computation) {
  return EvaluateFormulaIsTrue(session, note, computation);
}

bool EvaluateFormulaWithChunks(KeldoSession* session, KeldoRTChunk* chunk, NoteHandle note, const char* formula,
                               std::uint16_t mode, bool escapeNewlines) {
  if (chunk == nullptr || note == 0) return false;
  if (formula == nullptr || formula[0] == '\0') return true;
  char work[kConditionSize] = {};
  std::strncpy(work, formula, kConditionKept);
  const std::uint32_t n =
      SubstituteChunkReferences(session, chunk, note, work, kConditionSize - 1, mode, escapeNewlines);
  if (n == 0) return true;
  ComputeHandle computation = 0;
  if (StartExportFormula(std::string_view(work, n), &computation) != 0) return false;
  const bool truth = EvaluateFormulaIsTrue(session, note, computation) != 0;
  FormulaEnd(computation);
  return truth;
}

}  // namespace vorta
