// Targets and values of the current target: stepping the innermost
// clause's occurrences from target to target, and the readers of cell
// borders, encoded values, HTML values, table and target properties.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/member_ids.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/names/element_kinds.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kDefaultEncodedBound = 4096;
constexpr std::uint16_t kMaxEncodedBound = 65341;
constexpr std::uint16_t kMinEncodedBound = 128;
using chunk_member::kSetCellBorders;
using chunk_member::kText;

// The innermost clause when it names counted occurrences, else null.
ElementSpecClause* SteppableClause(KeldoRTChunk* chunk) {
  if (chunk == nullptr || chunk->side == nullptr) return nullptr;
  ElementSpecClause* last = LastClause(chunk->side->compiledDefinition);
  return last != nullptr && last->rangeCount != 0 ? last : nullptr;
}

// Locates the (changed) definition: whether it names a target.
bool TargetExists(KeldoRTChunk* chunk) {
  ClearFoundTargets(chunk);
  RunPropertyOperation(chunk, op::kLocate, op::kExists);
  return FoundTarget(chunk, 0) != 0;
}

bool StepAndLocate(KeldoRTChunk* chunk, bool forward) {
  ElementSpecClause* clause = SteppableClause(chunk);
  if (clause == nullptr) return false;
  for (std::uint32_t i = 0; i < clause->rangeCount; ++i) {
    std::uint32_t& first = clause->rangeStart[i];
    std::uint32_t& last = clause->rangeEnd[i];
    if (forward) {
      ++first;
      if (last >= first) ++last;
    } else {
      if (first != 0) --first;
      if (last >= first && last != 0) --last;
    }
  }
  ClearFoundTargets(chunk);
  ReprintChunkDefinition(chunk);
  return TargetExists(chunk);
}

void ClearConversion(KeldoRTChunk* chunk) { ClearConversionBytes(chunk->session()); }

int EdgeCode(const char* edge) {
  if (edge == nullptr) return 0;
  switch (edge[0]) {
    case 'L': case 'l': return 1;
    case 'R': case 'r': return 2;
    case 'T': case 't': return 3;
    case 'B': case 'b': return 4;
    default: return 0;
  }
}

int HtmlTagCode(const char* tag) {
  static constexpr const char* kTags[] = {"NAME", "ID", "CLASS", "STYLE", "TITLE", "OTHER"};
  for (int i = 0; i < 6; ++i)
    if (AsciiEqualNoCase(tag, kTags[i])) return i + 1;
  return 0;
}

int HtmlTargetCode(const char* target) {
  if (target == nullptr) return 0;
  if (AsciiEqualNoCase(target, "Table")) return 1;
  if (AsciiEqualNoCase(target, "Cell")) return 2;
  return 0;
}

// Up past the last target, then down to the first one that exists; the
// definition printed anew either way.
bool StepToLastTarget(KeldoRTChunk* chunk, ElementSpecClause* clause) {
  const auto shift = [clause](bool up) {
    for (std::uint32_t i = 0; i < clause->rangeCount; ++i) {
      if (up) {
        ++clause->rangeStart[i];
      } else if (clause->rangeStart[i] != 0) {
        --clause->rangeStart[i];
      }
    }
  };
  do {
    shift(true);
  } while (TargetExists(chunk));
  bool found = false;
  for (;;) {
    shift(false);
    ClearFoundTargets(chunk);
    if (clause->rangeStart[0] == 0) break;
    if (TargetExists(chunk)) {
      found = true;
      break;
    }
  }
  ReprintChunkDefinition(chunk);
  return found;
}

}  // namespace

bool KeldoRTChunk::GetNextTarget(KeldoRTChunk* chunk, std::uint32_t) { return StepAndLocate(chunk, true); }

bool KeldoRTChunk::GetPreviousTarget(KeldoRTChunk* chunk, std::uint32_t) { return StepAndLocate(chunk, false); }

bool KeldoRTChunk::NextTarget(KeldoRTChunk* chunk) { return GetNextTarget(chunk, 1); }

bool KeldoRTChunk::PreviousTarget(KeldoRTChunk* chunk) { return GetPreviousTarget(chunk, 1); }

bool KeldoRTChunk::GetLastTarget(KeldoRTChunk* chunk) {
  ElementSpecClause* clause = SteppableClause(chunk);
  return clause != nullptr && StepToLastTarget(chunk, clause);
}

