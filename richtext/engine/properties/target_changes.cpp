// A target other than a table changed from an option string: pictures
// (alternate text, caption, HTML attributes, border, the picture group),
// bordered paragraphs, horizontal rules, layers (position, size,
// background, HTML attributes) and URL links (target frame, HTML
// attributes). Records are changed in a copy the frame owns, rebuilt in
// the scratch record, or added through the writer.
#include <cstdlib>
#include <cstring>
#include <span>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/text.h"
#include "foundation/elements/properties/css_length.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/engine/builders/build_layer.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint32_t kHorizontalRuleKind = 27;
constexpr std::uint32_t kUrlLinkKind = 31;
// Kind codes whose targets go to ChangeBorderParagraph. CaseSetTargetProperties tests them after
// the graphic kind and before the rule, layer and link kinds, so a code added here must not be one
// of those.
constexpr std::uint32_t kBorderParagraphKinds[] = {21, 36, 40, 41, 42, 43, 44};

// Shortest records that ChangeLayer and its helpers will edit. They write at fixed offsets without
// further bounds checks, so a shorter record is left as it stands. In a positioning record the
// last field is an 8-byte double at offset 112, which ends exactly at 120.
constexpr std::uint32_t kPositionLength = 120;
constexpr std::uint32_t kSizeLength = 168;
constexpr std::uint32_t kBackgroundLength = 72;
constexpr std::uint16_t kBackgroundRefType = kResourceTypeNamedElement;

// The six option names of an attribute record's values, in the record's
// order ID, CLASS, STYLE, TITLE, OTHER, NAME.
using HtmlKeys = const char* const[kHtmlAttributeCount];
// The index of a key is also the index of its length word in the record, so reordering a list
// would put values under the wrong attribute. ChangeGraphic looks for the common prefix
// GraphicHTML before it rebuilds anything, and a key without that prefix would not start a rebuild
// by itself.
constexpr HtmlKeys kGraphicKeys = {"GraphicHTMLID=",    "GraphicHTMLClass=", "GraphicHTMLStyle=",
                                   "GraphicHTMLTitle=", "GraphicHTMLOther=", "GraphicHTMLName="};
constexpr HtmlKeys kLayerKeys = {"LayerHTMLID=",    "LayerHTMLClass=", "LayerHTMLStyle=",
                                 "LayerHTMLTitle=", "LayerHTMLOther=", "LayerHTMLName="};
constexpr HtmlKeys kRuleKeys = {"HRHTMLID=",    "HRHTMLClass=", "HRHTMLStyle=",
                                "HRHTMLTitle=", "HRHTMLOther=", "HRHTMLName="};
// These names share no prefix that one search could find, which is why the link code asks AnyKey
// instead of looking for a substring.
constexpr HtmlKeys kLinkKeys = {"ID=", "Class=", "Style=", "Title=", "Other=", "Name="};

bool IsBorderParagraphKind(std::uint32_t kind) {
  for (std::uint32_t k : kBorderParagraphKinds)
    if (k == kind) return true;
  return false;
}

// Gives 0 when no construct is open, so callers can compare the result with a signature without
// testing the depth first.
std::uint16_t InnermostOpenConstruct(const OperationState* state) {
  return state->beginDepth == 0 ? 0 : state->beginStack[state->beginDepth - 1];
}

// The value is read into a local buffer and dropped; what counts is whether GetOption finds one of
// the keys.
bool AnyKey(const char* options, const HtmlKeys& keys) {
  char value[kOptionValueMax + 1];
  for (const char* key : keys)
    if (GetOption(options, key, value) != 0) return true;
  return false;
}

// The record copied into a block the frame owns, so that a change never
// touches the chain the run reads; null when memory is short.
std::uint8_t* OwnCopy(ProcessorFrame& frame) {
  // The old pointer and length are taken before the allocation because AllocateFrameRecord makes
  // the frame point at the new block. After a successful call, frame.record is the copy to edit,
  // and pointers taken earlier still refer to the old bytes.
  const std::uint8_t* old = frame.record;
  const std::uint32_t length = frame.length;
  std::uint8_t* copy = AllocateFrameRecord(frame, length);
  if (copy != nullptr) std::memcpy(copy, old, length);
  return copy;
}

// Changes made in a copy count only when a byte differs.
void MarkWhenChanged(const ProcessorFrame& frame, OperationState* state) {
  // The lengths are compared first, so memcmp runs only when both records have the same size and
  // cannot read past the original. Writing a value equal to the old one therefore leaves the item
  // unmarked.
  if (frame.length != frame.originalLength || std::memcmp(frame.record, frame.original, frame.length) != 0)
    MarkItemModified(state);
}

