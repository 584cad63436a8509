// Doclink changes: every link of the target that matches the request's
// match switches gets the request's new ids and texts. Links by index and
// action hotspots are rewritten with their link data whole; a BEGIN or END
// of a link by index names the doclink afterwards.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/properties/link_parts.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kFixupRun = chunk_member::kFixup;  // the repair converts links by index only
constexpr std::uint32_t kIdAt[3] = {0, 8, 24};  // replica, view, note in the link data
constexpr std::uint32_t kIdBytes[3] = {8, 16, 16};
constexpr std::uint16_t kLinkKindDocument = 1;
constexpr std::uint16_t kLinkKindView = 2;
constexpr std::uint16_t kLinkKindDatabase = 5;

// The three texts of a link: popup text, server hint, anchor text.
struct LinkTexts {
  const std::uint8_t* text[3] = {};
  std::uint32_t length[3] = {};
};
constexpr int kTextPart[3] = {kLinkPopup, kLinkHint, kLinkAnchor};

// The request's id of a part as link-data bytes.
void IdBytes(const ChunkSessionState* handOver, int part, bool match, std::uint8_t* out) {
  const std::uint32_t* words = &handOver->linkChangeWords[(match ? kLinkMatchWordBase : 0) + kLinkIdWordOffset[part]];
  for (int i = 0; i < kLinkIdWordCount[part]; ++i) PutU32(out, 4 * static_cast<std::uint32_t>(i), words[i]);
}

