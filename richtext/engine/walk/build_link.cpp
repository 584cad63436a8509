// URL and document links, hypertext links of link matching, hotspot ends.
#include "richtext/engine/walk/build_link.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/short_copy.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "foundation/data/view_selection.h"
#include "platform/core/log.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/view/id_table.h"
#include "platform/view/view_index.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/html_attribute_record.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

constexpr std::uint32_t kUrlHotspotFlags = 0x1008;
constexpr std::uint32_t kNoteHotspotFlags = 0x0008;
constexpr std::uint16_t kKindNoText = 1;
constexpr std::uint16_t kKindText = 3;
constexpr std::uint16_t kKindUrl = 4;

thread_local const LinkMatchDatabase* ActiveLinkMatch = nullptr;
Status ViewKeyDocuments(OperationState* state, const char* viewName, const char* key, NoteId* ids,
                        std::uint32_t capacity, std::uint32_t* count);
KeyDocumentsFn KeyDocuments = &ViewKeyDocuments;

std::uint32_t Measure(const char* text, std::uint32_t length) {
  if (text == nullptr) return 0;
  const std::size_t actual = std::strlen(text);
  return length == 0 || length > actual ? static_cast<std::uint32_t>(actual) : length;
}

// The two records that open a hotspot group: its BEGIN, then the
// HOTSPOTBEGIN3 record.
struct HotspotGroupRecords {
  std::uint8_t begin[kGroupRecordLength];
  std::uint8_t hotspot[kHotspotFixed];
};
void MakeHotspotGroup(HotspotGroupRecords& r, RecordPiece* pieces) {
  constexpr auto kBegin = static_cast<std::uint8_t>(SigBegin);
  MakeGroupRecord(kBegin, SigHotspotBegin, kGroupOpen, r.begin);
  std::memset(r.hotspot, 0, kHotspotFixed);
  PutU16(r.hotspot, 0, SigHotspotBegin3);
  PutU16(r.hotspot, 2, kHotspotFixed);
  PutU16(r.hotspot, 4, 32);
  PutU32(r.hotspot, 8, 8);
  pieces[0] = RecordPiece{r.begin, kBegin, kGroupRecordLength};
  pieces[1] = RecordPiece{r.hotspot, SigHotspotBegin3, kHotspotFixed};
}

// The two records that close a hotspot group: the hotspot end under its
// signature, then the group's END.
struct HotspotEndRecords {
  std::uint8_t end[2];
  std::uint8_t groupEnd[kGroupRecordLength];
};
std::uint32_t MakeHotspotEnd(HotspotEndRecords& r, std::uint16_t hotspotSignature, RecordPiece* pieces) {
  constexpr auto kEnd = static_cast<std::uint8_t>(SigEnd);
  r.end[0] = static_cast<std::uint8_t>(hotspotSignature);
  r.end[1] = 2;
  MakeGroupRecord(kEnd, hotspotSignature, kGroupOpen, r.groupEnd);
  pieces[0] = RecordPiece{r.end, hotspotSignature, sizeof r.end};
  pieces[1] = RecordPiece{r.groupEnd, kEnd, kGroupRecordLength};
  return 2;
}

Status OpenHotspotGroup(OperationState* state) {
  HotspotGroupRecords r;
  RecordPiece pieces[2];
  MakeHotspotGroup(r, pieces);
  return AppendRecords(pieces, &state->writer);
}

// A hotspot begin of type 11 holding `data` and its NUL (and `extra` zero
// bytes after them) under `signature`, made in `record` (room for
// kBuilderRecordRoom bytes); its length, padded to even.
inline std::uint32_t MakeLinkHotspotBegin(std::uint8_t* record, std::uint16_t signature, std::uint32_t flags,
                                          const char* data, std::uint32_t dataLength, std::uint32_t extra) {
  const std::uint32_t length = kHotspotFixed + dataLength + 1 + extra;
  // Only the record's own bytes and its pad are cleared.
  std::memset(record, 0, kHotspotFixed);
  // After the data: its NUL, at most two extra bytes and the pad, cleared
  // in one store where the room allows (bytes past the record are not
  // handed on).
  const std::uint32_t tail = kHotspotFixed + dataLength;
  const std::uint32_t cleared = std::min(length + 1, kBuilderRecordRoom);
  if (extra <= 2 && tail + 4 <= kBuilderRecordRoom) PutU32(record, tail, 0);
  else if (cleared > tail) std::memset(record + tail, 0, cleared - tail);
  PutU16(record, 0, signature);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, kLinkHotspotType);
  PutU32(record, 8, flags);
  PutU16(record, 12, static_cast<std::uint16_t>(dataLength + 1));
  CopyShort(record + kHotspotFixed, data, dataLength);
  return PadEven(record, length);
}

