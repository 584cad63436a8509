// The text properties of single elements: button labels, section titles,
// anchor names, and the ids, texts and URL of links, read and written.
// Reads take the target's first matching record; writes rebuild the
// record with the new text and leave it to the processor's exit.
#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "foundation/data/link_refs.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "richtext/engine/properties/link_parts.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint32_t kButtonFixed = 16;
constexpr std::uint32_t kSectionTitleAt = 12;
constexpr std::uint32_t kSectionExtraFlag = 0x04000000;  // a colour word follows the font id
constexpr std::uint16_t kHotspotKindUrl = 11;
constexpr std::uint32_t kUrlMaximum = 4095;

// Link property ids (arg1 of the link read).
using chunk_member::kLinkAnchorText;
using chunk_member::kLinkHintServer;
using chunk_member::kLinkNoteUniversalID;
using chunk_member::kLinkPopupText;
using chunk_member::kLinkReplicaID;
using chunk_member::kLinkURL;
using chunk_member::kLinkViewUniversalID;

// The record's own length word, never past the record as handed over.
std::uint32_t LengthWord(const ProcessorFrame& frame) {
  const std::uint32_t word = frame.length >= 4 ? GetU16(frame.record, 2) : 0;
  return word < frame.length ? word : frame.length;
}

void SetConversionText(KeldoSession* session, const std::uint8_t* bytes, std::uint32_t length) {
  std::uint8_t* out = ReserveConversionBytes(session, static_cast<std::uint16_t>(length));
  if (length > 0) std::memcpy(out, bytes, length);
  session->ConvertText[length] = '\0';
}

// Up to `length` bytes (stopping at a NUL), cut to `limit`, as ResultText3.
void SetThirdText(KeldoSession* session, const std::uint8_t* text, std::uint32_t length, std::uint32_t limit) {
  char* out = ResultText3(session);
  std::uint32_t n = 0;
  while (n < length && n < limit && n + 1 < kResultTextSize && text[n] != 0) ++n;
  if (n > 0) std::memcpy(out, text, n);
  out[n] = '\0';
}

// The section's title starts after its fixed part and, when flagged, the
// colour word.
std::uint32_t SectionTitleOffset(const ProcessorFrame& frame) {
  const bool extra = frame.length >= 8 && (GetU32(frame.record, 4) & kSectionExtraFlag) != 0;
  return kSectionTitleAt + (extra ? 2 : 0);
}

bool IsUrlHotspot(const ProcessorFrame& frame) {
  return (frame.signature == SigHotspotBegin || frame.signature == SigHotspotBeginOld) &&
         frame.length >= kHotspotFixed && GetU16(frame.record, 4) == kHotspotKindUrl &&
         (GetU32(frame.record, 8) & kHotspotHoldsUrl) != 0;
}

// The k-th (from 0) of the NUL-terminated texts of a doclink from `start`;
// a text is taken only while more than one byte of the area remains.
void DoclinkText(const ProcessorFrame& frame, std::uint32_t start, int k, KeldoSession* session) {
  const std::uint32_t end = frame.length;
  std::uint32_t at = start;
  for (int i = 0; at < end; ++i) {
    if (end - at <= 1) break;
    std::uint32_t n = 0;
    while (at + n < end && frame.record[at + n] != 0) ++n;
    if (i == k) {
      SetThirdText(session, frame.record + at, n, kResultTextSize);
      return;
    }
    at += n + 1;
  }
}

void WriteLinkId(const std::uint8_t data[kLinkDataSize], std::uint32_t property, KeldoSession* session) {
  char text[kUnidTextSize] = {};
  if (property == kLinkReplicaID) {
    ReplicaId replica;
    for (int i = 0; i < 2; ++i) replica.w[i] = GetU32(data, 4 * i);
    FormatReplicaId(&replica, text);
  } else {
    const std::uint32_t at = property == kLinkViewUniversalID ? 8 : 24;
    Unid unid;
    for (int i = 0; i < 4; ++i) unid.w[i] = GetU32(data, at + 4 * i);
    FormatUnid(&unid, text);
  }
  SetResultText(ResultText3(session), text);
}

