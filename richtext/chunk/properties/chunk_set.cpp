// The chunk's set-property operation: switches and event answers kept in
// the chunk, element properties written by an internal operation or by a
// method's work, the link properties, and the refusal of read-only ones.
// Inside one of the chunk's events only the event answers can be written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/colors.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"

namespace vorta {

namespace {

constexpr double kImageTwipsPerInch = 1440;

// Read-only properties. UnzoomedDefinition, PABID, CompressedFileSize and
// Resourcename are refused as every other read-only property is.
constexpr std::uint16_t kReadOnly[] = {
    chunk_member::kContainsSomething,
    chunk_member::kContainsText,
    chunk_member::kDefinition,
    chunk_member::kExists,
    chunk_member::kFirstRecord,
    chunk_member::kLastRecord,
    chunk_member::kNamedType,
    chunk_member::kOLEFileName,
    chunk_member::kRecordType,
    chunk_member::kUnzoomedDefinition,
    chunk_member::kRTItem,
    chunk_member::kFileName,
    chunk_member::kPABID,
    chunk_member::kStyleName,
    chunk_member::kTargetType,
    chunk_member::kCellIsMerged,
    chunk_member::kTargetColumn,
    chunk_member::kTargetRow,
    chunk_member::kMaxRightMargin,
    chunk_member::kMinLeftMargin,
    chunk_member::kInsideHotspot,
    chunk_member::kGraphicFormat,
    chunk_member::kGraphicOffset,
    chunk_member::kGraphicRatio,
    chunk_member::kGraphicUnit,
    chunk_member::kOriginalFileName,
    chunk_member::kTargetNth,
    chunk_member::kGraphicContentID,
    chunk_member::kFileCreated,
    chunk_member::kFileModified,
    chunk_member::kFileSize,
    chunk_member::kCompressedFileSize,
    chunk_member::kComplexText,
    chunk_member::kOnlyAttachments,
    chunk_member::kGraphicMD5,
    chunk_member::kAttachmentMD5,
    chunk_member::kTextMD5,
    chunk_member::kRichTextMD5,
    chunk_member::kTextLen,
    chunk_member::kRichTextLen,
    chunk_member::kFileCompression,
    chunk_member::kGraphicLen,
    chunk_member::kResourceName,
    chunk_member::kSubformName,
    chunk_member::kParagraphType,
    chunk_member::kListType,
};

bool IsReadOnly(std::uint32_t id) {
  return std::binary_search(std::begin(kReadOnly), std::end(kReadOnly), static_cast<std::uint16_t>(id));
}

bool IsEventAnswer(std::uint32_t id) {
  return id >= chunk_member::kEventRetShort1 && id <= chunk_member::kEventRetString6;
}

std::int16_t Word16(const RsxValue& value) {
  if (IsNumberArg(&value)) {
    const double n = NumberArg(&value);
    if (!(std::fabs(n) < 2147483648.0)) return 0;
    return static_cast<std::int16_t>(static_cast<std::int32_t>(n));
  }
  return value.v.integer;
}

// The value's text in argument slot 1; translated to the platform set
// into `room` when asked.
struct WriteText {
  const char* text = nullptr;
  std::uint16_t length = 0;
  bool refused = false;  // too long: nothing may be written
};

WriteText WriteTextOf(KeldoRTChunk* chunk, const RsxValue& value, bool translated, std::vector<char>& room) {
  WriteText out;
  std::uint32_t length = 0;
  char* text = ConvertArgText(chunk, 1, &value, &length);
  if (text == nullptr) return out;
  // Operations take 16-bit lengths: a longer text is refused, never cut.
  if (length > 65535) {
    chunk->errorCode = script_error::kArgumentInvalid;
    out.refused = true;
    return out;
  }
  out.length = static_cast<std::uint16_t>(length);
  out.text = text;
  if (!translated || out.length == 0) return out;
  // The platform form may be longer: translate a copy with room to grow.
  room.assign(text, text + out.length);
  room.resize(std::min<std::size_t>(static_cast<std::size_t>(out.length) * 3 + 1, 65536), '\0');
  TranslateToPlatform(chunk->session(), room.data(), &out.length, static_cast<std::uint32_t>(room.size() - 1));
  room[out.length] = '\0';
  out.text = room.data();
  return out;
}

void WriteSwitch(KeldoRTChunk* chunk, std::uint16_t& field, const RsxValue& value) {
  if (value.type != rsx_type::kInteger) {
    chunk->errorCode = script_error::kPropertyTypeInvalid;
    return;
  }
  field = value.v.integer != 0 ? 1 : 0;
}

void WriteEventString(KeldoRTChunk* chunk, int slot, const RsxValue& value) {
  ReleaseResultSlot(chunk, slot);
  if (value.type != rsx_type::kString || value.v.string == nullptr) return;
  RsxContext* context = chunk->context();
  char* text = context->services->textOfString(context, value.v.string, kRsxToNul, kRsxModeText);
  SetResultSlotFromRuntime(chunk, slot, text);
}

// A compiled formula written by `op`; nothing is written when it does not compile.
void WriteFormula(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t id, const WriteText& text, bool log) {
  KeldoSession* session = chunk->session();
  const Status status = CompileIntoConversion(session, text.text, text.length);
  if (status != 0) {
    if (log) LogPlatformStatus(session, status);
    chunk->errorCode = script_error::kArgumentInvalid;
    return;
  }
  RunPropertyOperation(chunk, op, id, session->resultLength, session->ConvertText);
}

// GraphicHeight, GraphicWidth: pixels, or inches written as twips. The
// picture keeps its size in one 16-bit word: a size it cannot hold fails
// naming it, where the word would have wrapped to another size.
void WriteGraphicSize(KeldoRTChunk* chunk, std::uint16_t op, const char* name, const RsxValue& value) {
  const bool pixels = chunk->side->imageInPixels != 0;
  const double given = NumberArg(&value);
  const double size = std::trunc(pixels ? given : given * kImageTwipsPerInch);
  if (!(size >= 0 && size <= 65535)) {
    NoteFailure(chunk->session(), name,
                pixels ? "a picture's size is 0 to 65535 pixels"
                       : "a picture's size is 0 to 45.5 inches (set ImageInPixels True to give pixels)");
    chunk->errorCode = script_error::kArgumentInvalid;
    return;
  }
  RunPropertyOperation(chunk, op, 0, static_cast<std::uint16_t>(size));
}

void WriteCellColor(KeldoRTChunk* chunk, const WriteText& text) {
  if (text.text == nullptr) return;
  std::string upper(text.text, text.length);
  for (char& c : upper) c = AsciiUpper(c);
  std::uint32_t rgb = 0;
  std::uint16_t flags = 0;
  if (!HandOverCellColor(chunk->session(), upper.c_str(), &rgb, &flags)) return;  // no colour: nothing changes
  chunk->status = 0;
  RunPropertyOperation(chunk, chunk_member::kSetCellColor, rgb, 0, upper.c_str());
}

void WritePointSize(KeldoRTChunk* chunk, const RsxValue& value) {
  const std::int16_t size = Word16(value);
  if (size < 1 || size > 98) return;
  char spec[8];
  std::snprintf(spec, sizeof spec, "%d", size);
  chunk->status = 0;
  RunPropertyOperation(chunk, chunk_member::kChangeFont, 0, 0, spec);
}

// The element properties that an internal operation writes.
struct ElementWrite {
  std::uint16_t id;
  std::uint16_t op;
  bool translated;
  bool withLength;  // a3 = the text's length
};

// A text the user reads back (an anchor's name, a pop-up, an address) is
// written in the platform's set, as the records hold it and the reads and
// the exports take it.
constexpr ElementWrite kElementWrites[] = {
    {chunk_member::kAnchorText, op::kAnchorTextSet, true, false},
    {chunk_member::kButtonText, op::kButtonTextSet, true, true},
    {chunk_member::kPopupText, op::kPopupTextSet, true, true},
    {chunk_member::kSectionTitle, op::kSectionTitleSet, true, true},
    {chunk_member::kText, op::kTextSet, true, true},
    {chunk_member::kLinkURL, op::kLinkUrlSet, true, false},
    {chunk_member::kRowLabel, op::kRowLabelSet, true, true},
    {chunk_member::kTargetFrame, op::kTargetFrameSet, true, true},
    {chunk_member::kUnformattedText, op::kTextSet, true, true},
    {chunk_member::kClientJavaScript, op::kClientJavaScriptSet, true, true},
    {chunk_member::kWebJavaScript, op::kWebJavaScriptSet, true, true},
    {chunk_member::kGraphicStorage, op::kGraphicStorageSet, false, false},
};

const ElementWrite* FindElementWrite(std::uint32_t id) {
  for (const ElementWrite& row : kElementWrites)
    if (row.id == id) return &row;
  return nullptr;
}

void WriteProperty(KeldoRTChunk* chunk, std::uint32_t id, const RsxValue& value) {
  std::vector<char> room;
  if (const ElementWrite* row = FindElementWrite(id); row != nullptr) {
    const WriteText text = WriteTextOf(chunk, value, row->translated, room);
    if (text.refused) return;
    RunPropertyOperation(chunk, row->op, id, row->withLength ? text.length : 0, text.text);
    // A hotspot keeps the scripts it was made with: the write fails naming
    // the property rather than answering as if the script had changed.
    if (chunk->status == lib::kNotSupported && chunk->errorCode == 0) {
      NoteFailure(chunk->session(), IdName(id), "a hotspot's script cannot be changed once it is made");
      chunk->errorCode = script_error::kFeatureNotAvailable;
    }
    return;
  }
  switch (id) {
    case chunk_member::kEventRetShort1:
      chunk->eventRetShort1 = static_cast<std::uint16_t>(value.v.integer);
      return;
    case chunk_member::kEventRetShort2:
      chunk->eventRetShort2 = static_cast<std::uint16_t>(value.v.integer);
      return;
    case chunk_member::kEventRetString1:
    case chunk_member::kEventRetString2:
    case chunk_member::kEventRetString3:
    case chunk_member::kEventRetString4:
    case chunk_member::kEventRetString5:
    case chunk_member::kEventRetString6:
      WriteEventString(chunk, static_cast<int>(id - chunk_member::kEventRetShort2), value);
      return;
    case chunk_member::kTextWildcards:
      WriteSwitch(chunk, chunk->textWildcards, value);
      return;
    case chunk_member::kCaseSensitive:
      WriteSwitch(chunk, chunk->caseSensitive, value);
      return;
    case chunk_member::kSearchWordBoundaries:
      WriteSwitch(chunk, chunk->searchWordBoundaries, value);
      return;
    case chunk_member::kSetImpliedProperties:
      WriteSwitch(chunk, chunk->setImpliedProperties, value);
      return;
    case chunk_member::kAccentSensitive:
      WriteSwitch(chunk, chunk->accentSensitive, value);
      return;
    case chunk_member::kRegularExpression:
      WriteSwitch(chunk, chunk->regularExpression, value);
      return;
    case chunk_member::kActionFormula: {
      const WriteText text = WriteTextOf(chunk, value, true, room);
      if (!text.refused) WriteFormula(chunk, op::kActionFormulaSet, id, text, true);
      return;
    }
    case chunk_member::kHideFormula: {
      const WriteText text = WriteTextOf(chunk, value, true, room);
      if (text.refused) return;
      if (text.length == 0) {
        // No text: the hide formula goes.
        ClearConversionBytes(chunk->session());
        RunPropertyOperation(chunk, op::kHideFormulaSet, id, 0, chunk->session()->ConvertText);
        return;
      }
      WriteFormula(chunk, op::kHideFormulaSet, id, text, false);
      return;
    }
    case chunk_member::kHotspotBorder:
      RunPropertyOperation(chunk, op::kHotspotBorderSet, id, static_cast<std::uint16_t>(Word16(value)));
      return;
    case chunk_member::kGraphicHeight:
      WriteGraphicSize(chunk, op::kGraphicHeightSet, "GraphicHeight", value);
      return;
    case chunk_member::kGraphicWidth:
      WriteGraphicSize(chunk, op::kGraphicWidthSet, "GraphicWidth", value);
      return;
    case chunk_member::kTableFitToWindow:
      RunPropertyOperation(chunk, op::kTableFitSet, id, static_cast<std::uint16_t>(Word16(value)));
      return;
    case chunk_member::kImageInPixels:
      RunPropertyOperation(chunk, op::kImageInPixelsSet, id, static_cast<std::uint16_t>(Word16(value)));
      chunk->side->imageInPixels = Word16(value) != 0 ? 1 : 0;
      return;
    case chunk_member::kPassthruHTML:
      RunPropertyOperation(chunk, op::kPassthruHtmlSet, static_cast<std::uint16_t>(Word16(value)));
      RunPropertyOperation(chunk, op::kMergeTextRuns, 0);
      return;
    case chunk_member::kFont:
    case chunk_member::kFontColor:
    case chunk_member::kFontFace:
    case chunk_member::kTextAttributes: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (text.refused) return;
      chunk->status = 0;
      RunPropertyOperation(chunk, chunk_member::kChangeFont, 0, 0, text.text);
      return;
    }
    case chunk_member::kPointSize:
      WritePointSize(chunk, value);
      return;
    case chunk_member::kParagraphStyle:
    case chunk_member::kSimpleParagraphStyle: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (text.refused) return;
      chunk->status = 0;
      RunPropertyOperation(chunk, chunk_member::kChangeParagraph, 0, 0, text.text);
      // A style the paragraph cannot take fails as ChangeParagraph does.
      NameRefusedChange(chunk);
      return;
    }
    case chunk_member::kCellColor: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (!text.refused) WriteCellColor(chunk, text);
      return;
    }
    case chunk_member::kLanguageTag:
    case chunk_member::kLanguageStyle:
      RefuseLanguageChange(chunk, id == chunk_member::kLanguageTag ? "LanguageTag" : "LanguageStyle");
      return;
    case chunk_member::kLinkNoteUniversalID:
    case chunk_member::kLinkReplicaID:
    case chunk_member::kLinkViewUniversalID:
    case chunk_member::kLinkAnchorText:
    case chunk_member::kLinkHintServer:
    case chunk_member::kLinkPopupText: {
      const WriteText text = WriteTextOf(chunk, value, true, room);
      if (text.refused) return;
      WriteLinkProperty(chunk, id, text.text != nullptr ? text.text : "");
      return;
    }
    default: return;  // not a writable property: accepted, nothing changes
  }
}

}  // namespace