Status AppendLinkHotspotBegin(OperationState* state, std::uint16_t signature, std::uint32_t flags, const char* data,
                              std::uint32_t dataLength, std::uint32_t extra) {
  std::uint8_t record[kBuilderRecordRoom];
  const std::uint32_t length = MakeLinkHotspotBegin(record, signature, flags, data, dataLength, extra);
  return AppendRecord(record, signature, length, &state->writer);
}

// The link action of a URL (resource reference of type 1, the URL as its
// data) in `record`; its length, padded to even. The caller checked that
// it fits.
std::uint32_t MakeUrlLinkAction(std::uint8_t* record, const char* url, std::uint32_t urlLength) {
  const std::uint32_t length = kLinkActionFixed + urlLength;
  std::memset(record, 0, kLinkActionFixed);
  PutU16(record, 0, SigLinkAction);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 8, kResourceTypeUrl);
  PutU16(record, 12, static_cast<std::uint16_t>(urlLength));
  CopyShort(record + kLinkActionFixed, url, urlLength);
  return PadEven(record, length);
}

bool UrlActionFits(std::uint32_t urlLength) { return kLinkActionFixed + urlLength + 1 <= kBuilderRecordRoom; }

struct NoteLinkTexts {
  const char* hint = "";
  std::uint32_t hintLength = 0;
  const char* popup = "";
  std::uint32_t popupLength = 0;
  const char* anchor = "";
  std::uint32_t anchorLength = 0;
};

// The link action of a note link: hint, pop-up text, link data, anchor.
Status AppendNoteLinkAction(OperationState* state, const std::uint8_t* linkData, const NoteLinkTexts& t) {
  std::uint8_t record[kBuilderRecordRoom] = {};
  const std::uint32_t length = kLinkActionFixed + kLinkDataSize + t.hintLength + t.popupLength + t.anchorLength;
  PutU16(record, 0, SigLinkAction);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU32(record, 4, 2);
  PutU16(record, 8, kResourceTypeNoteLink);
  PutU16(record, 10, 1);
  PutU16(record, 12, static_cast<std::uint16_t>(t.anchorLength));
  PutU16(record, 14, static_cast<std::uint16_t>(t.hintLength));
  PutU16(record, 16, static_cast<std::uint16_t>(t.popupLength));
  std::uint8_t* p = record + kLinkActionFixed;
  std::memcpy(p, t.hint, t.hintLength);
  p += t.hintLength;
  std::memcpy(p, t.popup, t.popupLength);
  p += t.popupLength;
  std::memcpy(p, linkData, kLinkDataSize);
  p += kLinkDataSize;
  std::memcpy(p, t.anchor, t.anchorLength);
  return AppendEven(state, record, SigLinkAction, length);
}

// A document link record: link data, then NUL-terminated texts.
Status AppendDocLinkRecord(OperationState* state, const std::uint8_t* linkData, const char* const* texts,
                           const std::uint32_t* lengths, int count) {
  std::uint8_t record[kBuilderRecordRoom] = {};
  std::uint32_t length = kDocLinkFixed;
  PutU16(record, 0, SigDoclink);
  std::memcpy(record + 4, linkData, kLinkDataSize);
  for (int i = 0; i < count; ++i) {
    std::memcpy(record + length, texts[i], lengths[i]);
    length += lengths[i] + 1;
  }
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  return AppendEven(state, record, SigDoclink, length);
}

const char* EventSlot(const KeldoRTChunk* chunk, int index) {
  const char* text = chunk->eventRetStrings[index];
  return text != nullptr ? text : "";
}

