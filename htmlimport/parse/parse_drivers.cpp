// The parse drivers: the cleaner set up from the keyword text, one input
// parsed into the context's tree, the tree checked and cleaned in the
// order each source needs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/parse/current_elements.h"
#include "htmlimport/parse/delimited_html.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlimport/parse/script_urls.h"
#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/clean/clean_tree.h"
#include "htmlparse/clean/import_passes.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/run/option_rules.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/streams/declared_charset.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/converter.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/writeback/deferred_write.h"

namespace vorta {

namespace {

constexpr char kDriverModule[] = "html";
constexpr char kVersion[] = "1.0";
constexpr std::uint16_t kTableLimit = 9;
constexpr char kPanic[] = "Panic - HTML tree has lost its integrity";
constexpr std::size_t kDoclinkTextMax = 256;
constexpr std::uint32_t kDelayedImagesValue = 17;

enum class ParseSource { File, RichText, Text };

struct Word {
  const char* word;
  std::uint32_t CleanerOptions::*option;
};
// The words every driver reads, then the ones only the HTML drivers read.
constexpr Word kCommonWords[] = {
    {"numeric", &CleanerOptions::numericEntities}, {"change", &CleanerOptions::writeBack},
    {"errors", &CleanerOptions::onlyErrors},       {"quiet", &CleanerOptions::quiet},
    {"slides", &CleanerOptions::split},            {"raw", &CleanerOptions::raw},
};
constexpr Word kHtmlWords[] = {
    {"xml", &CleanerOptions::inputXml},        {"asxml", &CleanerOptions::outputXhtml},
    {"asxhtml", &CleanerOptions::outputXhtml}, {"omit", &CleanerOptions::hideEndTags},
    {"upper", &CleanerOptions::upperCaseTags}, {"clean", &CleanerOptions::clean},
};

struct EncodingName {
  const char* prefix;
  std::uint32_t encoding;
};
constexpr EncodingName kEncodings[] = {
    {"raw", kEncodingRaw},          {"ascii", kEncodingAscii},    {"us-ascii", kEncodingAscii},
    {"iso-8859-1", kEncodingLatin1}, {"iso88591", kEncodingLatin1}, {"latin1", kEncodingLatin1},
    {"windows-1252", kEncodingLatin1}, {"utf8", kEncodingUtf8},  {"utf-8", kEncodingUtf8},
    {"iso2022", kEncodingIso2022},  {"mac", kEncodingMac},
};

bool HasWord(const char* keywords, const char* word) {
  return keywords != nullptr && FindFlagKeyword(keywords, word) != nullptr;
}

// The encoding a value names by prefix, or false.
bool EncodingOf(const char* value, std::uint32_t* out) {
  for (const EncodingName& e : kEncodings) {
    if (AsciiStartsWithNoCase(value, e.prefix)) {
      *out = e.encoding;
      return true;
    }
  }
  return false;
}

// UTF-16 without a byte-order mark, as browsers sniff it: the first
// characters of a page are mostly ASCII (its markup), each written as a
// byte and a NUL, the NUL after it (little-endian) or before it.
const char* Utf16ByNulPattern(std::string_view bytes) {
  const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 512);
  if (pairs < 4) return nullptr;
  std::size_t little = 0, big = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const bool first = bytes[2 * i] != '\0', second = bytes[2 * i + 1] != '\0';
    if (first && !second) ++little;
    if (!first && second) ++big;
  }
  if (little * 4 >= pairs * 3 && big * 16 <= pairs) return "UTF-16LE";
  if (big * 4 >= pairs * 3 && little * 16 <= pairs) return "UTF-16BE";
  return nullptr;
}

// The set a file names before its text is read: a byte-order mark (with
// its length), else "CharEncoding=" or "Charset=" of the keywords, else the
// NUL pattern of UTF-16, else its meta element; empty when none names one.
std::string FileCharsetName(std::string_view bytes, const char* keywords, std::size_t* mark) {
  struct Mark {
    std::string_view bytes;
    const char* name;
  };
  static constexpr Mark kMarks[] = {{"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16LE"}, {"\xFE\xFF", "UTF-16BE"}};
  *mark = 0;
  for (const Mark& m : kMarks) {
    if (bytes.starts_with(m.bytes)) {
      *mark = m.bytes.size();
      return m.name;
    }
  }
  char value[kOptionValueMax + 1] = {};
  for (const char* option : {"CharEncoding=", "Charset="})
    if (keywords != nullptr && GetOption(keywords, option, value) != 0 && value[0] != '\0') return value;
  if (const char* utf16 = Utf16ByNulPattern(bytes)) return utf16;
  return PrescanMetaCharset(bytes.substr(0, 1024));
}