bool IsZero(const std::uint8_t* bytes, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Consecutive NUL-terminated texts from `start`, each cut to the record.
void ReadNulTexts(const ProcessorFrame& frame, std::uint32_t start, LinkTexts* texts) {
  std::uint32_t at = start;
  for (int k = 0; k < 3; ++k) {
    if (at >= frame.length) at = frame.length;
    std::uint32_t n = 0;
    while (at + n < frame.length && frame.record[at + n] != 0) ++n;
    texts->text[k] = frame.record + at;
    texts->length[k] = n;
    at += n + 1;
  }
}

// A text held by its length word, measured up to a NUL within it.
void TakeText(const std::uint8_t* record, std::uint32_t at, std::uint32_t length, LinkTexts* texts, int k) {
  std::uint32_t n = 0;
  while (n < length && record[at + n] != 0) ++n;
  texts->text[k] = record + at;
  texts->length[k] = n;
}

// True when every match switch that is on agrees with the link.
bool Matches(const ChunkSessionState* handOver, const std::uint8_t data[kLinkDataSize], const LinkTexts& texts) {
  for (int part = kLinkReplica; part <= kLinkNote; ++part) {
    if (LinkChange.match[part] != 'Y' || handOver == nullptr) continue;
    std::uint8_t wanted[16];
    IdBytes(handOver, part, true, wanted);
    if (std::memcmp(data + kIdAt[part], wanted, kIdBytes[part]) != 0) return false;
  }
  for (int k = 0; k < 3; ++k) {
    const int part = kTextPart[k];
    if (LinkChange.match[part] != 'Y') continue;
    const char* wanted = LinkChange.matchText[part] != nullptr ? LinkChange.matchText[part] : "";
    const std::size_t n = std::strlen(wanted);
    if (n != texts.length[k]) return false;
    const char* have = reinterpret_cast<const char*>(texts.text[k]);
    // The popup text counts case; the hint and the anchor do not.
    if (part == kLinkPopup ? std::memcmp(have, wanted, n) != 0 : !AsciiEqualNoCase(std::string_view(have, n), wanted)) return false;
  }
  return true;
}

// The request's new texts in place of the link's.
void ReplaceTexts(LinkTexts* texts) {
  for (int k = 0; k < 3; ++k) {
    const int part = kTextPart[k];
    if (LinkChange.change[part] != 'Y') continue;
    const char* text = LinkChange.text[part] != nullptr ? LinkChange.text[part] : "";
    texts->text[k] = reinterpret_cast<const std::uint8_t*>(text);
    texts->length[k] = static_cast<std::uint32_t>(std::strlen(text));
  }
}

void ApplyNewIds(const ChunkSessionState* handOver, std::uint8_t* data) {
  if (handOver == nullptr) return;
  for (int part = kLinkReplica; part <= kLinkNote; ++part)
    if (LinkChange.change[part] == 'Y') IdBytes(handOver, part, false, data + kIdAt[part]);
}

Status RewriteDoclink(ProcessorFrame& frame, OperationState* state, const ChunkSessionState* handOver) {
  std::uint8_t data[kLinkDataSize] = {};
  if (!LinkData(frame, state, data)) return 0;
  LinkTexts texts;
  ReadNulTexts(frame, frame.signature == SigDoclink ? kDoclinkTexts : kLinkByIndexTexts, &texts);
  if (!Matches(handOver, data, texts)) return 0;
  ReplaceTexts(&texts);
  ApplyNewIds(handOver, data);
  const std::uint32_t length =
      kDoclinkTexts + texts.length[0] + texts.length[1] + texts.length[2] + 2 + (texts.length[2] != 0 ? 1 : 0);
  if (length > kMaxAppendRecord) return lib::kRefused;
  // The texts stay where they are: the frame's record is the chain's node
  // until here, and the new block does not release it.
  std::uint8_t* out = AllocateFrameRecord(frame, length);
  if (out == nullptr) return lib::kNoMemory;
  PutU16(out, 0, SigDoclink);
  PutU16(out, 2, static_cast<std::uint16_t>(length));
  std::memcpy(out + 4, data, kLinkDataSize);
  std::uint32_t at = kDoclinkTexts;
  for (int k = 0; k < 3; ++k) {
    if (k == 2 && texts.length[2] == 0) break;
    if (texts.length[k] != 0) std::memcpy(out + at, texts.text[k], texts.length[k]);
    at += texts.length[k];
    out[at++] = 0;
  }
  frame.signature = SigDoclink;
  frame.length = (length + 1u) & ~1u;
  MarkItemModified(state);
  return 0;
}

Status RewriteActionHotspot(ProcessorFrame& frame, OperationState* state, const ChunkSessionState* handOver) {
  ActionParts parts;
  if (!ReadActionParts(frame, &parts) || parts.kind != kResourceTypeNoteLink) return 0;
  // A text link holds its data whole in its action and again in its
  // doclink: both change, or the page and a click would go on following
  // the old target. The repair converts links by index only.
  if ((parts.flags & kResourceLinkWhole) != 0 && state->arg1 == kFixupRun) return 0;
  std::uint8_t data[kLinkDataSize] = {};
  if (!LinkData(frame, state, data)) return 0;
  LinkTexts texts;
  TakeText(frame.record, parts.secondText, parts.secondLength, &texts, 0);
  TakeText(frame.record, parts.firstText, parts.firstLength, &texts, 1);
  TakeText(frame.record, parts.data, parts.dataLength, &texts, 2);
  if (!Matches(handOver, data, texts)) return 0;
  ReplaceTexts(&texts);
  ApplyNewIds(handOver, data);
  const std::uint32_t length =
      kResourceReferenceFixed + texts.length[0] + texts.length[1] + kLinkDataSize + texts.length[2];
  if (length > kMaxAppendRecord) return lib::kRefused;
  std::uint8_t head[kResourceReferenceFixed];
  std::memcpy(head, frame.record, kResourceReferenceFixed);
  std::uint8_t* out = AllocateFrameRecord(frame, length);
  if (out == nullptr) return lib::kNoMemory;
  std::memcpy(out, head, kResourceReferenceFixed);
  std::uint32_t at = kResourceReferenceFixed;
  PutU16(out, 14, static_cast<std::uint16_t>(texts.length[1]));
  if (texts.length[1] != 0) std::memcpy(out + at, texts.text[1], texts.length[1]);
  at += texts.length[1];
  PutU16(out, 16, static_cast<std::uint16_t>(texts.length[0]));
  if (texts.length[0] != 0) std::memcpy(out + at, texts.text[0], texts.length[0]);
  at += texts.length[0];
  std::memcpy(out + at, data, kLinkDataSize);
  PutU32(out, 4, parts.flags | kResourceLinkWhole);
  at += kLinkDataSize;
  // The data length word counts the anchor text that follows the link data.
  PutU16(out, 12, static_cast<std::uint16_t>(texts.length[2]));
  if (texts.length[2] != 0) std::memcpy(out + at, texts.text[2], texts.length[2]);
  PutU16(out, 2, static_cast<std::uint16_t>(length));

  std::uint16_t kind = GetU16(out, 10);
  if (LinkChange.change[kLinkView] == 'Y') {
    const bool zero = IsZero(data + kIdAt[kLinkView], kIdBytes[kLinkView]);
    if (zero && (kind == kLinkKindDocument || kind == kLinkKindView)) kind = kLinkKindDatabase;
    else if (!zero && kind == kLinkKindDatabase) kind = kLinkKindView;
  }
  if (LinkChange.change[kLinkNote] == 'Y') {
    const bool zero = IsZero(data + kIdAt[kLinkNote], kIdBytes[kLinkNote]);
    if (zero && kind == kLinkKindDocument) kind = kLinkKindView;
    else if (!zero && kind == kLinkKindView) kind = kLinkKindDocument;
  }
  PutU16(out, 10, kind);
  frame.length = (length + 1u) & ~1u;
  MarkItemModified(state);
  return 0;
}

}  // namespace

// chunk_member::kChangeDoclinks: every matching link of the target rewritten from the request.
Status CaseChangeDoclinks(ProcessorFrame& frame, OperationState* state) {
  const std::uint16_t sig = frame.signature;
  const ChunkSessionState* handOver = ChunkSessionOf(state->session);
  if (sig == SigBegin || sig == SigEnd) {
    if (GroupSignatureOf(frame.record, frame.length) != SigDoclink2) return 0;
    const std::uint8_t* old = frame.record;
    const std::uint32_t length = frame.length;
    std::uint8_t* copy = AllocateFrameRecord(frame, length);
    if (copy == nullptr) return lib::kNoMemory;
    std::memcpy(copy, old, length);
    PutU16(copy, 4, SigDoclink);
    MarkItemModified(state);
    return 0;
  }
  if (sig == SigDoclink && state->arg1 == kFixupRun) return 0;
  if (sig == SigDoclink || sig == SigDoclink2) return RewriteDoclink(frame, state, handOver);
  if (IsActionHotspot(sig)) return RewriteActionHotspot(frame, state, handOver);
  return 0;
}

}  // namespace vorta
