// Property access by name: reads as a number or as text (optionally for a
// sub-definition, optionally filtered by a regular expression) and writes
// from a number or from text, driven by the chunk's name table.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/copy_cut.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/names/element_kinds.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/properties/chunk_name_table.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

namespace {

using chunk_member::kActionFormula;
using chunk_member::kButtonText;
using chunk_member::kCellColor;
using chunk_member::kDefinition;
using chunk_member::kExists;
using chunk_member::kGetTableProperties;
using chunk_member::kHideFormula;
using chunk_member::kPassthruHTML;
using chunk_member::kTargetColumn;
using chunk_member::kTargetNth;
using chunk_member::kTargetRow;
using chunk_member::kTargetType;
using chunk_member::kUnformattedText;
constexpr std::size_t kRegexReadSize = 1024;
constexpr int kRegexPasses = 99;

bool IsNumericPlace(NamePlace place) { return static_cast<std::uint8_t>(place) >= 10; }

std::uint16_t* SwitchOf(KeldoRTChunk* chunk, std::uint16_t id) {
  switch (id) {
    case chunk_member::kAccentSensitive:
      return &chunk->accentSensitive;
    case chunk_member::kCaseSensitive:
      return &chunk->caseSensitive;
    case chunk_member::kRegularExpression:
      return &chunk->regularExpression;
    case chunk_member::kSearchWordBoundaries:
      return &chunk->searchWordBoundaries;
    case chunk_member::kSetImpliedProperties:
      return &chunk->setImpliedProperties;
    case chunk_member::kTextWildcards:
      return &chunk->textWildcards;
    default: return nullptr;
  }
}

// Copies at most size - 1 bytes and terminates; returns the length copied.
bool FlagText(const char* text) { return AsciiEqualNoCase(text, "TRUE"); }

struct Request {
  char* buffer;
  std::uint16_t size;
  double* number;
  bool wantNumber;
};

// The number of a numeric row, and its text for a text request.
std::uint16_t DeliverNumber(const Request& r, double value, const char* text) {
  if (r.wantNumber && r.number != nullptr) *r.number = value;
  if (r.buffer != nullptr && !r.wantNumber) CopyCut(r.buffer, r.size, text);
  return 0;
}

// Rows the access code reads itself; false for the others.
bool SpecialRead(KeldoRTChunk* chunk, const ChunkPropertyName& row, const Request& r, void* value,
                 const char* sub, std::uint16_t* length) {
  KeldoSession* session = chunk->session();
  char number[64];
  if (std::uint16_t* field = SwitchOf(chunk, row.id); field != nullptr) {
    std::snprintf(number, sizeof number, "%f", *field != 0 ? 1.0 : 0.0);
    *length = DeliverNumber(r, *field != 0 ? 1 : 0, number);
    return true;
  }
  switch (row.id) {
    case kActionFormula:
      ClearConversionBytes(session);
      RunPropertyOperation(chunk, row.getCode, row.id, 0, nullptr, static_cast<const char*>(value), sub);
      DecompileConversionFormula(session);
      *length = CopyCut(r.buffer, r.size, std::string_view(session->ConvertText, session->resultLength));
      if (r.buffer == nullptr) *length = session->resultLength;
      return true;
    case kButtonText: {
      ClearConversionBytes(session);
      RunPropertyOperation(chunk, row.getCode, row.id, 0, nullptr, static_cast<const char*>(value), sub);
      std::uint16_t n = session->resultLength;
      *length = n;
      if (r.buffer != nullptr) {
        n = std::min<std::uint16_t>(n, r.size);
        TranslateToPlatform(session, session->ConvertText, &n, static_cast<std::uint32_t>(kConvertTextSize - 1));
        *length = CopyCut(r.buffer, r.size, std::string_view(session->ConvertText, n));
      }
      return true;
    }
    case kCellColor: {
      ChunkSessionState* answers = ChunkSessionOf(session);
      if (answers == nullptr) return true;
      answers->sectionBorderColor.color = 0;
      answers->sectionBorderColor.paletteIndex = 1;
      answers->cellColorRgb = 0;
      answers->cellColorIndex = 1;
      RunPropertyOperation(chunk, row.getCode, row.id, 0, nullptr, nullptr, sub);
      std::uint32_t rgb = answers->cellColorRgb != 0 ? answers->cellColorRgb : answers->sectionBorderColor.color;
      if (rgb == 0) rgb = PaletteRgb(answers->cellColorIndex != 0 ? answers->cellColorIndex : 1);
      std::snprintf(number, sizeof number, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
      if (r.buffer != nullptr) CopyCut(r.buffer, r.size, number);
      *length = 0;
      return true;
    }
    case kDefinition:
      if (chunk->definition != nullptr) CopyCut(r.buffer, r.size, chunk->definition);
      *length = 0;
      return true;
    case kTargetType: {
      const ElementSpecClause* last = LastClause(chunk->side->compiledDefinition);
      const bool names = last != nullptr && (last->relation == ClauseRelation::Contains ||
                                             last->relation == ClauseRelation::StartsWith);
      const std::string_view name =
          names ? ElementKindName(static_cast<ElementKind>(chunk->targetType), "") : std::string_view();
      SetResultText(ResultText1(session), std::string(name).c_str());
      *length = static_cast<std::uint16_t>(name.size());
      if (r.buffer != nullptr) *length = CopyCut(r.buffer, r.size, name);
      return true;
    }
    case kUnformattedText:
      ClearConversionBytes(session);
      RunPropertyOperation(chunk, row.getCode, row.id, 1, nullptr, static_cast<const char*>(value), sub);
      *length = std::min<std::uint16_t>(session->resultLength, r.size);
      if (r.buffer != nullptr && !r.wantNumber)
        *length = CopyCut(r.buffer, r.size, std::string_view(session->ConvertText, session->resultLength));
      return true;
    case kExists: {
      const bool exists = ChunkExists(chunk);
      std::snprintf(number, sizeof number, "%ld", exists ? 1L : 0L);
      *length = DeliverNumber(r, exists ? 1 : 0, number);
      return true;
    }
    case kTargetNth:
    case kTargetColumn:
    case kTargetRow:
      SetResultText(ResultText3(session), "0");
      *length = DeliverNumber(r, 0, "0");
      return true;
    default:
      break;
  }
  if (row.id == kGetTableProperties) {
    session->WorkText[0] = '\0';
    session->ConvertText[0] = '\0';
    const char* text = KeldoRTChunk::GetTableProperty(chunk, row.getCode, 1, sub);
    *length = static_cast<std::uint16_t>(strnlen(text, 65535));
    if (r.buffer != nullptr) CopyCut(r.buffer, r.size, std::string_view(text, *length));
    return true;
  }
  return false;
}

void PreparePlace(KeldoSession* session, ChunkSessionState* answers, NamePlace place) {
  switch (place) {
    case NamePlace::Conversion: ClearConversionBytes(session); break;
    case NamePlace::Message:
    case NamePlace::MessageFlag: ResultText1(session)[0] = '\0'; break;
    case NamePlace::Third:
    case NamePlace::ThirdFlag:
    case NamePlace::ThirdNumber: ResultText3(session)[0] = '\0'; break;
    case NamePlace::FlagWord:
      // The containment tests answer by counting, as the script's getter reads them.
      if (answers != nullptr) answers->flagWord = answers->foundFlag = answers->hotspotTargetCount = answers->answerCount = 0;
      break;
    case NamePlace::RecordType:
      if (answers != nullptr) answers->recordType = 0;
      break;
    case NamePlace::ParagraphId:
      if (answers != nullptr) answers->paragraphId = 0;
      break;
    case NamePlace::FirstFound:
    case NamePlace::LastFound:
      if (answers != nullptr) answers->foundTarget[0] = answers->foundTarget[1] = 0;
      break;
    case NamePlace::Counted:
      if (answers != nullptr) answers->numericResult = 0;
      break;
    case NamePlace::Switch: break;
  }
}

std::uint16_t ReadNumericPlace(KeldoSession* session, const ChunkSessionState* answers, NamePlace place,
                               const Request& r) {
  char text[64];
  double value = 0;
  const char* shown = text;
  switch (place) {
    case NamePlace::MessageFlag:
    case NamePlace::ThirdFlag: {
      const char* buffer = place == NamePlace::MessageFlag ? ResultText1(session) : ResultText3(session);
      value = FlagText(buffer) ? 1 : 0;
      shown = buffer;
      break;
    }
    case NamePlace::FlagWord:
      value = answers != nullptr && (answers->flagWord != 0 || answers->foundFlag != 0 ||
                                     answers->hotspotTargetCount != 0 || answers->answerCount != 0)
                  ? 1
                  : 0;
      std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
      break;
    case NamePlace::FirstFound:
    case NamePlace::LastFound:
      value = answers != nullptr ? answers->foundTarget[place == NamePlace::FirstFound ? 0 : 1] : 0;
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
      break;
    case NamePlace::Counted:
      value = answers != nullptr ? answers->numericResult : 0;
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
      break;
    case NamePlace::RecordType:
      value = answers != nullptr ? answers->recordType : 0;
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
      break;
    case NamePlace::ParagraphId:
      value = answers != nullptr ? answers->paragraphId : 0;
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
      break;
    default:
      value = std::strtod(ResultText3(session), nullptr);
      shown = ResultText3(session);
      break;
  }
  return DeliverNumber(r, value, shown);
}

// The row's text, translated as the place wants, into the caller's buffer.
std::uint16_t ReadTextPlace(KeldoSession* session, NamePlace place, const Request& r) {
  if (r.buffer == nullptr) return 0;
  std::uint16_t length = 0;
  char* text = nullptr;
  if (place == NamePlace::Conversion) {
    text = session->ConvertText;
    length = session->resultLength != 0 ? session->resultLength
                                        : static_cast<std::uint16_t>(strnlen(text, kConvertTextSize - 1));
  } else {
    text = place == NamePlace::Message ? ResultText1(session) : ResultText3(session);
    length = static_cast<std::uint16_t>(strnlen(text, kResultTextSize - 1));
    TranslateToPlatform(session, text, &length, static_cast<std::uint32_t>(kResultTextSize - 1));
  }
  const std::uint16_t copied = CopyCut(r.buffer, r.size, std::string_view(text, length));
  if (r.wantNumber && r.number != nullptr) *r.number = std::strtod(r.buffer, nullptr);
  return copied;
}

void LogRefusal(KeldoRTChunk* chunk, const char* format, const char* name) {
  KeldoSession* session = chunk->session();
  std::snprintf(session->ConvertText, kConvertTextSize, format, session->productName, name);
  LogMessage(session->ConvertText);
}

// The row for a write, or null (logged) when it cannot be written.
const ChunkPropertyName* WritableRow(KeldoRTChunk* chunk, const char* name) {
  const ChunkPropertyName* row = FindChunkPropertyName(name);
  if (row == nullptr) return nullptr;
  if (row->readOnly) {
    LogRefusal(chunk, "%s: Unable to set read-only property '%s'", row->name);
    return nullptr;
  }
  if (row->setCode == 0 && !row->settable) {
    LogRefusal(chunk, "%s: No handler enabled to set property '%s'", row->name);
    return nullptr;
  }
  return row;
}

std::uint32_t Succeeded(const KeldoRTChunk* chunk) { return chunk->status == 0 ? 1 : 0; }

std::uint32_t WriteRowText(KeldoRTChunk* chunk, const ChunkPropertyName& row, const char* value,
                           std::uint16_t length, const char* sub) {
  KeldoSession* session = chunk->session();
  if (std::uint16_t* field = SwitchOf(chunk, row.id); field != nullptr) {
    *field = static_cast<std::uint16_t>(std::strtol(value != nullptr ? value : "0", nullptr, 10));
    return 1;
  }
  if (row.setCode == 0) return 0;  // read by the access code, nothing to write
  if (row.id == kActionFormula || row.id == kHideFormula) {
    // Formula source is never written where a compiled formula belongs.
    const Status status = CompileIntoConversion(session, value, length);
    if (status != 0) {
      LogPlatformStatus(session, status);
      return 0;
    }
    chunk->status = 0;
    RunPropertyOperation(chunk, row.setCode, row.id, session->resultLength, session->ConvertText, nullptr, sub);
    return Succeeded(chunk);
  }
  if (row.id == kCellColor) {
    std::uint32_t rgb = 0;
    std::uint16_t flags = 0;
    if (!HandOverCellColor(session, value, &rgb, &flags)) return 0;
    chunk->status = 0;
    RunPropertyOperation(chunk, row.setCode, flags, length, value, nullptr, sub);
    return Succeeded(chunk);
  }
  chunk->status = 0;
  RunPropertyOperation(chunk, row.setCode, row.id, length, value, nullptr, sub);
  return Succeeded(chunk);
}

}  // namespace

std::uint16_t GetChunkPropertyByName(KeldoRTChunk* chunk, const char* name, char* buffer, std::uint16_t size,
                                     double* number, std::uint16_t wantNumber, void* value,
                                     const char* subDefinition) {
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  if (number != nullptr) *number = 0;
  if (chunk == nullptr || chunk->side == nullptr) return 0;
  const ChunkPropertyName* row = FindChunkPropertyName(name);
  if (row == nullptr) return 0;
  const Request r{buffer, size, number, wantNumber == 1};
  KeldoSession* session = chunk->session();
  ChunkSessionState* answers = ChunkSessionOf(session);
  PreparePlace(session, answers, row->place);
  std::uint16_t length = 0;
  if (SpecialRead(chunk, *row, r, value, subDefinition, &length)) {
    if (!IsNumericPlace(row->place) && r.wantNumber && r.number != nullptr && buffer != nullptr)
      *r.number = std::strtod(buffer, nullptr);
    return length;
  }
  RunPropertyOperation(chunk, row->getCode, row->id, 0, nullptr, static_cast<const char*>(value), subDefinition);
  if (IsNumericPlace(row->place)) return ReadNumericPlace(session, answers, row->place, r);
  return ReadTextPlace(session, row->place, r);
}

double KeldoRTChunk::GetPropertyNumber(KeldoRTChunk* chunk, const char* name) {
  return GetSubChunkPropertyNumber(chunk, name, nullptr);
}

double KeldoRTChunk::GetSubChunkPropertyNumber(KeldoRTChunk* chunk, const char* name, const char* subDefinition) {
  double number = 0;
  char text[64];
  GetChunkPropertyByName(chunk, name, text, sizeof text, &number, 1, nullptr, subDefinition);
  return number;
}

std::uint16_t KeldoRTChunk::GetPropertyText(KeldoRTChunk* chunk, const char* name, char* buffer,
                                            std::uint16_t size) {
  return GetSubChunkPropertyText(chunk, name, buffer, size, nullptr);
}

std::uint16_t KeldoRTChunk::GetSubChunkPropertyText(KeldoRTChunk* chunk, const char* name, char* buffer,
                                                    std::uint16_t size, const char* subDefinition) {
  std::uint16_t length = GetChunkPropertyByName(chunk, name, buffer, size, nullptr, 0, nullptr, subDefinition);
  if (length == 0 && buffer != nullptr && size != 0) length = static_cast<std::uint16_t>(strnlen(buffer, size));
  if (size != 0 && length >= size) length = static_cast<std::uint16_t>(size - 1);
  return length;
}

std::uint16_t KeldoRTChunk::GetPropertyTextRegex(KeldoRTChunk* chunk, const char* name, char* buffer,
                                                 std::uint16_t size, const char* expression, const char* separator) {
  return GetSubChunkPropertyTextRegex(chunk, name, buffer, size, expression, separator, nullptr);
}

std::uint16_t KeldoRTChunk::GetSubChunkPropertyTextRegex(KeldoRTChunk* chunk, const char* name, char* buffer,
                                                         std::uint16_t size, const char* expression,
                                                         const char* separator, const char* subDefinition) {
  if (separator == nullptr || separator[0] == '\0') separator = ";";
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  ElementSpecClause* first = chunk != nullptr && chunk->side != nullptr ? chunk->side->compiledDefinition : nullptr;
  pcre2_code* code = nullptr;
  if (expression != nullptr && expression[0] != '\0' && first != nullptr && first->kind != ElementKind::Everything &&
      buffer != nullptr && size > 2) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
  }
  if (code == nullptr)
    return GetSubChunkPropertyText(chunk, name, buffer, size, subDefinition);
  pcre2_match_data* match = pcre2_match_data_create(17, nullptr);
  std::size_t gathered = 0;
  // The whole match of the property's text as read now, or empty.
  const auto readMatch = [&](std::string& out) {
    out.clear();
    char local[kRegexReadSize];
    const std::uint16_t n = GetChunkPropertyByName(chunk, name, local, sizeof local, nullptr, 0, nullptr, subDefinition);
    const std::size_t length = n != 0 ? n : strnlen(local, sizeof local);
    if (length == 0 || match == nullptr) return;
    if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(local), length, 0, 0, match, nullptr) < 1) return;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match);
    const std::int32_t offsets[2] = {static_cast<std::int32_t>(ovector[0]), static_cast<std::int32_t>(ovector[1])};
    ExpandRegexReplacement(out, local, static_cast<std::uint16_t>(length), 0, offsets, 1, "$0");
  };
  std::string whole;
  if (first->rangeCount != 0) {
    readMatch(whole);
    if (!whole.empty() && whole.size() < size) gathered = CopyCut(buffer, size, whole);
    else buffer[0] = '\0';
  } else {
    // Every occurrence: one pass per occurrence, the matches joined.
    const std::size_t separatorLength = std::strlen(separator);
    std::string joined;
    first->rangeCount = 1;
    for (int k = 1; k <= kRegexPasses && gathered + 2 < size; ++k) {
      first->rangeStart[0] = static_cast<std::uint32_t>(k);
      first->rangeEnd[0] = 0;
      readMatch(whole);
      if (whole.empty() || joined.size() + whole.size() + separatorLength >= size) continue;
      joined += whole;
      joined += separator;
      gathered += whole.size();
    }
    first->rangeCount = 0;
    first->rangeStart[0] = 0;
    CopyCut(buffer, size, joined);
  }
  pcre2_match_data_free(match);
  pcre2_code_free(code);
  std::uint16_t length = static_cast<std::uint16_t>(gathered);
  if (length == 0 && buffer[0] != '\0') length = static_cast<std::uint16_t>(strnlen(buffer, size));
  return length;
}