// The text of a slot cut to the length the run was given for it.
std::uint32_t EventSlotLength(const char* text, std::uint32_t& given) {
  given = Measure(text, given);
  return given;
}

}  // namespace

Status AppendUrlLinkAction(OperationState* state, const char* url, std::uint32_t urlLength) {
  if (!UrlActionFits(urlLength)) return lib::kRefused;
  std::uint8_t action[kBuilderRecordRoom];
  return AppendRecord(action, SigLinkAction, MakeUrlLinkAction(action, url, urlLength), &state->writer);
}

void ReadUrlLinkStyle(const OperationState* state, UrlLinkStyle* style) {
  style->options = BuilderOptions(state);
  style->target[0] = '\0';
  style->hasTarget = style->options != nullptr && GetOption(style->options, "Target=", style->target) != 0 &&
                     style->target[0] != '\0';
  style->html = style->options != nullptr && StrFindNoCase(style->options, "HTML") != nullptr;
  const ImportBuilderView* import = BuilderImportContext();
  const KeldoRTItem* item = BuilderItem(state);
  const char* spec = import != nullptr && import->linkFont != nullptr && import->linkFont[0] != '\0'
                         ? import->linkFont
                     : item != nullptr && item->urlFont != nullptr && item->urlFont[0] != '\0'
                         ? item->urlFont
                         : kDefaultLinkFont;
  style->font = DefaultLeadWithFont(state, spec);
}

