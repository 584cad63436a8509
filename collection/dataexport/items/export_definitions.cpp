// Export definitions read from a definition document: numbered groups of
// Name, Type, Len and Formula items per prefix.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "collection/dataexport/items/export_item_parts.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr std::uint16_t kNameChars = 63;
constexpr std::uint16_t kTypeChars = 255;
constexpr std::uint16_t kLenChars = 10;
constexpr std::uint16_t kFormulaChars = 2047;
// Keeps an item name inside ReadText's 32 bytes: 8 for the prefix, up to 5 digits, 7 for "Formula"
// and the terminator make 21.
constexpr std::size_t kPrefixMax = 8;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result points into the caller's text, so the string behind it has to outlive the view.
std::string_view TrimWhite(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

std::string ReadText(NoteHandle note, const char* prefix, std::uint16_t number, const char* what,
                     std::uint16_t chars, bool joined) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%u%s", prefix, static_cast<unsigned>(number), what);
  std::string value(chars + 1u, '\0');
  const std::uint16_t n = joined ? ItemGetTextJoined(note, name, value.data(), chars + 1u, ' ')
                                 : ItemGetText(note, name, value.data(), chars + 1u);
  value.resize(n);
  // Zero bytes inside the value would end it early for strtol in ReadDefinitionLength, so they
  // become blanks.
  for (char& c : value) {
    if (c == '\0') c = ' ';
  }
  return value;
}

struct TypeRule {
  const char* name;
  std::uint32_t flags;
};
// Whole names are tried before single letters; read as letters, "Time" would set kLength for the T
// and kMime for the M.
constexpr TypeRule kTypes[] = {
    {"Array", export_flag::kArray},     {"Boolean", export_flag::kBoolean}, {"Date", export_flag::kDate},
    {"Time", export_flag::kTime},       {"Integer", export_flag::kNumber},  {"Object", export_flag::kObject},
    {"Salary", export_flag::kNumber},   {"Trimmed", export_flag::kLength},  {"Literal", export_flag::kLiteral},
};

// A type text that names no type: its first three characters as letters.
void ApplyTypeLetters(std::string_view type, ExportItemDef* entry) {
  using namespace export_flag;
  // The letters add up, and an unknown one is passed over but still uses up one of the three
  // places.
  for (std::size_t i = 0; i < type.size() && i < 3; ++i) {
    const char c = AsciiUpper(type[i]);
    if (c == '}') break;
    switch (c) {
      case 'A': entry->flags |= kArray; break;
      case 'B': entry->flags |= kBoolean; break;
      // HTML and MIME win over plain text in either order: "PH" sets plain text and clears it
      // again, "HP" does not set it.
      case 'H': entry->flags = (entry->flags | kHtml) & ~kPlainText; break;
      case 'M': entry->flags = (entry->flags | kMime) & ~kPlainText; break;
      case 'N':
        entry->flags |= kNumber;
        entry->minimum = -9999999.0;
        entry->maximum = kExportMaximum;
        break;
      case 'O': entry->flags |= kObject; break;
      case 'P':
        if ((entry->flags & (kHtml | kMime)) == 0) entry->flags |= kPlainText;
        break;
      case 'R': entry->flags |= kR; break;
      case 'S': entry->flags |= kSize | kLength; break;
      case 'T': entry->flags |= kLength; break;
      case 'X': entry->flags |= kX; break;
      default: break;
    }
  }
}

void ApplyType(std::string_view type, ExportItemDef* entry) {
  if (type.empty()) return;
  for (const TypeRule& rule : kTypes) {
    if (!AsciiEqualNoCase(type, rule.name)) continue;
    entry->flags |= rule.flags;
    // "Integer" also sets the minimum to 0, while "Salary", with the same flag, leaves it as it
    // was.
    if (AsciiEqualNoCase(type, "Integer")) entry->minimum = 0;
    return;
  }
  ApplyTypeLetters(type, entry);
}

enum class Kind : std::uint8_t { kLiteral, kSpecial, kFormula, kPlain };

// The formula scan of the item list without its ends and failures; a '{'
// cuts the rest off.
Kind Classify(std::string_view type, std::string* formula) {
  if (AsciiEqualNoCase(type, "Literal")) return Kind::kLiteral;
  // A lone '#' or '!' has nothing to name and falls through to the scan, which finds it plain.
  if (formula->size() >= 2 && ((*formula)[0] == '#' || (*formula)[0] == '!')) return Kind::kSpecial;
  // Signs count just outside brackets: the '-' in "Body[a-b]" sits at depth 1 and leaves the entry
  // plain, while "a-b" is a formula.
  bool marked = false;
  int depth = 0;
  for (std::size_t i = 0; i < formula->size(); ++i) {
    const char c = (*formula)[i];
    if (depth == 0) {
      if (c == '{') {
        formula->resize(i);
        break;
      }
      if (c == '"') {
        marked = true;
        // Jumps to the closing quote, so a '{' or a bracket in a literal has no effect; without a
        // closing quote the rest is left unread.
        const std::size_t close = formula->find('"', i + 1);
        if (close == std::string::npos) break;
        i = close;
        continue;
      }
      if (c == '@' || c == '(' || c == '+' || c == '*' || c == '/' || c == '-') marked = true;
    }
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && depth > 0) --depth;
  }
  return marked ? Kind::kFormula : Kind::kPlain;
}

