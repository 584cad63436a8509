// RenderingImproved: which rendering features one note's rich text uses,
// added into the script's 25 counters.
#include <cstring>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "richtext/item/design/session_services.h"
#include "script/classes/error_table.h"
#include "script/session/session_methods.h"

namespace vorta {
namespace {

constexpr std::uint16_t kFirstCounter = 3;  // elements 3 to 27

RsxValue* Element(RsxMethodCall* call, std::uint16_t index) {
  return index < call->count ? RsxTarget(call->args[index]) : nullptr;
}

NoteHandle HandleOf(RsxMethodCall* call) {
  const RsxValue* v = Element(call, 1);
  if (v == nullptr) return 0;
  if (v->type == rsx_type::kLong) return static_cast<NoteHandle>(v->v.longValue);
  if (v->type == rsx_type::kInteger) return static_cast<NoteHandle>(v->v.integer);
  return 0;
}

// A Long by value gives its value, a Long by reference the one it points
// at; anything else, and a missing element, 0.
std::uint32_t CounterOf(RsxMethodCall* call, std::uint16_t index) {
  const RsxValue* v = Element(call, index);
  return v != nullptr && v->type == rsx_type::kLong ? static_cast<std::uint32_t>(v->v.longValue) : 0;
}

}  // namespace

std::uint32_t RSXRsiSession::CountRenderingFeatures(KeldoSession*, NoteHandle note, const char* filter,
                                                    std::uint32_t* counters, std::uint32_t countDocuments) {
  if (note == 0) return 0;
  RenderingFeatureCounts found{};
  CountElements(note, filter, found);
  bool any = false;
  for (std::size_t i = 0; i < kRenderingFeatureCount; ++i) {
    if (found[i] == 0) continue;
    any = true;
    counters[i] += countDocuments != 0 ? 1 : found[i];
  }
  return any ? 1 : 0;
}

void RSXRsiSession::RenderingImproved(KeldoSession* session, RsxMethodCall* call) {
  if (call == nullptr || call->args == nullptr || call->count == 0) return;
  RsxSetLong(call->args[0], 0);
  const NoteHandle note = HandleOf(call);
  if (note == 0) {
    session->errorCode = script_error::kBadBackendHandle;
    return;
  }
  ScriptArgText properties(session, call, 2);
  const char* options = properties.present() ? properties.get() : "";
  session->statusWord = 0;
  char filter[kRenderingFeatureCount + 1];
  std::memset(filter, 'Y', kRenderingFeatureCount);
  filter[kRenderingFeatureCount] = '\0';
  if (GetOption(options, "Filter=", session->WorkText) != 0) {
    const std::size_t n = std::strlen(session->WorkText);
    std::memcpy(filter, session->WorkText, n < kRenderingFeatureCount ? n : kRenderingFeatureCount);
  }
  RenderingFeatureCounts counters{};
  for (std::uint16_t i = 0; i < kRenderingFeatureCount; ++i) {
    counters[i] = CounterOf(call, static_cast<std::uint16_t>(kFirstCounter + i));
  }
  char value[kOptionShortMax + 1] = {};
  const std::uint32_t documentsOnly = GetOptionYesNo(options, "DocCountOnly=", value, 0);
  RsxSetInteger(call->args[0], 0);
  if (CountRenderingFeatures(session, note, filter, counters.data(), documentsOnly) != 1) return;
  RsxSetInteger(call->args[0], 1);
  for (std::uint16_t i = 0; i < kRenderingFeatureCount && kFirstCounter + i < call->count; ++i) {
    RsxValue& arg = call->args[kFirstCounter + i];
    if (RsxIsByRef(arg) && arg.v.ref != nullptr) RsxSetLong(*arg.v.ref, static_cast<std::int32_t>(counters[i]));
  }
}

}  // namespace vorta