// A file is decoded once. The sets the cleaner reads itself (Latin-1 and
// Windows-1252, raw, ISO-2022, Mac) stay with it; every other set, and a
// file that names none, is decoded here into UTF-8 (a malformed sequence as
// U+FFFD) and read by the cleaner as UTF-8. `page` gets the text.
Status ReadFilePage(std::FILE* file, const char* keywords, std::string* page) {
  std::string bytes;
  char piece[16384];
  for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;) bytes.append(piece, n);
  if (std::ferror(file) != 0) return lib::kBadTarget;
  std::size_t mark = 0;
  const std::string name = FileCharsetName(bytes, keywords, &mark);
  std::uint32_t encoding = 0;
  if (mark == 0 && EncodingOf(name.c_str(), &encoding) && encoding != kEncodingUtf8) {
    gCleanerOptions.charEncoding = encoding;
    *page = std::move(bytes);
    return 0;
  }
  gCleanerOptions.charEncoding = kEncodingUtf8;
  const std::string_view text = std::string_view(bytes).substr(mark);
  // Well-formed UTF-8 is already what decoding would make of it: the bytes
  // are the page, without a copy.
  if ((name.empty() || NamesUtf8(name)) && WellFormedUtf8(text)) {
    bytes.erase(0, mark);
    *page = std::move(bytes);
    return 0;
  }
  if (name.empty() || !DecodeNamedCharsetToUtf8(name, text, page)) DecodeNamedCharsetToUtf8("UTF-8", text, page);
  return 0;
}

void ReadEncodingAndWrap(const char* keywords, bool fallbackCharset) {
  CleanerOptions& o = gCleanerOptions;
  char value[kOptionValueMax + 1] = {};
  std::uint32_t encoding = 0;
  if (keywords != nullptr && GetOption(keywords, "CharEncoding=", value) != 0) {
    if (EncodingOf(value, &encoding)) o.charEncoding = encoding;
  } else if (fallbackCharset && keywords != nullptr && GetOption(keywords, "Charset=", value) != 0) {
    o.charEncoding = EncodingOf(value, &encoding) ? encoding : kEncodingUtf8;
  }
  if (keywords != nullptr && GetOption(keywords, "Wrap=", value) != 0)
    o.wrap = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
}

// The cleaner's run for one import, its options set from the keywords.
void SetUpCleaner(const char* keywords, bool xml, ParseSource source) {
  BeginCleanerRun();
  InitCleaner(1);
  CleanerOptions& o = gCleanerOptions;
  o.writeBack = 1;
  if (xml) {
    o.indent = 0;
    o.smartIndent = 0;
    o.inputXml = 1;
    o.outputXhtml = 1;
  } else {
    if (source == ParseSource::Text) o.charEncoding = kEncodingUtf8;
    if (HasWord(keywords, "indent")) {
      o.indent = 1;
      o.smartIndent = 1;
    }
    for (const Word& w : kHtmlWords)
      if (HasWord(keywords, w.word)) o.*w.option = 1;
  }
  for (const Word& w : kCommonWords)
    if (HasWord(keywords, w.word)) o.*w.option = 1;
  ReadEncodingAndWrap(keywords, !xml && source == ParseSource::Text);
  ReconcileOptions();
  if (!xml) {
    DeclareCurrentElements();
    TakeUnknownTags(true);
  }
}

void LogPanic() {
  LogMessage(0, "%s", kPanic);
  HostMessage(kPanic);
}

const char* ProductLabel(const ImportHtmlContext* context) {
  return context->session != nullptr && context->session->productName[0] != '\0' ? context->session->productName
                                                                                 : "Vorta";
}

// The page's elements that no table knows were imported as ordinary
// inline elements; the log names each once.
void LogUnknownElements(const ImportHtmlContext* context) {
  for (const std::string_view name : UnknownTagsDeclared())
    LogMessage(0, "%s: HTML import: <%.*s> is an element HTML does not define; its content is imported as inline content",
               ProductLabel(context), static_cast<int>(name.size()), name.data());
}