// A record of `fixed` bytes and a text whose length word is at
// `lengthAt`, rebuilt with the new text in an owned block; the length
// word does not count the pad byte.
Status RebuildWithText(ProcessorFrame& frame, OperationState* state, std::uint32_t fixed, std::uint32_t lengthAt,
                       const char* text) {
  const auto n = static_cast<std::uint32_t>(std::strlen(text));
  const std::uint32_t length = fixed + n;
  // A record too short for its fixed part is left unchanged and reported as success, so one odd
  // record does not stop the walk.
  if (frame.length < fixed) return 0;
  if (length > kMaxAppendRecord) return lib::kRefused;
  const std::uint8_t* old = frame.record;
  // The fixed part is kept on the stack across the allocation, so restoring it does not depend on
  // the old block. The array sets a precondition: `fixed` may not exceed kCaptionFixed.
  std::uint8_t head[kCaptionFixed];
  std::memcpy(head, old, fixed);
  std::uint8_t* block = AllocateFrameRecord(frame, length);
  if (block == nullptr) return lib::kNoMemory;
  std::memcpy(block, head, fixed);
  PutU16(block, lengthAt, static_cast<std::uint16_t>(n));
  PutU16(block, 2, static_cast<std::uint16_t>(length));
  std::memcpy(block + fixed, text, n);
  // The frame carries the even size while the length word keeps the true one: a fixed part and
  // text of 13 bytes together store 13 in the record and 14 in frame.length.
  frame.length = (length + 1u) & ~1u;
  MarkItemModified(state);
  return 0;
}

// An attribute record rebuilt in the scratch record: each value the
// options name replaces the old one, the others are kept. A record the
// scratch cannot hold is refused and the old one stays.
Status RebuildHtmlAttributes(ProcessorFrame& frame, OperationState* state, const HtmlKeys& keys, bool countPad) {
  // The six length words are read at offsets 4 to 14, so a record without its complete fixed part
  // is passed over.
  if (frame.length < kHtmlAttributesFixed) return 0;
  std::uint8_t* out = ScratchRecord(state);
  if (out == nullptr) return lib::kNoMemory;
  const std::uint8_t* old = frame.record;
  char value[kOptionValueMax + 1];
  // Two cursors run side by side: oldAt through the values of the old record, `at` through the new
  // one. They drift apart as soon as a replacement has another length.
  std::uint32_t oldAt = kHtmlAttributesFixed;
  std::uint32_t at = kHtmlAttributesFixed;
  std::uint8_t head[kHtmlAttributesFixed];
  std::memcpy(head, old, kHtmlAttributesFixed);
  std::uint16_t lengths[kHtmlAttributeCount] = {};
  // Values are written from the options or the old record; the head is
  // copied last, so a failure leaves the frame as it was.
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) {
    std::uint32_t oldLength = GetU16(old, 4 + 2 * i);
    if (oldAt > frame.length) oldAt = frame.length;
    // A stored length that runs past the record is cut to what is there. With oldAt at 50, a
    // length of 20 and a frame of 60 bytes, 10 bytes are kept; oldAt then stands at 60 and the
    // later old values count as empty.
    if (oldAt + oldLength > frame.length) oldLength = frame.length - oldAt;
    const std::uint8_t* source = old + oldAt;
    std::uint32_t n = oldLength;
    if (GetOption(state->text1, keys[i], value) != 0) {
      source = reinterpret_cast<const std::uint8_t*>(value);
      n = static_cast<std::uint32_t>(std::strlen(value));
    }
    // The extra byte keeps room for the pad, so the zero written after the loop still fits when
    // the last value ends at an odd offset.
    if (at + n + 1 > kScratchRecordSize) return lib::kRefused;
    std::memmove(out + at, source, n);
    lengths[i] = static_cast<std::uint16_t>(n);
    at += n;
    // Advances by the old length even when the value was replaced, since the next old value starts
    // after the old text and not after the new one.
    oldAt += oldLength;
  }
  std::memcpy(out, head, kHtmlAttributesFixed);
  // The copied head still holds the old lengths, so these words and the total length must be
  // written after it.
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) PutU16(out, 4 + 2 * i, lengths[i]);
  const std::uint32_t padded = (at + 1u) & ~1u;
  if (padded != at) out[at] = 0;
  // With countPad the length word includes the pad byte: values ending at 31 give 32, without it
  // 31. The frame length is 32 in both cases. Pictures ask for the padded count; rules, layers and
  // links do not.
  PutU16(out, 2, static_cast<std::uint16_t>(countPad ? padded : at));
  ReplaceFrameRecord(frame, out, padded);
  MarkItemModified(state);
  return 0;
}