namespace {

// The records AppendFontText writes for a text of one run (at most
// kMaxTextRunText bytes, no cut), made in place so that a builder can hand
// them to the writer among its own: the run alone, or in a coloured font
// BEGIN, run, colour and END. The run's text stays where it is until the
// writer copies it.
struct FontTextRecords {
  std::uint8_t begin[kGroupRecordLength];
  std::uint8_t run[kTextRunHeader];
  std::uint8_t color[kColorRecordLength];
  std::uint8_t end[kGroupRecordLength];
};
// Makes them in `r` and puts them in `pieces` (room for 4); their count.
std::uint32_t MakeFontTextPieces(FontTextRecords& r, const char* text, std::uint32_t length,
                                 const BuilderFont& font, RecordPiece* pieces) {
  MakeTextRunHeader(font.header, length, r.run);
  const RecordPiece run = TextRunRecordPiece(r.run, text, length);
  if (font.rgb == 0 && font.effect == 0) {
    pieces[0] = run;
    return 1;
  }
  constexpr auto kBegin = static_cast<std::uint8_t>(SigBegin);
  constexpr auto kEnd = static_cast<std::uint8_t>(SigEnd);
  constexpr auto kColor = static_cast<std::uint8_t>(SigColor);
  MakeGroupRecord(kBegin, SigTextRun, kGroupVersion, r.begin);
  MakeColorRecord(kColor, font.rgb, font.effect, r.color);
  MakeGroupRecord(kEnd, SigTextRun, kGroupVersion, r.end);
  pieces[0] = RecordPiece{r.begin, kBegin, kGroupRecordLength};
  pieces[1] = run;
  pieces[2] = RecordPiece{r.color, kColor, kColorRecordLength};
  pieces[3] = RecordPiece{r.end, kEnd, kGroupRecordLength};
  return 4;
}

// A text beside a link: one run in the run's font, without the mark.
RecordPiece NeighbourPiece(const std::uint8_t* runHeader, std::string_view text,
                           std::uint8_t (&header)[kTextRunHeader]) {
  const auto length = static_cast<std::uint32_t>(text.size());
  MakeTextRunHeader(runHeader, length, header);
  return TextRunRecordPiece(header, text.data(), length, true);
}

// The records that open a URL hotspot: the group, the link action and the
// hotspot begin, which holds the URL, its NUL and two zero bytes; then the
// link text and the two records that close the hotspot, when they go with
// them.
struct UrlHotspotRecords {
  HotspotGroupRecords group;
  std::uint8_t action[kBuilderRecordRoom];
  std::uint8_t begin[kBuilderRecordRoom];
  FontTextRecords text;
  HotspotEndRecords end;
};

// BeginUrlHotspot once both lengths are known (the text's only when it is
// written), and with `close` the hotspot's end after it. A short link text
// and the end go to the writer in one sequence with the opening records
// when nothing of the builder's own comes between them.
Status OpenUrlHotspot(const char* text, std::uint32_t textLength, const char* url, std::uint32_t urlLength,
                      OperationState* state, std::uint32_t leaveOpen, const UrlLinkStyle& style, bool close,
                      const LinkNeighbours* around = nullptr, bool* afterWritten = nullptr) {
  // Left unset: each piece is set before it is handed on.
  union Pieces {
    Pieces() {}
    RecordPiece at[1 + 4 + 4 + 2 + 1];
  } room;
  // The text before goes first, whatever follows it.
  std::uint8_t beforeHeader[kTextRunHeader];
  std::size_t count = 0;
  if (around != nullptr && !around->before.empty())
    room.at[count++] = NeighbourPiece(around->header, around->before, beforeHeader);
  // The hotspot begin holds the URL, its NUL, two zero bytes and a pad.
  if (kHotspotFixed + urlLength + 4 > kBuilderRecordRoom) {
    if (Status s = AppendRecords(std::span<const RecordPiece>(room.at, count), &state->writer); s != 0) return s;
    return lib::kRefused;
  }
  UrlHotspotRecords r;
  MakeHotspotGroup(r.group, room.at + count);
  count += 2;
  // A URL the link action cannot hold is refused once the group is open.
  if (!UrlActionFits(urlLength)) {
    if (Status s = AppendRecords(std::span<const RecordPiece>(room.at, count), &state->writer); s != 0) return s;
    return lib::kRefused;
  }
  room.at[count++] = RecordPiece{r.action, SigLinkAction, MakeUrlLinkAction(r.action, url, urlLength)};
  room.at[count++] = RecordPiece{r.begin, SigHotspotBegin,
                                 MakeLinkHotspotBegin(r.begin, SigHotspotBegin, kUrlHotspotFlags, url, urlLength, 2)};
  const bool withText = leaveOpen == 0;
  const bool textInline = withText && textLength <= kMaxTextRunText && !ImportWritesLinkText();
  if (textInline) count += MakeFontTextPieces(r.text, text, textLength, style.font, room.at + count);
  const bool endInline = close && textInline && !style.html && !style.hasTarget;
  if (endInline) count += MakeHotspotEnd(r.end, SigHotspotEnd3, room.at + count);
  // The text after goes only with a link written whole here.
  std::uint8_t afterHeader[kTextRunHeader];
  const bool afterInline = endInline && around != nullptr && !around->after.empty();
  if (afterInline) room.at[count++] = NeighbourPiece(around->header, around->after, afterHeader);
  if (Status s = AppendRecords(std::span<const RecordPiece>(room.at, count), &state->writer); s != 0) return s;
  if (afterWritten != nullptr) *afterWritten = afterInline;
  if (endInline) return 0;

  if (withText && !textInline) {
    if (Status s = AppendLinkText(state, text, textLength, style.font); s != 0) return s;
  }
  if (style.html) {
    Status s = AppendHtmlAttributeRecord(state->session, &state->writer, SigHtmlAttributes, "", style.options,
                                         OptionTextSet::kHost);
    if (s != 0) return s;
  }
  if (style.hasTarget) {
    if (Status s = AppendTargetFrame(state, style.target, std::strlen(style.target)); s != 0) return s;
  }
  return close ? AppendHotspotEnd(state, SigHotspotEnd3, 0) : 0;
}

Status OpenUrlHotspot(const char* text, std::uint32_t textLength, const char* url, std::uint32_t urlLength,
                      OperationState* state, std::uint32_t leaveOpen) {
  UrlLinkStyle style;
  ReadUrlLinkStyle(state, &style);
  return OpenUrlHotspot(text, textLength, url, urlLength, state, leaveOpen, style, false);
}

// The text up to its first NUL, as its NUL-ended copy would measure.
std::string_view UpToNul(std::string_view text) {
  if (text.empty()) return std::string_view("", 0);
  return text.substr(0, strnlen(text.data(), text.size()));
}

}  // namespace