const char* KeldoRTChunk::GetCellBorder(KeldoRTChunk* chunk, const char* edge) {
  chunk->errorCode = 0;
  ClearConversion(chunk);
  RunPropertyOperation(chunk, chunk_member::kGetCellBorder, static_cast<std::uint32_t>(EdgeCode(edge)));
  return chunk->session()->ConvertText;
}

const char* KeldoRTChunk::GetEncodedValue(KeldoRTChunk* chunk, std::uint16_t bound, std::uint16_t encoding,
                                          std::uint16_t object) {
  chunk->errorCode = 0;
  ClearConversion(chunk);
  if (bound == 0) bound = kDefaultEncodedBound;
  if (bound > kMaxEncodedBound) bound = kMaxEncodedBound;
  if (bound < kMinEncodedBound) return nullptr;
  // An encoding the engine does not know (such as binary) is refused with
  // the argument's script error, not silently read as plain.
  if (encoding > 1) {
    chunk->status = lib::kMissing;
    chunk->errorCode = script_error::kArgumentInvalid;
    return nullptr;
  }
  if (object != 1 && object != 2) object = 0;
  // The engine reads what to encode before how: handed the other way, an
  // attachment's encoding gave its icon.
  ExecuteChunkOperation(chunk, chunk_member::kGetEncodedValue, bound, object, encoding, 0, nullptr, nullptr, nullptr,
                        nullptr);
  KeldoSession* session = chunk->session();
  return session->resultLength != 0 ? session->ConvertText : nullptr;
}

const char* KeldoRTChunk::GetHTMLValue(KeldoRTChunk* chunk, const char* tagName, const char* targetType) {
  chunk->errorCode = 0;
  ClearConversion(chunk);
  KeldoSession* session = chunk->session();
  if (tagName == nullptr) return session->ConvertText;
  const int tag = HtmlTagCode(tagName);
  if (tag == 0) return session->ConvertText;
  RunPropertyOperation(chunk, chunk_member::kGetHTMLValue, static_cast<std::uint32_t>(tag),
                       static_cast<std::uint32_t>(HtmlTargetCode(targetType)), tagName);
  return session->ConvertText;
}

const char* KeldoRTChunk::GetTableProperty(KeldoRTChunk* chunk, std::uint16_t index, std::uint32_t flag,
                                           const char* subDefinition) {
  KeldoSession* session = chunk->session();
  ResultText1(session)[0] = '\0';
  session->WorkText[0] = '\0';
  ResultText3(session)[0] = '\0';
  ClearConversion(chunk);
  RunPropertyOperation(chunk, chunk_member::kGetTableProperties, index, flag, nullptr, nullptr, subDefinition);
  return session->ConvertText;
}

const char* KeldoRTChunk::GetTargetProperties(KeldoRTChunk* chunk, const char* kind, const char* propertyName) {
  KeldoSession* session = chunk->session();
  const ElementKind elementKind = ElementKindFromPrefix(kind != nullptr ? kind : "");
  const std::uint16_t index = ElementPropertyIndex(elementKind, propertyName != nullptr ? propertyName : "");
  ResultText1(session)[0] = '\0';
  ClearConversion(chunk);
  RunPropertyOperation(chunk, chunk_member::kGetTargetProperties, index, static_cast<std::uint32_t>(elementKind));
  if (propertyName != nullptr && propertyName[0] != '\0') {
    std::snprintf(ResultText1(session), kResultTextSize, "%s=", propertyName);
    session->WorkText[0] = '\0';
    if (GetOption(session->ConvertText, ResultText1(session), session->WorkText) == 0) session->WorkText[0] = '\0';
    SetResultText(session->ConvertText, session->WorkText);
  }
  return session->ConvertText;
}

const char* KeldoRTChunk::GetTablePropertyByName(KeldoRTChunk* chunk, const char* name) {
  const std::uint16_t index = ElementPropertyIndex(ElementKind::Table, name != nullptr ? name : "");
  return GetTableProperty(chunk, index, 0, nullptr);
}

std::uint32_t KeldoRTChunk::GetTextIntoBuffer(KeldoRTChunk* chunk, const char* subDefinition, char* buffer,
                                              std::uint32_t size, std::uint32_t unformatted, const char* value) {
  KeldoSession* session = chunk->session();
  ResultText1(session)[0] = '\0';
  ClearConversion(chunk);
  RunPropertyOperation(chunk, op::kTextGet, kText, unformatted, value, nullptr, subDefinition);
  // No room for even the terminator: nothing is written.
  if (buffer == nullptr || size == 0) return 0;
  std::uint32_t length = session->resultLength;
  if (length >= size) length = size - 1;
  if (length > kMaxEncodedBound) length = kMaxEncodedBound;
  std::memcpy(buffer, session->ConvertText, length);
  buffer[length] = '\0';
  return length;
}

