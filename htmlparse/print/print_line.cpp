#include "htmlparse/print/print_line.h"

#include <cstdio>
#include <cstring>

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/streams/cleaner_output.h"
#include "htmlparse/streams/entities.h"
#include "htmlparse/streams/utf8_chars.h"

namespace vorta {

PrintLine gPrintLine;

namespace {

constexpr std::uint32_t kFirstCapacity = 256;
constexpr std::uint32_t kNoBreakSpace = 160;

bool GrowLine(std::uint32_t index) {
  std::uint64_t capacity = gPrintLine.capacity == 0 ? kFirstCapacity : gPrintLine.capacity;
  while (index + 1ull >= capacity) capacity *= 2;
  if (capacity > 0x40000000ull) return false;
  auto* grown = static_cast<std::uint32_t*>(CleanerRealloc(gPrintLine.buffer, capacity * sizeof(std::uint32_t)));
  if (grown == nullptr) return false;
  gPrintLine.buffer = grown;
  gPrintLine.capacity = static_cast<std::uint32_t>(capacity);
  return true;
}

void AppendAscii(std::string_view text) {
  for (char c : text) AppendLineChar(static_cast<unsigned char>(c));
}

void WriteSpaces(PrinterSink* sink, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count && sink->status == 0; ++i) OutputChar(' ', sink);
}

void WriteCodes(PrinterSink* sink, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count && sink->status == 0; ++i) OutputChar(gPrintLine.buffer[i], sink);
}

// The text of the line from the wrap point on moves to its front; a space
// at the wrap point is dropped.
void KeepRestOfLine() {
  if (gPrintLine.length > gPrintLine.wrapPoint) {
    if (gPrintLine.buffer[gPrintLine.wrapPoint] == ' ') ++gPrintLine.wrapPoint;
    const std::uint32_t rest = gPrintLine.length - gPrintLine.wrapPoint;
    std::memmove(gPrintLine.buffer, gPrintLine.buffer + gPrintLine.wrapPoint, rest * sizeof(std::uint32_t));
    gPrintLine.length = rest;
  } else {
    gPrintLine.length = 0;
  }
  gPrintLine.wrapPoint = 0;
}

void AppendDecimal(std::uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "&#%u;", code);
  AppendAscii(text);
}

// The named reference when the options allow one and the table has it,
// else the decimal one.
void AppendReference(std::uint32_t code) {
  const char* name = gCleanerOptions.numericEntities == 0 ? EntityName(code) : nullptr;
  if (name == nullptr) return AppendDecimal(code);
  AppendLineChar('&');
  AppendAscii(name);
  AppendLineChar(';');
}

// Typographic quotes and dashes as their ASCII forms (the clean option).
std::uint32_t PlainPunctuation(std::uint32_t code) {
  switch (code) {
    case 0x2013: case 0x2014: return '-';
    case 0x2018: case 0x2019: case 0x201A: return '\'';
    case 0x201C: case 0x201D: case 0x201E: return '"';
    default: return code;
  }
}

// Markup characters outside CDATA; false when the character goes on.
bool AppendMarkupEscape(std::uint32_t code) {
  const CleanerOptions& o = gCleanerOptions;
  switch (code) {
    case '<': AppendAscii("&lt;"); return true;
    case '>': AppendAscii("&gt;"); return true;
    case '&': if (o.quoteAmpersand == 0) return false; AppendAscii("&amp;"); return true;
    case '"': if (o.quoteMarks == 0) return false; AppendAscii("&quot;"); return true;
    case '\'': if (o.quoteMarks == 0) return false; AppendAscii("&#39;"); return true;
    case kNoBreakSpace:
      if (o.charEncoding == kEncodingRaw) return false;
      if (o.quoteNbsp == 0) AppendLineChar(code);
      else AppendAscii(o.numericEntities != 0 ? "&#160;" : "&nbsp;");
      return true;
    default: return false;
  }
}

// The character in the output encoding: itself or a reference.
void AppendEncoded(const HtmlLexer* lexer, std::uint32_t code) {
  const CleanerOptions& o = gCleanerOptions;
  const std::uint32_t out = o.charEncoding;
  if (out == kEncodingRaw || out == kEncodingIso2022) return AppendLineChar(code);
  const std::uint32_t in = lexer != nullptr ? lexer->inputEncoding : kEncodingUtf8;
  if (code == kNoBreakSpace && (in == kEncodingRaw || in == kEncodingAscii || in == kEncodingLatin1))
    return AppendLineChar(' ');
  if (o.clean != 0 && code >= 0x2013 && code <= 0x201E) code = PlainPunctuation(code);
  if (out == kEncodingLatin1) {
    if (code > 255) return AppendReference(code);
    if (code >= 127 && code <= 159) return AppendDecimal(code);
    return AppendLineChar(code);
  }
  if (out == kEncodingUtf8) return AppendLineChar(code);
  if (o.inputXml == 0) {
    if ((code >= 32 && code <= 126) || code == '\t') return AppendLineChar(code);
    return AppendReference(code);
  }
  if (code > 127 && out == kEncodingAscii) return AppendDecimal(code);
  AppendLineChar(code);
}

}  // namespace

