// A cell's background: a two-colour gradient, a background image (as an
// HTML attributes record, or a resource link for a cid: image of a MIME
// message), and its colour from the cell, its row or its table, spread to
// the cells a spanning cell covers.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/copy_cut.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

// Upper limit for the whole style text, and for the link's fixed part plus its content id; a
// longer one writes no record. It also keeps both sizes well inside the 16-bit length fields
// written with PutU16.
constexpr std::size_t kScratch = 4096;
// Offset at which the style text starts in the attributes record.
constexpr std::uint32_t kAttributesFixed = 26;
// Offset at which the content id starts in the link record.
constexpr std::uint32_t kLinkFixed = 36;

bool IsSpaceOrTab(char ch) { return ch == ' ' || ch == '\t'; }
// Stops at the terminating null by itself, since that is neither a space nor a tab.
const char* SkipBlanks(const char* p) {
  while (IsSpaceOrTab(*p)) ++p;
  return p;
}

}  // namespace

// Cuts both colours out of the CSS text in one pass from left to right. For "linear-gradient(to
// bottom, rgb(1,2,3), #00ff00 100%)" the direction is 2, the first colour "rgb(1,2,3)" and the
// second "#00ff00". An empty first colour tells the callers that there is no gradient.
void ReadGradientText(const char* value, const char* defaultSecond, TableStepValues* out) {
  // The default goes in before anything is parsed, so each early return below leaves a second
  // colour in place.
  CopyCut(out->secondColour, std::string_view(defaultSecond));
  const char* gradient = StrFindNoCase(value, "linear-gradient(");
  if (gradient == nullptr) return;
  // ApplyCellBackground turns 1 into a set kLeftToRight bit and 2 into a cleared one.
  out->direction = StrFindNoCase(gradient, "bottom") != nullptr ? 2 : 1;
  const char* comma = std::strchr(value, ',');
  if (comma == nullptr) return;
  const char* cursor = SkipBlanks(comma + 1);
  // An rgb() colour has commas of its own, so it is ended by its parenthesis; other colours end at
  // the next comma.
  if (!AsciiStartsWithNoCase(cursor, "rgb")) {
    if (const char* next = std::strchr(cursor, ',')) {
      CopyCut(out->firstColour, std::string_view(cursor, static_cast<std::size_t>(next - cursor)));
      cursor = next + 1;
    }
  } else if (const char* close = std::strchr(cursor, ')')) {
    const char* after = SkipBlanks(close + 1);
    // Without a comma right after the parenthesis the first colour is not filled in and the cursor
    // stays where it is.
    if (*after == ',') {
      CopyCut(out->firstColour, std::string_view(cursor, static_cast<std::size_t>(after - cursor)));
      cursor = after + 1;
    }
  }
  cursor = SkipBlanks(cursor);
  // Stays null when no end is found, and the second colour then keeps the default.
  const char* end = nullptr;
  if (!AsciiStartsWithNoCase(cursor, "rgb")) {
    end = std::strchr(cursor, ' ');
    if (end == nullptr) end = std::strchr(cursor, ';');
  } else if (const char* close = std::strchr(cursor, ')')) {
    end = close + 1;
  }
  if (end != nullptr) CopyCut(out->secondColour, std::string_view(cursor, static_cast<std::size_t>(end - cursor)));
}

