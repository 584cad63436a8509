#include "richtext/chunk/object/chunk_events.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_event_args.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

constexpr char kDefaultPopup[] = "Click here to view...";
constexpr std::uint16_t kLinkTypeWithTexts = 4;  // below it the link gets the default pop-up and server

void ReleaseAllSlots(KeldoRTChunk* chunk) {
  for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(chunk, slot);
}

}  // namespace

std::uint32_t ChunkIsEventId(std::uint32_t eventId) {
  return eventId >= chunk_member::kActOnReplaceText && eventId <= chunk_member::kQueryExportNames ? eventId : 0;
}

std::uint32_t KeldoRTChunk::EventBit(std::uint32_t eventId) { return ChunkIsEventId(eventId); }

void ChunkFireEvent(KeldoRTChunk* chunk, std::uint32_t eventId, std::uint16_t count, RsxValue* args) {
  if (chunk == nullptr || ChunkIsEventId(eventId) == 0) return;
  chunk->side->inEvent = 1;
  const Status status = chunk->RaiseEvent(eventId, count, args);
  if (status != 0) {
    char line[64];
    std::snprintf(line, sizeof line, "Vorta: Event failed with error %ld",
                  static_cast<long>(static_cast<std::int16_t>(status)));
    LogMessage(line);
  }
  chunk->side->inEvent = 0;
}

Status RaiseActOnReplaceTextEvent(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                                  const char** replacement, std::uint16_t* replacementLength) {
  *replacement = found;
  *replacementLength = foundLength;
  if (chunk == nullptr || chunk->side == nullptr) return lib::kNotBuilt;
  KeldoSession* session = chunk->session();
  const std::string source = TranslatedCopy(session, found != nullptr ? found : "", foundLength, true);
  EventArguments args(chunk, 2);
  args.Value(0, source.data(), static_cast<std::uint32_t>(source.size()));
  args.TextReference(1, source.data(), static_cast<std::uint32_t>(source.size()));
  ChunkFireEvent(chunk, chunk_member::kActOnReplaceText, args.count(), args.data());
  if (!args.HasAnswer(1) || chunk->eventRetShort2 != 0) return 0;
  char* answer = args.TakeText(1);
  if (answer == nullptr) return 0;
  const std::string text = TranslatedCopy(session, answer, std::strlen(answer), false);
  RsxContext* context = chunk->context();
  context->services->release(context, answer);
  // The answer travels in the conversion buffer: a longer one is refused.
  if (text.size() >= kConvertTextSize) return st::kTooLarge;
  SetConversionBytes(session, text.data(), text.size());
  session->ConvertText[text.size()] = '\0';
  *replacement = session->ConvertText;
  *replacementLength = static_cast<std::uint16_t>(text.size());
  return 0;
}

Status RaiseActOnText(KeldoRTChunk* chunk, const char* text, std::uint16_t length) {
  if (chunk == nullptr || chunk->side == nullptr) return lib::kNotBuilt;
  if (chunk->side->eventCallback != nullptr) return chunk->side->eventCallback(chunk, text, length);
  const std::string native = TranslatedCopy(chunk->session(), text != nullptr ? text : "", length, true);
  EventArguments args(chunk, 1);
  args.Value(0, native.data(), static_cast<std::uint32_t>(native.size()));
  ChunkFireEvent(chunk, chunk_member::kActOnText, args.count(), args.data());
  return 0;
}

void RaiseQueryLinkData(KeldoRTChunk* chunk, const char* text, std::uint16_t length, std::uint16_t linkType,
                        const char* repIdOrUrl, const char* viewUnid, const char* noteUnid, const char* popupText,
                        const char* serverHint, const char* anchorText) {
  if (chunk == nullptr || chunk->side == nullptr) return;
  EventArguments args(chunk, 7);
  args.Value(0, text, length);
  args.IntegerReference(1, static_cast<std::int16_t>(linkType));
  const char* texts[5] = {repIdOrUrl, viewUnid, noteUnid, popupText, serverHint};
  for (std::size_t i = 0; i < 5; ++i) args.TextReference(i + 2, texts[i], kRsxToNul);
  ReleaseAllSlots(chunk);
  if (anchorText != nullptr && anchorText[0] != '\0')
    SetResultSlot(chunk, 6, anchorText, static_cast<std::uint32_t>(std::strlen(anchorText)));
  ChunkFireEvent(chunk, chunk_member::kQueryLinkData, args.count(), args.data());
  ReleaseResultSlot(chunk, 6);
  chunk->eventRetShort1 = static_cast<std::uint16_t>(args.Integer(1));
  for (int slot = 1; slot <= 3; ++slot) args.IntoSlot(static_cast<std::size_t>(slot + 1), slot);
  const bool defaults = chunk->eventRetShort1 < kLinkTypeWithTexts;
  if (!args.HasAnswer(5) && defaults) {
    SetResultSlot(chunk, 4, kDefaultPopup, sizeof kDefaultPopup - 1);
  } else {
    args.IntoSlot(5, 4);
  }
  if (!args.HasAnswer(6) && defaults) {
    const char* server = chunk->item != nullptr && chunk->item->server != nullptr ? chunk->item->server : "";
    SetResultSlot(chunk, 5, server, static_cast<std::uint32_t>(std::strlen(server)));
  } else {
    args.IntoSlot(6, 5);
  }
}

void RaiseQueryExportNames(KeldoRTChunk* chunk, const char* exportType, const char* pathname, const char* url) {
  if (chunk == nullptr || chunk->side == nullptr) return;
  EventArguments args(chunk, 3);
  args.Value(0, exportType, kRsxToNul);
  args.TextReference(1, pathname, kRsxToNul);
  args.TextReference(2, url, kRsxToNul);
  ReleaseAllSlots(chunk);
  ChunkFireEvent(chunk, chunk_member::kQueryExportNames, args.count(), args.data());
  args.IntoSlot(1, 1);
  args.IntoSlot(2, 2);
}

std::uint32_t RaiseReplaceHTMLScripting(KeldoRTChunk* chunk, const char* tagName, const char* attrName,
                                        const char* codeType, const char* code, const char* properties) {
  if (chunk == nullptr || chunk->side == nullptr) return 0;
  EventArguments args(chunk, 6);
  args.Value(0, tagName, kRsxToNul);
  args.Value(1, attrName, kRsxToNul);
  args.TextReference(2, codeType, kRsxToNul);
  args.TextReference(3, code, kRsxToNul);
  args.TextReference(4, properties, kRsxToNul);
  args.IntegerReference(5, 0);
  ReleaseAllSlots(chunk);
  ChunkFireEvent(chunk, chunk_member::kReplaceHTMLScripting, args.count(), args.data());
  chunk->eventRetShort1 = 0;
  for (int slot = 1; slot <= 3; ++slot) args.IntoSlot(static_cast<std::size_t>(slot + 1), slot);
  return args.Integer(5) != 0 ? 1 : 0;
}

}  // namespace vorta
