// Image-map regions after a picture: the map group and its header, the
// region group with its coordinates, attributes, action and frame.
#include "richtext/engine/builders/build_image_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// Writes one clickable region into the records behind a picture, inside a map group that is either
// started here or already there. The entry point first checks sizes, parses the coordinates and
// finds the map, all without writing. Then it writes a new header or copies the existing records,
// followed by the region group in a fixed order: region, attributes, link or script, frame, END.
// The copying relies on the search having refused oversized headers and having found the matching
// END. Coordinates come from a comma list when one is given, otherwise from options inside the
// shape text.
constexpr std::uint16_t kMapVersion = 1;
// Sizes of the fixed parts. Coordinates follow a region's 32 bytes and script text an event's 32;
// 36 is also the least length at which an existing header gets its number raised.
constexpr std::uint32_t kHeaderFixed = 36;
constexpr std::uint32_t kRegionFixed = 32;
constexpr std::uint32_t kEventFixed = 32;
constexpr std::uint16_t kClickEvent = 1;
constexpr std::uint16_t kScriptAction = 1;

// The value goes into the region record as it stands, at byte 8. A default region carries no
// coordinate block.
enum Shape : std::uint16_t { kRect = 1, kCircle = 2, kPolygon = 3, kDefault = 4 };

// The header word that numbers the next region of a shape.
constexpr std::uint32_t NumberAt(std::uint16_t shape) {
  // Byte offsets into the header: default 10, rectangle 12, circle 14, polygon 16.
  return shape == kDefault ? 10 : shape == kRect ? 12 : shape == kCircle ? 14 : 16;
}

// Searches for the word anywhere in the text, since the shape text may also carry options such as
// NumPoints=. The first match in this order wins, and a null or unknown shape counts as a
// rectangle.
std::uint16_t ShapeOf(const char* shape) {
  if (shape == nullptr) return kRect;
  if (StrFindNoCase(shape, "default") != nullptr) return kDefault;
  if (StrFindNoCase(shape, "rect") != nullptr) return kRect;
  if (StrFindNoCase(shape, "circle") != nullptr) return kCircle;
  if (StrFindNoCase(shape, "poly") != nullptr) return kPolygon;
  return kRect;
}

// The numbers of a comma list, each read as a 16-bit number; at most
// `capacity` are taken.
std::size_t ReadNumbers(const char* list, std::int32_t* out, std::size_t capacity) {
  std::size_t count = 0;
  const char* at = list;
  while (at != nullptr && *at != '\0' && count < capacity) {
    // The cast wraps values beyond 16 bits, so 70000 becomes 4464. An empty place reads as 0:
    // "5,,7" gives 5, 0, 7, while a comma at the very end adds nothing.
    out[count++] = static_cast<std::int16_t>(std::strtol(at, nullptr, 10));
    at = std::strchr(at, ',');
    if (at != nullptr) ++at;
  }
  return count;
}

// Leaves the value untouched when the key is absent, so callers set their default beforehand and
// may ignore the result.
bool OptionNumber(const char* options, const char* key, std::int32_t* value) {
  char text[kOptionValueMax + 1];
  if (GetOption(options, key, text) == 0) return false;
  *value = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
  return true;
}

// Negative sides keep their two's complement bits: -5 is stored as 0xFFFFFFFB.
void PutBounds(std::uint8_t* out, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  PutU32(out, 0, static_cast<std::uint32_t>(left));
  PutU32(out, 4, static_cast<std::uint32_t>(top));
  PutU32(out, 8, static_cast<std::uint32_t>(right));
  PutU32(out, 12, static_cast<std::uint32_t>(bottom));
}