std::uint32_t KeldoRTChunk::SetPropertyNumber(KeldoRTChunk* chunk, const char* name, double number) {
  return SetSubChunkPropertyNumber(chunk, name, number, nullptr);
}

std::uint32_t KeldoRTChunk::SetSubChunkPropertyNumber(KeldoRTChunk* chunk, const char* name, double number,
                                                      const char* subDefinition) {
  if (chunk == nullptr) return 0;
  const ChunkPropertyName* row = WritableRow(chunk, name);
  if (row == nullptr) return 0;
  KeldoSession* session = chunk->session();
  const auto whole = static_cast<std::int32_t>(std::fabs(number) < 2147483648.0 ? number : 0);
  if (row->place == NamePlace::Message || row->place == NamePlace::Third) {
    // A non-zero number is a true flag.
    SetResultText(row->place == NamePlace::Message ? ResultText1(session) : ResultText3(session),
                  number != 0 ? "TRUE" : "FALSE");
  }
  if (std::uint16_t* field = SwitchOf(chunk, row->id); field != nullptr) {
    *field = static_cast<std::uint16_t>(whole);
    return 1;
  }
  chunk->status = 0;
  if (row->id == kPassthruHTML) {
    RunPropertyOperation(chunk, op::kPassthruHtmlSet, static_cast<std::uint32_t>(whole), 0, nullptr, nullptr,
                         subDefinition);
    RunPropertyOperation(chunk, op::kMergeTextRuns, 0, 0, nullptr, nullptr, subDefinition);
    return Succeeded(chunk);
  }
  if (row->setCode == 0) return 0;
  RunPropertyOperation(chunk, row->setCode, row->id, static_cast<std::uint16_t>(whole), nullptr, nullptr,
                       subDefinition);
  return Succeeded(chunk);
}