// Fills the entry; false when a compiled formula fails (no record).
Status BuildRecord(KeldoSession* session, Kind kind, std::string_view name, std::string_view formula,
                   ExportItemDef* entry, bool* skipped) {
  *skipped = false;
  switch (kind) {
    case Kind::kLiteral:
      entry->name = CopyExportText(session, name);
      if (!formula.empty()) {
        entry->pattern = CopyExportText(session, formula);
        if (entry->pattern == nullptr) return lib::kNoMemory;
      }
      break;
    case Kind::kSpecial:
      entry->name = CopyExportText(session, formula);
      entry->flags |= export_flag::kSpecial;
      break;
    case Kind::kFormula:
      // No error for the list: the caller drops this one group and goes on.
      if (StartExportFormula(formula, &entry->computation) != 0) {
        *skipped = true;
        return 0;
      }
      entry->name = CopyExportText(session, name);
      break;
    case Kind::kPlain: {
      const std::size_t open = formula.find('[');
      // For a name such as "$$Total" the item comes from the formula: "Body[0]" gives the name
      // "Body", and "$$Total" is kept through the identifier.
      const bool itemFromFormula = name.substr(0, 2) == "$$";
      entry->name = CopyExportText(session, itemFromFormula ? TrimBlanks(formula.substr(0, open)) : name);
      if (entry->name == nullptr) return lib::kNoMemory;
      if (open != std::string_view::npos) {
        std::string_view inside = formula.substr(open + 1);
        // The last ']' closes the part, so inner brackets stay in it and text behind it is
        // dropped.
        const std::size_t close = inside.rfind(']');
        if (close != std::string_view::npos) inside = inside.substr(0, close);
        return ParseExportChunkPart(session, inside, ChunkPartSyntax::kDefinition, entry);
      }
      break;
    }
  }
  return entry->name == nullptr ? lib::kNoMemory : 0;
}

// Empty, non-numeric, zero, negative and too large texts give kExportLengthMax; strtol returns 0
// where it finds no digits.
std::uint32_t ReadDefinitionLength(NoteHandle note, const char* prefix, std::uint16_t number) {
  const std::string text = ReadText(note, prefix, number, "Len", kLenChars, true);
  const long n = std::strtol(text.c_str(), nullptr, 10);
  return n <= 0 || n > static_cast<long>(kExportLengthMax) ? kExportLengthMax : static_cast<std::uint32_t>(n);
}

}  // namespace

// Groups first to limit - 1 are read until a name is empty. On success *count is set, also to 0,
// and the caller owns the entries and ends them with ReleaseExportItemDef; on failure the entries
// built so far are released and *count is left alone.
Status ParseExportChunkDefinitions(KeldoSession* session, NoteHandle note, const char* prefix,
                                   std::uint16_t first, std::uint16_t limit, std::uint16_t mode,
                                   std::uint16_t* count, ExportItemDef* list) {
  if (note == 0 || prefix == nullptr || prefix[0] == '\0' || std::string_view(prefix).size() > kPrefixMax ||
      count == nullptr || list == nullptr) {
    return st::kNotFound;
  }
  std::uint16_t written = 0;
  for (std::uint16_t n = first; n < limit && n < kExportListMax && written < kExportListMax; ++n) {
    // The document's texts are in the platform's set; a name is looked up
    // and written as the store and the script hold names, in the host's.
    const std::string nameText = FromPlatform(ReadText(note, prefix, n, "Name", kNameChars, false));
    const std::string_view name = TrimWhite(nameText);
    // The first empty name ends the list: with groups 1, 2 and 4 filled, group 4 is not reached.
    if (name.empty()) break;
    const std::string typeText = ReadText(note, prefix, n, "Type", kTypeChars, false);
    const std::string_view type = TrimWhite(typeText);
    const std::string formulaText = ReadText(note, prefix, n, "Formula", kFormulaChars, true);
    std::string formula(TrimWhite(formulaText));
    if (formula.empty()) formula = name;
    const Kind kind = Classify(type, &formula);
    // An item name with its chunk part, not a formula to compile.
    if (kind == Kind::kPlain) formula = FromPlatform(formula);
    // written moves on after success, so a skipped group leaves its slot to the next one while n
    // still counts up.
    ExportItemDef* entry = &list[written];
    *entry = ExportItemDef{};
    entry->length = ReadDefinitionLength(note, prefix, n);
    bool skipped = false;
    Status s = BuildRecord(session, kind, name, formula, entry, &skipped);
    if (s == 0 && skipped) {
      ReleaseExportItemDef(session, entry);
      continue;
    }
    // Built from the Name text without the parent rule, so a '/' inside it becomes '_'.
    // entry->identifier stays null when the result equals the entry's name.
    const std::string identifier = NormaliseExportIdentifier(name, mode, false, nullptr);
    if (s == 0 && entry->name != nullptr && identifier != entry->name) {
      entry->identifier = CopyExportText(session, identifier);
      if (entry->identifier == nullptr) s = lib::kNoMemory;
    }
    // The bound includes list[written], the entry that failed, since it may already hold texts or
    // a computation.
    if (s != 0) {
      for (std::uint16_t i = 0; i <= written; ++i) ReleaseExportItemDef(session, &list[i]);
      return s;
    }
    entry->flags |= export_flag::kDefined;
    // Set ahead of ApplyType, so that an H or M in the type can still take it back.
    if (name.substr(0, 2) == "$$") entry->flags |= export_flag::kPlainText;
    ApplyType(type, entry);
    // Has to follow ApplyType, because an Array or Object type decides whether the object flag is
    // added.
    MarkObjectForExtras(entry);
    ++written;
  }
  *count = written;
  return 0;
}

}  // namespace vorta