std::uint32_t PolygonBlock(const char* shape, const char* list, std::uint8_t* out) {
  // Zeroed because a point whose x or y option is absent takes 0 for it.
  std::int32_t xy[2 * kMaxMapPoints] = {};
  std::size_t points = 0;
  if (list == nullptr) {
    std::int32_t n = 0;
    if (!OptionNumber(shape, "NumPoints=", &n) || n < 1 || n > static_cast<std::int32_t>(kMaxMapPoints)) return 0;
    points = static_cast<std::size_t>(n);
    char key[24];  // room for any size_t, as the compiler checks
    for (std::size_t i = 0; i < points; ++i) {
      // Option names count from 1 and the array from 0: x1= and y1= fill xy[0] and xy[1].
      std::snprintf(key, sizeof key, "x%zu=", i + 1);
      OptionNumber(shape, key, &xy[2 * i]);
      std::snprintf(key, sizeof key, "y%zu=", i + 1);
      OptionNumber(shape, key, &xy[2 * i + 1]);
    }
  } else {
    points = ReadNumbers(list, xy, 2 * kMaxMapPoints) / 2;  // a number left alone is dropped
    // A list that repeats its first point to close the outline loses the repeat:
    // "0,0,10,0,10,10,0,0" makes four points, then three. Two equal points alone are both kept.
    if (points > 2 && xy[0] == xy[2 * points - 2] && xy[1] == xy[2 * points - 1]) --points;
    if (points == 0) return 0;
  }
  // The count word comes first, then 8 bytes a point, so x and y sit at 2 + 8i and 6 + 8i. Three
  // points take 26 bytes, and 100 points fill kMapCoordinateRoom exactly.
  PutU16(out, 0, static_cast<std::uint16_t>(points));
  for (std::size_t i = 0; i < points; ++i) {
    PutU32(out, 2 + 8 * i, static_cast<std::uint32_t>(xy[2 * i]));
    PutU32(out, 6 + 8 * i, static_cast<std::uint32_t>(xy[2 * i + 1]));
  }
  return static_cast<std::uint32_t>(2 + 8 * points);
}

// A rectangle or circle from the options: each given side moves the
// bounds, and a side that would cross the other keeps 20 between them.
void BoundsFromOptions(const char* shape, std::int32_t b[4]) {
  std::int32_t& left = b[0];
  std::int32_t& top = b[1];
  std::int32_t& right = b[2];
  std::int32_t& bottom = b[3];
  std::int32_t v = 0;
  // The caller's starting bounds count as given sides here. From 0,0,20,20, left=50 passes the
  // right side and pushes it to 70.
  if (OptionNumber(shape, "left=", &v)) {
    left = v;
    if (right <= left) right = left + 20;
  }
  if (OptionNumber(shape, "top=", &v)) {
    top = v;
    if (bottom <= top) bottom = top + 20;
  }
  // Must follow left=, because the width is measured from it: left=50 and width=100 put the right
  // side at 150. A width hides any right= option, and a width of 0 or less becomes 20.
  if (OptionNumber(shape, "width=", &v)) {
    right = left + v;
    if (right <= left) right = left + 20;
  } else if (OptionNumber(shape, "right=", &v)) {
    // Here the left side gives way instead: left=50 with right=30 ends as 10 to 30.
    right = v;
    if (right <= left) left = right - 20;
  }
  if (OptionNumber(shape, "height=", &v)) {
    bottom = top + v;
    if (bottom <= top) bottom = top + 20;
  } else if (OptionNumber(shape, "bottom=", &v)) {
    bottom = v;
    if (bottom <= top) top = bottom - 20;
  }
}

// The construct a BEGIN or END belongs to is the word at byte 4, so the length is tested before
// that word is read. A null node is simply no match, which lets callers pass the end of the chain.
bool IsGroupOf(const RecordNode* node, std::uint16_t kind, std::uint16_t construct) {
  return node != nullptr && node->signature == kind && node->length >= 6 && GetU16(node->data, 4) == construct;
}

// Where the region goes: a new map, the map whose END the node is, or the
// map that follows the node (its records up to its END written again).
struct MapPlace {
  bool header = false;      // start a new map
  bool existing = false;    // the region joins a map already there
  RecordNode* end = nullptr;  // the END of the map that follows the node
};

