#include "richtext/chunk/object/chunk_args.h"

#include <cstring>
#include <string>

#include "foundation/base/session.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

constexpr std::size_t kMaxArgTextLength = 65535;  // lengths travel as 16-bit words

const RSXBase* SlotOwner(const KeldoRTChunk* chunk) {
  if (chunk->item != nullptr) return static_cast<const RSXBase*>(chunk->item);
  return chunk;
}

}  // namespace

const RsxValue* ChunkArg(const RsxMethodCall* call, int index) {
  if (call == nullptr || call->args == nullptr || index < 0 || index >= call->count) return nullptr;
  const RsxValue* value = &call->args[index];
  if ((value->type & rsx_type::kByRef) != 0) value = value->v.ref;
  return value;
}

bool IsTextArg(const RsxValue* value) { return value != nullptr && (value->type & rsx_type::kString) != 0; }

bool IsNumberArg(const RsxValue* value) {
  if (value == nullptr) return false;
  switch (value->type) {
    case rsx_type::kInteger:
    case rsx_type::kLong:
    case rsx_type::kSingle:
    case rsx_type::kDouble: return true;
    default: return false;
  }
}

double NumberArg(const RsxValue* value) {
  if (value == nullptr) return 0;
  switch (value->type) {
    case rsx_type::kInteger: return value->v.integer;
    case rsx_type::kLong: return value->v.longValue;
    case rsx_type::kSingle: return value->v.single;
    case rsx_type::kDouble: return value->v.real;
    default: return 0;
  }
}

std::int16_t ShortArg(const RsxValue* value) { return value != nullptr ? value->v.integer : 0; }

char* ConvertArgText(KeldoRTChunk* chunk, int slot, const RsxValue* value, std::uint32_t* length) {
  if (length != nullptr) *length = 0;
  if (chunk == nullptr || !IsTextArg(value)) return nullptr;
  // The runtime's texts are copies the module may change in place.
  auto* text = const_cast<char*>(FillArgSlot(SlotOwner(chunk), slot, value));
  if (text != nullptr && length != nullptr) *length = static_cast<std::uint32_t>(std::strlen(text));
  return text;
}

char* OptionalArgText(KeldoRTChunk* chunk, int slot, const RsxValue* value, std::uint32_t* length) {
  char* text = ConvertArgText(chunk, slot, value, length);
  if (text != nullptr && text[0] == '\0') {
    ReleaseArgString(SlotOwner(chunk), slot);
    return nullptr;
  }
  return text;
}

void ReleaseChunkArgs(KeldoRTChunk* chunk, int first, int last) {
  if (chunk != nullptr) ReleaseArgStrings(SlotOwner(chunk), first, last);
}

bool WholeTextArg(KeldoRTChunk* chunk, const RsxMethodCall* call, int index, int slot, std::string* out) {
  std::uint32_t length = 0;
  const char* text = ConvertArgText(chunk, slot, ChunkArg(call, index), &length);
  if (text == nullptr || length > kMaxArgTextLength) {
    NoteErrorDetail(chunk->session(), text == nullptr ? std::string("a text argument is missing")
                                                      : "a text argument of " + std::to_string(length) +
                                                            " bytes; at most " + std::to_string(kMaxArgTextLength) +
                                                            " are taken");
    chunk->errorCode = script_error::kArgumentInvalid;
    return false;
  }
  out->assign(text, length);
  return true;
}

void SetTruthResult(RsxMethodCall* call, bool value) {
  if (call != nullptr && call->count > 0 && call->args != nullptr) RsxSetBoolean(call->args[0], value);
}

void SetTextResult(KeldoRTChunk* chunk, RsxMethodCall* call, std::string_view text) {
  if (call == nullptr || call->count == 0 || call->args == nullptr) return;
  RsxContext* context = chunk->context();
  RsxSetString(call->args[0], context->services->makeString(context, text.data(),
                                                            static_cast<std::uint32_t>(text.size()), kRsxModeText));
}

void SetChunkResult(RsxMethodCall* call, KeldoRTChunk* made) {
  if (made == nullptr || call == nullptr || call->count == 0 || call->args == nullptr) return;
  RsxSetObject(call->args[0], ChunkObject(made), GetClassDescriptor(class_number::kChunk));
}

Status PlatformArgText(const KeldoSession* session, std::string_view host, std::string* platform) {
  const XlateHandle* handle = SessionTranslation(session);
  if (handle == nullptr || !handle->valid()) return st::kBadHandle;
  *platform = ToPlatform(host);
  return 0;
}

}  // namespace vorta
