// The option texts of two body insertions: AppendRow's per-column cell
// options, and AppendResource's picture options.
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_graphic.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/insert/body_records.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/tables/table_builder_parts.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Rewrites the cell records, first text runs and image records of an inserted body from option
// texts, and appends the results through the state's writer. For a rebuilt row, InsertRowCell must
// run first: it stores the cell's column in the insertion and marks the cell's paragraph,
// reference and text as pending. InsertRowText then uses that column to find the same option text
// again. InsertResourceImageRecord works apart from this pair and reads options held in the
// operation state. The source bytes are only read; changes go into local copies.
constexpr std::uint32_t kCellBackground = 16;
constexpr std::uint8_t kCellMerged = 0x08;
constexpr std::uint8_t kCellHasBackground = 0x01;
constexpr std::uint32_t kTextHeader = 8;
constexpr std::uint8_t kPictureSpansLines = 0x02;

// The column's option text, or null (no text, or a column of 64 or more).
const char* ColumnOptions(const BodyInsertion& insertion) {
  const ChunkSessionState* handOver = ChunkSessionOf(insertion.state->session);
  if (handOver == nullptr || insertion.column >= kTableLayoutColumns) return nullptr;
  return handOver->tableLayout.columnText[insertion.column];
}

// CellColor= of a column text: the palette index, RGB and colour flags.
struct CellColor {
  bool parsed = false;
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  std::uint16_t flags = 0;
};
CellColor ReadCellColor(KeldoSession* session, const char* options) {
  CellColor color;
  OptionReader opt(session, options);
  // A missing or empty CellColor= returns with parsed still false, which callers take as "leave
  // the colour alone".
  if (!opt.Get("CellColor=") || opt.value()[0] == '\0') return color;
  std::string upper = opt.value();
  for (char& c : upper) c = AsciiUpper(c);
  // A text that ParseColor rejects only leaves parsed false, so a bad colour name does not stop
  // the insertion.
  color.parsed = ParseColor(upper.c_str(), &color.index, &color.rgb, &color.flags) == 0;
  return color;
}

}  // namespace

Status InsertRowCell(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                     BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  // The flag tests and the copy below read up to kCellLength bytes, so a shorter record must be
  // refused first.
  if (length < kCellLength) return lib::kInvalid;
  // A merged cell, or one with a row span of 2 or more, stops the insertion with a script error.
  // The test stands before the rebuildRow check, so it also holds for rows that are not rebuilt.
  if ((data[kCellFlags] & kCellMerged) != 0 || data[kCellRowSpan] >= 2) {
    SetChunkErrorCode(state, script_error::kArgumentInvalid);
    return lib::kInvalid;
  }
  if (!insertion.rebuildRow) return 0;
  insertion.paragraphPending = insertion.referencePending = insertion.textPending = true;
  // ColumnOptions reads this value here and again in InsertRowText, so it must be set before
  // either lookup.
  insertion.column = data[kCellColumn];
  std::uint8_t cell[kCellLength + 2] = {};
  std::memcpy(cell, data, kCellLength);
  if (const char* options = ColumnOptions(insertion); options != nullptr) {
    const CellColor color = ReadCellColor(state->session, options);
    if (color.parsed) {
      PutU16(cell, kCellBackground, color.index);
      cell[kCellFlags] |= kCellHasBackground;
    }
    OptionReader opt(state->session, options);
    // Any other value of VertAlign= leaves the alignment bits as they came from the source cell.
    if (opt.Get("VertAlign=")) {
      if (opt.StartsWith("Center")) cell[kCellFlags] |= kCellCentred;
      else if (opt.StartsWith("Bottom")) cell[kCellFlags] |= kCellBottom;
    }
  }
  // Exactly kCellLength bytes are written, so whatever a longer source record holds after them is
  // dropped.
  return AppendRecord(cell, signature, kCellLength, &state->writer);
}

