// Test support of the printers: a tree printed into a buffer, as XML or in
// the HTML layout, and line-level printing of a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "htmlparse/print/print_line.h"
#include "htmlparse/print/tree_printers.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/streams/cleaner_output.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta::test_support {

enum class Layout { Xml, Html };

// A sink over a buffer of `capacity` bytes in the output encoding.
class BufferSink {
 public:
  explicit BufferSink(std::size_t capacity = 1u << 22) : bytes_(capacity) {
    sink.outputEncoding = static_cast<std::uint16_t>(gCleanerOptions.charEncoding);
    OpenCleanerOutput(&sink, bytes_.data(), static_cast<std::uint32_t>(bytes_.size()));
  }
  std::string text() const { return std::string(bytes_.data(), sink.file != nullptr ? 0 : sink.written); }
  PrinterSink sink;

 private:
  std::vector<char> bytes_;
};

inline void PrintTree(PrinterSink* sink, const HtmlParse& p, Layout layout) {
  if (layout == Layout::Xml) PPrintXMLTree(sink, PrintNormal, 0, p.lexer, p.root);
  else PrintHtmlTree(sink, PrintNormal, 0, p.lexer, p.root);
  CondFlushPrintLine(sink, 0);
}

inline std::string Printed(const HtmlParse& p, Layout layout = Layout::Xml, std::size_t capacity = 1u << 22) {
  BufferSink out(capacity);
  PrintTree(&out.sink, p, layout);
  return out.text();
}

// A lexer over the bytes, as if read in `inputEncoding`; nothing to free.
struct TextLexer {
  explicit TextLexer(std::string_view text, std::uint32_t inputEncoding = kEncodingUtf8) : bytes(text) {
    lexer.buffer = bytes.data();
    lexer.bufferSize = static_cast<std::uint32_t>(bytes.size());
    lexer.inputEncoding = inputEncoding;
  }
  std::string bytes;
  HtmlLexer lexer;
};

// The text printed in the mode and flushed.
inline std::string PrintedText(std::string_view text, std::uint32_t mode, std::uint32_t inputEncoding) {
  TextLexer t(text, inputEncoding);
  BufferSink out(1u << 16);
  PrintTextRange(&out.sink, mode, 0, &t.lexer, 0, t.lexer.bufferSize);
  FlushPrintLine(&out.sink, 0);
  return out.text();
}

}  // namespace vorta::test_support
