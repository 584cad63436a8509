#include "htmlparse/lexer/reporter.h"

#include <cstdarg>
#include <string>

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/core/settings.h"

namespace vorta {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

const char* NameOf(const HtmlNode* node) {
  return node != nullptr && node->element != nullptr ? node->element : "";
}

std::string Describe(const HtmlNode* node) {
  if (node == nullptr) return "";
  switch (node->type) {
    case NodeStartTag:
    case NodeStartEndTag: return Format("<%s>", NameOf(node));
    case NodeEndTag: return Format("</%s>", NameOf(node));
    case NodeDocType: return "<!DOCTYPE>";
    case NodeText: return "plain text";
    default: return NameOf(node);
  }
}

void WritePosition(HtmlLexer* lexer) {
  if (gCleanerOptions.gnuEmacs != 0)
    CleanerPrint(lexer->errorStream, "%s:%u:%u: ", gParseState.inputName.c_str(), lexer->line, lexer->column);
  else
    CleanerPrint(lexer->errorStream, "line %u column %u - ", lexer->line, lexer->column);
}

void WriteLine(HtmlLexer* lexer, const std::string& message) {
  if (lexer->errorStream == nullptr) return;
  WritePosition(lexer);
  CleanerPrint(lexer->errorStream, "%s\n", message.c_str());
}

// Writes an error's line and keeps it when it is the run's first.
void WriteError(HtmlLexer* lexer, const std::string& message) {
  std::string& first = CleanerRunTotals().firstError;
  if (first.empty()) first = Format("line %u column %u - ", lexer->line, lexer->column) + message;
  WriteLine(lexer, message);
}

void TakeInputPosition(HtmlLexer* lexer) {
  if (lexer->input == nullptr) return;
  lexer->line = lexer->input->line;
  lexer->column = lexer->input->column;
}

std::string WarningText(const HtmlNode* element, const HtmlNode* node, std::uint32_t code) {
  const char* el = NameOf(element);
  const std::string what = Describe(node);
  switch (code) {
    case kMissingEndTagFor: return Format("Warning: missing </%s>", el);
    case kMissingEndTagBefore: return Format("Warning: missing </%s> before %s", el, what.c_str());
    case kDiscardingUnexpected: return "Warning: discarding unexpected " + what;
    case kNestedEmphasis: return "Warning: nested emphasis " + what;
    case kNonMatchingEndTag: return Format("Warning: replacing unexpected %s by </%s>", what.c_str(), el);
    case kTagNotAllowedIn: return Format("Warning: %s isn't allowed in <%s> elements", what.c_str(), el);
    case kMissingStartTag: return Format("Warning: missing <%s>", NameOf(node));
    case kUnexpectedEndTag: {
      std::string text = Format("Warning: unexpected </%s>", NameOf(node));
      if (element != nullptr) text += Format(" in <%s>", el);
      return text;
    }
    case kUsingBr: return "Warning: using <br> in place of " + what;
    case kInsertingTag: return Format("Warning: inserting implicit <%s>", NameOf(node));
    case kMissingTitle: return "Warning: inserting missing 'title' element";
    case kCantBeNested: return "Warning: " + what + " can't be nested";
    case kObsoleteElement: {
      const bool obsolete = element != nullptr && element->tag != nullptr && (element->tag->model & ModelObsolete) != 0;
      return std::string(obsolete ? "Warning: replacing obsolete element " : "Warning: replacing element ") +
             Describe(element) + " by " + what;
    }
    case kProprietaryElement: return "Warning: " + what + " is not approved by W3C";
    case kTrimEmptyElement: return "Warning: trimming empty " + Describe(element);
    case kCoerceToEndTag:
      return Format("Warning: <%s> is probably intended as </%s>", NameOf(node), NameOf(node));
    case kIllegalNesting: return "Warning: " + Describe(element) + " shouldn't be nested";
    case kNoFramesContent: return "Warning: " + what + " not inside 'noframes' element";
    case kContentAfterBody: return "Warning: content occurs after end of body";
    case kInconsistentVersion: return "Warning: html doctype doesn't match content";
    case kMalformedComment: return "Warning: adjacent hyphens within comment";
    case kBadCommentChars: return "Warning: expecting -- or >";
    case kBadXmlComment: return "Warning: XML comments can't contain --";
    case kBadCdataContent: return "Warning: '<' + '/' + letter not allowed here";
    case kInconsistentNamespace: return "Warning: html namespace doesn't match content";
    case kDocTypeAfterTags: return "Warning: <!DOCTYPE> isn't allowed after elements";
    case kMalformedDocType: return "Warning: expected \"html PUBLIC\" or \"html SYSTEM\"";
    case kUnexpectedEndOfFile: return "Warning: unexpected end of file" + Describe(element);
    case kDtdNotUpperCase: return "Warning: SYSTEM, PUBLIC, W3C, DTD, EN must be upper case";
    case kTooMany: {
      std::string text = Format("Warning: too many %s elements", NameOf(node));
      if (element != nullptr) text += Format(" in <%s>", el);
      return text;
    }
    default: return Format("Warning: code %u", code);
  }
}

std::string AttributeText(const HtmlNode* node, const char* text, std::uint32_t code) {
  const std::string what = Describe(node);
  const char* t = text != nullptr ? text : "";
  switch (code) {
    case kUnknownAttribute: return Format("Warning: unknown attribute \"%s\"", t);
    case kMissingAttribute: return Format("Warning: %s lacks \"%s\" attribute", what.c_str(), t);
    case kMissingAttrValue: return Format("Warning: %s attribute \"%s\" lacks value", what.c_str(), t);
    case kBadAttributeValue: return Format("Warning: %s unknown attribute value \"%s\"", what.c_str(), t);
    case kUnexpectedGt: return "Error: " + what + " missing '>' for end of tag";
    case kProprietaryAttrValue: return Format("Warning: %s proprietary attribute value \"%s\"", what.c_str(), t);
    case kRepeatedAttribute: return Format("Warning: %s repeated attribute \"%s\"", what.c_str(), t);
    case kMissingImageMap: return "Warning: " + what + " should use client-side image map";
    case kXmlAttributeValue: return Format("Warning: %s has XML attribute \"%s\"", what.c_str(), t);
    case kUnexpectedQuoteMark: return "Warning: " + what + " unexpected or duplicate quote mark";
    case kIdNameMismatch: return "Warning: " + what + " id and name attribute value mismatch";
    case kAttrEndOfFile: return "Warning: end of file while parsing attributes";
    default: return Format("Warning: attribute code %u", code);
  }
}

}  // namespace

