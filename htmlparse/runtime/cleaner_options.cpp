/*
 * Holds the process-wide options and finds them by name. A constant table ties each option name to
 * a value type and to the member of CleanerOptions it sets; InitConfig chains the rows into a
 * hash, which LookupOption then searches. The configuration reader writes values through the
 * member pointers of the row it gets back. The texts among the options are owned here: they are
 * freed both by FreeConfig and by ResetCleanerOptions, which leaves the hash in place.
 */
#include "htmlparse/runtime/cleaner_options.h"

#include <array>

#include "htmlparse/runtime/cleaner_runtime.h"

namespace vorta {

CleanerOptions gCleanerOptions;

namespace {

using O = CleanerOptions;

// Num fills the number member and Txt the text member, with the other left null; Tags fills
// neither, because a tag list goes to the tag dictionary and not to an option.
constexpr OptionRow Num(const char* name, OptionType type, std::uint32_t O::*number) {
  return OptionRow{name, type, number, nullptr, NewTagKind::None};
}
constexpr OptionRow Txt(const char* name, OptionType type, char* O::*text) {
  return OptionRow{name, type, nullptr, text, NewTagKind::None};
}
constexpr OptionRow Tags(const char* name, NewTagKind kind) {
  return OptionRow{name, OptionType::TagList, nullptr, nullptr, kind};
}

// The size must match the number of rows: a larger one would leave rows with a null name, which
// InstallOption cannot hash. Two names may share a variable, as add-xml-pi and add-xml-decl do.
// The indent and doctype rows name one variable each, though their readers also set smartIndent
// and docTypeIdentifier.
constexpr std::array<OptionRow, 54> kOptionTable = {
    Num("indent-spaces", OptionType::Int, &O::indentSpaces),
    Num("wrap", OptionType::Int, &O::wrap),
    Num("wrap-attributes", OptionType::Bool, &O::wrapAttributes),
    Num("wrap-script-literals", OptionType::Bool, &O::wrapScriptLiterals),
    Num("wrap-sections", OptionType::Bool, &O::wrapSections),
    Num("wrap-asp", OptionType::Bool, &O::wrapAsp),
    Num("wrap-jste", OptionType::Bool, &O::wrapJste),
    Num("wrap-php", OptionType::Bool, &O::wrapPhp),
    Num("literal-attributes", OptionType::Bool, &O::literalAttributes),
    Num("tab-size", OptionType::Int, &O::tabSize),
    Num("markup", OptionType::InvBool, &O::onlyErrors),
    Num("quiet", OptionType::Bool, &O::quiet),
    Num("cleaned-up-mark", OptionType::Bool, &O::cleanedUpMark),
    Num("indent", OptionType::Indent, &O::indent),
    Num("indent-attributes", OptionType::Bool, &O::indentAttributes),
    Num("hide-endtags", OptionType::Bool, &O::hideEndTags),
    Num("input-xml", OptionType::Bool, &O::inputXml),
    Num("output-xml", OptionType::Bool, &O::outputXml),
    Num("output-xhtml", OptionType::Bool, &O::outputXhtml),
    Num("add-xml-pi", OptionType::Bool, &O::addXmlDecl),
    Num("add-xml-decl", OptionType::Bool, &O::addXmlDecl),
    Num("assume-xml-procins", OptionType::Bool, &O::assumeXmlProcIns),
    Num("raw", OptionType::Bool, &O::raw),
    Num("uppercase-tags", OptionType::Bool, &O::upperCaseTags),
    Num("uppercase-attributes", OptionType::Bool, &O::upperCaseAttributes),
    Num("clean", OptionType::Bool, &O::clean),
    Num("logical-emphasis", OptionType::Bool, &O::logicalEmphasis),
    Num("word-2000", OptionType::Bool, &O::word2000),
    Num("drop-empty-paras", OptionType::Bool, &O::dropEmptyParas),
    Num("drop-font-tags", OptionType::Bool, &O::dropFontTags),
    Num("enclose-text", OptionType::Bool, &O::encloseText),
    Num("enclose-block-text", OptionType::Bool, &O::encloseBlockText),
    Txt("alt-text", OptionType::Text, &O::altText),
    Num("add-xml-space", OptionType::Bool, &O::addXmlSpace),
    Num("fix-bad-comments", OptionType::Bool, &O::fixBadComments),
    Num("split", OptionType::Bool, &O::split),
    Num("break-before-br", OptionType::Bool, &O::breakBeforeBr),
    Num("numeric-entities", OptionType::Bool, &O::numericEntities),
    Num("quote-marks", OptionType::Bool, &O::quoteMarks),
    Num("quote-nbsp", OptionType::Bool, &O::quoteNbsp),
    Num("quote-ampersand", OptionType::Bool, &O::quoteAmpersand),
    Num("write-back", OptionType::Bool, &O::writeBack),
    Num("keep-time", OptionType::Bool, &O::keepTime),
    Num("show-warnings", OptionType::Bool, &O::showWarnings),
    Txt("error-file", OptionType::Text, &O::errorFile),
    Txt("slide-style", OptionType::Name, &O::slideStyle),
    Tags("new-inline-tags", NewTagKind::Inline),
    Tags("new-blocklevel-tags", NewTagKind::Block),
    Tags("new-empty-tags", NewTagKind::Empty),
    Tags("new-pre-tags", NewTagKind::Pre),
    Num("char-encoding", OptionType::Encoding, &O::charEncoding),
    Num("doctype", OptionType::DocType, &O::docTypeMode),
    Num("fix-backslash", OptionType::Bool, &O::fixBackslash),
    Num("gnu-emacs", OptionType::Bool, &O::gnuEmacs),
};

}  // namespace

// The option hash: one entry per row, chained per bucket.
struct OptionEntry {
  const OptionRow* row = nullptr;
  OptionEntry* next = nullptr;
};
// The entries lie in the object itself, one per table row, so filling the hash allocates nothing
// and emptying it only means clearing the buckets.
struct OptionHash {
  std::array<OptionEntry*, kOptionBuckets> buckets{};
  std::array<OptionEntry, kOptionTable.size()> entries{};
  bool filled = false;
};
OptionHash gOptionHash;

namespace {

void InstallOption(std::size_t index) {
  const OptionRow& row = kOptionTable[index];
  // A reference to the bucket, so that the assignment at the end changes the chain's head itself.
  OptionEntry*& head = gOptionHash.buckets[CleanerOptionHash(row.name)];
  for (OptionEntry* e = head; e != nullptr; e = e->next)
    if (std::string_view(e->row->name) == row.name) {
      // If a name occurs twice in the table, the later row takes over the existing entry.
      e->row = &row;
      return;
    }
  OptionEntry& entry = gOptionHash.entries[index];
  entry.row = &row;
  entry.next = head;
  head = &entry;
}

void FreeText(char*& text) {
  CleanerFree(text);
  // Cleared so that FreeConfig followed by ResetCleanerOptions does not free the same text twice.
  text = nullptr;
}

}  // namespace


// Small letters are folded to capitals, so "ab" and "AB" both give 31 * 65 + 66 = 2081, which is
// bucket 26 of 137. Folding affects the bucket only: LookupOption compares exactly, so "Wrap"
// reaches the chain of "wrap" and is not matched there. The unsigned arithmetic may wrap on long
// names, which does no harm, as the result is still below kOptionBuckets.
std::uint32_t CleanerOptionHash(std::string_view name) {
  std::uint32_t h = 0;
  for (char c : name) {
    std::uint32_t u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') u -= 32;
    h = 31 * h + u;
  }
  return h % kOptionBuckets;
}

void InitConfig() {
  if (gOptionHash.filled) return;
  for (std::size_t i = 0; i < kOptionTable.size(); ++i) InstallOption(i);
  gOptionHash.filled = true;
}

void FreeConfig() {
  // After this, lookups give null until InitConfig runs again; it sets the row and link of each
  // entry it uses, so old entries need no clearing.
  gOptionHash.buckets.fill(nullptr);
  gOptionHash.filled = false;
  FreeText(gCleanerOptions.slideStyle);
  FreeText(gCleanerOptions.docTypeIdentifier);
  FreeText(gCleanerOptions.errorFile);
}

const OptionRow* LookupOption(std::string_view name) {
  for (const OptionEntry* e = gOptionHash.buckets[CleanerOptionHash(name)]; e != nullptr; e = e->next)
    if (std::string_view(e->row->name) == name) return e->row;
  return nullptr;
}

void ResetCleanerOptions() {
  FreeText(gCleanerOptions.altText);
  FreeText(gCleanerOptions.errorFile);
  FreeText(gCleanerOptions.slideStyle);
  FreeText(gCleanerOptions.docTypeIdentifier);
  // The new value sets the text pointers to null, so the texts have to be freed before this line
  // or they would be lost.
  gCleanerOptions = CleanerOptions{};
}

}  // namespace vorta
