// A positioned layer: its group, position and size, background image and
// colour, its own paragraph and its first text.
#include "richtext/engine/builders/build_layer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/css_length.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/walk/html_attribute_record.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

// Writes a layer as one record group: the layer record, optional HTML attributes, positioning,
// size, background, a paragraph and a first text run, then the END. Geometry is settled in two
// passes: the semicolon-separated position text gives starting values, and named options then
// replace them. The background is read from the options first, so that one too large for its
// record is refused before the group is opened. A font named for the text is stored in the item's
// default text, which the text run then uses.
constexpr std::uint16_t kLayerVersion = 2;
constexpr std::uint16_t kBackgroundVersion = 1;
// Single bytes, because these records open with a signature byte and a length byte. The largest is
// 168, so the length fits.
constexpr std::uint8_t kLayerSize = 20;
constexpr std::uint8_t kPositionSize = 120;
constexpr std::uint8_t kSizeSize = 168;
constexpr std::uint8_t kBackgroundSize = 72;
constexpr std::uint8_t SigLayerBackgroundColor = 0x72;
constexpr std::uint32_t kFilePathFlags = 0x0C;
constexpr std::uint8_t kRepeatTile = 4;

// The pieces of the position text: top, left, width, height.
struct PositionPieces {
  std::string piece[4];
  bool given = false;
};

// Empty pieces stay empty and later take a fallback: "10px;20px;;50px" leaves the width open.
// Missing pieces at the end act the same way, and text after a fourth semicolon is dropped.
PositionPieces SplitPosition(const char* position) {
  PositionPieces p;
  if (position == nullptr) return p;
  p.given = true;
  const char* at = position;
  for (int i = 0; i < 4 && at != nullptr; ++i) {
    const char* semicolon = std::strchr(at, ';');
    p.piece[i].assign(at, semicolon != nullptr ? static_cast<std::size_t>(semicolon - at) : std::strlen(at));
    at = semicolon != nullptr ? semicolon + 1 : nullptr;
  }
  return p;
}

// The fallback stands in only for an empty piece; a piece with text is parsed into a new length
// that takes nothing from the fallback.
CssLength PieceLength(const std::string& piece, const CssLength& fallback) {
  if (piece.empty()) return fallback;
  CssLength length;
  ParseCssLength(length, piece.c_str(), 0);
  return length;
}

// Scheme= is tried before position=. With neither, or with an unknown word, the layer is absolute
// (1). The -1 for an unknown word has to be caught before the value is narrowed to an unsigned
// byte.
std::uint8_t Scheme(const char* options) {
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "Scheme=", value) == 0 && GetOption(options, "position=", value) == 0) return 1;
  const int scheme = LayerSchemeCode(value);
  return scheme < 0 ? 1 : static_cast<std::uint8_t>(scheme);
}

std::uint8_t Repeat(const char* options) {
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "BackgroundRepeat=", value) == 0) return kRepeatTile;
  const std::uint8_t repeat = LayerRepeatCode(value);
  // 0 means an unknown word, and the background is then tiled as if no option were given.
  return repeat != 0 ? repeat : kRepeatTile;
}

// An absent key and an empty value both come back as empty text, so this serves only where the
// difference does not matter.
std::string OptionText(const char* options, const char* key) {
  char value[kOptionValueMax + 1] = {};
  return GetOption(options, key, value) != 0 ? std::string(value) : std::string();
}

// `given` records that an image option was present and decides whether a background group is
// written. Server and path are read regardless, but have no effect without it.
struct Background {
  std::string image, server, path;
  bool given = false;
};

Background BackgroundOptions(const char* options) {
  Background b;
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "BackgroundImage=", value) != 0 || GetOption(options, "background-image=", value) != 0) {
    b.given = true;
    b.image = value;
  }
  b.server = OptionText(options, "BackgroundServer=");
  b.path = OptionText(options, "BackgroundFilePath=");
  return b;
}