// The link's ids and texts (every property but the URL).
Status ReadLinkPart(ProcessorFrame& frame, OperationState* state) {
  ActionParts parts;
  const bool action = ReadActionParts(frame, &parts);
  if (!(frame.signature == SigDoclink || frame.signature == SigDoclink2 ||
        (action && parts.kind == kResourceTypeNoteLink)))
    return 0;
  KeldoSession* session = state->session;
  ResultText3(session)[0] = '\0';
  state->targetDone = 1;
  const std::uint32_t property = state->arg1;
  if (property == kLinkNoteUniversalID || property == kLinkViewUniversalID || property == kLinkReplicaID) {
    std::uint8_t data[kLinkDataSize] = {};
    if (LinkData(frame, state, data)) WriteLinkId(data, property, session);
    return 0;
  }
  const int which = property == kLinkPopupText ? 0 : property == kLinkHintServer ? 1 : property == kLinkAnchorText ? 2 : -1;
  if (which < 0) return 0;
  if (!action) {
    DoclinkText(frame, frame.signature == SigDoclink ? kDoclinkTexts : kLinkByIndexTexts, which, session);
    return 0;
  }
  if (which == 1) {
    SetThirdText(session, frame.record + parts.firstText, parts.firstLength, kResultTextSize);
  } else if (which == 0) {
    SetThirdText(session, frame.record + parts.secondText, parts.secondLength, kResultTextSize);
  } else {
    SetThirdText(session, frame.record + parts.data, parts.dataLength, kResultTextSize);
  }
  return 0;
}

// A compiled formula as its text in ResultText3; the conversion buffer
// holds the text too.
Status ReadFormulaUrl(const std::uint8_t* compiled, std::uint32_t length, KeldoSession* session) {
  if (!SetConversionBytes(session, compiled, length)) return lib::kRefused;
  MemOwner text;
  std::uint16_t textLength = 0;
  const Status status = FormulaDecompile(session->ConvertText, static_cast<std::uint16_t>(length), text.out(), &textLength);
  if (status != 0) return status;
  MemLockGuard lock(text.get());
  if (lock.get() == nullptr) return lib::kNoMemory;
  if (!SetConversionBytes(session, lock.get(), textLength) || textLength >= kConvertTextSize) return lib::kRefused;
  session->ConvertText[textLength] = '\0';
  SetThirdText(session, lock.as<const std::uint8_t>(), textLength, kUrlMaximum);
  return 0;
}

Status ReadLinkUrl(ProcessorFrame& frame, OperationState* state) {
  KeldoSession* session = state->session;
  if (IsUrlHotspot(frame)) {
    const std::uint32_t end = LengthWord(frame);
    const std::uint32_t wanted = GetU16(frame.record, 12);
    const std::uint32_t length = kHotspotFixed + wanted <= end ? wanted : end - kHotspotFixed;
    SetThirdText(session, frame.record + kHotspotFixed, length, kUrlMaximum);
    state->targetDone = 1;
    return 0;
  }
  ActionParts parts;
  if (!ReadActionParts(frame, &parts) || parts.kind != kResourceTypeUrl) return 0;
  state->targetDone = 1;
  if ((parts.flags & kResourceFlagFormula) != 0) return ReadFormulaUrl(frame.record + parts.data, parts.dataLength, session);
  SetThirdText(session, frame.record + parts.data, parts.dataLength, kUrlMaximum);
  return 0;
}

// The new text of a rebuilt record, and its length.
struct NewText {
  const char* text;
  std::uint32_t length;
};
NewText TextArgument(const OperationState* state) {
  const char* text = state->text1 != nullptr ? state->text1 : "";
  return {text, static_cast<std::uint32_t>(std::strlen(text))};
}

}  // namespace

