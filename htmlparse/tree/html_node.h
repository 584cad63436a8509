// htmlparse/tree/:
// The node tree and its dictionaries: nodes, attributes and the lexer's
// record and token calls (html_node.h), the tag and attribute dictionaries
// whose tables name the element parsers (parsers.h) and checks
// (checkers.h), and the start-up and shut-down of the cleaner's
// process-wide tables, built once and kept until the library is unloaded
// or DeInitCleaner frees them (while a lexer lives, once the last one is
// freed). The dictionaries' tables name functions of lexer/ and parsers/,
// so those two folders join this folder's library, vorta_htmlparse_parser;
// their includes still run one way only.
//
// The node tree of the HTML parser: nodes, attributes, tag and attribute
// definitions, and the lexer that makes the tokens from which the tree is
// built. Text, comments and similar nodes keep their characters as a span
// of the lexer's token buffer, so a tree is read together with its lexer;
// element and attribute names are those of the nodes' store.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "htmlparse/streams/cleaner_input.h"

namespace vorta {

struct HtmlNode;
struct HtmlLexer;
struct HtmlAttrValue;
struct StyleRuleList;
struct RecordNode;
struct NodeStore;
struct NodeSlab;

// One CSS declaration of a node's list, the list sorted by name
// (style_props.h).
struct StyleProp {
  char* name = nullptr;   // owned
  char* value = nullptr;  // owned
  StyleProp* next = nullptr;
};

enum NodeType : std::uint32_t {
  NodeRoot = 0,
  NodeDocType = 1,
  NodeComment = 2,
  NodeProcIns = 3,
  NodeText = 4,
  NodeStartTag = 5,
  NodeEndTag = 6,
  NodeStartEndTag = 7,
  NodeCData = 8,
  NodeSection = 9,
  NodeAsp = 10,
  NodeJste = 11,
  NodePhp = 12,
};

// Token modes.
constexpr std::uint32_t ModeIgnoreSpace = 0;
constexpr std::uint32_t ModeMixed = 1;
constexpr std::uint32_t ModePreformatted = 2;
constexpr std::uint32_t ModeNoMarkup = 3;

using ElementParser = void (*)(HtmlLexer* lexer, HtmlNode* element, std::uint32_t mode);
using ElementChecker = void (*)(HtmlLexer* lexer, HtmlNode* node);
using AttributeChecker = void (*)(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute);

struct TagDef {
  TagDef* next = nullptr;
  const char* name = nullptr;  // not owned
  std::uint32_t versions = 0;
  std::uint32_t model = 0;
  ElementParser parser = nullptr;
  ElementChecker attributeChecker = nullptr;
};

struct AttributeDef {
  AttributeDef* next = nullptr;
  const char* name = nullptr;  // not owned
  std::uint32_t noWrap = 0;
  std::uint32_t literal = 0;
  std::uint32_t versions = 0;
  AttributeChecker checker = nullptr;
};

struct HtmlAttrValue {
  HtmlAttrValue* next = nullptr;
  const AttributeDef* definition = nullptr;
  HtmlNode* aspBlock = nullptr;
  HtmlNode* phpBlock = nullptr;
  std::int32_t quote = '"';
  const char* name = nullptr;  // of the store's names
  char* value = nullptr;       // kept with the attribute, or owned (SetAttributeValue); null without "="
  NodeSlab* slab = nullptr;    // as a node's
};

struct HtmlNode {
  HtmlNode* parent = nullptr;
  HtmlNode* prev = nullptr;
  HtmlNode* next = nullptr;
  HtmlNode* content = nullptr;
  HtmlNode* last = nullptr;
  StyleProp* styles = nullptr;
  HtmlAttrValue* attributes = nullptr;
  const char* element = nullptr;  // of the store's names; null for text
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t type = NodeText;
  // Flags in bytes: a page holds many nodes.
  std::uint8_t closed = 0;
  std::uint8_t implicit = 0;
  std::uint8_t linebreak = 0;
  const TagDef* oldTag = nullptr;
  const TagDef* tag = nullptr;
  RecordNode* firstRecord = nullptr;  // not owned
  NodeSlab* slab = nullptr;           // the part of its store the node came from
};

struct InlineEntry {
  const TagDef* tag = nullptr;
  const char* element = nullptr;         // of the lexer's store's names
  HtmlAttrValue* attributes = nullptr;   // owned
};

// Bits of HtmlLexer::accessProblems and layoutProblems.
constexpr std::uint32_t kAccessImageAlt = 1, kAccessAreaAlt = 2, kAccessTableSummary = 4, kAccessServerMap = 8,
                        kAccessFrames = 16, kAccessNoFrames = 32;
constexpr std::uint32_t kLayoutSpacer = 1, kLayoutLayer = 2, kLayoutNobr = 4, kLayoutFont = 8, kLayoutColors = 16;

struct HtmlLexer {
  CleanerInput* input = nullptr;  // not owned
  // The encoding the input was read in: the printer needs it after the
  // stream itself is gone.
  std::uint32_t inputEncoding = 0;
  std::FILE* errorStream = nullptr;
  std::uint32_t accessProblems = 0;
  std::uint32_t layoutProblems = 0;
  std::uint32_t badChars = 0;
  std::uint32_t badForm = 0;
  std::uint32_t warnings = 0;
  std::uint32_t errors = 0;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::uint32_t wasWhite = 0;
  std::uint32_t pushed = 0;
  std::uint32_t insertSpace = 0;
  std::uint32_t blockExclusion = 0;
  std::uint32_t movingOutOfTable = 0;
  std::uint32_t isXhtml = 0;
  std::uint32_t versions = 479;
  std::uint32_t givenVersion = 0;
  std::uint32_t badDocType = 0;
  std::uint32_t textStart = 0;
  std::uint32_t textEnd = 0;
  std::uint32_t state = 0;
  HtmlNode* token = nullptr;
  char* buffer = nullptr;  // owned, always zero-terminated once allocated
  std::uint32_t bufferCapacity = 0;
  std::uint32_t bufferSize = 0;
  HtmlNode* pendingNode = nullptr;
  InlineEntry* pendingInline = nullptr;
  InlineEntry* inlineStack = nullptr;  // owned
  std::uint32_t inlineCapacity = 0;
  std::uint32_t inlineCount = 0;
  std::uint32_t inlineBase = 0;
  // The link around the table being parsed, as its entry's place on the
  // inline stack plus one (0: none): each cell re-opens it.
  std::uint32_t tableLink = 0;
  StyleRuleList* classStyles = nullptr;  // owned
  // Element parsers running one inside another (the depth bound).
  std::uint32_t depth = 0;
  // Tokens handed out fresh (not again after a push back): a parser that
  // infers a container for a pushed-back token sees whether it was taken.
  std::uint64_t tokenCount = 0;
  // Constructs that may never close (construct_replay.h).
  CharJournal journal;         // its codes are owned
  std::int32_t* replayCodes = nullptr;  // owned; the input reads them
  std::uint32_t neverCloses = 0;        // kinds found open at the end once
  NodeStore* nodes = nullptr;           // the parse's nodes (NewNodeStore)
};

// Past this depth of element parsers no element is added.
constexpr std::uint32_t kMaxParseDepth = 512;
// The inline stack holds at most this many entries.
constexpr std::uint32_t kMaxInlineEntries = 64;

// The lexer record, its buffer and its tokens (lexer_record.cpp); the
// tokenizer itself (lexer.cpp).
HtmlLexer* NewLexer(CleanerInput* input);
void FreeLexer(HtmlLexer* lexer);
bool AtEndOfInput(const HtmlLexer* lexer);

void AppendByte(HtmlLexer* lexer, std::uint32_t byte);
void AppendCodePoint(HtmlLexer* lexer, std::uint32_t code);
// False when nothing was stored (no bytes, or no room for them).
bool AppendBytes(HtmlLexer* lexer, std::string_view bytes);
// Reads the run of characters ahead that `stops` lets through into the
// buffer as one piece, as ReadChar and AppendCodePoint would one by one;
// how many characters it took (0 when the next one must be read alone).
std::uint32_t AppendRun(HtmlLexer* lexer, const RunStops& stops);
// Drops each space among the buffer's bytes from `from` on that follows a
// space (the first one also when `afterSpace`); whether they end in one.
bool FoldRepeatedSpaces(HtmlLexer* lexer, std::uint32_t from, bool afterSpace);
// Lowers the ASCII capitals among the buffer's bytes from `from` on.
void LowerBufferFrom(HtmlLexer* lexer, std::uint32_t from);
void ReplaceLastByte(HtmlLexer* lexer, std::uint32_t byte);
// Drops the buffer's bytes from `size` on (nothing when it is shorter).
void TruncateBuffer(HtmlLexer* lexer, std::uint32_t size);
void AppendTextToBuffer(HtmlLexer* lexer, const char* text);

// Who owns a token: GetToken hands it to the caller, who does one of three
// things with it: places it in the tree, frees it, or pushes it back (the
// lexer then holds it until GetToken hands it out again). Once a token is
// freed, nothing reads it again; a choice that depends on it is made before.
// An element handed to its parser may be gone when the parser returns (an
// empty one is dropped): what must follow it is placed before.
HtmlNode* GetToken(HtmlLexer* lexer, std::uint32_t mode);
// Pushes back the token GetToken handed out last.
void PushBackToken(HtmlLexer* lexer);

// The nodes of one parse. A page makes millions of tokens, most of them
// freed again at once (end tags), and keeps hundreds of thousands of nodes
// in its tree: a node of the parse's store comes from a block of many
// nodes, a freed one is taken again before the blocks grow; their
// attributes, each with its value, are cut from the same blocks. The blocks
// are those of the record chains' pool, in slabs: a slab whose nodes are
// all freed gives its blocks back at once, for the records an import writes
// as it frees the tree behind its walk. Names are kept once per store. The
// lexer owns its store; the store lives on until the last of its nodes is
// freed too, so a tree may outlive its lexer.
//
// A store with no nodes yet; null when memory is short.
NodeStore* NewNodeStore();
// The owner is done with the store: it goes once its last node is freed.
void ReleaseNodeStore(NodeStore* store);

// The store `node` came from.
NodeStore* StoreOf(const HtmlNode* node);
// `name` (up to a zero byte) kept once in `store` for as long as the store
// lives; null when memory is short.
const char* StoreName(NodeStore* store, std::string_view name);

// A cleared node of `store`; null when memory is short.
HtmlNode* NewNode(NodeStore* store);
// An attribute of `store` (its nodes' slabs hold their attributes): `name`
// kept in the store's names, a copy of `value` kept with it (null for
// either: none). Null when memory is short.
HtmlAttrValue* NewAttribute(NodeStore* store, const char* name, const char* value);
// Gives `attribute` the value `value`, which it takes over (null: none).
void SetAttributeValue(HtmlAttrValue* attribute, char* value);
HtmlNode* NewTextNodeAt(NodeStore* store, std::uint32_t type, std::uint32_t start, std::uint32_t end);
HtmlNode* MakeTextToken(HtmlLexer* lexer);
HtmlNode* MakeCommentToken(HtmlLexer* lexer);
HtmlNode* MakeDocTypeToken(HtmlLexer* lexer);
HtmlNode* MakeProcInstrToken(HtmlLexer* lexer);
HtmlNode* MakeCdataToken(HtmlLexer* lexer);
HtmlNode* MakeSectionToken(HtmlLexer* lexer);
HtmlNode* MakeAspToken(HtmlLexer* lexer);
HtmlNode* MakeJsteToken(HtmlLexer* lexer);
HtmlNode* MakePhpToken(HtmlLexer* lexer);
HtmlNode* NewToken(HtmlLexer* lexer, std::uint32_t type);
HtmlNode* MakeNewlineNode(HtmlLexer* lexer);
HtmlNode* CloneNode(HtmlLexer* lexer, const HtmlNode* element);
// Frees the node, every node after it through next, and their subtrees.
void FreeNode(HtmlNode* node);
void FreeAttributes(HtmlNode* node);
void FreeAttribute(HtmlAttrValue* attribute);
void RemoveAttribute(HtmlNode* node, HtmlAttrValue* attribute);
void FreeStyleProperties(StyleProp* list);

// The node's text in the lexer's buffer.
std::string_view NodeSpan(const HtmlLexer* lexer, const HtmlNode* node);

// c unchanged with input-xml, else upper- or lower-cased.
std::uint32_t FoldNameCase(std::uint32_t c, bool toUpper);

}  // namespace vorta
