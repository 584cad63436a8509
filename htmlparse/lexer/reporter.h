// The message reporter: every problem the lexer, the checkers and the
// parsers find is counted in the lexer by its code, and written to the
// lexer's error stream when one is set and the limits allow it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "htmlparse/tree/html_node.h"

namespace vorta {

// Warning codes of ReportWarning.
constexpr std::uint32_t kMissingEndTagFor = 1, kMissingEndTagBefore = 2, kDiscardingUnexpected = 3,
                        kNestedEmphasis = 4, kNonMatchingEndTag = 5, kTagNotAllowedIn = 6, kMissingStartTag = 7,
                        kUnexpectedEndTag = 8, kUsingBr = 9, kInsertingTag = 10, kMissingTitle = 12,
                        kCantBeNested = 14, kObsoleteElement = 15, kProprietaryElement = 16, kTrimEmptyElement = 18,
                        kCoerceToEndTag = 19, kIllegalNesting = 20, kNoFramesContent = 21,
                        kContentAfterBody = 22, kInconsistentVersion = 23, kMalformedComment = 24,
                        kBadCommentChars = 25, kBadXmlComment = 26, kBadCdataContent = 27,
                        kInconsistentNamespace = 28, kDocTypeAfterTags = 29, kMalformedDocType = 30,
                        kUnexpectedEndOfFile = 31, kDtdNotUpperCase = 32, kTooMany = 33;
// Error codes of ReportError.
constexpr std::uint32_t kUnexpectedEndTagError = 8, kMissingQuoteMark = 11, kDuplicateFrameset = 13,
                        kUnknownElement = 17;
// Attribute codes.
constexpr std::uint32_t kUnknownAttribute = 1, kMissingAttribute = 2, kMissingAttrValue = 3, kBadAttributeValue = 4,
                        kUnexpectedGt = 5, kProprietaryAttrValue = 6, kRepeatedAttribute = 7,
                        kMissingImageMap = 8, kXmlAttributeValue = 9, kUnexpectedQuoteMark = 10,
                        kIdNameMismatch = 11, kAttrEndOfFile = 31;
// Entity and encoding codes.
constexpr std::uint32_t kMissingSemicolon = 1, kUnknownEntity = 2, kUnescapedAmpersand = 3;
constexpr std::uint32_t kWindowsChars = 1;

void ReportWarning(HtmlLexer* lexer, const HtmlNode* element, const HtmlNode* node, std::uint32_t code);
void ReportError(HtmlLexer* lexer, const HtmlNode* element, const HtmlNode* node, std::uint32_t code);
void ReportAttributeProblem(HtmlLexer* lexer, const HtmlNode* node, const char* text, std::uint32_t code);
void ReportEntityProblem(HtmlLexer* lexer, std::uint32_t code, const char* text, std::uint32_t character);
void ReportEncodingProblem(HtmlLexer* lexer, std::uint32_t code, std::uint32_t character);

void ErrorSummary(HtmlLexer* lexer);
void ReportBanner(std::FILE* stream, const char* version, const char* inputName);
void ReportErrorsMustBeFixed(std::FILE* stream);
void ReportGeneralInfo(std::FILE* stream);
void ReportWarningCounts(std::FILE* stream, HtmlLexer* lexer);
void ReportNothing();
void ReportNothingToStream(std::FILE* stream);
void ReportCannotOpen(std::FILE* stream, const char* fileName);
void ReportCannotOpenFile(std::FILE* stream, const char* program, const char* fileName);
void ReportUnknownOption(std::FILE* stream, char option);
void ReportMissingBody(std::FILE* stream);
void ReportSlideCount(std::FILE* stream, int count);
void CleanerPrint(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The error stream that new lexers of the import are given (none after the
// per-parse reset).
std::FILE*& CleanerErrorStream();

}  // namespace vorta
