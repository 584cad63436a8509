// The printer's current line: code points not yet written, the point at
// which the line may be broken, and the rules by which each character is
// written as itself or as an entity reference. The line is process-wide:
// one print runs at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlparse/tree/html_node.h"
#include "richtext/records/chain/hooks/printer_hooks.h"

namespace vorta {

// Print modes: bits handed down to the text and character writers.
constexpr std::uint32_t PrintNormal = 0;
constexpr std::uint32_t PrintPreformatted = 1;  // white space kept; spaces set no wrap point
constexpr std::uint32_t PrintComment = 2;       // characters pass unchanged
constexpr std::uint32_t PrintAttrValue = 4;
constexpr std::uint32_t PrintNoWrap = 8;  // a space becomes a no-break space reference
constexpr std::uint32_t PrintCData = 16;  // no markup escaping

// The wrap column of a section that must not be broken.
constexpr std::uint32_t kNoWrapColumn = 0xFFFFFF;

struct PrintLine {
  std::uint32_t* buffer = nullptr;
  std::uint32_t capacity = 0;
  std::uint32_t length = 0;
  std::uint32_t wrapPoint = 0;  // 0: none
  bool inString = false;        // inside a string of an attribute value's other quote
};
PrintLine& CurrentPrintLine();

// Stores the code point at the index, growing the line first when needed.
void AddLineChar(std::uint32_t code, std::uint32_t index);
// Appends at the end of the line.
void AppendLineChar(std::uint32_t code);
void FreePrintLine();

// True when the line with its indent has reached the wrap column.
bool LineAtWrapColumn(std::uint32_t indent);
// Sets the wrap point at the end of the line when it is short of the column.
void MarkWrapPoint(std::uint32_t indent);

void WrapPrintLine(PrinterSink* sink, std::uint32_t indent);
void WrapAttrValueLine(PrinterSink* sink, std::uint32_t indent, bool inString);
void FlushPrintLine(PrinterSink* sink, std::uint32_t indent);
void CondFlushPrintLine(PrinterSink* sink, std::uint32_t indent);

void PrintChar(const HtmlLexer* lexer, std::uint32_t code, std::uint32_t mode);
// The lexer's buffer bytes from start to end - 1, decoded, broken and flushed.
void PrintTextRange(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                    std::uint32_t start, std::uint32_t end);
// Appends ASCII text unchanged: no escaping, no wrap test.
void PrintString(std::string_view text);

// Decodes the character at `at` of the text (within `end`), moving `at`
// over its continuation bytes.
std::uint32_t NextTextChar(const char* text, std::size_t& at, std::size_t end);

}  // namespace vorta