std::uint32_t SetPropertyText(KeldoRTChunk* chunk, const char* nameOrOptions, const char* value,
                              std::uint16_t length) {
  return KeldoRTChunk::SetSubChunkPropertyText(chunk, nameOrOptions, value, length, nullptr);
}

std::uint32_t KeldoRTChunk::SetSubChunkPropertyText(KeldoRTChunk* chunk, const char* nameOrOptions,
                                                    const char* value, std::uint16_t length,
                                                    const char* subDefinition) {
  if (chunk == nullptr || nameOrOptions == nullptr) return 0;
  KeldoSession* session = chunk->session();
  if (value == nullptr) {
    // Option-string form: the first writable row the options name. The
    // read-only and handler tests apply as in the named form.
    if (std::strchr(nameOrOptions, '=') == nullptr) return 0;
    for (const ChunkPropertyName& row : ChunkPropertyNameTable()) {
      if (row.setCode == 0) continue;
      std::snprintf(session->WorkText, kSessionTextSize, "%s=", row.name);
      std::string option = session->WorkText;
      if (GetOption(nameOrOptions, option.c_str(), ResultText1(session)) == 0) continue;
      if (WritableRow(chunk, row.name) == nullptr) return 0;
      std::string text = ResultText1(session);
      return WriteRowText(chunk, row, text.c_str(), static_cast<std::uint16_t>(text.size()), subDefinition);
    }
    return 0;
  }
  if (length == 0) length = static_cast<std::uint16_t>(strnlen(value, 65535));
  const ChunkPropertyName* row = WritableRow(chunk, nameOrOptions);
  if (row == nullptr) return 0;
  return WriteRowText(chunk, *row, value, length, subDefinition);
}

}  // namespace vorta

#undef PCRE2_CODE_UNIT_WIDTH