Status BeginUrlHotspot(const char* text, std::uint32_t textLength, const char* url, std::uint32_t urlLength,
                       OperationState* state, std::uint32_t leaveOpen) {
  if (state == nullptr || url == nullptr) return lib::kMissing;
  urlLength = Measure(url, urlLength);
  if (leaveOpen == 0) textLength = Measure(text, textLength);
  return OpenUrlHotspot(text, textLength, url, urlLength, state, leaveOpen);
}

Status AppendUrlHotspot(const char* text, std::uint32_t textLength, const char* url, std::uint32_t urlLength,
                        OperationState* state) {
  if (Status s = BeginUrlHotspot(text, textLength, url, urlLength, state, 0); s != 0) return s;
  return AppendHotspotEnd(state, SigHotspotEnd3, 0);
}

Status AppendUrlHotspot(std::string_view text, std::string_view url, OperationState* state) {
  if (state == nullptr) return lib::kMissing;
  UrlLinkStyle style;
  ReadUrlLinkStyle(state, &style);
  return AppendUrlHotspot(text, url, state, style);
}

Status AppendUrlHotspot(std::string_view text, std::string_view url, OperationState* state,
                        const UrlLinkStyle& style, const LinkNeighbours* around, bool* afterWritten) {
  if (afterWritten != nullptr) *afterWritten = false;
  if (state == nullptr) return lib::kMissing;
  text = UpToNul(text);
  url = UpToNul(url);
  return OpenUrlHotspot(text.data(), static_cast<std::uint32_t>(text.size()), url.data(),
                        static_cast<std::uint32_t>(url.size()), state, 0, style, true, around, afterWritten);
}

namespace {

// BeginDocLinkHotspot; `opened` tells whether it opened a hotspot.
Status BeginDocLink(const char* text, std::uint32_t textLength, OperationState* state, std::uint32_t leaveOpen,
                    bool& opened) {
  opened = false;
  if (state == nullptr || state->chunk == nullptr) return lib::kMissing;
  KeldoRTChunk* chunk = state->chunk;
  const char* target = EventSlot(chunk, 0);
  if (target[0] == '\0') return lib::kMissing;
  if (const std::size_t n = std::strlen(target); n > kLinkTargetMax) {
    NoteErrorDetail(state->session, "a link target of " + std::to_string(n) + " bytes; a link holds at most " +
                                        std::to_string(kLinkTargetMax));
    return lib::kRefused;
  }
  const bool textGiven = text != nullptr && text[0] != '\0';
  // The run clears the link kind the wrapper chose; it follows from the
  // call as the wrapper chose it: a URL target, a text, or neither.
  if (chunk->eventRetShort1 == 0)
    chunk->eventRetShort1 = std::strchr(target, ':') != nullptr ? kKindUrl : textGiven ? kKindText : kKindNoText;
  if (textGiven && std::strpbrk(target, ":/.") != nullptr) chunk->eventRetShort1 = kKindUrl;
  const std::uint16_t kind = chunk->eventRetShort1;
  if (kind == kKindUrl) {
    opened = true;
    return BeginUrlHotspot(text, textLength, target, 0, state, leaveOpen);
  }

  std::uint8_t linkData[kLinkDataSize] = {};
  if (!ReplicaIdFromText(target, linkData)) return lib::kInvalid;
  const char* view = EventSlot(chunk, 1);
  UnidFromText(view, linkData + 8);
  const bool noteTaken = view[0] != '\0' && UnidFromText(EventSlot(chunk, 2), linkData + 24);

  NoteLinkTexts t;
  t.popup = EventSlot(chunk, 3);
  if (t.popup[0] == '\0') {
    t.popup = kDefaultLinkPopup;
    state->arg2 = 0;
  }
  t.popupLength = EventSlotLength(t.popup, state->arg2);
  t.hint = EventSlot(chunk, 4);
  if (AsciiStartsWithNoCase(t.hint, "*NONE*")) t.hint = "";
  t.hintLength = t.hint[0] == '\0' ? 0 : EventSlotLength(t.hint, state->arg3);
  const char* anchor = noteTaken ? EventSlot(chunk, 5) : "";
  t.anchor = anchor;
  t.anchorLength = anchor[0] == '\0' ? 0 : EventSlotLength(anchor, state->arg4);
  const bool hasAnchor = t.anchorLength != 0;

  const bool hotspot = kind == kKindText || leaveOpen != 0;
  // The link action and the document link are the longest records.
  const std::uint32_t texts = t.hintLength + t.popupLength + t.anchorLength;
  if (kDocLinkFixed + texts + 4 > kBuilderRecordRoom || kLinkActionFixed + kLinkDataSize + texts + 1 > kBuilderRecordRoom)
    return lib::kRefused;

  if (hotspot) {
    if (Status s = OpenHotspotGroup(state); s != 0) return s;
    opened = true;
    if (Status s = AppendNoteLinkAction(state, linkData, t); s != 0) return s;
    // The pop-up hotspot of a link is written in its older form.
    if (Status s = AppendLinkHotspotBegin(state, SigHotspotBeginOld, kNoteHotspotFlags, t.popup, t.popupLength, 0);
        s != 0)
      return s;
  }
  if (Status s = AppendBeginRecord(SigDoclink, kGroupOpen, &state->writer); s != 0) return s;
  const char* parts[3] = {t.popup, t.hint, t.anchor};
  const std::uint32_t lengths[3] = {t.popupLength, t.hintLength, t.anchorLength};
  if (Status s = AppendDocLinkRecord(state, linkData, parts, lengths, hasAnchor ? 3 : 2); s != 0) return s;
  if (Status s = AppendEndRecord(SigDoclink, kGroupOpen, &state->writer); s != 0) return s;

  if (kind == kKindText && leaveOpen == 0) {
    const KeldoRTItem* item = BuilderItem(state);
    const char* spec = item != nullptr && item->hyperLinkFont != nullptr && item->hyperLinkFont[0] != '\0'
                           ? item->hyperLinkFont
                           : kDefaultLinkFont;
    return AppendLinkText(state, text, Measure(text, textLength), DefaultLeadWithFont(state, spec));
  }
  return 0;
}

}  // namespace

