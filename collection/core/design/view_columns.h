// collection/core/design/:
// The designs the collection's exports read and write: a view's column
// design read from its "$ViewFormat" (what each column shows, whether an
// export includes, shows and links it, the row colours) with the item-list
// text of its column formulas, a view's rows as HTML table rows, the view
// design writer, and the form a document renders with, cached per database.
// Its CMakeLists.txt also defines vorta_collection, every library of the
// collection class in one name.
//
// A view's column design for the exports that reproduce the view: the
// columns of its "$ViewFormat" with what each shows, whether an export
// includes it, shows it and links it to the document, and a summary of the
// view's row colours; and the item-list text of the columns' formulas.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/ods/view_format.h"

namespace vorta {

struct KeldoSession;

constexpr std::size_t kViewColumnTextSize = 64;  // 63 characters and the NUL

// One column, allocated through the session's tracked memory.
struct ViewColumn {
  char itemName[kViewColumnTextSize] = {};
  char title[kViewColumnTextSize] = {};
  char* formulaText = nullptr;   // owned; only with keep texts and a formula
  char* constantText = nullptr;  // owned; only with keep texts and a constant
  std::uint16_t width = 0;       // the display width times 4
  std::uint32_t categorized = 0;
  std::uint32_t showAsLink = 0;  // the one column whose value links to the document
  std::uint16_t columnNumber = 0;  // 1-based position in the view
  std::uint32_t included = 0;    // exports include the column
  std::uint32_t shown = 0;       // the column is visible
  ViewColumnFormat format;
  ViewColumnFormat2 format2;
  ViewColumn* next = nullptr;
};

// The view's format summary; zeroed by the reader first.
struct ViewFormatInfo {
  std::uint32_t format2Value = 0;  // bytes 8-11 of the second table format
  std::uint32_t hasExtendedColors = 0;  // the third table format is present
  std::uint16_t backgroundColorIndex = 0;
  std::uint16_t alternateColorIndex = 0;
  ViewColor backgroundColor;
  ViewColor alternateColor;
  ViewColor thirdColor;
  std::uint16_t tableFlags = 0;  // 0x80: alternating rows
  std::uint16_t tableFlags2 = 0;
};

constexpr std::uint16_t kViewAlternateRows = 0x80;

// The columns of the view named `viewName` ("ID:" and 32 hex digits names
// it by universal id; "a;b" tries "a", then "b"), or null after a message.
// `viewUnid` and `categorySwitch` are accepted and not used; `reserved` is
// not read. `keepTexts` stores the formula and constant texts;
// `formulaFlags` bit 1 rewrites the column and hide-when formulas with
// PrepareFormulaText under those flags first.
ViewColumn* ReadViewColumns(KeldoSession* session, DbHandle db, const char* viewName, const Unid* viewUnid,
                            ViewFormatInfo* info, std::uint32_t keepTexts, std::uint32_t categorySwitch,
                            const void* reserved, std::uint32_t formulaFlags);
// Frees every record of the list with its texts.
void FreeViewColumnList(KeldoSession* session, ViewColumn* first);

// The columns as an item list: "," between entries; an item name, a quoted
// constant, or a formula ("@Do(" formula ")" when it holds "=") named
// "=Title_words", "=ItemName" or "=Column%d". `output` holds at most
// `outputSize` bytes with its NUL; an entry that does not fit is left out.
// `skipComplex` leaves out formulas holding a double quote or "=". Answers
// 0; the output stays empty when the view cannot be read or the size is
// below 32.
Status BuildViewColumnFormulas(KeldoSession* session, DbHandle db, const char* viewName, const Unid* viewUnid,
                               char* output, std::uint32_t outputSize, std::uint32_t skipComplex,
                               std::uint32_t categorySwitch);

}  // namespace vorta
