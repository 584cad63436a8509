// The paragraph option texts an import reads for its blocks. A page's
// blocks build a few texts many times over, so each text is read once for
// each state of the settings it is read into, and the settings it gave are
// taken again after that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct KeldoSession;
struct ParagraphSettings;

// A block's spacing, alignment and margins as values: what the option text
// of an element's paragraph says, handed to the paragraph definition
// without being written out and read back. Lengths are in inches as
// computed; they take effect as the text carries them, to two decimals.
struct ParagraphSpacing {
  enum class Space : std::uint8_t {
    None,        // not given
    OneAndHalf,  // '1.5'
    Double,      // DOUBLE
    DoubleWord,  // 'double', the spacing above a plain paragraph
  };
  enum class FirstLine : std::uint8_t { Offset, Percent };
  enum class Right : std::uint8_t {
    None,
    Offset,
    Percent,       // a whole number
    PercentSign,   // a whole number followed by "%"
  };
  Space below = Space::None;
  Space above = Space::None;
  Space interLine = Space::None;
  std::string justify;  // as the page gives it
  bool rightToLeft = false;
  double leftMargin = 0;
  double leftMarginOffset = 0;
  FirstLine firstLine = FirstLine::Offset;
  double leftMarginFirst = 0;
  double firstLeftMarginOffset = 0;
  long long firstLeftMarginPercent = 0;
  Right right = Right::None;
  double rightMarginOffset = 0;
  long long rightMarginPercent = 0;
};

// Into `settings` what ParseParagraphOptions (no criteria) reads from the
// option text of `spacing`.
void ApplyParagraphSpacing(const ParagraphSpacing& spacing, ParagraphSettings* settings);

// The sign of "RTL" into `settings`, in place of any the settings held: a
// list item that reads left to right in a right-to-left list leaves it.
void ApplyDirection(bool rightToLeft, ParagraphSettings* settings);

// A list's left margins as values, as its option text gives them: both in
// per cent, or the margin and first line in inches and their offsets.
struct ListMargins {
  enum class Form : std::uint8_t {
    Percent,      // LeftMarginPercent and FirstLineLeftMarginPercent, whole
    Inches,       // LeftMargin, LeftMarginFirst and the offsets, two decimals
    InchesSixDecimals,
  };
  Form form = Form::Inches;
  double margin = 0;  // the per cent, or LeftMargin and LeftMarginFirst
  double offset = 0;  // LeftMarginOffset and FirstLineLeftMarginOffset
};
// Adds to `settings`, just read from a list's option text without its
// margins (`textRead`, which holds no margin entry nor margin flag word),
// what its margin entries add to that read.
void ApplyListMargins(const ListMargins& margins, const char* textRead, ParagraphSettings* settings);

// A number as an option text carries it: printed with `decimals` decimals
// (the exact value rounded, ties to even) and read back; one too large for
// any margin word stays as it is.
double InchesAsWritten(double inches, int decimals = 2);

// ParseParagraphOptions of `text` (no criteria) into `settings`, with the
// same result and settings as a fresh read.
Status ReadParagraphOptions(ImportHtmlContext* context, KeldoSession* session, const char* text,
                            ParagraphSettings* settings);

// The reads an import keeps (import_context.h holds them).
struct ParagraphOptionReads;
struct ParagraphOptionReadsDeleter {
  void operator()(ParagraphOptionReads* reads) const;
};
using ParagraphOptionReadsPtr = std::unique_ptr<ParagraphOptionReads, ParagraphOptionReadsDeleter>;

}  // namespace vorta
