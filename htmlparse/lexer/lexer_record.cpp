// The lexer record: its start and end, its token buffer and the tokens
// made from spans of that buffer. Freeing the lexer frees what it owns:
// the pushed-back token, the inline stack and the document's style rules.
#include <cstring>
#include <new>

#include "htmlparse/lexer/inline_stack.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/style_rules.h"
#include "htmlparse/runtime/char_class.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

HtmlLexer* NewLexer(CleanerInput* input) {
  auto* lexer = static_cast<HtmlLexer*>(CleanerAlloc(sizeof(HtmlLexer)));
  if (lexer == nullptr) return nullptr;
  new (lexer) HtmlLexer();
  lexer->nodes = NewNodeStore();
  if (lexer->nodes == nullptr) {
    CleanerFree(lexer);
    return nullptr;
  }
  lexer->input = input;
  if (input != nullptr) {
    lexer->inputEncoding = input->encoding;
    input->lexer = lexer;
    input->reportWindowsChar = [](HtmlLexer* to, std::uint32_t character) {
      ReportEncodingProblem(to, kWindowsChars, character);
    };
  }
  CleanerRetainTables();
  return lexer;
}

void FreeLexer(HtmlLexer* lexer) {
  if (lexer == nullptr) return;
  HtmlNode* pushed = lexer->pushed != 0 ? lexer->token : nullptr;
  if (pushed != nullptr) FreeNode(pushed);
  if (lexer->pendingNode != nullptr && lexer->pendingNode != pushed) FreeNode(lexer->pendingNode);
  CleanerFree(lexer->buffer);
  while (lexer->inlineCount > 0) PopInlineElement(lexer, nullptr);
  CleanerFree(lexer->inlineStack);
  FreeStyleRules(lexer->classStyles);
  CleanerFree(lexer->journal.codes);
  CleanerFree(lexer->replayCodes);
  ReleaseNodeStore(lexer->nodes);
  CleanerFree(lexer);
  CleanerReleaseTables();
}

bool AtEndOfInput(const HtmlLexer* lexer) { return lexer->input == nullptr || InputAtEnd(lexer->input); }

namespace {

// Room for `more` bytes and the zero after them; false when the buffer
// cannot grow (its spans are 32-bit).
bool Room(HtmlLexer* lexer, std::uint64_t more) {
  const std::uint64_t needed = std::uint64_t{lexer->bufferSize} + more;
  if (needed < lexer->bufferCapacity) return true;
  std::uint64_t capacity = lexer->bufferCapacity == 0 ? 8192 : lexer->bufferCapacity;
  while (capacity <= needed) capacity *= 2;
  if (capacity > 0xFFFFFFFFu) return false;
  char* grown = static_cast<char*>(CleanerRealloc(lexer->buffer, static_cast<std::size_t>(capacity)));
  if (grown == nullptr) return false;
  lexer->buffer = grown;
  lexer->bufferCapacity = static_cast<std::uint32_t>(capacity);
  return true;
}

}  // namespace

void AppendByte(HtmlLexer* lexer, std::uint32_t byte) {
  if (!Room(lexer, 1)) return;
  lexer->buffer[lexer->bufferSize++] = static_cast<char>(byte);
  lexer->buffer[lexer->bufferSize] = '\0';
}

bool AppendBytes(HtmlLexer* lexer, std::string_view bytes) {
  if (bytes.empty() || !Room(lexer, bytes.size())) return false;
  std::memcpy(lexer->buffer + lexer->bufferSize, bytes.data(), bytes.size());
  lexer->bufferSize += static_cast<std::uint32_t>(bytes.size());
  lexer->buffer[lexer->bufferSize] = '\0';
  return true;
}

std::uint32_t AppendRun(HtmlLexer* lexer, const RunStops& stops) {
  if (lexer->input == nullptr) return 0;
  const CharRun run = RunAhead(lexer->input, stops);
  // Characters are never taken that the buffer could not hold.
  if (run.chars == 0 || !AppendBytes(lexer, run.bytes)) return 0;
  TakeRun(lexer->input, run);
  return run.chars;
}

void AppendCodePoint(HtmlLexer* lexer, std::uint32_t code) {
  if (code < 0x80 || (lexer->input != nullptr && lexer->input->encoding == kEncodingRaw)) {
    AppendByte(lexer, code & 0xFF);
    return;
  }
  if (code <= 0x7FF) {
    AppendByte(lexer, 0xC0 | (code >> 6));
  } else if (code <= 0xFFFF) {
    AppendByte(lexer, 0xE0 | (code >> 12));
    AppendByte(lexer, 0x80 | ((code >> 6) & 0x3F));
  } else if (code <= 0x1FFFFF) {
    AppendByte(lexer, 0xF0 | (code >> 18));
    AppendByte(lexer, 0x80 | ((code >> 12) & 0x3F));
    AppendByte(lexer, 0x80 | ((code >> 6) & 0x3F));
  } else {
    AppendByte(lexer, 0xF8 | ((code >> 24) & 0xFF));
    AppendByte(lexer, 0x80 | ((code >> 18) & 0x3F));
    AppendByte(lexer, 0x80 | ((code >> 12) & 0x3F));
    AppendByte(lexer, 0x80 | ((code >> 6) & 0x3F));
  }
  AppendByte(lexer, 0x80 | (code & 0x3F));
}