// A new attribute record of the options' values, before a link's end.
Status AddLinkAttributes(OperationState* state) {
  std::uint8_t* out = ScratchRecord(state);
  if (out == nullptr) return lib::kNoMemory;
  // Clears the fixed part, so bytes of it that are not set below do not keep what the scratch
  // record held before.
  std::memset(out, 0, kHtmlAttributesFixed);
  PutU16(out, 0, SigHtmlAttributes);
  char value[kOptionValueMax + 1];
  std::uint32_t at = kHtmlAttributesFixed;
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) {
    // An option that is not given leaves n at 0: its length word becomes 0 and nothing is copied
    // from the value buffer.
    std::uint32_t n = 0;
    if (GetOption(state->text1, kLinkKeys[i], value) != 0) n = static_cast<std::uint32_t>(std::strlen(value));
    if (at + n + 1 > kScratchRecordSize) return lib::kRefused;
    std::memcpy(out + at, value, n);
    PutU16(out, 4 + 2 * i, static_cast<std::uint16_t>(n));
    at += n;
  }
  // The pad byte is added to `at` before the length word is written, so here the stored length and
  // the appended length are the same even number.
  if ((at & 1u) != 0) out[at++] = 0;
  PutU16(out, 2, static_cast<std::uint16_t>(at));
  if (Status s = AppendRecord(out, SigHtmlAttributes, at, &state->writer); s != 0) return s;
  // Set after the append succeeded, so a later link end met with this flag still set adds no
  // second record.
  state->handledFlags.urlHtml = 1;
  MarkItemModified(state);
  return 0;
}

Status ChangeBorder(ProcessorFrame& frame, OperationState* state) {
  // The option parser writes straight into the span, so the frame must own its record before the
  // call.
  if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
  const Status status = ParseBorderOptions(state->session, SigBorder, std::span<std::uint8_t>(frame.record, frame.length),
                                           state->text1, 0);
  // Runs before the status is returned, so bytes the parser changed before it failed still mark
  // the item.
  MarkWhenChanged(frame, state);
  return status;
}

Status ChangeGraphic(ProcessorFrame& frame, OperationState* state) {
  HandledFlags& handled = state->handledFlags;
  const char* options = state->text1;
  char value[kOptionValueMax + 1];
  switch (frame.signature) {
    case SigAlternateText: {
      // The flag is raised even if the options hold no alternate text: the first such record uses
      // up the turn, and later ones stay as they are while the flag is set.
      if (handled.graphicAltText != 0) return 0;
      handled.graphicAltText = 1;
      if (GetOption(options, "AltText=", value) == 0) return 0;
      return RebuildWithText(frame, state, kAltTextFixed, 4, value);
    }
    case SigCaption: {
      // The length test also covers ApplyCaptionOptions below, which gets the record without its
      // length. A record that is too short does not raise the flag, so a later caption can still
      // be the one changed.
      if (handled.graphicCaption != 0 || frame.length < kCaptionFixed) return 0;
      handled.graphicCaption = 1;
      if (GetOption(options, "Caption=", value) != 0) {
        const auto n = static_cast<std::uint32_t>(std::strlen(value));
        // Text of the same length is overwritten in the copy, which lets MarkWhenChanged notice
        // that nothing differs. A new length goes through RebuildWithText, which marks the item
        // itself.
        if (n == GetU16(frame.record, 4) && kCaptionFixed + n <= frame.length) {
          if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
          std::memcpy(frame.record + kCaptionFixed, value, n);
          MarkWhenChanged(frame, state);
        } else if (Status s = RebuildWithText(frame, state, kCaptionFixed, 4, value); s != 0) {
          return s;
        }
      }
      // A new caption text has already given the frame its own block. Without one the frame still
      // points at the chain's record, and the copy must be made before the caption options are
      // applied.
      if (frame.record == frame.original && OwnCopy(frame) == nullptr) return lib::kNoMemory;
      bool given = false;
      const Status font = ApplyCaptionOptions(state, options, frame.record, &given);
      if (given) MarkWhenChanged(frame, state);
      return font;
    }
    case SigHtmlAttributes: {
      Status status = 0;
      if (StrFindNoCase(options, "GraphicHTML") != nullptr) status = RebuildHtmlAttributes(frame, state, kGraphicKeys, true);
      // Raised even when the options name no attribute: it records that the picture has an
      // attribute record, not that one was changed.
      if (status == 0) handled.graphicHtml = 1;
      return status;
    }
    case SigBorder:
      handled.graphicBorder = 1;
      return ChangeBorder(frame, state);
    case SigPicture: {
      // Options without an equals sign name no value, so no group is opened for them. A picture
      // directly inside a picture group needs no second begin marker.
      if (std::strchr(options, '=') == nullptr || InnermostOpenConstruct(state) == SigPicture) return 0;
      // Appended records come ahead of the frame's own record, which puts the begin marker in
      // front of the picture.
      if (Status s = AppendBeginRecord(SigPicture, kGroupVersion, &state->writer); s != 0) return s;
      // The insertion after the record adds what the picture lacks and
      // closes the group.
      state->pictureGroupOpen = 1;
      MarkItemModified(state);
      return 0;
    }
    default: return 0;
  }
}