bool ReadActionParts(const ProcessorFrame& frame, ActionParts* parts) {
  if (!IsActionHotspot(frame.signature) || frame.length < kResourceReferenceFixed) return false;
  const std::uint32_t end = LengthWord(frame);
  parts->flags = GetU32(frame.record, 4);
  parts->kind = GetU16(frame.record, 8);
  std::uint32_t at = kResourceReferenceFixed;
  auto take = [&](std::uint32_t wanted, std::uint32_t* offset, std::uint32_t* length) {
    *offset = at < end ? at : end;
    *length = *offset + wanted <= end ? wanted : end - *offset;
    at = *offset + *length;
  };
  take(GetU16(frame.record, 14), &parts->firstText, &parts->firstLength);
  take(GetU16(frame.record, 16), &parts->secondText, &parts->secondLength);
  if (parts->kind == kResourceTypeNoteLink)
    take((parts->flags & kResourceLinkWhole) != 0 ? kLinkDataSize : kLinkIndexSize, &parts->link, &parts->linkLength);
  take(GetU16(frame.record, 12), &parts->data, &parts->dataLength);
  return true;
}

// The 40 bytes of link data, from the record or through the note's link
// table; false when an index does not resolve.
bool LinkData(const ProcessorFrame& frame, const OperationState* state, std::uint8_t data[kLinkDataSize]) {
  if (frame.signature == SigDoclink) {
    if (frame.length < kDoclinkTexts) return false;
    std::memcpy(data, frame.record + 4, kLinkDataSize);
    return true;
  }
  std::uint32_t index = 0;
  if (frame.signature == SigDoclink2) {
    if (frame.length < kLinkByIndexTexts) return false;
    index = GetU16(frame.record, 4);
  } else {
    ActionParts parts;
    if (!ReadActionParts(frame, &parts)) return false;
    if ((parts.flags & kResourceLinkWhole) != 0) {
      if (parts.linkLength < kLinkDataSize) return false;
      std::memcpy(data, frame.record + parts.link, kLinkDataSize);
      return true;
    }
    if (parts.linkLength < kLinkIndexSize) return false;
    index = GetU16(frame.record, parts.link);
  }
  return ResolveLinkReference(state->itemNote, data, static_cast<std::uint16_t>(index), 1, 1) == 0;
}

// op::kButtonTextGet: the first button's label.
Status CaseButtonTextGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigButton) return 0;
  const std::uint32_t word = LengthWord(frame);
  if (word > kButtonFixed) SetConversionText(state->session, frame.record + kButtonFixed, word - kButtonFixed);
  else SetConversionText(state->session, nullptr, 0);
  state->targetDone = 1;
  return 0;
}

// op::kButtonTextSet: every button of the target gets the new label; an odd label gets a
// pad byte that the length word does not count.
Status CaseButtonTextSet(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigButton || frame.length < kButtonFixed) return 0;
  const std::uint32_t labelLength = state->text1 != nullptr ? state->arg2 : 0;
  const std::uint32_t length = labelLength + kButtonFixed;
  if (length > UINT16_MAX) return lib::kRefused;
  const std::uint8_t* old = frame.record;
  std::uint8_t head[kButtonFixed];
  std::memcpy(head, old, kButtonFixed);
  std::uint8_t* block = AllocateFrameRecord(frame, length + (length & 1u));
  if (block == nullptr) return lib::kNoMemory;
  std::memcpy(block, head, kButtonFixed);
  PutU16(block, 2, static_cast<std::uint16_t>(length));
  if (labelLength > 0) std::memcpy(block + kButtonFixed, state->text1, labelLength);
  frame.length = length + (length & 1u);
  MarkItemModified(state);
  return 0;
}

// op::kSectionTitleGet: the first section's title.
Status CaseSectionTitleGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigSection) return 0;
  const std::uint32_t start = SectionTitleOffset(frame);
  const std::uint32_t word = LengthWord(frame);
  char* out = ResultText1(state->session);
  out[0] = '\0';
  if (word > start) {
    std::uint32_t n = word - start;
    if (n >= kResultTextSize) n = kResultTextSize - 1;
    std::memcpy(out, frame.record + start, n);
    out[n] = '\0';
  }
  state->targetDone = 1;
  return 0;
}