Status BeginDocLinkHotspot(const char* text, std::uint32_t textLength, OperationState* state,
                           std::uint32_t leaveOpen) {
  bool opened = false;
  return BeginDocLink(text, textLength, state, leaveOpen, opened);
}

Status AppendDocLinkHotspot(const char* text, std::uint32_t textLength, OperationState* state) {
  bool opened = false;
  if (Status s = BeginDocLink(text, textLength, state, 0, opened); s != 0) return s;
  // Only a hotspot this call opened is closed: an end without its begin
  // would leave the item malformed.
  return opened ? AppendHotspotEnd(state, SigHotspotEnd3, 0) : 0;
}

Status AppendHotspotEnd(OperationState* state, std::uint16_t hotspotSignature, std::uint32_t) {
  if (state == nullptr) return lib::kMissing;
  HotspotEndRecords r;
  RecordPiece pieces[2];
  MakeHotspotEnd(r, hotspotSignature, pieces);
  return AppendRecords(pieces, &state->writer);
}

Status CloseImportHotspot(OperationState* state, std::uint16_t hotspotSignature, std::uint32_t flag) {
  return AppendHotspotEnd(state, hotspotSignature, flag);
}

const LinkMatchDatabase* BuilderLinkMatch() { return ActiveLinkMatch; }
LinkMatchScope::LinkMatchScope(const LinkMatchDatabase* database) : saved_(ActiveLinkMatch) {
  ActiveLinkMatch = database;
}
LinkMatchScope::~LinkMatchScope() { ActiveLinkMatch = saved_; }