Status LocateMap(const RecordNode* node, std::uint32_t beginMap, bool importing, MapPlace* place) {
  // Leaves both flags false: the caller then writes the region group alone, with neither a map
  // header nor a copy.
  if (beginMap == 0 && importing) return 0;
  // The node itself closes the map, so no records lie between it and the new region and `end`
  // stays null, which means nothing is copied.
  if (IsGroupOf(node, SigEnd, SigImageMap)) {
    place->existing = true;
    return 0;
  }
  if (!IsGroupOf(node->next, SigBegin, SigImageMap)) {
    place->header = true;
    return 0;
  }
  // Nested map groups raise the depth, so the END taken is the one that matches the first BEGIN
  // and not an inner one.
  int depth = 0;
  for (RecordNode* n = node->next; n != nullptr; n = n->next) {
    if (IsGroupOf(n, SigBegin, SigImageMap)) ++depth;
    if (IsGroupOf(n, SigEnd, SigImageMap) && --depth == 0) {
      place->existing = true;
      place->end = n;
      return 0;
    }
    // RewriteMap copies such a record into a block of this size. Refusing it here comes before the
    // first write.
    if (n->signature == SigImageMap && n->length > kBuilderRecordRoom) return lib::kRefused;
  }
  return lib::kInvalid;  // a map without its END
}

// The map's records after the node, up to its END, written again with the
// shape's number raised in the header; the walk passes over them.
Status RewriteMap(OperationState* state, const RecordNode* node, RecordNode* end, std::uint16_t shape) {
  // Starts with the map's BEGIN and stops short of its END, which stays in the chain and so closes
  // the map after the new region.
  for (RecordNode* n = node->next; n != nullptr && n != end; n = n->next) {
    Status status = 0;
    if (n->signature == SigImageMap && n->length >= kHeaderFixed) {
      std::uint8_t header[kBuilderRecordRoom];
      // The number is raised in a local copy, leaving the node's own bytes as they were. LocateMap
      // has already bounded the length.
      std::memcpy(header, n->data, n->length);
      PutU16(header, NumberAt(shape), static_cast<std::uint16_t>(GetU16(header, NumberAt(shape)) + 1));
      status = AppendRecord(header, n->signature, n->length, &state->writer);
    } else {
      status = AppendRecord(n->data, n->signature, n->length, &state->writer);
    }
    if (status != 0) return status;
    // Marked only once the copy is written, so a failed write leaves this node unmarked. The
    // counter in the state rises with each mark.
    n->flags = static_cast<std::uint16_t>(n->flags | kNodeConsumedMark);
    ++state->consumedMarks;
  }
  return 0;
}

Status AppendHeader(OperationState* state, std::uint16_t shape) {
  std::uint8_t header[kHeaderFixed] = {};
  PutU16(header, 0, SigImageMap);
  PutU16(header, 2, kHeaderFixed);
  // The numbers name the next region, so the shape about to be written starts at 2 and the others
  // at 1. For a first circle, byte 14 holds 2 and bytes 10, 12 and 16 hold 1.
  for (std::uint16_t s : {kDefault, kRect, kCircle, kPolygon}) PutU16(header, NumberAt(s), s == shape ? 2 : 1);
  return AppendRecord(header, SigImageMap, kHeaderFixed, &state->writer);
}

Status AppendAttributes(OperationState* state, const char* id, const char* options) {
  std::uint8_t record[kBuilderRecordRoom] = {};
  PutU16(record, 0, SigHtmlAttributes);
  PutU16(record, 2, kHtmlAttributesFixed);
  // A given id replaces the attribute options entirely: they are not read. Its length goes to byte
  // 4 and its text directly after the fixed part.
  if (id != nullptr && id[0] != '\0') {
    const auto n = static_cast<std::uint32_t>(std::strlen(id));
    PutU16(record, 4, static_cast<std::uint16_t>(n));
    std::memcpy(record + kHtmlAttributesFixed, id, n);
    PutU16(record, 2, static_cast<std::uint16_t>(kHtmlAttributesFixed + n));
    return AppendEven(state, record, SigHtmlAttributes, kHtmlAttributesFixed + n);
  }
  // Without an id the options fill the record. A result of 0 means there is nothing to write,
  // which counts as success; otherwise the length is taken from the record's own word at byte 2.
  if (ReadHtmlAttributeOptions(state->session, std::span<std::uint8_t>(record, kBuilderRecordRoom - 1), "Hotspot",
                               options, OptionTextSet::kHost) == 0)
    return 0;
  return AppendEven(state, record, SigHtmlAttributes, GetU16(record, 2));
}