bool StartsBorderGroup(const RecordNode* node) {
  // A begin record names the construct it opens at offset 4, so it needs at least 6 bytes before
  // that word can be read.
  return node->signature == SigBegin && node->length >= 6 && GetU16(node->data, 4) == SigBorder;
}

Status ChangeBorderParagraph(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature == SigBorder) return ChangeBorder(frame, state);
  if (frame.signature != SigPabReference) return 0;
  const RecordNode* next = state->current != nullptr ? state->current->next : nullptr;
  // A border after the reference, alone or at the head of a group, will be changed when the walk
  // reaches it, so none is added here. A reference with no following record is left alone too.
  if (next == nullptr || next->signature == SigBorder || StartsBorderGroup(next)) return 0;
  // The border goes before the reference: one that stands there already
  // keeps the paragraph from getting a second on a later run.
  const RecordNode* previous = state->current->previous;
  if (previous != nullptr && previous->signature == SigBorder) return 0;
  const char* options = state->text1;
  // A border is added only when an option describes one; otherwise other settings would give a
  // plain paragraph a border. The last name is searched without an equals sign, so longer keys
  // that begin with it count as well.
  if (StrFindNoCase(options, "BorderStyle=") == nullptr && StrFindNoCase(options, "BorderColor=") == nullptr &&
      StrFindNoCase(options, "BorderEffects=") == nullptr && StrFindNoCase(options, "BorderThickness") == nullptr)
    return 0;
  std::uint8_t border[kBorderLength] = {};
  PutU16(border, 0, SigBorder);
  PutU16(border, 2, kBorderLength);
  // The last argument is 1 for this freshly zeroed record and 0 for the existing one in
  // ChangeBorder.
  ParseBorderOptions(state->session, SigBorder, std::span<std::uint8_t>(border, kBorderLength), options, 1);
  if (Status s = AppendRecord(border, SigBorder, kBorderLength, &state->writer); s != 0) return s;
  MarkItemModified(state);
  return 0;
}

Status ChangeHorizontalRule(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature == SigHorizontalRule) {
    if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
    // The span limits the parser to the bytes this record really has; no minimum length is tested
    // before the call.
    const Status status = ParseHorizontalRuleOptions(state->session, SigHorizontalRule,
                                                     std::span<std::uint8_t>(frame.record, frame.length), state->text1);
    MarkWhenChanged(frame, state);
    return status;
  }
  if (frame.signature != SigHtmlAttributes) return 0;
  Status status = 0;
  if (StrFindNoCase(state->text1, "HRHTML") != nullptr) status = RebuildHtmlAttributes(frame, state, kRuleKeys, false);
  if (status == 0) state->handledFlags.layerHtml = 1;
  return status;
}

// Reads a length from the record, lets the option change it and writes it back in the same place.
// No bound is passed, so the caller must have checked the record's size.
void OverrideRecordLength(std::uint8_t* at, const char* options, const char* key) {
  CssLength length = ReadCssLength(at);
  OverrideLength(length, options, key);
  WriteCssLength(at, length);
}