PrintLine& CurrentPrintLine() { return gPrintLine; }

void AddLineChar(std::uint32_t code, std::uint32_t index) {
  if (index + 1ull >= gPrintLine.capacity && !GrowLine(index)) return;
  gPrintLine.buffer[index] = code;
}

void AppendLineChar(std::uint32_t code) {
  if (gPrintLine.length + 1ull >= gPrintLine.capacity && !GrowLine(gPrintLine.length)) return;
  gPrintLine.buffer[gPrintLine.length++] = code;
}

void FreePrintLine() {
  CleanerFree(gPrintLine.buffer);
  gPrintLine = PrintLine{};
}

bool LineAtWrapColumn(std::uint32_t indent) {
  return static_cast<std::uint64_t>(gPrintLine.length) + indent >= gCleanerOptions.wrap;
}

void MarkWrapPoint(std::uint32_t indent) {
  if (!LineAtWrapColumn(indent)) gPrintLine.wrapPoint = gPrintLine.length;
}

void WrapPrintLine(PrinterSink* sink, std::uint32_t indent) {
  if (gPrintLine.wrapPoint == 0) return;
  WriteSpaces(sink, indent);
  WriteCodes(sink, gPrintLine.wrapPoint);
  if (gPrintLine.inString) {
    OutputChar(' ', sink);
    OutputChar('\\', sink);
  }
  OutputChar('\n', sink);
  KeepRestOfLine();
}

void WrapAttrValueLine(PrinterSink* sink, std::uint32_t indent, bool inString) {
  WriteSpaces(sink, indent);
  WriteCodes(sink, gPrintLine.wrapPoint);
  OutputChar(' ', sink);
  if (inString) OutputChar('\\', sink);
  OutputChar('\n', sink);
  KeepRestOfLine();
}

void FlushPrintLine(PrinterSink* sink, std::uint32_t indent) {
  if (gPrintLine.length > 0) {
    if (LineAtWrapColumn(indent)) WrapPrintLine(sink, indent);
    WriteSpaces(sink, indent);
    WriteCodes(sink, gPrintLine.length);
  }
  OutputChar('\n', sink);
  gPrintLine.length = 0;
  gPrintLine.wrapPoint = 0;
}

void CondFlushPrintLine(PrinterSink* sink, std::uint32_t indent) {
  if (gPrintLine.length > 0) FlushPrintLine(sink, indent);
}

void PrintChar(const HtmlLexer* lexer, std::uint32_t code, std::uint32_t mode) {
  if (code == ' ' && (mode & (PrintPreformatted | PrintComment | PrintAttrValue)) == 0) {
    if ((mode & PrintNoWrap) != 0) {
      const bool numeric = gCleanerOptions.numericEntities != 0 || gCleanerOptions.inputXml != 0;
      return AppendAscii(numeric ? "&#160;" : "&nbsp;");
    }
    gPrintLine.wrapPoint = gPrintLine.length;  // the break falls before this space
  }
  if ((mode & PrintComment) != 0) return AppendLineChar(code);
  if ((mode & PrintCData) == 0 && AppendMarkupEscape(code)) return;
  AppendEncoded(lexer, code);
}

std::uint32_t NextTextChar(const char* text, std::size_t& at, std::size_t end) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 128) return byte;
  std::uint32_t code = byte;
  at += GetUtf8Char(text + at, text + end, &code);
  return code;
}

void PrintTextRange(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                    std::uint32_t start, std::uint32_t end) {
  if (lexer == nullptr || lexer->buffer == nullptr) return;
  const std::size_t stop = end < lexer->bufferSize ? end : lexer->bufferSize;
  for (std::size_t i = start; i < stop; ++i) {
    if (LineAtWrapColumn(indent)) WrapPrintLine(sink, indent);
    const std::uint32_t code = NextTextChar(lexer->buffer, i, stop);
    if (code == '\n') FlushPrintLine(sink, indent);
    else PrintChar(lexer, code, mode);
  }
}

void PrintString(std::string_view text) { AppendAscii(text); }

}  // namespace vorta
