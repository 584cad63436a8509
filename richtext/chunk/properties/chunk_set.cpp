// The chunk's set-property operation: switches and event answers kept in
// the chunk, element properties written by an internal operation or by a
// method's work, the link properties, and the refusal of read-only ones.
// Inside one of the chunk's events only the event answers can be written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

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

namespace vorta {

namespace {

constexpr double kImageTwipsPerInch = 1440;

// Read-only properties. UnzoomedDefinition, PABID, CompressedFileSize and
// Resourcename are refused as every other read-only property is.
constexpr std::uint16_t kReadOnly[] = {
    2304, 2305, 2306, 2315, 2316, 2321, 2325, 2326, 2330, 2335, 2336, 2337, 2343, 2344, 2348, 2601, 2602, 2603,
    2604, 2605, 2615, 2617, 2618, 2619, 2620, 2621, 2623, 2624, 2627, 2628, 2629, 2631, 2644, 2647, 2648, 2649,
    2650, 2651, 2652, 2653, 2654, 2655, 2656, 2657, 2658, 2659,
};

bool IsReadOnly(std::uint32_t id) {
  return std::binary_search(std::begin(kReadOnly), std::end(kReadOnly), static_cast<std::uint16_t>(id));
}

bool IsEventAnswer(std::uint32_t id) { return id >= 2307 && id <= 2314; }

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

// GraphicHeight, GraphicWidth: pixels, or inches written as twips.
void WriteGraphicSize(KeldoRTChunk* chunk, std::uint16_t op, const RsxValue& value) {
  double size = NumberArg(&value);
  if (chunk->side->imageInPixels == 0) size *= kImageTwipsPerInch;
  const auto word = static_cast<std::uint16_t>(
      std::fabs(size) < 2147483648.0 ? static_cast<std::int32_t>(std::trunc(size)) : 0);
  RunPropertyOperation(chunk, op, 0, word);
}

void WriteCellColor(KeldoRTChunk* chunk, const WriteText& text) {
  if (text.text == nullptr) return;
  std::string upper(text.text, text.length);
  for (char& c : upper) c = AsciiUpper(c);
  std::uint32_t rgb = 0;
  std::uint16_t flags = 0;
  if (!HandOverCellColor(chunk->session(), upper.c_str(), &rgb, &flags)) return;  // no colour: nothing changes
  chunk->status = 0;
  RunPropertyOperation(chunk, 2394, rgb, 0, upper.c_str());
}

void WritePointSize(KeldoRTChunk* chunk, const RsxValue& value) {
  const std::int16_t size = Word16(value);
  if (size < 1 || size > 98) return;
  char spec[8];
  std::snprintf(spec, sizeof spec, "%d", size);
  chunk->status = 0;
  RunPropertyOperation(chunk, 2363, 0, 0, spec);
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
    {2302, 17, true, false}, {2303, 23, true, true},  {2329, 6, true, true},  {2331, 8, true, true},
    {2332, 10, true, true},  {2341, 55, true, false}, {2608, 42, true, true}, {2609, 44, true, true},
    {2610, 10, true, true},  {2625, 62, true, true},  {2626, 64, true, true}, {2630, 68, false, false},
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
    return;
  }
  switch (id) {
    case 2307: chunk->eventRetShort1 = static_cast<std::uint16_t>(value.v.integer); return;
    case 2308: chunk->eventRetShort2 = static_cast<std::uint16_t>(value.v.integer); return;
    case 2309: case 2310: case 2311: case 2312: case 2313: case 2314:
      WriteEventString(chunk, static_cast<int>(id - 2308), value);
      return;
    case 2334: WriteSwitch(chunk, chunk->textWildcards, value); return;
    case 2611: WriteSwitch(chunk, chunk->caseSensitive, value); return;
    case 2613: WriteSwitch(chunk, chunk->searchWordBoundaries, value); return;
    case 2616: WriteSwitch(chunk, chunk->setImpliedProperties, value); return;
    case 2622: WriteSwitch(chunk, chunk->accentSensitive, value); return;
    case 2632: WriteSwitch(chunk, chunk->regularExpression, value); return;
    case 2301: {
      const WriteText text = WriteTextOf(chunk, value, true, room);
      if (!text.refused) WriteFormula(chunk, 21, id, text, true);
      return;
    }
    case 2342: {
      const WriteText text = WriteTextOf(chunk, value, true, room);
      if (text.refused) return;
      if (text.length == 0) {
        // No text: the hide formula goes.
        ClearConversionBytes(chunk->session());
        RunPropertyOperation(chunk, 25, id, 0, chunk->session()->ConvertText);
        return;
      }
      WriteFormula(chunk, 25, id, text, false);
      return;
    }
    case 2320: RunPropertyOperation(chunk, 19, id, static_cast<std::uint16_t>(Word16(value))); return;
    case 2345: WriteGraphicSize(chunk, 30, value); return;
    case 2346: WriteGraphicSize(chunk, 32, value); return;
    case 2347: RunPropertyOperation(chunk, 34, id, static_cast<std::uint16_t>(Word16(value))); return;
    case 2607:
      RunPropertyOperation(chunk, 40, id, static_cast<std::uint16_t>(Word16(value)));
      chunk->side->imageInPixels = Word16(value) != 0 ? 1 : 0;
      return;
    case 2612:
      RunPropertyOperation(chunk, 48, static_cast<std::uint16_t>(Word16(value)));
      RunPropertyOperation(chunk, op::kMergeTextRuns, 0);
      return;
    case 2317: case 2318: case 2319: case 2333: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (text.refused) return;
      chunk->status = 0;
      RunPropertyOperation(chunk, 2363, 0, 0, text.text);
      return;
    }
    case 2328: WritePointSize(chunk, value); return;
    case 2327: case 2614: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (text.refused) return;
      chunk->status = 0;
      RunPropertyOperation(chunk, 2364, 0, 0, text.text);
      // A style the paragraph cannot take fails as ChangeParagraph does.
      NameRefusedChange(chunk);
      return;
    }
    case 2606: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (!text.refused) WriteCellColor(chunk, text);
      return;
    }
    case 2645: case 2646: {
      const WriteText text = WriteTextOf(chunk, value, false, room);
      if (text.refused) return;
      chunk->status = 0;
      RunPropertyOperation(chunk, 2824, 0, 0, text.text);
      return;
    }
    case 2322: case 2323: case 2324: case 2338: case 2339: case 2340: {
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
