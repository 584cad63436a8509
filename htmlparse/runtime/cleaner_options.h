// The cleaner's options: process-wide variables with defaults and their
// table of names and value types (config_reader.h reads them, option_rules.h
// reconciles them).
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlparse/runtime/cleaner_state.h"

namespace vorta {

enum class OptionType : std::uint8_t { Int, Bool, InvBool, Name, Text, TagList, Encoding, Indent, DocType };

// Input and output encodings.
constexpr std::uint32_t kEncodingRaw = 0;
constexpr std::uint32_t kEncodingAscii = 1;
constexpr std::uint32_t kEncodingLatin1 = 2;
constexpr std::uint32_t kEncodingUtf8 = 3;
constexpr std::uint32_t kEncodingIso2022 = 4;
constexpr std::uint32_t kEncodingMac = 5;

// Doctype modes.
constexpr std::uint32_t kDocTypeOmit = 0;
constexpr std::uint32_t kDocTypeAuto = 1;
constexpr std::uint32_t kDocTypeStrict = 2;
constexpr std::uint32_t kDocTypeLoose = 3;
constexpr std::uint32_t kDocTypeUser = 4;

// Tag kinds of the new-...-tags options.
enum class NewTagKind : std::uint8_t { None, Inline, Block, Empty, Pre };

struct CleanerOptions {
  std::uint32_t indentSpaces = 2;
  std::uint32_t wrap = 68;
  std::uint32_t wrapAttributes = 0;
  std::uint32_t wrapScriptLiterals = 0;
  std::uint32_t wrapSections = 1;
  std::uint32_t wrapAsp = 1;
  std::uint32_t wrapJste = 1;
  std::uint32_t wrapPhp = 1;
  std::uint32_t literalAttributes = 0;
  std::uint32_t tabSize = 4;
  std::uint32_t onlyErrors = 0;  // markup's variable: the inverse of markup
  std::uint32_t quiet = 1;
  std::uint32_t cleanedUpMark = 1;
  std::uint32_t indent = 0;
  std::uint32_t smartIndent = 0;
  std::uint32_t indentAttributes = 0;
  std::uint32_t hideEndTags = 0;
  std::uint32_t inputXml = 0;
  std::uint32_t outputXml = 0;
  std::uint32_t outputXhtml = 0;
  std::uint32_t addXmlDecl = 0;  // add-xml-pi and add-xml-decl
  std::uint32_t assumeXmlProcIns = 0;
  std::uint32_t raw = 0;
  std::uint32_t upperCaseTags = 0;
  std::uint32_t upperCaseAttributes = 0;
  std::uint32_t clean = 0;
  std::uint32_t logicalEmphasis = 0;
  std::uint32_t word2000 = 0;
  std::uint32_t dropEmptyParas = 1;
  std::uint32_t dropFontTags = 0;
  std::uint32_t encloseText = 0;
  std::uint32_t encloseBlockText = 0;
  char* altText = nullptr;
  std::uint32_t addXmlSpace = 0;
  std::uint32_t fixBadComments = 1;
  std::uint32_t split = 0;
  std::uint32_t breakBeforeBr = 0;
  std::uint32_t numericEntities = 0;
  std::uint32_t quoteMarks = 0;
  std::uint32_t quoteNbsp = 1;
  std::uint32_t quoteAmpersand = 1;
  std::uint32_t writeBack = 0;
  std::uint32_t keepTime = 1;
  std::uint32_t showWarnings = 0;
  char* errorFile = nullptr;
  char* slideStyle = nullptr;
  std::uint32_t charEncoding = kEncodingUtf8;
  std::uint32_t docTypeMode = kDocTypeAuto;
  char* docTypeIdentifier = nullptr;
  std::uint32_t fixBackslash = 1;
  std::uint32_t gnuEmacs = 0;
};

struct OptionRow {
  const char* name;
  OptionType type;
  std::uint32_t CleanerOptions::*number;  // integer, boolean, encoding, indent, doctype
  char* CleanerOptions::*text;            // name and text options
  NewTagKind tagKind;                     // tag lists
};

// The option table has 54 rows; InitConfig hashes them by name.
constexpr std::uint32_t kOptionBuckets = 137;
std::uint32_t CleanerOptionHash(std::string_view name);
void InitConfig();
void FreeConfig();
// Exact (case-sensitive) lookup; null when unknown or before InitConfig.
const OptionRow* LookupOption(std::string_view name);

// Back to the defaults (frees the texts); part of BeginCleanerRun.
void ResetCleanerOptions();

}  // namespace vorta
