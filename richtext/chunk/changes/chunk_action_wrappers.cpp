// Script wrappers of the link, highlight, user-action, removal and image
// hotspot methods, and of FontInUse: argument checks, then the body or
// the operation-layer entry. Only argument faults are raised, and an
// image hotspot the run could not make; the engine's other failures stay
// in Status.
#include <string>

#include "foundation/base/session.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr char kDefaultCoordinates[] = "Default";

// A String argument as converted, with its length; empty when it is not
// a String.
std::string_view ArgTextOf(KeldoRTChunk* chunk, RsxMethodCall* call, int index, int slot) {
  std::uint32_t length = 0;
  const char* text = ConvertArgText(chunk, slot, ChunkArg(call, index), &length);
  return text != nullptr ? std::string_view(text, length) : std::string_view();
}

// A required String: false (20017 set) when it is missing or converts to
// no text.
bool RequiredText(KeldoRTChunk* chunk, RsxMethodCall* call, int index, int slot, std::string_view* out) {
  std::uint32_t length = 0;
  const char* text = ConvertArgText(chunk, slot, ChunkArg(call, index), &length);
  if (text == nullptr) {
    chunk->errorCode = script_error::kArgumentInvalid;
    return false;
  }
  *out = std::string_view(text, length);
  return true;
}

// A method of one required text and its body.
Status WrapRequiredText(KeldoRTChunk* chunk, RsxMethodCall* call, Status (*body)(KeldoRTChunk*, std::string_view)) {
  std::string_view text;
  if (RequiredText(chunk, call, 0, 1, &text)) body(chunk, text);
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

}  // namespace

// FontInUse(FontSpecs) As Integer: True only when the target uses the font.
Status WrapFontInUse(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* fontSpec = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  chunk->status = 0;
  SetTruthResult(call, KeldoRTChunk::FontInUse(chunk, fontSpec));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// LinkByData(WildcardString)
Status WrapLinkByData(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return WrapRequiredText(chunk, call, &LinkChunkByData);
}

// Highlight(IncludeNonText?)
Status WrapHighlight(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return KeldoRTChunk::Highlight(chunk, ShortArg(ChunkArg(call, 0)) != 0 ? 1 : 0);
}

// HighlightText(Text): the entry gets a copy it may change.
Status WrapHighlightText(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string_view text;
  if (RequiredText(chunk, call, 0, 1, &text)) {
    if (text.size() > UINT16_MAX) {
      chunk->errorCode = script_error::kArgumentInvalid;
    } else {
      std::string copy(text);
      chunk->status = KeldoRTChunk::HighlightText(chunk, copy.data(), static_cast<std::uint16_t>(copy.size()));
    }
  }
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// MakeLink(RepIdOrURL, ViewUNID?, NoteUNID?, PopupText?, ServerHint?,
// AnchorText?): the link data go to the engine as a QueryLinkData
// handler's would; nothing runs without RepIdOrURL.
Status WrapMakeLink(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 3;
  const char* target = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  if (target == nullptr) return chunk->status;
  const char* view = ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr);
  const char* note = ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr);
  const std::string_view popup = ArgTextOf(chunk, call, 3, 4);
  const std::string_view hint = ArgTextOf(chunk, call, 4, 5);
  const char* anchor = ConvertArgText(chunk, 6, ChunkArg(call, 5), nullptr);
  chunk->status = 0;
  const Status status = KeldoRTChunk::MakeLink(chunk, target, view, note, popup.data(),
                                               static_cast<std::uint16_t>(popup.size()), hint.data(),
                                               static_cast<std::uint16_t>(hint.size()), anchor);
  if (status != 0 && chunk->status == 0) chunk->status = status;
  ReleaseChunkArgs(chunk, 1, 6);
  return chunk->status;
}

