// The chunk's properties by member id with plain values (KeldoRTChunk::
// JsonGetProp and JsonSetProp) over the script's read and write cases, and
// the silent event raisers of a chunk without a script.
#include <algorithm>
#include <cstring>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"

namespace vorta {

namespace {

constexpr std::uint32_t kFirstProperty = chunk_member::kActionFormula;
constexpr std::uint32_t kLastProperty = chunk_member::kListType;
using chunk_member::kRTItem;  // an object: no plain value
constexpr std::size_t kClearedBytes = 100;

// The registered type kind of a chunk property (Variant when unknown).
std::uint32_t PropertyKind(std::uint32_t id) {
  const RsxPropertyRecord* record = FindPropertyRecord(kChunkMembers, id);
  return record != nullptr ? RsxWordKind(record->type) : rsx_word::kVariant;
}

// A runtime string of the chunk's context: copied into the conversion
// buffer and given back.
void TakeString(KeldoRTChunk* chunk, RsxValue& value) {
  KeldoSession* session = chunk->session();
  RsxContext* context = chunk->context();
  if (context == nullptr || value.v.string == nullptr) return;
  char* text = context->services->textOfString(context, value.v.string, kRsxToNul, kRsxModeText);
  if (text != nullptr) {
    const std::size_t length = std::min(std::strlen(text), sizeof session->ConvertText - 1);
    std::memcpy(session->ConvertText, text, length);
    session->ConvertText[length] = '\0';
    session->resultLength = static_cast<std::uint16_t>(std::min<std::size_t>(length, 0xFFFF));
    context->services->release(context, text);
  }
  context->services->release(context, value.v.string);
}

}  // namespace

std::uint32_t KeldoRTChunk::JsonGetProp(KeldoRTChunk* chunk, std::uint32_t id, std::uint32_t* number,
                                        double* real) {
  if (chunk->item == nullptr) {
    chunk->errorCode = script_error::kChunkNotDefined;
    return 1;
  }
  chunk->errorCode = 0;
  KeldoSession* session = chunk->session();
  std::memset(session->ConvertText, 0, kClearedBytes);
  session->resultLength = 0;
  if (number != nullptr) *number = 0;
  if (id < kFirstProperty || id > kLastProperty || id == kRTItem) return 0;
  RsxValue value;
  RsxClear(value);
  ReadChunkProperty(chunk, id, value);
  switch (value.type) {
    case rsx_type::kString: TakeString(chunk, value); break;
    case rsx_type::kInteger:
      if (number != nullptr) *number = static_cast<std::uint32_t>(static_cast<std::int32_t>(value.v.integer));
      break;
    case rsx_type::kLong:
      if (number != nullptr) *number = static_cast<std::uint32_t>(value.v.longValue);
      break;
    case rsx_type::kSingle:
      if (real != nullptr) *real = value.v.single;
      break;
    case rsx_type::kDouble:
      if (real != nullptr) *real = value.v.real;
      break;
    default: break;
  }
  return 0;
}

std::uint32_t KeldoRTChunk::JsonSetProp(KeldoRTChunk* chunk, std::uint32_t id, std::int32_t integer, double real,
                                        char** text) {
  if (chunk->item == nullptr) {
    chunk->errorCode = script_error::kChunkNotDefined;
    return 1;
  }
  KeldoSession* session = chunk->session();
  chunk->errorCode = 0;
  if (chunk->side->inEvent != 0 && !IsEventAnswerProperty(id)) {
    chunk->errorCode = script_error::kInsideEvent;
  } else if (id >= kFirstProperty && id <= kLastProperty) {
    if (ChunkSessionState* state = ChunkSessionOf(session); state != nullptr) state->perCallFlag = 0;
    RsxValue value;
    RsxClear(value);
    RsxContext* context = chunk->context();
    switch (PropertyKind(id)) {
      case rsx_word::kString:
        if (context != nullptr)
          RsxSetString(value, context->services->makeString(context, text != nullptr && *text != nullptr ? *text : "",
                                                            kRsxToNul, kRsxModeText));
        break;
      case rsx_word::kInteger: RsxSetInteger(value, static_cast<std::int16_t>(integer)); break;
      case rsx_word::kLong: RsxSetLong(value, integer); break;
      case rsx_word::kSingle: RsxSetSingle(value, static_cast<float>(real)); break;
      case rsx_word::kDouble: RsxSetDouble(value, real); break;
      default: break;
    }
    WriteChunkProperty(chunk, id, value);
    if (value.type == rsx_type::kString && context != nullptr) context->services->release(context, value.v.string);
  }
  if (text != nullptr) {
    KeldoFree(session, __LINE__, "rtchunkj", *text);
    *text = nullptr;
  }
  return 0;
}

void JsonRaiseActOnReplaceText(KeldoRTChunk*, const char*, std::uint16_t, const char**, std::uint16_t*) {}
void JsonRaiseActOnText(KeldoRTChunk*, const char*, std::uint16_t) {}
void JsonRaiseQueryLinkData(KeldoRTChunk*, const char*, std::uint16_t, std::uint16_t, const char*, const char*,
                            const char*, const char*, const char*, const char*) {}
void JsonRaiseQueryExportNames(KeldoRTChunk*, const char*, const char*, const char*) {}
std::uint32_t JsonRaiseReplaceHTMLScripting(KeldoRTChunk*, const char*, const char*, const char*, const char*,
                                            const char*) {
  return 0;
}
Status JsonRaiseActOnField(KeldoRTChunk*, const char*) { return 0; }

}  // namespace vorta