// op::kSectionTitleSet: every section of the target gets the new title, NUL-terminated; the
// length word counts an odd title's pad byte.
Status CaseSectionTitleSet(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigSection || frame.length < kSectionTitleAt) return 0;
  const std::uint32_t start = SectionTitleOffset(frame);
  if (frame.length < start) return 0;
  const std::uint32_t titleLength = state->text1 != nullptr ? state->arg2 : 0;
  std::uint32_t length = titleLength + start + 1;
  length += length & 1u;
  // A title the scratch record could not hold is refused, as an anchor's.
  if (length > kScratchRecordSize) return lib::kRefused;
  std::uint8_t head[kSectionTitleAt + 2];
  std::memcpy(head, frame.record, start);
  std::uint8_t* block = AllocateFrameRecord(frame, length);
  if (block == nullptr) return lib::kNoMemory;
  std::memcpy(block, head, start);
  PutU16(block, 2, static_cast<std::uint16_t>(length));
  if (titleLength > 0) std::memcpy(block + start, state->text1, titleLength);
  frame.length = length;
  MarkItemModified(state);
  return 0;
}

// op::kAnchorTextGet: the first anchor's name.
Status CaseAnchorTextGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigAnchor || frame.length < kAnchorFixed) return 0;
  std::uint32_t n = GetU16(frame.record, 4);
  if (kAnchorFixed + n > frame.length) n = frame.length - kAnchorFixed;
  SetConversionText(state->session, frame.record + kAnchorFixed, n);
  state->targetDone = 1;
  return 0;
}

// op::kAnchorTextSet: the first anchor gets the new name, rebuilt in the scratch record.
Status CaseAnchorTextSet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigAnchor || frame.length < kAnchorFixed) return 0;
  const NewText name = TextArgument(state);
  if (kAnchorFixed + name.length + 1 > kScratchRecordSize) return lib::kRefused;
  std::uint8_t* out = ScratchRecord(state);
  if (out == nullptr) return lib::kNoMemory;
  std::memmove(out, frame.record, kAnchorFixed);
  PutU16(out, 4, static_cast<std::uint16_t>(name.length));
  std::memcpy(out + kAnchorFixed, name.text, name.length + 1);
  const std::uint32_t length = (kAnchorFixed + name.length + 1u) & ~1u;
  PutU16(out, 2, static_cast<std::uint16_t>(length));
  ReplaceFrameRecord(frame, out, length);
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

// op::kLinkPropertyGet: a link property by arg1, from the first link or URL record.
Status CaseLinkPropertyGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  return state->arg1 == kLinkURL ? ReadLinkUrl(frame, state) : ReadLinkPart(frame, state);
}

// op::kLinkUrlSet: the first URL hotspot of the target gets the new URL.
Status CaseLinkUrlSet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const NewText url = TextArgument(state);
  std::uint8_t* out = ScratchRecord(state);
  if (out == nullptr) return lib::kNoMemory;
  std::uint32_t length = 0;
  if (IsUrlHotspot(frame)) {
    if (kHotspotFixed + url.length + 1 > kScratchRecordSize) return lib::kRefused;
    std::memmove(out, frame.record, kHotspotFixed);
    PutU16(out, 12, static_cast<std::uint16_t>(url.length));
    std::memcpy(out + kHotspotFixed, url.text, url.length + 1);
    length = kHotspotFixed + url.length;
  } else {
    ActionParts parts;
    if (!ReadActionParts(frame, &parts) || parts.kind != kResourceTypeUrl) return 0;
    const std::uint32_t texts = parts.firstLength + parts.secondLength;
    if (kResourceReferenceFixed + texts + url.length + 1 > kScratchRecordSize) return lib::kRefused;
    std::memmove(out, frame.record, kResourceReferenceFixed + texts);
    PutU16(out, 14, static_cast<std::uint16_t>(parts.firstLength));
    PutU16(out, 16, static_cast<std::uint16_t>(parts.secondLength));
    // The new data is plain text: a formula flag left on would make it
    // read as compiled code.
    PutU32(out, 4, parts.flags & ~kResourceFlagFormula);
    PutU16(out, 12, static_cast<std::uint16_t>(url.length));
    std::memcpy(out + kResourceReferenceFixed + texts, url.text, url.length + 1);
    length = kResourceReferenceFixed + texts + url.length;
  }
  PutU16(out, 2, static_cast<std::uint16_t>(length));
  ReplaceFrameRecord(frame, out, length);
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

}  // namespace vorta
