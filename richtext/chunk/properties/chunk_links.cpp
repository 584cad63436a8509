// Doclink changes: the link-change request that operation 2362 reads,
// filled by the link property writes and by the ChangeDoclinks method.
#include <cstring>

#include "foundation/base/member_ids.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr char kNone[] = "*NONE*";
using chunk_member::kChangeDoclinks;

void ResetRequest() { LinkChange = LinkChangeRequest{}; }

// After the run the texts are the caller's no more.
void RunRequest(KeldoRTChunk* chunk, std::uint32_t a2, const char* a6 = nullptr) {
  chunk->status = 0;
  RunPropertyOperation(chunk, kChangeDoclinks, a2, 0, a6);
  for (int part = 0; part < kLinkPartCount; ++part) LinkChange.text[part] = LinkChange.matchText[part] = nullptr;
}

// An id into its words of the request: ParseReplicaId and ParseUnid
// give the layout the request holds. False (nothing stored) when the text
// is no id.
bool StoreIdWords(KeldoRTChunk* chunk, int part, bool match, const char* text, bool allowNone, bool allowJson) {
  ChunkSessionState* handOver = ChunkSessionOf(chunk->session());
  if (handOver == nullptr || text == nullptr) return false;
  std::uint32_t* out = &handOver->linkChangeWords[(match ? kLinkMatchWordBase : 0) + kLinkIdWordOffset[part]];
  if (part == kLinkReplica) {
    ReplicaId replica;
    if (ParseReplicaId(&replica, text, false, allowNone) == 0) return false;
    std::memcpy(out, replica.w, sizeof replica.w);
  } else {
    Unid unid;
    if (ParseUnid(&unid, text, false, allowNone, allowJson) == 0) return false;
    std::memcpy(out, unid.w, sizeof unid.w);
  }
  (match ? LinkChange.match : LinkChange.change)[part] = 'Y';
  return true;
}

// The id part a text names: "*NONE*" (any case) and, for the property
// writes, the empty text are all zero digits; any other length is no id.
bool StoreLinkId(KeldoRTChunk* chunk, int part, bool match, const char* text, bool emptyIsZero) {
  if (text == nullptr) return false;
  const bool zero = AsciiEqualNoCase(text, kNone) || (emptyIsZero && text[0] == '\0');
  if (!zero && std::strlen(text) != static_cast<std::size_t>(kLinkIdWordCount[part] * 8)) return false;
  return StoreIdWords(chunk, part, match, zero ? kNone : text, true, false);
}

// The layer's id parts: an id as ParseReplicaId and ParseUnid read it
// (a universal id also as "*NONE*" or an object with "@unid").
void StoreParsedId(KeldoRTChunk* chunk, int part, bool match, const char* text) {
  if (text != nullptr && text[0] != '\0') StoreIdWords(chunk, part, match, text, part != kLinkReplica, true);
}

// A text part given as a non-empty text; "*NONE*" (any case) is a blank
// popup text and an empty hint or anchor text.
void StoreText(int part, bool match, const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  if (AsciiEqualNoCase(text, kNone)) text = part == kLinkPopup ? " " : "";
  (match ? LinkChange.matchText : LinkChange.text)[part] = text;
  (match ? LinkChange.match : LinkChange.change)[part] = 'Y';
}

}  // namespace

void WriteLinkProperty(KeldoRTChunk* chunk, std::uint32_t id, const char* text) {
  ResetRequest();
  bool changed = true;
  switch (id) {
    case chunk_member::kLinkNoteUniversalID:
      changed = StoreLinkId(chunk, kLinkNote, false, text, true);
      break;
    case chunk_member::kLinkViewUniversalID:
      changed = StoreLinkId(chunk, kLinkView, false, text, true);
      break;
    case chunk_member::kLinkReplicaID:
      changed = StoreLinkId(chunk, kLinkReplica, false, text, true);
      break;
    case chunk_member::kLinkAnchorText:
      LinkChange.text[kLinkAnchor] = text;
      LinkChange.change[kLinkAnchor] = 'Y';
      break;
    case chunk_member::kLinkHintServer:
      LinkChange.text[kLinkHint] = text[0] != '\0' ? text : " ";
      LinkChange.change[kLinkHint] = 'Y';
      break;
    case chunk_member::kLinkPopupText:
      LinkChange.text[kLinkPopup] = text[0] != '\0' ? text : " ";
      LinkChange.change[kLinkPopup] = 'Y';
      break;
    default: changed = false; break;
  }
  // An id of the wrong length changes nothing.
  if (changed) RunRequest(chunk, id);
}