Status ChangeLayerPosition(ProcessorFrame& frame, OperationState* state) {
  if (frame.length < kPositionLength) return 0;
  if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
  std::uint8_t* record = frame.record;
  OptionReader opt(state->session, state->text1);
  if (opt.Get("ZIndex=")) PutU32(record, 4, static_cast<std::uint32_t>(opt.Whole()));
  // The two lengths stand 24 bytes apart, at 8 and 32; the size record keeps its width and height
  // at the same offsets.
  OverrideRecordLength(record + 8, state->text1, "Top=");
  OverrideRecordLength(record + 32, state->text1, "Left=");
  if (opt.Get("Scheme=")) {
    const int scheme = LayerSchemeCode(opt.value());
    // A negative code means the name was not recognised, and the old scheme stays. The code is a
    // single byte at offset 2, where border and attribute records keep their length word.
    if (scheme >= 0) record[2] = static_cast<std::uint8_t>(scheme);
  }
  if (opt.Get("BrowserLeftOffset=")) PutF64(record, 104, opt.Number());
  if (opt.Get("BrowserRightOffset=")) PutF64(record, 112, opt.Number());
  MarkWhenChanged(frame, state);
  return 0;
}

// The background picture's name: in place when the length stays, else
// the record rebuilt in the scratch record (refused when it cannot hold it).
Status ChangeBackgroundName(ProcessorFrame& frame, OperationState* state) {
  // The length test comes first so that the reads at offsets 4 to 10 happen on records that reach
  // that far. The open construct tells a layer's background reference from other link actions in
  // the same target.
  if (frame.length < kBackgroundRefFixed || InnermostOpenConstruct(state) != SigLayerBackground ||
      GetU16(frame.record, 8) != kBackgroundRefType || GetU16(frame.record, 10) != kResourceClassImage ||
      GetU32(frame.record, 4) != 0)
    return 0;
  char value[kOptionValueMax + 1];
  if (GetOption(state->text1, "BackgroundImage=", value) == 0) return 0;
  const auto n = static_cast<std::uint32_t>(std::strlen(value));
  // The name stands behind two other texts whose lengths are at 14 and 16. With lengths 6 and 4 it
  // begins 10 bytes after the fixed part.
  const std::uint32_t texts = GetU16(frame.record, 14) + GetU16(frame.record, 16);
  const std::uint32_t nameAt = kBackgroundRefFixed + texts;
  // Stored lengths that point past the record leave it unchanged, which also keeps the copy of the
  // first nameAt bytes within the old record.
  if (nameAt > frame.length) return 0;
  const std::uint32_t oldLength = GetU16(frame.record, 12);
  if (n == oldLength && nameAt + n <= frame.length) {
    if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
    std::memcpy(frame.record + nameAt, value, n);
    MarkWhenChanged(frame, state);
    return 0;
  }
  const std::uint32_t length = nameAt + n;
  if (length + 1 > kScratchRecordSize) return lib::kRefused;
  std::uint8_t* out = ScratchRecord(state);
  if (out == nullptr) return lib::kNoMemory;
  // Copies the fixed part and both leading texts. The old name is left out, and the new one ends
  // the record.
  std::memmove(out, frame.record, nameAt);
  std::memcpy(out + nameAt, value, n);
  PutU16(out, 12, static_cast<std::uint16_t>(n));
  PutU16(out, 2, static_cast<std::uint16_t>(length));
  if ((length & 1u) != 0) out[length] = 0;
  ReplaceFrameRecord(frame, out, (length + 1u) & ~1u);
  MarkItemModified(state);
  return 0;
}

Status ChangeLayer(ProcessorFrame& frame, OperationState* state) {
  const char* options = state->text1;
  switch (frame.signature) {
    case SigPositioning: return ChangeLayerPosition(frame, state);
    case SigLayerSize: {
      if (frame.length < kSizeLength) return 0;
      if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
      OverrideRecordLength(frame.record + 8, options, "Width=");
      OverrideRecordLength(frame.record + 32, options, "Height=");
      MarkWhenChanged(frame, state);
      return 0;
    }
    case SigLinkAction: return ChangeBackgroundName(frame, state);
    case SigLayerBackground: {
      char value[kOptionValueMax + 1];
      if (frame.length < kBackgroundLength || GetOption(options, "BackgroundRepeat=", value) == 0) return 0;
      const std::uint8_t repeat = LayerRepeatCode(value);
      // A result of 0 means the word is no known repeat mode. Testing it before the copy leaves
      // the record and the item untouched.
      if (repeat == 0) return 0;
      if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
      frame.record[2] = repeat;
      MarkWhenChanged(frame, state);
      return 0;
    }
    case SigHtmlAttributes: {
      Status status = 0;
      if (StrFindNoCase(options, "LayerHTML") != nullptr) status = RebuildHtmlAttributes(frame, state, kLayerKeys, false);
      // Also raised when no LayerHTML option is given, because the layer then already has an
      // attribute record. A failed rebuild leaves it down.
      if (status == 0) state->handledFlags.layerHtml = 1;
      return status;
    }
    default: return 0;
  }
}