// The parse itself: the lexer and the tree go to the context. Links and
// sources that would run a script are not imported (their text is); the
// log says how many went.
Status Parse(CleanerInput* input, bool xml, ImportHtmlContext* context) {
  HtmlParse parse;
  const Status status = ParseMarkup(input, xml, &parse);
  if (status != 0) return status;
  context->lexer = parse.lexer;
  context->tree = parse.root;
  if (const std::uint32_t dropped = DropScriptAddresses(context->tree); dropped > 0)
    LogMessage(0, "%s: HTML import: %u link or source address(es) that would run a script (javascript:, vbscript:, "
               "data:text/html) left out; their text is kept",
               ProductLabel(context), static_cast<unsigned>(dropped));
  return 0;
}

// The input stream goes with the parse; the lexer no longer reads it.
void CloseInput(ImportHtmlContext* context, std::FILE* file) {
  if (context->lexer != nullptr) {
    CleanerFree(context->lexer->input);
    context->lexer->input = nullptr;
  }
  if (file != nullptr) std::fclose(file);
}

Status ParseXml(CleanerInput* input, std::FILE* file, const char* keywords, ImportHtmlContext* context) {
  SetUpCleaner(keywords, true, ParseSource::Text);
  if (input == nullptr) {
    if (file != nullptr) std::fclose(file);
    return lib::kNoMemory;
  }
  const Status status = Parse(input, true, context);
  if (status != 0) {
    if (file != nullptr) std::fclose(file);
    return status;
  }
  const std::uint32_t errors = context->lexer->errors;
  CloseInput(context, file);
  if (errors > 0) ReportErrorsMustBeFixed(CleanerErrorStream());
  return 0;
}

HtmlNode* BodyOf(HtmlNode* root) {
  HtmlNode* body = FindDocumentBody(root);
  return body != nullptr ? body : root;
}

void RunPasses(ImportHtmlContext* context, ParseSource source, HtmlNode* body) {
  HtmlLexer* lexer = context->lexer;
  HtmlNode* root = context->tree;
  const CleanerOptions& o = gCleanerOptions;
  StripNestedEmphasis(body);
  if (source == ParseSource::Text) DiscardBareDivs(body);
  BlocksForDeclaredInlines(body);
  ConvertListsToBlockquotes(body);
  ConvertBlockquotesToDivs(body);
  if (o.logicalEmphasis != 0) ConvertToStrongEm(body);
  const bool word = IsWord2000Document(root);
  if (source == ParseSource::Text && word) context->wordDocument = 1;
  if (o.word2000 != 0 && word) {
    if (source != ParseSource::File) DropConditionalSections(lexer, root);
    CleanWord2000Markup(lexer, root);
  }
  DiscardRowGroups(body);
  DiscardTrailingBreaks(lexer, body);
  // A span past the table's last row leaves its cell out of the grid,
  // whatever the page came from.
  FixRowspan(lexer, body);
  if (source == ParseSource::File) StripFormElements(lexer, body);
  if (o.clean != 0 || o.dropFontTags != 0) CleanDocumentTree(lexer, root);
}

bool HasContent(const HtmlNode* root) { return root != nullptr && root->content != nullptr; }

// The closing steps: doctype, declaration, totals and reports.
Status Finish(ImportHtmlContext* context, const char* label) {
  const CleanerOptions& o = gCleanerOptions;
  HtmlLexer* lexer = context->lexer;
  if (!VerifyTreeLinks(context->tree)) {
    LogPanic();
    return lib::kInvalid;
  }
  HtmlNode* doctype = FindDocTypeNode(context->tree);
  if (HasContent(context->tree)) {
    if (o.outputXhtml != 0)
      ApplyXhtmlDocType(lexer, context->tree);
    else
      SettleDocType(lexer, context->tree);
  }
  if (o.outputXml != 0 && o.addXmlDecl != 0) AddXmlDeclaration(lexer, context->tree);
  CleanerTotals& totals = CleanerRunTotals();
  totals.warnings += lexer->warnings;
  totals.errors += lexer->errors;
  if (o.quiet == 0 && HasContent(context->tree)) {
    ReportDocumentVersion(CleanerErrorStream(), lexer, label, FindDocTypeNode(context->tree));
    ReportWarningCounts(CleanerErrorStream(), lexer);
  }
  (void)doctype;
  return 0;
}