// ChangeDoclinks(ReplicaID, ViewUNID?, NoteUNID?, PopupText?, ServerHint?,
// MatchReplicaID?, MatchViewUNID?, MatchNoteUNID?, MatchPopupText?,
// MatchHintServer?, AnchorText?, MatchAnchorText?): arguments 0 to 11.
Status WrapChangeDoclinks(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ResetRequest();
  struct IdArg {
    int index, part;
    bool match;
  };
  static constexpr IdArg kIds[] = {{0, kLinkReplica, false}, {1, kLinkView, false}, {2, kLinkNote, false},
                                   {5, kLinkReplica, true},  {6, kLinkView, true},  {7, kLinkNote, true}};
  for (const IdArg& arg : kIds) {
    const RsxValue* value = ChunkArg(call, arg.index);
    if (arg.index != 0 && !IsTextArg(value)) continue;
    StoreLinkId(chunk, arg.part, arg.match, ConvertArgText(chunk, arg.index + 1, value, nullptr), false);
  }
  struct TextArg {
    int index, part;
    bool match;
    const char* none;  // what "*NONE*" stands for
  };
  static constexpr TextArg kTexts[] = {{3, kLinkPopup, false, " "}, {4, kLinkHint, false, ""},
                                       {10, kLinkAnchor, false, ""}, {8, kLinkPopup, true, " "},
                                       {9, kLinkHint, true, ""},     {11, kLinkAnchor, true, ""}};
  for (const TextArg& arg : kTexts) {
    const RsxValue* value = ChunkArg(call, arg.index);
    if (!IsTextArg(value)) continue;
    const char* text = ConvertArgText(chunk, arg.index + 1, value, nullptr);
    if (text == nullptr || text[0] == '\0') continue;
    if (AsciiEqualNoCase(text, kNone)) text = arg.none;
    (arg.match ? LinkChange.matchText : LinkChange.text)[arg.part] = text;
    (arg.match ? LinkChange.match : LinkChange.change)[arg.part] = 'Y';
  }
  RunRequest(chunk, 0);
  ReleaseChunkArgs(chunk, 1, 12);
  return chunk->status;
}

void RepairDoclinks(KeldoRTChunk* chunk, std::uint32_t a2, const char* properties) {
  ResetRequest();
  RunRequest(chunk, a2, properties);
}

// The texts are the caller's: nothing here is released but the request's
// pointers to them.
Status KeldoRTChunk::ChangeDoclinks(KeldoRTChunk* chunk, const char* replicaId, const char* viewId,
                                    const char* noteId, const char* popupText, std::uint32_t,
                                    const char* serverHint, const char* matchReplicaId, const char* matchViewId,
                                    const char* matchNoteId, const char* matchPopupText, std::uint32_t,
                                    const char* matchHintServer, const char* anchorText, std::uint32_t,
                                    const char* matchAnchorText) {
  ResetRequest();
  StoreParsedId(chunk, kLinkReplica, false, replicaId);
  StoreParsedId(chunk, kLinkView, false, viewId);
  StoreParsedId(chunk, kLinkNote, false, noteId);
  StoreParsedId(chunk, kLinkReplica, true, matchReplicaId);
  StoreParsedId(chunk, kLinkView, true, matchViewId);
  StoreParsedId(chunk, kLinkNote, true, matchNoteId);
  StoreText(kLinkPopup, false, popupText);
  StoreText(kLinkHint, false, serverHint);
  StoreText(kLinkAnchor, false, anchorText);
  StoreText(kLinkPopup, true, matchPopupText);
  StoreText(kLinkHint, true, matchHintServer);
  StoreText(kLinkAnchor, true, matchAnchorText);
  RunRequest(chunk, 0);
  return chunk->status;
}

}  // namespace vorta