Status InsertRowText(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                     BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  RecordWriter* writer = &state->writer;
  // Cleared before the length check, so the mark is used up even when a later step fails.
  insertion.textPending = false;
  if (length < kTextHeader) return lib::kInvalid;
  std::uint8_t header[kTextHeader];
  std::memcpy(header, data, kTextHeader);
  PutU16(header, 0, signature);
  // Only the 8 header bytes of the source run are kept. Its own text is dropped, so the length
  // field must go back to the bare header before new text is appended.
  PutU16(header, 2, kTextHeader);
  const char* options = ColumnOptions(insertion);
  // A column without option text still gets a run, empty and in the source run's font.
  if (options == nullptr) return AppendTextRun("", 0, header, writer);

  std::string text;
  const bool hasText = ReadWholeOption(options, "Text=", text);
  // A text with no equals sign at all is itself the cell's content: "Total" gives the text
  // "Total", while "CellColor=Red" gives an empty run.
  if (!hasText && std::strchr(options, '=') == nullptr) text = options;
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
  std::string font;
  // TextFont= counts only together with Text=; a bare text keeps the source font.
  if (hasText && ReadWholeOption(options, "TextFont=", font)) {
    const ItemBase* item = StateItem(state);
    const FontTable* fonts = item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
    if (Status s = ParseFontSpec(font.c_str(), nullptr, fonts, state->fontSpec, state->fontExtra); s != 0) return s;
    // The font starts from the source run's own id at offset 4. ParseFontSpec must have filled
    // slot 0 of fontSpec and fontExtra before ApplyFontSpec reads them.
    FontId id = ReadFontId(header + 4);
    if (Status s = ApplyFontSpec(id, &rgb, &effect, state->fontSpec[0], state->fontExtra[0]); s != 0) return s;
    WriteFontId(header + 4, id);
  }
  const auto textLength = static_cast<std::uint32_t>(text.size());
  // An rgb of 0, which is also the starting value, selects the plain run, and effect is then not
  // used.
  Status status = rgb != 0 ? AppendColoredText(text.data(), textLength, header, TextColor{rgb, effect, 0}, writer)
                           : AppendTextRun(text.data(), textLength, header, writer);
  if (status != 0) return status;
  // The extra records go out once per row, at column 0, and only after that cell's text run.
  if (insertion.column == 0) {
    TableBuild build;
    build.state = state;
    build.session = state->session;
    build.writer = writer;
    if (Status s = AppendFirstColumnRecords(build, options); s != 0) return s;
  }
  std::string image;
  if (ReadWholeOption(options, "BackgroundImage=", image) && !image.empty()) {
    status = BuildGraphicRecords(kResourceTypeNamedElement, kResourceClassImage, image.c_str(), options, 1, state, 0,
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (status != 0) return status;
  }
  const CellColor color = ReadCellColor(state->session, options);
  // InsertRowCell has put the palette index into the cell record; here the RGB value follows in a
  // record of its own. An rgb of 0 adds none.
  if (color.parsed && color.rgb != 0) {
    status = AppendColorRecord(static_cast<std::uint8_t>(SigCellColor), color.rgb, color.flags, writer);
    if (status != 0) return status;
  }
  if (StrFindNoCase(options, "CellHTML") != nullptr)
    return AppendHtmlAttributeRecord(state->session, writer, SigCellHtmlAttributes, "Cell", options);
  return 0;
}

bool InsertResourceImageRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                               BodyInsertion& insertion, Status* status) {
  OperationState* state = insertion.state;
  // The element's own options win; text2 serves only when there are none.
  const char* options = state->bodyElementOptions != nullptr ? state->bodyElementOptions : state->text2;
  std::uint8_t copy[64] = {};
  // The upper limit keeps the copy inside its 64 bytes, and the lower one makes sure the flags
  // byte exists. A picture record outside these limits is left to the caller.
  if (signature == SigPicture && length > kPictureFlags && length <= sizeof copy) {
    std::memcpy(copy, data, length);
    copy[kPictureVersion] = 1;
    OptionReader opt(state->session, options);
    if (opt.Get("WrapText=") && opt.StartsWith("WRAP")) copy[kPictureFlags] |= kPictureSpansLines;
  } else if (signature == SigImageHeader && length >= kImageHeight + 2 && length <= sizeof copy) {
    // The length test above guarantees that the two height bytes lie inside the record.
    std::memcpy(copy, data, length);
    OptionReader opt(state->session, options);
    if (opt.Get("ImageWidth=")) PutU16(copy, kImageWidth, static_cast<std::uint16_t>(opt.Whole()));
    if (opt.Get("ImageHeight=")) PutU16(copy, kImageHeight, static_cast<std::uint16_t>(opt.Whole()));
  } else {
    return false;
  }
  *status = AppendRecord(copy, signature, length, &state->writer);
  // True means the record was dealt with here, even if appending failed; the caller must look at
  // status for that.
  return true;
}

}  // namespace vorta