namespace {

HtmlNode* RowOf(HtmlNode* cell) { return FindAncestorNamed(cell, "tr", nullptr); }
// A null row is passed through as null, so callers need not test it first.
HtmlNode* TableAbove(HtmlNode* row) { return row != nullptr ? FindAncestorNamed(row, "table", nullptr) : nullptr; }

// Returns a copy, which does not depend on the style value's lifetime. A missing node reads as no
// colour, so the row and table lookups can pass null.
std::string ExactColour(ImportHtmlContext* context, HtmlNode* node) {
  if (node == nullptr) return {};
  const StyleValue v = ExactNodeStyle(node, "background-color", context->ruleStore);
  return v.has() ? std::string(v.text()) : std::string();
}

// 3. A background image: its style text as an HTML attributes record, or
// a cid: image as a resource link naming the content id.
void BackgroundImage(ConvertFrame& f, const StyleValue& background) {
  ImportHtmlContext* context = f.context;
  HtmlNode* cell = f.node;
  // Declared out here because ref may point into its text, which must live until the record has
  // been built.
  StyleValue image;
  const char* ref = nullptr;
  // A background value rules out background-image even when it holds no url(. In the shorthand the
  // url( may stand anywhere, while background-image must begin with it.
  if (background.has()) {
    ref = StrFindNoCase(background.text(), "url(");
  } else {
    image = StyleValue(context, cell, "background-image");
    if (image.has() && AsciiStartsWithNoCase(image.text(), "url(")) ref = image.text();
  }
  if (ref == nullptr) return;
  // The offset of 4 steps over "url(".
  if (!AsciiStartsWithNoCase(ref + 4, "cid:")) {
    std::string style = "background: ";
    if (background.has()) {
      style += background.text();
    } else {
      style += image.text();
      // The separate properties are joined in this order and absent ones are skipped, giving for
      // example "background: url(a.png) #fff no-repeat;".
      for (const char* property : {"background-color", "background-repeat", "background-position"})
        if (const StyleValue v(context, cell, property); v.has()) style += std::string(" ") + v.text();
    }
    style += ';';
    // A style text that does not fit the scratch area writes no record.
    if (style.size() >= kScratch) return;
    // Zero-filled, so header fields not written below are 0; the extra byte serves as padding when
    // the size is odd.
    std::string record(kAttributesFixed + style.size() + 1, '\0');
    auto* d = reinterpret_cast<std::uint8_t*>(record.data());
    PutU16(d, 0, kSigCellHtmlAttributes);
    // The record's own length field holds the exact size, while the length given to the chain is
    // rounded up to even: 31 bytes of style give 57 here and 58 there.
    PutU16(d, 2, static_cast<std::uint16_t>(kAttributesFixed + style.size()));
    PutU16(d, 8, static_cast<std::uint16_t>(style.size()));
    std::memcpy(d + kAttributesFixed, style.data(), style.size());
    const std::uint32_t length = static_cast<std::uint32_t>((kAttributesFixed + style.size() + 1) & ~1u);
    AppendImportRecord(d, kSigCellHtmlAttributes, length, context);
    // Moves the insertion point back off the record just appended. The signature test leaves the
    // point alone when it does not stand on such a record.
    if (context->insertPoint != nullptr && context->insertPoint->signature == kSigCellHtmlAttributes)
      context->insertPoint = context->insertPoint->previous;
    return;
  }
  // The id runs from after "url(cid:" to the end of the value, less its
  // last character; one that does not fit is never cut.
  const std::string_view rest(ref + 8);
  // "url(cid:img1)" leaves "img1)" and so a length of 4. The test for an empty rest keeps the
  // subtraction from wrapping round.
  const std::size_t idLength = rest.empty() ? 0 : rest.size() - 1;
  if (kLinkFixed + idLength > kScratch) return;
  std::string record(kLinkFixed + idLength + 1, '\0');
  auto* d = reinterpret_cast<std::uint8_t*>(record.data());
  PutU16(d, 0, kSigResourceLink);
  PutU16(d, 2, static_cast<std::uint16_t>(kLinkFixed + idLength));
  PutU16(d, 8, 3);
  PutU16(d, 10, 19);
  PutU16(d, 12, static_cast<std::uint16_t>(idLength));
  std::memcpy(d + kLinkFixed, rest.data(), idLength);
  AppendImportRecord(d, kSigResourceLink, static_cast<std::uint32_t>((kLinkFixed + idLength + 1) & ~1u), context);
}

// 4. The colour text: the gradient's first colour, else the cell's bgcolor
// or CSS colour, else the row's or the table's CSS colour, else their
// bgcolor attributes.
std::string ColourText(ConvertFrame& f) {
  // Set by ReadGradientText alone in this step, so a solid background goes on to the lookups
  // below.
  if (f.table.firstColour[0] != '\0') return f.table.firstColour;
  HtmlNode* cell = f.node;
  // On the cell the attribute comes before CSS, the reverse of the order used for row and table.
  // An empty value ends the search too, and the caller then writes no colour.
  if (const char* attr = GetNodeAttributeValue(cell, "bgcolor")) return attr;
  // Colours come from background-color alone: a background shorthand
  // gives none.
  std::string css = ExactColour(f.context, cell);
  if (!css.empty()) return css;
  HtmlNode* row = RowOf(cell);
  // The table is looked for from the row, so a cell without a row inherits nothing.
  if (row == nullptr) return {};
  HtmlNode* table = TableAbove(row);
  // Both CSS colours are tried before either attribute: a table's background-color wins over its
  // row's bgcolor.
  for (HtmlNode* n : {row, table})
    if (std::string v = ExactColour(f.context, n); !v.empty()) return v;
  for (HtmlNode* n : {row, table})
    if (const char* attr = n != nullptr ? GetNodeAttributeValue(n, "bgcolor") : nullptr) return attr;
  return {};
}

// The covered cell's colour record: one long enough after it is
// overwritten, else a copy goes at the end of its content.
void CopyColourRecord(ImportHtmlContext* context, RecordNode* covered, const std::uint8_t* record) {
  // Walks forward from the covered cell's record through its content. A table's begin or end
  // record stops the walk with nothing written.
  for (RecordNode* r = covered->next; r != nullptr; r = r->next) {
    if (IsTableBeginRecord(r->signature) || IsTableEndSignature(r->signature)) return;
    // The next cell's record marks the end of the covered cell's content, so the copy is inserted
    // just before it and the insertion point is put back afterwards.
    if (IsTableCellSignature(r->signature)) {
      context->savedInsertionPoint = context->insertPoint;
      context->insertPoint = r->previous;
      AppendImportRecord(record, SigColor2, kColourRecordLength, context);
      context->insertPoint = context->savedInsertionPoint;
      return;
    }
    // A shorter colour record is passed over, since the copy would overrun its data.
    if (IsCellColourRecord(r) && r->length >= kColourRecordLength) {
      std::memcpy(r->data, record, kColourRecordLength);
      r->length = kColourRecordLength;
      return;
    }
  }
}

// Needs a non-null cellRecord, and must run before the caller moves the insertion point off the
// new colour record.
void SpreadColour(ImportHtmlContext* context, const std::uint8_t* record) {
  const std::uint8_t* d = context->cellRecord->data;
  // These bits are taken over from the spanning cell, set or cleared; a covered cell's other flags
  // stay as they are.
  constexpr std::uint8_t kShared = cell_bit::kSingleBorder | cell_bit::kGradient | cell_bit::kLeftToRight;
  // If the append did not leave the insertion point on a colour record, the flags are still spread
  // but no record is copied.
  const bool onColour = IsCellColourRecord(context->insertPoint);
  ForEachCoveredCell(context, context->cellRecord, [&](RecordNode* covered) {
    std::uint8_t* o = covered->data;
    o[cell_at::kFlags] = static_cast<std::uint8_t>((o[cell_at::kFlags] & ~kShared) | (d[cell_at::kFlags] & kShared));
    if (onColour) CopyColourRecord(context, covered, record);
  });
}

}  // namespace