Status AppendBackgroundReference(OperationState* state, const char* options, const Background& b) {
  const auto s = static_cast<std::uint32_t>(b.server.size());
  const auto p = static_cast<std::uint32_t>(b.path.size());
  const auto n = static_cast<std::uint32_t>(b.image.size());
  std::uint8_t record[kBuilderRecordRoom] = {};
  // The variable part is server, path, replica id, image name. The replica id fills the gap
  // between the two fixed sizes: with a server of 3 bytes and a path of 5, it starts at
  // kResourceReferenceFixed + 8 and the name at kBackgroundRefFixed + 8.
  const std::uint32_t length = kBackgroundRefFixed + s + p + n;
  PutU16(record, 0, SigLinkAction);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  std::uint32_t flags = p != 0 ? kFilePathFlags : 0;
  char value[kOptionValueMax + 1] = {};
  // Replaces the path flags instead of adding to them, and keeps the low 16 bits: 65537 becomes 1.
  if (GetOption(options, "TempOption=", value) != 0) flags = static_cast<std::uint32_t>(std::strtol(value, nullptr, 10)) & 0xFFFFu;
  PutU32(record, 4, flags);
  PutU16(record, 8, kResourceTypeNamedElement);
  PutU16(record, 10, kResourceClassImage);
  // The three lengths are stored as image, server, path, while the texts follow as server, path,
  // image.
  PutU16(record, 12, static_cast<std::uint16_t>(n));
  PutU16(record, 14, static_cast<std::uint16_t>(s));
  PutU16(record, 16, static_cast<std::uint16_t>(p));
  std::memcpy(record + kResourceReferenceFixed, b.server.data(), s);
  std::memcpy(record + kResourceReferenceFixed + s, b.path.data(), p);
  value[0] = '\0';
  // Without this option the replica id stays zero, as the block was cleared at the start.
  if (GetOption(options, "BackgroundReplica=", value) != 0) ReplicaIdFromText(value, record + kResourceReferenceFixed + s + p);
  std::memcpy(record + kBackgroundRefFixed + s + p, b.image.data(), n);
  return AppendEven(state, record, SigLinkAction, length);
}

Status AppendBackground(OperationState* state, const char* options, const Background& b) {
  RecordWriter* writer = &state->writer;
  char value[kOptionValueMax + 1] = {};
  std::uint16_t index = 0, colorFlags = 0;
  std::uint32_t rgb = 0;
  // A missing, empty or unreadable colour is left out without failing the layer.
  const bool color = (GetOption(options, "BackgroundColor=", value) != 0 ||
                      GetOption(options, "background-color=", value) != 0) &&
                     value[0] != '\0' && ParseColor(value, &index, &rgb, &colorFlags) == 0;
  if (b.given) {
    if (Status s = AppendBeginRecord(SigLayerBackground, kBackgroundVersion, writer); s != 0) return s;
  }
  // With an image the colour record lies inside the background group, after its BEGIN; without one
  // it stands alone in the layer.
  if (color) {
    if (Status s = AppendColorRecord(SigLayerBackgroundColor, rgb, colorFlags, writer); s != 0) return s;
  }
  if (!b.given) return 0;
  if (Status s = AppendBackgroundReference(state, options, b); s != 0) return s;
  std::uint8_t background[kBackgroundSize] = {static_cast<std::uint8_t>(SigLayerBackground), kBackgroundSize};
  background[2] = Repeat(options);
  if (Status s = AppendRecord(background, SigLayerBackground, kBackgroundSize, writer); s != 0) return s;
  return AppendEndRecord(SigLayerBackground, kBackgroundVersion, writer);
}

}  // namespace

// An absent key leaves the length as it is; a present one replaces it whole. The old unit is
// handed to the parser as the starting unit.
void OverrideLength(CssLength& length, const char* options, const char* key) {
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, key, value) == 0) return;
  CssLength fresh;
  fresh.unit = length.unit;
  ParseCssLength(fresh, value, 1);
  length = fresh;
}

// Unknown words give -1 because 0 is already the code for static.
int LayerSchemeCode(const char* word) {
  if (AsciiEqualNoCase(word, "static")) return 0;
  if (AsciiEqualNoCase(word, "absolute")) return 1;
  if (AsciiEqualNoCase(word, "relative")) return 2;
  if (AsciiEqualNoCase(word, "fixed")) return 3;
  return -1;
}

// Some words match by their beginning, so "vertical" gives 2 and "horizontal" 3, while "once" and
// "tile" must match in full. No repeat mode has code 0, which leaves it free for unknown words.
std::uint8_t LayerRepeatCode(const char* word) {
  if (AsciiEqualNoCase(word, "once")) return 1;
  if (AsciiEqualNoCase(word, "tile")) return 4;
  if (AsciiStartsWithNoCase(word, "vert")) return 2;
  if (AsciiStartsWithNoCase(word, "horiz")) return 3;
  if (AsciiStartsWithNoCase(word, "cente")) return 6;
  if (AsciiStartsWithNoCase(word, "size")) return 5;
  return 0;
}