// Marks the note of the operation's item when the page loads remote
// images: they wait for the reader's consent unless it was given.
void MarkRemoteImages(OperationState* state, HtmlNode* body) {
  if (state == nullptr) return;
  if (state->item == nullptr && state->chunk != nullptr) state->item = state->chunk->item;
  ItemBase* item = state->item;
  if (item == nullptr || item->noteHandle == 0 || !HasRemoteImages(body)) return;
  constexpr char kDelayed[] = "$DelayedImages";
  const NoteHandle note = item->noteHandle;
  char consent[5] = {};
  const bool allowed = ItemGetText(note, "$DelayedImagesOK", consent, sizeof consent) > 0;
  // The mark changes as the item's own change, so that the item's
  // write-back is not refused as a change by another object.
  (void)ChangeNoteItems(item, note, [&]() -> Status {
    if (!allowed) return ItemSetNumber(note, kDelayed, kDelayedImagesValue);
    while (ItemExists(note, kDelayed))
      if (ItemDelete(note, kDelayed, sizeof kDelayed - 1) != 0) break;
    return 0;
  });
}

// The doclink text the anchors write: the environment's, else the
// option's; "Link" is theirs already.
void KeepDoclinkText(ImportHtmlContext* context, const char* keywords) {
  ReleaseDoclinkText(context);
  char text[kOptionValueMax + 1] = {};
  if (!EnvText("PlimLinksDocLinkText", text, kDoclinkTextMax + 1) || text[0] == '\0') {
    text[0] = '\0';
    if (keywords != nullptr) GetOption(keywords, "DoclinkText=", text);
  }
  text[kDoclinkTextMax] = '\0';
  if (text[0] == '\0' || std::strcmp(text, "Link") == 0) return;
  context->doclinkText = KeldoStrDup(context->session, __LINE__, kDriverModule, text, 0);
}

// The HTML drivers' road after the stream is open.
Status ParseHtml(CleanerInput* input, std::FILE* file, const char* label, ParseSource source, bool checks,
                 ImportHtmlContext* context, OperationState* state) {
  if (input == nullptr) {
    if (file != nullptr) std::fclose(file);
    return lib::kNoMemory;
  }
  const CleanerOptions& o = gCleanerOptions;
  const bool xml = o.inputXml != 0;
  if (!xml && o.quiet == 0) ReportBanner(CleanerErrorStream(), kVersion, label);
  Status status = Parse(input, xml, context);
  if (status != 0) {
    if (file != nullptr) std::fclose(file);
    return status;
  }
  LogUnknownElements(context);
  if (!xml) {
    status = [&]() -> Status {
      if (!VerifyTreeLinks(context->tree)) {
        LogPanic();
        return lib::kInvalid;
      }
      HtmlNode* body = BodyOf(context->tree);
      if (source == ParseSource::Text && checks) MarkRemoteImages(state, body);
      if ((source != ParseSource::Text || checks) && TablesNestedDeeperThan(body, kTableLimit, 0)) {
        char* message = context->session != nullptr ? context->session->importMessage : nullptr;
        char local[512];
        if (message == nullptr) message = local;
        std::snprintf(message, 512, "%s: HTML import aborted due to unsupported deeply nested tables",
                      ProductLabel(context));
        LogMessage(0, "%s", message);
        HostMessage(message);
        NoteErrorDetail(context->session, message);
        return lib::kMimeRefused;  // refused as a whole, as an unconvertible mail is
      }
      RunPasses(context, source, body);
      if (CleanerFailed()) {
        ClearCleanerFailure();
        return lib::kNoMemory;
      }
      return Finish(context, source == ParseSource::RichText ? "rich text" : label);
    }();
  }
  const std::uint32_t errors = context->lexer->errors;
  CloseInput(context, file);
  if (status != 0) return status;
  if (errors > 0) ReportErrorsMustBeFixed(CleanerErrorStream());
  return 0;
}

Status OpenFile(const char* fileName, std::FILE** file) {
  *file = nullptr;
  if (fileName == nullptr || fileName[0] == '\0') return lib::kBadTarget;
  if (OsOpenFile(fileName, "r", file) != 0 || *file == nullptr) return lib::kBadTarget;
  return 0;
}