namespace {

bool MessagesSuppressed(const OperationState* state) {
  const KeldoRTItem* item = BuilderItem(state);
  return item != nullptr && item->suppressMessages != 0;
}

// The link data of a note of the link-matching database.
Status MatchedNoteLink(const LinkMatchDatabase* match, NoteId noteId, std::uint8_t* linkData) {
  Unid unid;
  if (Status s = UnidFromNoteId(match->db, noteId, &unid); s != 0) return s;
  std::memcpy(linkData, match->replica, 8);
  std::memcpy(linkData + 8, match->view, 16);
  for (int i = 0; i < 4; ++i) PutU32(linkData, 24 + 4 * i, unid.w[i]);
  return 0;
}

// The HTML attributes of a hypertext link from its plain option names.
Status AppendHypertextAttributes(OperationState* state, const char* options, const char* matched,
                                 const char* display) {
  static constexpr const char* kNames[kHtmlAttributeCount] = {"ID=", "Class=", "Style=", "Title=", "Other=", "Name="};
  std::string values[kHtmlAttributeCount];
  char value[kOptionValueMax + 1];
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) {
    value[0] = '\0';
    if (GetOption(options, kNames[i], value) != 0) values[i] = value;
  }
  if (values[1] == "WikiLink$3") values[1] = std::string("WikiLink") + (state->text2 != nullptr ? state->text2 : "");
  if (values[3] == "$1") values[3] = matched;
  else if (values[3] == "$2") values[3] = display;
  std::uint32_t total = kHtmlAttributesFixed;
  for (const std::string& v : values) total += static_cast<std::uint32_t>(v.size());
  if (total + 1 > kBuilderRecordRoom) return lib::kRefused;
  std::uint8_t record[kBuilderRecordRoom] = {};
  PutU16(record, 0, SigHtmlAttributes);
  PutU16(record, 2, static_cast<std::uint16_t>(total));
  std::uint32_t at = kHtmlAttributesFixed;
  for (std::uint32_t i = 0; i < kHtmlAttributeCount; ++i) {
    PutU16(record, 4 + 2 * i, static_cast<std::uint16_t>(values[i].size()));
    std::memcpy(record + at, values[i].data(), values[i].size());
    at += static_cast<std::uint32_t>(values[i].size());
  }
  return AppendEven(state, record, SigHtmlAttributes, total);
}

}  // namespace

Status AddHypertextLink(const char* matchedText, const char* displayText, NoteId noteId, const char* options,
                        OperationState* state) {
  const LinkMatchDatabase* match = BuilderLinkMatch();
  if (state == nullptr || matchedText == nullptr || match == nullptr) return lib::kMissing;
  const char* display = displayText != nullptr && displayText[0] != '\0' ? displayText : matchedText;
  const bool withOptions = options != nullptr && options[0] != '\0';
  char anchor[kOptionValueMax + 1] = {};
  if (withOptions) GetOption(options, "Anchor=", anchor);
  const auto matchedLength = static_cast<std::uint32_t>(std::strlen(matchedText));
  const auto displayLength = static_cast<std::uint32_t>(std::strlen(display));
  const auto anchorLength = static_cast<std::uint32_t>(std::strlen(anchor));
  if (kDocLinkFixed + displayLength + anchorLength + 3 > kBuilderRecordRoom ||
      kLinkActionFixed + kLinkDataSize + displayLength + anchorLength + 1 > kBuilderRecordRoom ||
      kHotspotFixed + matchedLength + 2 > kBuilderRecordRoom)
    return lib::kRefused;

  std::uint8_t linkData[kLinkDataSize] = {};
  if (Status s = MatchedNoteLink(match, noteId, linkData); s != 0) return s;
  if (!MessagesSuppressed(state)) LogMessage(0, "Adding hypertext link to %s...", matchedText);

  if (withOptions) {
    if (Status s = OpenHotspotGroup(state); s != 0) return s;
    NoteLinkTexts t;
    t.popup = display;
    t.popupLength = displayLength;
    t.anchor = anchor;
    t.anchorLength = anchorLength;
    if (Status s = AppendNoteLinkAction(state, linkData, t); s != 0) return s;
  }
  Status s = AppendLinkHotspotBegin(state, SigHotspotBegin, kNoteHotspotFlags, matchedText, matchedLength, 0);
  if (s != 0) return s;
  const char* parts[2] = {display, anchor};
  const std::uint32_t lengths[2] = {displayLength, anchorLength};
  if (s = AppendDocLinkRecord(state, linkData, parts, lengths, anchorLength != 0 ? 2 : 1); s != 0) return s;
  const BuilderFont font = DefaultLeadWithRunFont(state);
  if (s = AppendTextRun(matchedText, matchedLength, font.header, &state->writer); s != 0) return s;
  if (withOptions) {
    if (s = AppendHypertextAttributes(state, options, matchedText, display); s != 0) return s;
  }
  const std::uint8_t end[2] = {static_cast<std::uint8_t>(SigHotspotEnd3), 2};
  if (s = AppendRecord(end, SigHotspotEnd3, sizeof end, &state->writer); s != 0) return s;
  return withOptions ? AppendEndRecord(SigHotspotEnd3, kGroupOpen, &state->writer) : 0;
}