bool FoldRepeatedSpaces(HtmlLexer* lexer, std::uint32_t from, bool afterSpace) {
  std::uint32_t kept = from;
  for (std::uint32_t i = from; i < lexer->bufferSize; ++i) {
    const char b = lexer->buffer[i];
    if (b == ' ' && afterSpace) continue;
    afterSpace = b == ' ';
    lexer->buffer[kept++] = b;
  }
  TruncateBuffer(lexer, kept);
  return afterSpace;
}

void LowerBufferFrom(HtmlLexer* lexer, std::uint32_t from) {
  for (std::uint32_t i = from; i < lexer->bufferSize; ++i)
    lexer->buffer[i] = static_cast<char>(ToLower(static_cast<unsigned char>(lexer->buffer[i])));
}

void ReplaceLastByte(HtmlLexer* lexer, std::uint32_t byte) {
  if (lexer->bufferSize > 0) lexer->buffer[lexer->bufferSize - 1] = static_cast<char>(byte);
}

void TruncateBuffer(HtmlLexer* lexer, std::uint32_t size) {
  if (size > lexer->bufferSize) return;
  lexer->bufferSize = size;
  if (lexer->buffer != nullptr) lexer->buffer[size] = '\0';
}

void AppendTextToBuffer(HtmlLexer* lexer, const char* text) {
  for (const char* p = text; *p != 0; ++p) AppendCodePoint(lexer, static_cast<unsigned char>(*p));
}

void PushBackToken(HtmlLexer* lexer) { lexer->pushed = 1; }

namespace {
HtmlNode* SpanToken(HtmlLexer* lexer, std::uint32_t type) {
  return NewTextNodeAt(lexer->nodes, type, lexer->textStart, lexer->textEnd);
}
}  // namespace

HtmlNode* MakeTextToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeText); }
HtmlNode* MakeCommentToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeComment); }
HtmlNode* MakeDocTypeToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeDocType); }
HtmlNode* MakeProcInstrToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeProcIns); }
HtmlNode* MakeCdataToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeCData); }
HtmlNode* MakeSectionToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeSection); }
HtmlNode* MakeAspToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeAsp); }
HtmlNode* MakeJsteToken(HtmlLexer* lexer) { return SpanToken(lexer, NodeJste); }
HtmlNode* MakePhpToken(HtmlLexer* lexer) { return SpanToken(lexer, NodePhp); }

HtmlNode* NewToken(HtmlLexer* lexer, std::uint32_t type) {
  HtmlNode* node = NewNode(lexer->nodes);
  if (node == nullptr) return nullptr;
  node->type = type;
  node->element = StoreName(lexer->nodes, lexer->buffer != nullptr
                                              ? std::string_view(lexer->buffer + lexer->textStart,
                                                                 lexer->textEnd - lexer->textStart)
                                              : std::string_view());
  if (node->element == nullptr) {
    FreeNode(node);
    return nullptr;
  }
  node->start = node->end = lexer->textStart;
  if (type == NodeStartTag || type == NodeEndTag || type == NodeStartEndTag) FindTag(node);
  return node;
}

HtmlNode* MakeNewlineNode(HtmlLexer* lexer) {
  const std::uint32_t start = lexer->bufferSize;
  AppendByte(lexer, '\n');
  return NewTextNodeAt(lexer->nodes, NodeText, start, lexer->bufferSize);
}

HtmlNode* CloneNode(HtmlLexer* lexer, const HtmlNode* element) {
  HtmlNode* node = NewNode(lexer->nodes);
  if (node == nullptr) return nullptr;
  node->parent = element->parent;
  node->type = element->type;
  node->closed = element->closed;
  node->implicit = element->implicit;
  node->tag = element->tag;
  node->start = node->end = lexer->bufferSize;
  node->element = element->element != nullptr ? StoreName(lexer->nodes, element->element) : nullptr;
  node->attributes = CopyAttributes(lexer->nodes, element->attributes);
  if ((element->element != nullptr && node->element == nullptr) ||
      (element->attributes != nullptr && node->attributes == nullptr)) {
    node->parent = nullptr;
    FreeNode(node);
    return nullptr;
  }
  return node;
}

}  // namespace vorta
