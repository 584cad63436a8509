// A formula run against one note, its result written as text by type.
#include "richtext/engine/fields/formula_eval.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/datetext.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/numberlist.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/textlist.h"
#include "foundation/data/database.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/converter.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

constexpr std::uint16_t kText = 0x0500;
constexpr std::uint16_t kTextList = 0x0501;
constexpr std::uint16_t kNumber = 0x0300;
constexpr std::uint16_t kNumberList = 0x0301;
constexpr std::uint16_t kTime = 0x0400;
constexpr std::uint16_t kTimeList = 0x0401;
constexpr std::uint32_t kTimeTextMax = 80;

const char* Separator(std::uint32_t first, std::uint32_t second) {
  if (first == 0) return second == 0 ? ";" : "^;^";
  return second == 0 ? "];[" : "]^;^[";
}

// Appends `text` to the buffer's text at *at, cut at its end.
void Put(char* out, std::uint32_t size, std::uint32_t* at, std::string_view text) {
  if (*at + 1 >= size) return;
  const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(text.size()), size - 1 - *at);
  std::memcpy(out + *at, text.data(), n);
  *at += n;
  out[*at] = '\0';
}

std::string ResultTimeText(const std::uint8_t* value, std::uint16_t layout) {
  TimeDate td;
  td.w[0] = GetU32(value, 0);
  td.w[1] = GetU32(value, 4);
  char text[kTimeTextMax + 1] = {};
  std::uint16_t length = 0;
  if (FormatIsoDateTime(&td, text, &length, layout) != 0) return std::string(text, length);
  const TimeFormat format;
  if (TimeToText(&format, td, text, sizeof text, &length) != 0) return "";
  return std::string(text, length);
}

// Platform text in the session's output set (as it is without one).
std::string OutputText(KeldoSession* session, const char* text, std::uint32_t length) {
  const CharsetConverter* conv = session->state != nullptr ? session->state->outputConverter : nullptr;
  if (conv == nullptr || !conv->valid() || length == 0) return std::string(text, length);
  std::string buffer(std::size_t{length} * 4 + 8, '\0');
  auto n = static_cast<std::uint32_t>(buffer.size());
  if (CharsetConvert(*conv, kConvFromPlatform, text, length, buffer.data(), &n) != st::kOk)
    return std::string(text, length);
  buffer.resize(n);
  return buffer;
}

struct Result {
  const std::uint8_t* value = nullptr;  // after the type word
  std::uint32_t length = 0;
  std::uint16_t type = 0;
};