// The click event of a region script, and its client copy on request.
Status AppendClickScript(OperationState* state, std::span<const std::uint8_t> script, const char* options) {
  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto n = static_cast<std::uint32_t>(script.size());
  PutU16(record, 0, SigEvent);
  PutU16(record, 2, static_cast<std::uint16_t>(kEventFixed + n));
  PutU16(record, 8, kClickEvent);
  PutU16(record, 10, kScriptAction);
  PutU32(record, 12, n);
  if (n > 0) std::memcpy(record + kEventFixed, script.data(), n);
  if (Status s = AppendEven(state, record, SigEvent, kEventFixed + n); s != 0) return s;
  char value[kOptionValueMax + 1];
  if (GetOption(options, "CommonJavaScript=", value) == 0 || !AsciiEqualNoCase(value, "Yes")) return 0;
  // The client copy reuses the finished block, fixed part and script alike; only the signature
  // word differs.
  PutU16(record, 0, SigCommonJavaScript);
  return AppendEven(state, record, SigCommonJavaScript, kEventFixed + n);
}

std::size_t Length(const char* text) { return text != nullptr ? std::strlen(text) : 0; }

// Why a polygon has no usable points, for the script error: the count its
// options name beyond the limit, or the lack of any point.
void NoteNoPoints(KeldoSession* session, const char* shape, const char* coordinates) {
  std::int32_t n = 0;
  std::string reason;
  if (coordinates == nullptr && OptionNumber(shape, "NumPoints=", &n)) {
    reason = "a polygon of NumPoints=" + std::to_string(n) + "; a region holds 1 to " + std::to_string(kMaxMapPoints) +
             " points";
  } else {
    reason = "a polygon without a point";
  }
  NoteFailure(session, coordinates != nullptr ? coordinates : shape, reason);
}

}  // namespace

std::uint32_t ParseMapRegionCoords(KeldoSession*, const char* shape, const char* coordinates, std::uint8_t* out) {
  // An empty list counts as none, so the options in the shape text are read instead.
  const char* list = coordinates != nullptr && coordinates[0] != '\0' ? coordinates : nullptr;
  if (shape != nullptr && StrFindNoCase(shape, "poly") != nullptr) return PolygonBlock(shape, list, out);
  // Also the result for a list that is too short: a rectangle given as "10,20" becomes 0,0,20,20.
  std::int32_t b[4] = {0, 0, 20, 20};
  if (list == nullptr) {
    BoundsFromOptions(shape, b);
  } else {
    std::int32_t n[4] = {};
    const std::size_t count = ReadNumbers(list, n, 4);
    if (shape != nullptr && StrFindNoCase(shape, "circ") != nullptr) {
      // Top holds the larger y.
      if (count >= 3) {
        // The list is centre x, centre y and radius: "50,60,10" gives left 40, top 70, right 60,
        // bottom 50.
        b[0] = n[0] - n[2];
        b[1] = n[1] + n[2];
        b[2] = n[0] + n[2];
        b[3] = n[1] - n[2];
      }
    } else if (count >= 4) {
      for (int i = 0; i < 4; ++i) b[i] = n[i];
    }
  }
  PutBounds(out, b[0], b[1], b[2], b[3]);
  return 16;
}

// Runs the real parser into a scratch block. Rectangles and circles yield 16 bytes whatever their
// input, so only a polygon can fail.
bool MapRegionHasPoints(const char* shape, const char* coordinates) {
  std::uint8_t block[kMapCoordinateRoom];
  return ShapeOf(shape) == kDefault || ParseMapRegionCoords(nullptr, shape, coordinates, block) != 0;
}