Status BuildLayerRecords(std::uint16_t zIndex, OperationState* state, const char* options, const char* position) {
  if (state == nullptr || state->session == nullptr) return lib::kMissing;
  KeldoRTItem* item = BuilderItem(state);
  if (item == nullptr || item->state == nullptr) return lib::kMissing;
  // Empty options become null, so the rest of the call has one form of "no options" to deal with.
  if (options != nullptr && options[0] == '\0') options = nullptr;
  const Background background = BackgroundOptions(options);
  // Checked before the BEGIN is written, since AppendBackgroundReference copies the three texts
  // into a fixed block without testing their size.
  if (background.given &&
      kBackgroundRefFixed + background.server.size() + background.path.size() + background.image.size() + 2 >
          kBuilderRecordRoom)
    return lib::kRefused;
  RecordWriter* writer = &state->writer;

  if (Status s = AppendBeginRecord(SigLayer, kLayerVersion, writer); s != 0) return s;
  const std::uint8_t layer[kLayerSize] = {static_cast<std::uint8_t>(SigLayer), kLayerSize};
  if (Status s = AppendRecord(layer, SigLayer, kLayerSize, writer); s != 0) return s;
  if (options != nullptr && StrFindNoCase(options, "LayerHTML") != nullptr) {
    const Status s = AppendHtmlAttributeRecord(state->session, writer, SigHtmlAttributes, "Layer", options,
                                               OptionTextSet::kHost);
    if (s != 0) return s;
  }

  const PositionPieces pieces = SplitPosition(position);
  std::uint8_t place[kPositionSize] = {static_cast<std::uint8_t>(SigPositioning), kPositionSize};
  place[2] = Scheme(options);
  PutU32(place, 4, zIndex);
  // The record's order is top, left, bottom, right. The position text can supply just the first
  // two; the others start from a default length and change through options alone.
  CssLength sides[4] = {PieceLength(pieces.piece[0], {}), PieceLength(pieces.piece[1], {}), {}, {}};
  static constexpr const char* kSideKeys[4] = {"top=", "left=", "bottom=", "right="};
  for (int i = 0; i < 4; ++i) {
    OverrideLength(sides[i], options, kSideKeys[i]);
    // Each side takes 24 bytes: top at 8, left at 32, bottom at 56, right at 80. They end at 104,
    // where the two browser offsets begin, and those fill the record to 120.
    WriteCssLength(place + 8 + 24 * i, sides[i]);
  }
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, "BrowserLeftOffset=", value) != 0) PutF64(place, 104, std::strtod(value, nullptr));
  if (GetOption(options, "BrowserRightOffset=", value) != 0) PutF64(place, 112, std::strtod(value, nullptr));
  if (Status s = AppendRecord(place, SigPositioning, kPositionSize, writer); s != 0) return s;

  std::uint8_t size[kSizeSize] = {static_cast<std::uint8_t>(SigLayerSize), kSizeSize};
  // Width and height fall back to 100 px when the position text leaves them open, and the options
  // may still replace that.
  const CssLength hundred{0, 100, static_cast<std::uint8_t>(CssUnit::Px)};
  CssLength width = PieceLength(pieces.piece[2], hundred);
  CssLength height = PieceLength(pieces.piece[3], hundred);
  OverrideLength(width, options, "width=");
  OverrideLength(height, options, "height=");
  WriteCssLength(size + 8, width);
  WriteCssLength(size + 32, height);
  if (Status s = AppendRecord(size, SigLayerSize, kSizeSize, writer); s != 0) return s;
  if (Status s = AppendBackground(state, options, background); s != 0) return s;

  // Bytes waiting in the conversion buffer make the layer's paragraph a hidden one; with an empty
  // buffer it is written without the hide setting.
  const bool hide = !ConversionBytes(state->session).empty();
  if (Status s = AppendBuilderParagraph(state, &state->paragraphSettings, hide, nullptr); s != 0) return s;

  // Points into the item itself, not to a copy: a TextFont= option changes the default text for
  // later users of it too, not just this layer's run.
  std::uint8_t* current = item->state->defaultText;
  value[0] = '\0';
  if (GetOption(options, "TextFont=", value) != 0 && value[0] != '\0') {
    FontSpecPair specs{};
    FontSpecMaskPair masks{};
    // A font text that does not parse leaves the default font in place, and the layer is still
    // written.
    if (ParseFontSpec(value, nullptr, &item->state->fontTable, specs, masks) == 0) {
      FontId font = ReadFontId(current + 4);
      std::uint32_t rgb = 0;
      std::uint16_t effect = 0;
      ApplyFontSpec(font, &rgb, &effect, specs[0], masks[0]);
      WriteFontId(current + 4, font);
    }
  }
  const std::string text = OptionText(options, "Text=");
  // Written even without a Text= option, as a run of length 0, so the layer's paragraph still gets
  // a run with the default text's font.
  if (Status s = AppendTextRun(text.c_str(), static_cast<std::uint32_t>(text.size()), current, writer); s != 0)
    return s;
  MarkItemModified(state);
  return AppendEndRecord(SigLayer, kLayerVersion, writer);
}

}  // namespace vorta