Status ChangeUrlLink(ProcessorFrame& frame, OperationState* state) {
  const char* options = state->text1;
  char value[kOptionValueMax + 1];
  switch (frame.signature) {
    case SigHotspotBegin: {
      const RecordNode* next = state->current != nullptr ? state->current->next : nullptr;
      // If a target frame record follows, the walk changes it in the SigTargetFrame case, and
      // adding one here would give the link two.
      if ((next != nullptr && next->signature == SigTargetFrame) || GetOption(options, "Target=", value) == 0) return 0;
      const auto n = static_cast<std::uint32_t>(std::strlen(value));
      if (kFrameFixed + n + 1 > kScratchRecordSize) return lib::kRefused;
      std::uint8_t* out = ScratchRecord(state);
      if (out == nullptr) return lib::kNoMemory;
      std::memset(out, 0, kFrameFixed);
      PutU16(out, 0, SigTargetFrame);
      PutU16(out, 2, static_cast<std::uint16_t>(kFrameFixed + n));
      PutU16(out, 4, static_cast<std::uint16_t>(n));
      std::memcpy(out + kFrameFixed, value, n);
      out[kFrameFixed + n] = 0;
      // The new record has to follow the link's begin, but appended records come before the
      // frame's own. So the begin record is appended first, then the target frame, and the frame
      // is emptied below to keep the begin from being written twice.
      if (Status s = AppendRecord(frame.record, frame.signature, frame.length, &state->writer); s != 0) return s;
      if (Status s = AppendRecord(out, SigTargetFrame, (kFrameFixed + n + 1u) & ~1u, &state->writer); s != 0)
        return s;
      frame.length = 0;
      MarkItemModified(state);
      return 0;
    }
    case SigTargetFrame: {
      if (frame.length < kFrameFixed || GetOption(options, "Target=", value) == 0) return 0;
      const auto n = static_cast<std::uint32_t>(std::strlen(value));
      if (n == GetU16(frame.record, 4) && kFrameFixed + n <= frame.length) {
        if (OwnCopy(frame) == nullptr) return lib::kNoMemory;
        std::memcpy(frame.record + kFrameFixed, value, n);
        // The length word is set to the size without the pad byte even if the name fits in place.
        // When only this word differs, MarkWhenChanged still marks the item.
        PutU16(frame.record, 2, static_cast<std::uint16_t>(kFrameFixed + n));
        MarkWhenChanged(frame, state);
        return 0;
      }
      return RebuildWithText(frame, state, kFrameFixed, 4, value);
    }
    case SigHtmlAttributes: {
      // With no link attribute in the options the flag stays down, but the end of the link then
      // adds nothing either, as it makes the same test.
      if (!AnyKey(options, kLinkKeys)) return 0;
      const Status status = RebuildHtmlAttributes(frame, state, kLinkKeys, false);
      // The link has its record: none is added at its end.
      if (status == 0) state->handledFlags.urlHtml = 1;
      return status;
    }
    case SigHotspotEnd3:
      // Depends on the order of the walk: an attribute record inside the link comes before its end
      // and has raised the flag by then if it was rebuilt.
      if (state->handledFlags.urlHtml != 0 || !AnyKey(options, kLinkKeys)) return 0;
      return AddLinkAttributes(state);
    default: return 0;
  }
}

}  // namespace

// chunk_member::kSetTargetProperties: the target's records changed from the options in text1; arg1 is
// the target's kind code.
Status CaseSetTargetProperties(ProcessorFrame& frame, OperationState* state) {
  // A length of 0 marks a record already dropped from the output, so there is nothing left to
  // change.
  if (state->text1 == nullptr || frame.length == 0) return 0;
  const std::uint32_t kind = state->arg1;
  if (kind == kGraphicKind) return ChangeGraphic(frame, state);
  if (IsBorderParagraphKind(kind)) return ChangeBorderParagraph(frame, state);
  if (kind == kHorizontalRuleKind) return ChangeHorizontalRule(frame, state);
  if (kind == kLayerKind) return ChangeLayer(frame, state);
  if (kind == kUrlLinkKind) return ChangeUrlLink(frame, state);
  return 0;
}

}  // namespace vorta