Status KeldoRTChunk::SetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  if (item == nullptr) {
    RsxRaiseError(this, script_error::kChunkNotDefined);
    return 1;
  }
  if (access == nullptr || access->value == nullptr) return 0;
  errorCode = 0;
  TakeErrorDetail(session());  // a detail no earlier error raised is stale
  const std::uint32_t id = access->memberId;
  if (side->inEvent != 0 && !IsEventAnswer(id)) {
    RsxRaiseError(this, script_error::kInsideEvent);
    return 0;
  }
  if (ChunkSessionState* state = ChunkSessionOf(session()); state != nullptr) state->perCallFlag = 0;
  const RsxValue* value = access->value;
  if (RsxIsByRef(*value) && value->v.ref != nullptr) value = value->v.ref;
  side->matchedNothing = 0;
  WriteChunkProperty(this, id, *value);
  // A write that found nothing to change fails as a changing method does.
  RefuseIfTargetMissing(this);
  if (errorCode == script_error::kReadOnlyProperty) RsxRaiseReadOnly(this, session(), id);
  else if (errorCode != 0) RsxRaiseError(this, errorCode, session());
  return 0;
}

void WriteChunkProperty(KeldoRTChunk* chunk, std::uint32_t id, const RsxValue& value) {
  if (IsReadOnly(id)) {
    chunk->errorCode = script_error::kReadOnlyProperty;
  } else {
    WriteProperty(chunk, id, value);
  }
  ReleaseChunkArgs(chunk, 1, 1);
}

bool IsEventAnswerProperty(std::uint32_t id) { return IsEventAnswer(id); }

}  // namespace vorta