Status BuildImageMapRecords(const char* shape, const char* coordinates, const char* url, const char* id,
                            const char* target, std::uint32_t beginMap, std::uint32_t endMap, const char* options,
                            OperationState* state) {
  if (state == nullptr || state->session == nullptr) return lib::kMissing;
  const ImportBuilderView* import = BuilderImportContext();
  RecordNode* node = state->current;
  // During an import the region attaches to the import's graphic, first entry before second, and
  // not to the node the walk stands on.
  if (import != nullptr) node = import->graphicNode[0] != nullptr ? import->graphicNode[0] : import->graphicNode[1];
  if (node == nullptr) return lib::kMissing;

  const bool hasUrl = url != nullptr && url[0] != '\0';
  std::span<const std::uint8_t> script;
  // A URL takes precedence, and the script is then neither read nor counted in the size check
  // below.
  if (!hasUrl && HotspotFlag != 0) script = ConversionBytes(state->session);
  // Every record of the region is checked before any is written.
  if (kLinkActionFixed + Length(url) + 1 > kBuilderRecordRoom ||
      kHtmlAttributesFixed + Length(id) + 1 > kBuilderRecordRoom ||
      kFrameFixed + Length(target) + 1 > kBuilderRecordRoom || kEventFixed + script.size() + 1 > kBuilderRecordRoom)
    return lib::kRefused;

  const std::uint16_t kind = ShapeOf(shape);
  std::uint8_t region[kRegionFixed + kMapCoordinateRoom] = {};
  const std::uint32_t block = kind == kDefault ? 0 : ParseMapRegionCoords(state->session, shape, coordinates, region + kRegionFixed);
  // A polygon without points would be a region no one can click.
  if (kind != kDefault && block == 0) {
    NoteNoPoints(state->session, shape, coordinates != nullptr && coordinates[0] != '\0' ? coordinates : nullptr);
    return lib::kRefused;
  }
  // Last step before writing: a map without an END or with an oversized header ends the call with
  // no record written.
  MapPlace place;
  if (Status s = LocateMap(node, beginMap, import != nullptr, &place); s != 0) return s;

  RecordWriter* writer = &state->writer;
  if (place.header) {
    if (Status s = AppendBeginRecord(SigImageMap, kMapVersion, writer); s != 0) return s;
    if (Status s = AppendHeader(state, kind); s != 0) return s;
  } else if (place.end != nullptr) {
    if (Status s = RewriteMap(state, node, place.end, kind); s != 0) return s;
  }
  if (Status s = AppendBeginRecord(SigMapArea, kMapVersion, writer); s != 0) return s;
  PutU16(region, 0, SigMapArea);
  // The length covers the coordinates actually used, not the whole array: 48 bytes for a rectangle
  // or circle, 32 for a default region.
  PutU16(region, 2, static_cast<std::uint16_t>(kRegionFixed + block));
  PutU16(region, 8, kind);
  char value[kOptionValueMax + 1];
  if (GetOption(options, "TabIndex=", value) != 0) PutU16(region, 10, static_cast<std::uint16_t>(std::strtol(value, nullptr, 10)));
  if (Status s = AppendRecord(region, SigMapArea, kRegionFixed + block, writer); s != 0) return s;
  if (Status s = AppendAttributes(state, id, options); s != 0) return s;
  if (hasUrl) {
    if (Status s = AppendUrlLinkAction(state, url, static_cast<std::uint32_t>(std::strlen(url))); s != 0) return s;
  } else if (HotspotFlag != 0) {
    if (Status s = AppendClickScript(state, script, options); s != 0) return s;
  }
  if (target != nullptr && target[0] != '\0') {
    if (Status s = AppendTargetFrame(state, target, std::strlen(target)); s != 0) return s;
  }
  if (Status s = AppendEndRecord(SigMapArea, kMapVersion, writer); s != 0) return s;
  // Reached only when the whole region group has been written; the failures above return before
  // it.
  MarkItemModified(state);
  // An existing map keeps its own END after the region.
  if (endMap != 0 && !(place.existing && import == nullptr)) return AppendEndRecord(SigImageMap, kMapVersion, writer);
  return 0;
}

}  // namespace vorta