std::FILE*& CleanerErrorStream() { return gParseState.errorStream; }

void CleanerPrint(std::FILE* stream, const char* format, ...) {
  if (stream == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
}

void ReportWarning(HtmlLexer* lexer, const HtmlNode* element, const HtmlNode* node, std::uint32_t code) {
  if (code == kUnexpectedEndOfFile) TakeInputPosition(lexer);
  ++lexer->warnings;
  if (lexer->errors + lexer->warnings > 1) return;
  if (gCleanerOptions.showWarnings == 0) return;
  WriteLine(lexer, WarningText(element, node, code));
  if (code == kProprietaryElement && node != nullptr && node->tag != nullptr) {
    if (node->tag == gTags.layer) lexer->layoutProblems |= kLayoutLayer;
    else if (node->tag == gTags.spacer) lexer->layoutProblems |= kLayoutSpacer;
    else if (node->tag == gTags.nobr) lexer->layoutProblems |= kLayoutNobr;
  }
}

void ReportError(HtmlLexer* lexer, const HtmlNode* element, const HtmlNode* node, std::uint32_t code) {
  ++lexer->warnings;
  if (lexer->errors > 6) return;
  ++lexer->errors;
  std::string text;
  switch (code) {
    case kUnexpectedEndTagError: text = WarningText(element, node, kUnexpectedEndTag); break;
    case kMissingQuoteMark: text = "Error: missing quotemark for attribute value"; break;
    case kDuplicateFrameset: text = "Error: repeated FRAMESET element"; break;
    case kUnknownElement: text = "Error: " + Describe(node) + " is not recognized!"; break;
    default: text = Format("Error: code %u", code); break;
  }
  WriteError(lexer, text);
}

void ReportAttributeProblem(HtmlLexer* lexer, const HtmlNode* node, const char* text, std::uint32_t code) {
  if (code == kAttrEndOfFile) TakeInputPosition(lexer);
  ++lexer->warnings;
  if (lexer->errors > 6) return;
  // A "<" that ends a tag early is an error, unless the run reads pages as
  // browsers do (it takes the elements it does not know): they read on
  // from there, and so does the lexer.
  const bool error = code == kUnexpectedGt && !TakesUnknownTags();
  if (gCleanerOptions.showWarnings == 0) {
    if (!error) return;
    ++lexer->errors;
    WriteError(lexer, AttributeText(node, text, code));
    return;
  }
  if (code == kMissingImageMap) lexer->accessProblems |= kAccessServerMap;
  if (error) {
    ++lexer->errors;
    WriteError(lexer, AttributeText(node, text, code));
  } else {
    WriteLine(lexer, AttributeText(node, text, code));
  }
}

void ReportEntityProblem(HtmlLexer* lexer, std::uint32_t code, const char* text, std::uint32_t) {
  ++lexer->warnings;
  if (gCleanerOptions.showWarnings == 0) return;
  const char* t = text != nullptr ? text : "";
  switch (code) {
    case kMissingSemicolon: WriteLine(lexer, Format("Warning: entity \"%s\" doesn't end in ';'", t)); break;
    case kUnknownEntity: WriteLine(lexer, Format("Warning: unescaped & or unknown entity \"%s\"", t)); break;
    default: WriteLine(lexer, "Warning: unescaped & which should be written as &amp;"); break;
  }
}

void ReportEncodingProblem(HtmlLexer* lexer, std::uint32_t, std::uint32_t character) {
  ++lexer->warnings;
  if (gCleanerOptions.showWarnings == 0) return;
  WriteLine(lexer, Format("Warning: replacing illegal character code %u", character));
  lexer->badChars |= 1;
}

void ErrorSummary(HtmlLexer* lexer) {
  if (EnvInt("VortaDebug") <= 2) return;
  const std::uint32_t frames = lexer->accessProblems & (kAccessFrames | kAccessNoFrames);
  if (frames != 0 && frames != kAccessFrames) lexer->accessProblems &= ~(kAccessFrames | kAccessNoFrames);
  const std::uint32_t layout = lexer->layoutProblems;
  std::FILE* out = lexer->errorStream;
  if (layout == 0) return;
  if ((layout & kLayoutLayer) != 0)
    CleanerPrint(out, "%s%s%s", "The Cascading Style Sheets (CSS) Positioning mechanism\n",
                 "is recommended in preference to the proprietary <LAYER>\n",
                 "element due to limited vendor support for LAYER.\n\n");
  if ((layout & kLayoutSpacer) != 0)
    CleanerPrint(out, "%s%s%s", "You are recommended to use CSS for controlling white\n",
                 "space (e.g. for indentation, margins and line spacing).\n",
                 "The proprietary <SPACER> element has limited vendor support.\n\n");
  if ((layout & kLayoutFont) != 0)
    CleanerPrint(out, "%s%s%s%s", "You are recommended to use CSS to specify the font and\n",
                 "properties such as its size and color. This will reduce\n",
                 "the size of HTML files and make them easier maintain\n", "compared with using <FONT> elements.\n\n");
  if ((layout & kLayoutNobr) != 0)
    CleanerPrint(out, "%s%s%s", "You are recommended to use CSS to control line wrapping.\n",
                 "Use \"white-space: nowrap\" to inhibit wrapping in place\n",
                 "of inserting <NOBR>...</NOBR> into the markup.\n\n");
  if ((layout & kLayoutColors) != 0)
    CleanerPrint(out, "%s", "You are recommended to use CSS to specify page and link colors\n");
}

void ReportBanner(std::FILE* stream, const char* version, const char* inputName) {
  gParseState.inputName = inputName != nullptr ? inputName : "";
  CleanerPrint(stream, "\nHTMLDistill (vers %s) Parsing \"%s\"\n", version, gParseState.inputName.c_str());
}

void ReportErrorsMustBeFixed(std::FILE* stream) {
  CleanerPrint(stream, "This document has errors that must be fixed before loading.\n");
}

void ReportGeneralInfo(std::FILE*) {}
void ReportWarningCounts(std::FILE*, HtmlLexer*) {}
void ReportNothing() {}
void ReportNothingToStream(std::FILE*) {}
void ReportCannotOpen(std::FILE* stream, const char* fileName) { CleanerPrint(stream, "Can't open \"%s\"\n", fileName); }
void ReportCannotOpenFile(std::FILE* stream, const char* program, const char* fileName) {
  CleanerPrint(stream, "%s: can't open file \"%s\"\n", program, fileName);
}
void ReportUnknownOption(std::FILE* stream, char option) {
  CleanerPrint(stream, "unrecognized option -%c use -help to list options\n", option);
}
void ReportMissingBody(std::FILE* stream) {
  CleanerPrint(stream, "Can't create slides - document is missing a body element.\n");
}
void ReportSlideCount(std::FILE* stream, int count) { CleanerPrint(stream, "%d Slides found\n", count); }

}  // namespace vorta