// The delimited stretches of the item marked before the cleaner reads it.
void MarkPassthru(ParsedItem* source, ImportHtmlContext* context) {
  context->passthruStart = nullptr;
  context->passthruEnd = nullptr;
  const char* options = context->options.get();
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOption(options, "MarkPassthruHTML=", value) == 0 || !AsciiEqualNoCase(value, "Yes"))
    return;
  context->passthruStart = KeldoDupOption(context->session, __LINE__, kDriverModule, options, "PassthruHTMLStart=");
  context->passthruEnd = KeldoDupOption(context->session, __LINE__, kDriverModule, options, "PassthruHTMLEnd=");
  if (context->passthruStart != nullptr && context->passthruEnd != nullptr)
    (void)MarkDelimitedTextAsHtml(source, context);
  if (context->passthruStart != nullptr) KeldoFree(context->session, __LINE__, kDriverModule, context->passthruStart);
  if (context->passthruEnd != nullptr) KeldoFree(context->session, __LINE__, kDriverModule, context->passthruEnd);
  context->passthruStart = nullptr;
  context->passthruEnd = nullptr;
}

}  // namespace

bool HasRemoteImages(const HtmlNode* node) {
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->element != nullptr && IsTag(n, gTags.img)) {
      for (const HtmlAttrValue* a = n->attributes; a != nullptr; a = a->next) {
        if (a->name == nullptr || a->value == nullptr || !AsciiEqualNoCase(a->name, "src")) continue;
        if (AsciiStartsWithNoCase(a->value, "http:") || AsciiStartsWithNoCase(a->value, "https:")) return true;
      }
    }
    if (HasRemoteImages(n->content)) return true;
  }
  return false;
}

bool TablesNestedDeeperThan(const HtmlNode* node, std::uint16_t limit, std::uint16_t depth) {
  if (limit == 0) limit = 8;
  if (depth > limit) return true;
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->content == nullptr) continue;
    const std::uint16_t inner = IsTag(n, gTags.table) ? static_cast<std::uint16_t>(depth + 1) : depth;
    if (TablesNestedDeeperThan(n->content, limit, inner)) return true;
  }
  return false;
}

void ReleaseDoclinkText(ImportHtmlContext* context) {
  if (context == nullptr || context->doclinkText == nullptr) return;
  KeldoFree(context->session, __LINE__, kDriverModule, context->doclinkText);
  context->doclinkText = nullptr;
}

Status ParseXmlFileForImport(const char* fileName, const char* keywords, ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  std::FILE* file = nullptr;
  if (const Status s = OpenFile(fileName, &file); s != 0) return s;
  return ParseXml(OpenInputFromFile(file), file, keywords, context);
}

Status ParseXmlTextForImport(const char* text, std::uint32_t length, const char* keywords, ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  if (text == nullptr) return lib::kBadTarget;
  return ParseXml(OpenInputFromString(text, length), nullptr, keywords, context);
}

Status ParseHtmlFileForImport(const char* fileName, const char* keywords, ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  SetUpCleaner(keywords, false, ParseSource::File);
  std::FILE* file = nullptr;
  if (const Status s = OpenFile(fileName, &file); s != 0) return s;
  std::string page;
  const Status read = ReadFilePage(file, keywords, &page);
  std::fclose(file);
  if (read != 0) return read;
  return ParseHtml(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), nullptr, fileName,
                   ParseSource::File, true, context, nullptr);
}

Status ParseHtmlRichTextForImport(ParsedItem* source, std::uint32_t, const char* keywords, ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  SetUpCleaner(keywords, false, ParseSource::RichText);
  if (source == nullptr) return lib::kBadTarget;
  MarkPassthru(source, context);
  return ParseHtml(OpenInputFromRichText(source), nullptr, "from rich text field", ParseSource::RichText, true, context,
                   nullptr);
}

Status ParseHtmlTextForImport(const char* text, std::uint32_t length, const char* keywords, std::uint32_t checks,
                              ImportHtmlContext* context, OperationState* state) {
  if (context == nullptr) return lib::kInvalid;
  SetUpCleaner(keywords, false, ParseSource::Text);
  if (text == nullptr) return lib::kBadTarget;
  KeepDoclinkText(context, keywords);
  return ParseHtml(OpenInputFromString(text, length), nullptr, "inline text", ParseSource::Text, checks != 0, context,
                   state);
}

}  // namespace vorta