void KeldoRTChunk::SetCellBorders(KeldoRTChunk* chunk, const char* top, const char* bottom, const char* left,
                                  const char* right) {
  const char borders[] = {CellBorderLetter(top), CellBorderLetter(bottom), CellBorderLetter(left),
                          CellBorderLetter(right), '\0'};
  chunk->status = 0;
  RunPropertyOperation(chunk, kSetCellBorders, 0, 0, borders);
}

Status KeldoRTChunk::LinkMatching(KeldoRTChunk* chunk, const char* server, const char* filePath,
                                  const char* viewName, const char* fieldName, const char* fieldName2,
                                  const char* properties) {
  return ChunkMatching(chunk, server, filePath, viewName, fieldName, fieldName2, properties, op::kLinkMatching);
}

char CellBorderLetter(const char* edge) {
  if (edge == nullptr || edge[0] == '\0') return 'N';
  if (AsciiEqualNoCase(edge, "Single") || edge[0] == '1') return '1';
  if (AsciiEqualNoCase(edge, "Double") || edge[0] == '2') return '2';
  if (AsciiEqualNoCase(edge, "None") || edge[0] == '0') return '0';
  if (edge[1] == '\0' && edge[0] >= '0' && edge[0] <= '9') return edge[0];
  return 'N';
}

Status KeldoRTChunk::Highlight(KeldoRTChunk* chunk, std::uint32_t includeNonText) {
  chunk->status = 0;
  RunPropertyOperation(chunk, op::kHighlight, includeNonText);
  return chunk->status;
}

void KeldoRTChunk::SetCellColor(KeldoRTChunk* chunk, const char* color) {
  std::uint32_t rgb = 0;
  std::uint16_t flags = 0;
  if (!HandOverCellColor(chunk->session(), color, &rgb, &flags)) return;
  chunk->status = 0;
  RunPropertyOperation(chunk, chunk_member::kSetCellColor, flags, 0, color);
}

void KeldoRTChunk::SetHTMLValue(KeldoRTChunk* chunk, const char* tagName, const char* value,
                                const char* targetType) {
  chunk->errorCode = 0;
  ClearConversion(chunk);
  if (tagName == nullptr) return;
  const int tag = HtmlTagCode(tagName);
  if (tag == 0) return;
  RunPropertyOperation(chunk, chunk_member::kSetHTMLValue, static_cast<std::uint32_t>(tag),
                       static_cast<std::uint32_t>(HtmlTargetCode(targetType)), tagName, value != nullptr ? value : "");
}

bool KeldoRTChunk::FontInUse(KeldoRTChunk* chunk, const char* fontSpec) {
  if (fontSpec == nullptr) return false;
  KeldoSession* session = chunk->session();
  SetResultText(ResultText1(session), "0");
  RunPropertyOperation(chunk, op::kFontInUse, 0, 0, fontSpec);
  return std::strcmp(ResultText1(session), "1") == 0;
}

Status KeldoRTChunk::HighlightText(KeldoRTChunk* chunk, char* text, std::uint16_t length) {
  if (text == nullptr) return script_error::kArgumentInvalid;
  if (length == 0) length = static_cast<std::uint16_t>(strnlen(text, 65535));
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kHighlightText, 0, length, 0, 0, nullptr, text, nullptr, nullptr);
  return chunk->status;
}

bool ChunkExists(KeldoRTChunk* chunk) {
  if (chunk == nullptr) return false;
  const bool found = TargetExists(chunk);
  ClearAnswerStatus(chunk);
  if (chunk->item != nullptr) chunk->item->lastStatus = 0;
  return found;
}

void NoteRefusedTarget(const KeldoRTChunk* chunk) {
  KeldoSession* session = chunk->session();
  if (chunk->errorCode != script_error::kMethodInvalidWithTarget || FileErrorNoted(session)) return;
  const std::string_view kind = ElementKindName(static_cast<ElementKind>(chunk->targetType), "of no known kind");
  NoteFailure(session, chunk->definition != nullptr ? chunk->definition : "", "the target's kind is " + std::string(kind));
}

void RefuseIfTargetMissing(KeldoRTChunk* chunk) {
  if (chunk->errorCode != 0 || chunk->side->matchedNothing == 0 || chunk->item == nullptr) return;
  if (!ChunkExists(chunk)) RefuseMissingTarget(chunk);
}

}  // namespace vorta