namespace {

// The notes of the link-matching database that the view (or selection
// formula) holds under the key, through the library's view lookup, in the
// order of the note-id table. The view index the lookup opens is closed
// again: a later lookup may name another view.
Status ViewKeyDocuments(OperationState* state, const char* viewName, const char* key, NoteId* ids,
                        std::uint32_t capacity, std::uint32_t* count) {
  const LinkMatchDatabase* match = BuilderLinkMatch();
  if (state == nullptr || match == nullptr || match->db == 0) return lib::kMissing;
  std::uint16_t index = 0;
  MemHandle table = 0;
  const Status status = OpenViewOrSelection(state->session, match->db, viewName, key, 0, &index, &table, nullptr);
  if (index != 0) ViewIndexClose(index);
  if (status != 0) {
    if (table != 0) MemFree(table);
    return status;
  }
  NoteId id = 0;
  for (bool more = IdTableScan(table, true, &id); more && *count < capacity; more = IdTableScan(table, false, &id))
    ids[(*count)++] = id;
  MemFree(table);
  return 0;
}

}  // namespace

void InstallKeyDocumentLookup(KeyDocumentsFn lookup) { KeyDocuments = lookup != nullptr ? lookup : &ViewKeyDocuments; }

Status FindKeyDocuments(OperationState* state, const char* viewName, const char* key, NoteId* ids,
                        std::uint32_t capacity, std::uint32_t* count) {
  *count = 0;
  return KeyDocuments(state, viewName, key, ids, capacity, count);
}

Status LinkTextToKeyDocuments(const char* viewName, const char* text, const char* displayText,
                              OperationState* state) {
  const LinkMatchDatabase* match = BuilderLinkMatch();
  if (state == nullptr || text == nullptr || viewName == nullptr || match == nullptr) return lib::kMissing;
  const char* display = displayText != nullptr && displayText[0] != '\0' ? displayText : text;
  const auto textLength = static_cast<std::uint32_t>(std::strlen(text));
  const auto displayLength = static_cast<std::uint32_t>(std::strlen(display));
  if (kHotspotFixed + textLength + 2 > kBuilderRecordRoom || kDocLinkFixed + displayLength + 2 > kBuilderRecordRoom)
    return lib::kRefused;
  constexpr std::uint32_t kMaxKeyDocuments = 1024;
  NoteId ids[kMaxKeyDocuments];
  std::uint32_t count = 0;
  if (Status s = FindKeyDocuments(state, viewName, text, ids, kMaxKeyDocuments, &count); s != 0) return s;
  const KeldoRTItem* item = BuilderItem(state);
  const BuilderFont font = DefaultLeadWithFont(
      state, item != nullptr && item->hyperLinkFont != nullptr ? item->hyperLinkFont : kDefaultLinkFont);
  for (std::uint32_t i = 0; i < std::min(count, kMaxKeyDocuments); ++i) {
    std::uint8_t linkData[kLinkDataSize] = {};
    // A note whose id cannot be read gets no link.
    if (MatchedNoteLink(match, ids[i], linkData) != 0) continue;
    if (!MessagesSuppressed(state)) LogMessage(0, "Adding hypertext link to %s...", text);
    Status s = AppendLinkHotspotBegin(state, SigHotspotBeginOld, kNoteHotspotFlags, text, textLength, 0);
    if (s == 0) s = AppendDocLinkRecord(state, linkData, &display, &displayLength, 1);
    if (s == 0) s = AppendFontText(state, text, textLength, font);
    if (s == 0) {
      const std::uint8_t end[2] = {static_cast<std::uint8_t>(SigHotspotEnd2), 2};
      s = AppendRecord(end, SigHotspotEnd2, sizeof end, &state->writer);
    }
    if (s != 0) return s;
  }
  return 0;
}

}  // namespace vorta