Status FormatResult(KeldoSession* session, NoteHandle note, const Result& r, char* out, std::uint32_t size,
                    std::uint32_t* at, std::uint16_t timeFormat, const char* separator, const char* itemName) {
  const bool store = itemName != nullptr && itemName[0] != '\0';
  const std::uint8_t* v = r.value;
  switch (r.type) {
    case kText: {
      Put(out, size, at, OutputText(session, reinterpret_cast<const char*>(v), r.length));
      return store ? ItemSetText(note, itemName, std::string_view(reinterpret_cast<const char*>(v), r.length)) : 0;
    }
    case kTextList: {
      Status status = 0;
      const CharsetConverter* conv = session->state != nullptr ? session->state->outputConverter : nullptr;
      const auto room = static_cast<std::uint16_t>(std::min<std::uint32_t>(size - *at, 0xFFFF));
      *at += JoinTextListConverted(v, out + *at, separator, room, conv, SessionTranslation(session),
                                   line_break::kKeep, &status);
      if (*at < size) out[*at] = '\0';
      return status;
    }
    case kNumber: {
      char text[64];
      std::snprintf(text, sizeof text, "%g", r.length >= 8 ? GetF64(v, 0) : 0.0);
      Put(out, size, at, text);
      return store ? ItemSetNumber(note, itemName, GetF64(v, 0)) : 0;
    }
    case kNumberList: {
      if (store) ItemDelete(note, itemName, static_cast<std::uint16_t>(std::strlen(itemName)));
      const std::uint16_t count = r.length >= 4 ? GetU16(v, 0) : 0;
      for (std::uint16_t i = 0; i < count && 4u + 8u * (i + 1u) <= r.length && *at + 8 < size; ++i) {
        const double number = GetF64(v, 4 + 8u * i);
        if (store) {
          if (Status s = AddNumberToNumberList(session, note, itemName, number, 1); s != 0) return s;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%g%s", number, i + 1 < count ? "," : "");
        Put(out, size, at, text);
      }
      return 0;
    }
    case kTime:
      if (r.length >= 8) Put(out, size, at, ResultTimeText(v, timeFormat));
      return 0;
    case kTimeList: {
      const std::uint16_t count = r.length >= 4 ? GetU16(v, 0) : 0;
      const std::uint16_t ranges = r.length >= 4 ? GetU16(v, 2) : 0;
      std::uint32_t offset = 4;
      for (std::uint16_t i = 0; i < count && offset + 8 <= r.length; ++i, offset += 8) {
        if (i != 0) Put(out, size, at, separator);
        Put(out, size, at, ResultTimeText(v + offset, timeFormat));
      }
      for (std::uint16_t i = 0; i < ranges && offset + 16 <= r.length; ++i, offset += 16) {
        if (*at != 0) Put(out, size, at, separator);
        Put(out, size, at, ResultTimeText(v + offset, timeFormat) + " - " + ResultTimeText(v + offset + 8, timeFormat));
      }
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

Status EvaluateFormulaEx(KeldoSession* session, NoteHandle note, const char* formula, std::uint16_t length,
                         std::uint32_t computation, std::uint16_t* resultType, char* out, std::uint32_t size,
                         std::uint32_t append, std::uint16_t timeFormat, std::uint32_t compiled,
                         std::uint16_t translation, std::uint32_t firstSeparator, const char* itemName,
                         std::uint32_t secondSeparator) {
  (void)translation;
  if (session == nullptr || note == 0 || out == nullptr || size == 0 || (formula == nullptr && computation == 0))
    return lib::kMissing;
  const char* separator = Separator(firstSeparator, secondSeparator);
  ComputeHandle compute = computation;
  bool own = false;
  if (compute == 0) {
    Status status = 0;
    if (compiled != 0) {
      status = FormulaStart(formula, length, &compute);
    } else {
      MemHandle code = 0;
      std::uint16_t codeLength = 0;
      status = FormulaCompile(formula, length, nullptr, &code, &codeLength, nullptr);
      if (status != 0) return status;
      status = FormulaStart(MemLock(code), codeLength, &compute);
      MemUnlock(code);
      MemFree(code);
    }
    if (status != 0) return status;
    own = true;
  }
  MemHandle value = 0;
  std::uint32_t valueLength = 0;
  Status status = FormulaEvaluate(compute, note, &value, &valueLength, nullptr, nullptr, nullptr);
  if (status == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(MemLock(value));
    std::uint32_t at = append != 0 ? static_cast<std::uint32_t>(strnlen(out, size)) : 0;
    const Result r{bytes + 2, valueLength >= 2 ? valueLength - 2 : 0, static_cast<std::uint16_t>(valueLength >= 2 ? GetU16(bytes, 0) : 0)};
    if (size <= at + r.length) {
      status = lib::kNoRoom;
    } else {
      out[at] = '\0';
      if (resultType != nullptr) *resultType = r.type;
      status = FormatResult(session, note, r, out, size, &at, timeFormat, separator, itemName);
    }
    MemUnlock(value);
    MemFree(value);
  }
  if (own) FormulaEnd(compute);
  return status;
}

Status EvaluateFormula(KeldoSession* session, NoteHandle note, const char* formula, std::uint16_t length,
                       std::uint32_t computation, std::uint16_t* resultType, char* out, std::uint32_t size,
                       std::uint32_t append, std::uint16_t timeFormat, std::uint32_t compiled) {
  return EvaluateFormulaEx(session, note, formula, length, computation, resultType, out, size, append, timeFormat,
                           compiled, 0, 0, nullptr, 0);
}

namespace {

// The stored formula as it is, or as source text, in the zeroed buffer.
Status CopyViewFormula(const std::uint8_t* formula, std::uint32_t length, char* out, std::uint16_t size,
                       std::uint32_t sourceText) {
  std::memset(out, 0, size);
  if (length == 0) return 0;
  if (sourceText == 0) {
    if (length < size) std::memcpy(out, formula, length);
    return 0;
  }
  MemHandle text = 0;
  std::uint16_t textLength = 0;
  if (Status s = FormulaDecompile(formula, static_cast<std::uint16_t>(std::min<std::uint32_t>(length, 0xFFFF)), &text,
                                  &textLength);
      s != 0)
    return s;
  const void* bytes = MemLock(text);
  if (bytes != nullptr && textLength < size) std::memcpy(out, bytes, textLength);
  MemUnlock(text);
  MemFree(text);
  return 0;
}

}  // namespace

Status GetDesignFormula(KeldoSession* session, DbHandle db, const char* viewName, Unid* unid, char* out,
                        std::uint16_t size, std::uint32_t sourceText) {
  if (db == 0 || viewName == nullptr || viewName[0] == '\0' || out == nullptr) return lib::kInvalid;
  NoteHandle view = 0;
  if (Status s = OpenViewByName(session, db, viewName, unid, nullptr, unid != nullptr ? 1 : 0, 0, &view); s != 0)
    return s;
  static constexpr char kFormulaItem[] = "$Formula";
  BlockId value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status status = ItemInfo(view, kFormulaItem, sizeof kFormulaItem - 1, nullptr, &type, &value, &length);
  if (status == 0 && type != item_type::kFormula) status = lib::kNotAFormula;
  if (status == 0 && length - 2 > size) status = lib::kValueTooLong;
  if (status == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    status = bytes != nullptr ? CopyViewFormula(bytes + 2, length - 2, out, size, sourceText) : lib::kNoMemory;
    if (bytes != nullptr) ValueUnlock(value);
  }
  NoteClose(view);
  return status;
}

}  // namespace vorta