// Tries a gradient first, then an image, then writes the colour. The gradient's values travel in
// f.table, and ColourText takes its first colour from there as the cell's main colour.
void ApplyCellBackground(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  TableStepValues& g = f.table;
  // Must come first: a first colour left from an earlier cell would suppress this cell's image and
  // replace its colour.
  ClearGradient(&g);
  {
    const StyleValue background(context, f.node, "background");
    if (background.has() && StrFindNoCase(background.text(), "linear-gradient(") != nullptr)
      ReadGradientText(background.text(), "#ffffff", &g);
    // A gradient whose first colour could be read takes the place of an image.
    if (g.firstColour[0] == '\0') BackgroundImage(f, background);
  }
  const std::string colour = ColourText(f);
  std::uint16_t index = 0, flags = 1;
  std::uint32_t rgb = 0;
  if (AsciiEqualNoCase(colour, "windowtext")) {
    // Byte 6 of the current text header supplies the index, set before ParseColor gets its
    // address.
    const std::uint8_t* header = CurrentTextTemplate(f.op, f.context);
    if (header != nullptr) index = header[6];
  }
  // An image record written above stays; the cell's colour and flags are left untouched on this
  // return.
  if (colour.empty() || AsciiEqualNoCase(colour, "transparent") || ParseColor(colour.c_str(), &index, &rgb, &flags) != 0)
    return;
  const bool gradient = g.firstColour[0] != '\0';
  // Without a cell record the colour record is still appended, but nothing is marked or spread.
  if (context->cellRecord != nullptr) {
    std::uint8_t* d = context->cellRecord->data;
    PutU16(d, cell_at::kColour, index);
    // The direction is 1 or 2 here, because ReadGradientText sets it before it fills in the first
    // colour.
    if (gradient) {
      if (g.direction == 1) d[cell_at::kFlags] |= cell_bit::kLeftToRight;
      if (g.direction == 2) d[cell_at::kFlags] &= static_cast<std::uint8_t>(~cell_bit::kLeftToRight);
      d[cell_at::kFlags] |= cell_bit::kGradient;
    }
  }
  std::uint8_t record[kColourRecordLength];
  MakeColourRecord(static_cast<std::uint8_t>(SigColor2), flags, rgb, gradient ? g.secondColour : nullptr, record,
                   nullptr);
  SetStepStatus(context, AppendImportRecord(record, SigColor2, kColourRecordLength, context));
  if (context->cellRecord != nullptr) SpreadColour(context, record);
  // Steps back off the colour record only now, since SpreadColour tests the insertion point to see
  // whether the record was written.
  if (IsCellColourRecord(context->insertPoint)) context->insertPoint = context->insertPoint->previous;
}

}  // namespace vorta