// MakeLinkByData(WildcardString?)
Status WrapMakeLinkByData(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string_view wildcard;
  const RsxValue* value = ChunkArg(call, 0);
  if (IsTextArg(value) && !RequiredText(chunk, call, 0, 1, &wildcard)) {
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  MakeChunkLinkByData(chunk, wildcard);
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// UserActOnText(MatchString): each match goes to the ActOnText handler.
Status WrapUserActOnText(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return WrapRequiredText(chunk, call, &UserActOnChunkText);
}

// UserModifyField(FieldSpec?): each field goes to the ActOnField handler.
Status WrapUserModifyField(KeldoRTChunk* chunk, RsxMethodCall* call) {
  UserModifyChunkField(chunk, ArgTextOf(chunk, call, 0, 1));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// RemoveFields(FieldSpec?): no specification, or "*", removes every field.
Status WrapRemoveFields(KeldoRTChunk* chunk, RsxMethodCall* call) {
  RemoveChunkFields(chunk, ArgTextOf(chunk, call, 0, 1));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

Status WrapRemoveHotspots(KeldoRTChunk* chunk, RsxMethodCall*) { return KeldoRTChunk::RemoveHotspots(chunk); }

// RemoveLinks(ExcludeURLs?)
Status WrapRemoveLinks(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return KeldoRTChunk::RemoveLinks(chunk, ShortArg(ChunkArg(call, 0)) != 0 ? 1 : 0);
}

// RemoveNonText(StripStyles?)
Status WrapRemoveNonText(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return KeldoRTChunk::RemoveNonText(chunk, ShortArg(ChunkArg(call, 0)) != 0 ? 1 : 0);
}

Status WrapRemoveSections(KeldoRTChunk* chunk, RsxMethodCall*) { return KeldoRTChunk::RemoveSections(chunk); }

// An image hotspot goes on a picture: the target is one or holds one.
// Elsewhere the region would make a map that no picture shows.
bool HoldsPicture(KeldoRTChunk* chunk) {
  return chunk->targetType == static_cast<std::uint16_t>(ElementKind::Graphic) ||
         KeldoRTChunk::GetCount(chunk, "Graphic") > 0;
}

// A hotspot the run did not make: a hotspot type the image cannot take
// (only formula, script and JavaScript code can), a formula that does not
// compile or coordinates that give no region are the script's arguments; a target whose pictures the run
// did not reach (a picture not grouped, inside a larger chunk) is named.
void RaiseUnmadeHotspot(KeldoRTChunk* chunk) {
  const Status status = chunk->status;
  if (status == 0) return;
  if (status == lib::kInvalid || status == lib::kRefused || status == script_error::kArgumentInvalid) {
    chunk->errorCode = script_error::kArgumentInvalid;
  } else if (status == lib::kMissing) {
    NoteFailure(chunk->session(), chunk->definition != nullptr ? chunk->definition : "",
                "none of its pictures took the region; a chunk of the picture itself (Graphic 1) takes it");
    chunk->errorCode = script_error::kMethodInvalidWithTarget;
  } else {
    chunk->errorCode = status == lib::kNoMemory ? script_error::kInsufficientMemory : script_error::kApiError;
  }
}

// SetImageHotspot(HotspotType, Value, Properties?, Coordinates?): the
// value and the coordinates are content; no coordinates are "Default".
Status WrapSetImageHotspot(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 0;
  if (!HoldsPicture(chunk)) {
    NoteFailure(chunk->session(), chunk->definition != nullptr ? chunk->definition : "", "holds no picture");
    chunk->errorCode = script_error::kMethodInvalidWithTarget;
    return 0;
  }
  const char* type = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  std::string value;
  std::string coordinates = kDefaultCoordinates;
  bool usable = true;
  if (IsTextArg(ChunkArg(call, 1))) usable = WholeTextArg(chunk, call, 1, 2, &value);
  const char* properties = OptionalArgText(chunk, 3, ChunkArg(call, 2), nullptr);
  if (usable && IsTextArg(ChunkArg(call, 3))) {
    std::string given;
    usable = WholeTextArg(chunk, call, 3, 4, &given);
    if (!given.empty()) coordinates = given;
  }
  if (usable)
    chunk->status = KeldoRTChunk::SetImageHotspot(chunk, type, value.c_str(), static_cast<std::uint16_t>(value.size()),
                                                  properties, coordinates.c_str(),
                                                  static_cast<std::uint16_t>(coordinates.size()));
  if (usable && chunk->errorCode == 0) RaiseUnmadeHotspot(chunk);
  ReleaseChunkArgs(chunk, 1, 4);
  return chunk->status;
}

}  // namespace vorta
