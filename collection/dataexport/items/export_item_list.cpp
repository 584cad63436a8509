// The item list of a data export: one scan per entry over a work copy,
// entries written into the caller's fixed list.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "collection/dataexport/items/export_item_parts.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/status.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kNpos = std::string_view::npos;

enum class NameEnd : std::uint8_t { kEquals, kComma, kEnd };

// Where one entry's name part, option group and identifier lie.
struct EntryScan {
  std::size_t nameEnd = 0;                 // the name part is [start, nameEnd)
  std::size_t optionStart = kNpos;         // after the '{'
  std::size_t identifierStart = kNpos;     // after the '='
  std::size_t identifierEnd = kNpos;       // at the ',' or the end
  std::size_t next = 0;                    // where the next entry begins
  NameEnd end = NameEnd::kEnd;
  bool formula = false;
  bool invalid = false;
};

bool IsOperator(char c) { return c == '+' || c == '*' || c == '/' || c == '-'; }

// Skips the identifier after '=' to the next ','.
void FinishAtEquals(std::string_view text, std::size_t at, EntryScan* scan) {
  scan->end = NameEnd::kEquals;
  scan->identifierStart = at + 1;
  const std::size_t comma = text.find(',', at + 1);
  scan->identifierEnd = comma == kNpos ? text.size() : comma;
  scan->next = comma == kNpos ? text.size() : comma + 1;
}

// Walks one entry from start to its ',' or '=' at depth 0, or to the end of the text; offsets
// count from the start of text, not of the entry. "Qty{N5;10}=qty, B" gives the name part "Qty",
// the option start after the '{', the identifier "qty" and next behind the comma.
EntryScan ScanEntry(std::string_view text, std::size_t start) {
  EntryScan scan;
  scan.nameEnd = text.size();
  scan.next = text.size();
  int depth = 0;
  // Names the one bracket kind being counted; other kinds inside it are ignored, so the '[' in
  // "f(a[1)" needs no partner.
  char closer = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (depth == 0) {
      if (c == ',') {
        if (scan.optionStart == kNpos) scan.nameEnd = i;
        scan.end = NameEnd::kComma;
        scan.next = i + 1;
        return scan;
      }
      // A '=' starts an identifier just before a letter and not as part of ":=", so an assignment
      // stays in a formula. "Qty=5" fits neither case and is refused further down as an invalid
      // character.
      if (c == '=' && i + 1 < text.size() && ExportIsLetter(text[i + 1]) && (i == start || text[i - 1] != ':')) {
        if (scan.optionStart == kNpos) scan.nameEnd = i;
        FinishAtEquals(text, i, &scan);
        return scan;
      }
      if (c == '{') {
        if (scan.optionStart == kNpos) {
          scan.nameEnd = i;
          scan.optionStart = i + 1;
        }
        depth = 1;
        closer = '}';
        continue;
      }
      if (c == '"') {
        scan.formula = true;
        const std::size_t close = text.find('"', i + 1);
        // An open quote puts i on the last character, so the loop ends and the entry takes the
        // rest of the text.
        i = close == kNpos ? text.size() - 1 : close;
        continue;
      }
      if (c == '@' || c == '(' || IsOperator(c)) scan.formula = true;
    }
    if (c == '(' && (depth == 0 || closer == ')')) {
      ++depth;
      closer = ')';
      continue;
    }
    if (c == '[' && (depth == 0 || closer == ']')) {
      ++depth;
      closer = ']';
      continue;
    }
    if (depth > 0 && c == closer) {
      if (--depth == 0) closer = 0;
      continue;
    }
    // From the first formula sign on, characters are no longer checked. Before it just letters,
    // digits, blanks, '$', '_' and '.' may stand outside brackets, so "a;b+c" fails at the ';'.
    if (depth > 0 || scan.formula || c == ' ' || c == '@' || IsOperator(c)) continue;
    if (!ExportIsLetterOrDigit(c) && c != '$' && c != '_' && c != '.') {
      scan.invalid = true;
      return scan;
    }
  }
  if (scan.optionStart == kNpos) scan.nameEnd = text.size();
  return scan;
}

// A special entry ('#' or '!'): ends at the first ',' outside brackets
// and quotes; the last '=' there starts the identifier.
EntryScan ScanSpecialEntry(std::string_view text, std::size_t start) {
  EntryScan scan;
  scan.next = text.size();
  std::size_t equals = kNpos;
  std::size_t end = text.size();
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    // A quote behind a backslash does not switch the state. An unpaired quote hides later commas,
    // and the entry then runs to the end of the text.
    if (c == '"' && (i == start || text[i - 1] != '\\')) {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (depth == 0 && c == '=') {
      equals = i;
    } else if (depth == 0 && c == ',') {
      end = i;
      scan.next = i + 1;
      break;
    }
  }
  // With two signs, as in "#a=b=c", the name is "#a=b" and the identifier "c".
  scan.nameEnd = equals == kNpos ? end : equals;
  if (equals != kNpos) {
    scan.identifierStart = equals + 1;
    scan.identifierEnd = end;
  }
  scan.end = equals != kNpos ? NameEnd::kEquals : NameEnd::kComma;
  return scan;
}

double ReadNumber(std::string_view group, std::size_t from) {
  if (from >= group.size()) return 0;
  // strtod needs a terminated string, which a view does not give. It stops at the first character
  // that does not belong to a number, so "5;10" reads as 5.
  const std::string copy(group.substr(from));
  return std::strtod(copy.c_str(), nullptr);
}

std::uint32_t ReadLength(std::string_view group, std::size_t from) {
  const double n = ReadNumber(group, from);
  if (n <= 0) return 0;
  // Limited before the cast, as a double outside the 32-bit range has no defined conversion; a
  // fraction is cut, 12.7 giving 12.
  return n >= kExportLengthMax + 1 ? kExportLengthMax : static_cast<std::uint32_t>(n);
}

// The option group: its first three characters, upper-cased, as letters.
void ApplyOptionGroup(std::string_view group, ExportItemDef* entry) {
  using namespace export_flag;
  group = group.substr(0, group.find('}'));
  // Digits use up places too: in "T40H" the H is the fourth character and is not read, while
  // "HT40" sets HTML and a length of 40.
  for (std::size_t i = 0; i < group.size() && i < 3; ++i) {
    const char c = AsciiUpper(group[i]);
    switch (c) {
      case 'A': entry->flags |= kArray; break;
      case 'B': entry->flags |= kBoolean; break;
      case 'C': entry->flags |= kCharacterData; break;
      case 'H': entry->flags |= kHtml; break;
      case 'I':
        entry->flags |= kI;
        if (i + 1 < group.size() && group[i + 1] == '#') entry->flags |= kIHash;
        break;
      case 'M': entry->flags |= kMime; break;
      case 'N': {
        entry->flags |= kNumber;
        double minimum = ReadNumber(group, i + 1);
        // "N5;10" gives 5 to 10, and "N10;5" is swapped to the same. "N5" has no maximum and
        // reaches up to kExportMaximum; a maximum of 0 reads as none.
        const std::size_t semi = group.find(';');
        double maximum = semi == kNpos ? 0 : ReadNumber(group, semi + 1);
        if (maximum == 0) maximum = kExportMaximum;
        if (minimum > maximum) std::swap(minimum, maximum);
        // An empty range such as "N5;5" is widened to the full one.
        if (maximum == 0 || !(maximum > minimum)) {
          minimum = kExportMinimum;
          maximum = kExportMaximum;
        }
        entry->minimum = minimum;
        entry->maximum = maximum;
        break;
      }
      case 'O': entry->flags |= kObject; break;
      case 'P':
        if ((entry->flags & (kMime | kHtml)) == 0) entry->flags |= kPlainText;
        break;
      case 'R': entry->flags |= kR; break;
      case 'S':
        entry->flags |= kSize | kLength;
        entry->length = ReadLength(group, i + 1);
        break;
      case 'T':
        entry->flags |= kLength;
        entry->length = ReadLength(group, i + 1);
        break;
      case 'X': entry->flags |= kX; break;
      default: break;
    }
  }
}

// The top-level JSON keys seen so far, lower-cased: those of entries with
// a parent and those without; two entries with parents share an object.
struct JsonKeys {
  std::unordered_set<std::string> withParent;
  std::unordered_set<std::string> withoutParent;

  static std::string Lower(std::string_view key) {
    std::string out(key);
    for (char& c : out) c = AsciiLower(c);
    return out;
  }
  // False when the key was used before.
  bool Add(std::string_view key, bool hasParent) {
    // An entry without a parent needs its key for itself, while entries with parents may share
    // one: "a/x" and "a/y" both pass under "a", and a later "A" without a parent fails.
    const std::string k = Lower(key);
    if (withoutParent.count(k) != 0) return false;
    if (!hasParent && withParent.count(k) != 0) return false;
    (hasParent ? withParent : withoutParent).insert(k);
    return true;
  }
};

// One value serves the whole list: text views the work copy in ParseExportItemList, which outlives
// it, and keys collects across the entries.
struct ListParse {
  KeldoSession* session;
  std::uint16_t mode;
  std::string_view text;
  ExportItemDef* list;
  std::uint32_t* includeSystem;
  JsonKeys keys;
};

// Identifier rules, storage and the duplicate check of one entry.
Status FinishIdentifier(ListParse& p, ExportItemDef* entry, std::string_view identifier) {
  std::string parent;
  // entry->name has to be set by now, as the result is compared with it. Just a differing
  // identifier is stored, so a null one means that the name serves.
  const std::string normal = NormaliseExportIdentifier(identifier, p.mode, true, &parent);
  if (normal != entry->name) {
    entry->identifier = CopyExportText(p.session, normal);
    if (entry->identifier == nullptr) return lib::kNoMemory;
  }
  if (!parent.empty()) {
    entry->parent = CopyExportText(p.session, parent);
    if (entry->parent == nullptr) return lib::kNoMemory;
  }
  // The key check is for JSON output alone. An entry with a parent is checked by the parent's
  // name, since that is the key at the top level.
  if ((p.mode & export_mode::kJson) == 0) return 0;
  const char* key = entry->parent != nullptr ? entry->parent : entry->identifier != nullptr ? entry->identifier
                                                                                             : entry->name;
  if (p.keys.Add(key, entry->parent != nullptr)) return 0;
  std::snprintf(p.session->WorkText, sizeof p.session->WorkText,
                "Identifer '%s' may not be used twice in item list.", key);
  return lib::kInvalid;
}

Status ParseSpecial(ListParse& p, std::size_t start, ExportItemDef* entry, std::size_t* next) {
  const EntryScan scan = ScanSpecialEntry(p.text, start);
  *next = scan.next;
  const std::string_view name = p.text.substr(start, scan.nameEnd - start);
  entry->name = CopyExportText(p.session, name);
  if (entry->name == nullptr) return lib::kNoMemory;
  // Without a '=' the name itself, with its '#' or '!', goes through the identifier rules; in JSON
  // mode "#a" becomes "$a".
  std::string_view identifier = name;
  if (scan.identifierStart != kNpos) {
    identifier = TrimBlanks(p.text.substr(scan.identifierStart, scan.identifierEnd - scan.identifierStart));
  }
  entry->flags |= export_flag::kSpecial | export_flag::kDefined;
  return FinishIdentifier(p, entry, identifier);
}

Status ParseFormula(ListParse& p, std::string_view formula, std::uint16_t position, ExportItemDef* entry,
                    std::string_view* identifier, bool given) {
  char formulaName[16];
  std::snprintf(formulaName, sizeof formulaName, "Formula%u", static_cast<unsigned>(position));
  // A formula with a chunk function is not compiled and keeps its text as the name. Others are
  // compiled and named after their place in the list. One that does not compile stays in the list
  // too, and its text then supplies the identifier, "a+" giving "a_" in JSON mode.
  if (HasChunkReference(formula)) {
    entry->flags |= export_flag::kChunkFormula;
    entry->name = CopyExportText(p.session, formula);
    if (!given) *identifier = formulaName;
  } else if (StartExportFormula(formula, &entry->computation) == 0) {
    entry->name = CopyExportText(p.session, formulaName);
    if (!given) *identifier = formulaName;
  } else {
    entry->name = CopyExportText(p.session, formulaName);
    *identifier = formula;
  }
  if (entry->name == nullptr) return lib::kNoMemory;
  // The identifier may point at the local name; finish it here.
  return FinishIdentifier(p, entry, *identifier);
}

Status ParsePlain(ListParse& p, std::string_view namePart, ExportItemDef* entry, std::string_view identifier) {
  const std::size_t open = namePart.find('[');
  if (open == kNpos) {
    entry->name = CopyExportText(p.session, namePart);
    if (entry->name == nullptr) return lib::kNoMemory;
    // Nothing here clears the flag again, so one '$' name without a chunk part is enough to set it
    // for the whole list.
    if (!namePart.empty() && namePart.front() == '$' && p.includeSystem != nullptr) *p.includeSystem = 1;
  } else {
    entry->name = CopyExportText(p.session, TrimBlanks(namePart.substr(0, open)));
    if (entry->name == nullptr) return lib::kNoMemory;
    std::string_view inside = namePart.substr(open + 1);
    if (!inside.empty() && inside.back() == ']') inside.remove_suffix(1);
    // Comes before the tag check below because it sets kRichText, one of the flags looked at
    // there.
    if (Status s = ParseExportChunkPart(p.session, inside, ChunkPartSyntax::kItemList, entry); s != 0) return s;
  }
  if (Status s = FinishIdentifier(p, entry, identifier); s != 0) return s;
  const std::uint32_t marked = export_flag::kRichText | export_flag::kHtml | export_flag::kCharacterData;
  char* id = entry->identifier;
  // In marked-up entries a lower-case identifier that is also a tag name gets a capital: "title"
  // becomes "Title". Just a stored identifier is changed, so a name used as it stands keeps its
  // case; the JSON keys are unaffected, being compared in lower case.
  if (id != nullptr && id[0] >= 'a' && id[0] <= 'z' && (entry->flags & marked) != 0 && IsKnownTagName(id)) {
    id[0] = AsciiUpper(id[0]);
  }
  return 0;
}

Status ParseEntry(ListParse& p, std::size_t start, std::uint16_t position, ExportItemDef* entry,
                  std::size_t* next) {
  const EntryScan scan = ScanEntry(p.text, start);
  if (scan.invalid) return lib::kInvalid;
  *next = scan.next;
  const std::string_view namePart = TrimBlanks(p.text.substr(start, scan.nameEnd - start));
  std::string_view identifier = namePart;
  const bool given = scan.end == NameEnd::kEquals;
  if (given) {
    identifier = TrimBlanks(p.text.substr(scan.identifierStart, scan.identifierEnd - scan.identifierStart));
  }
  if (scan.optionStart != kNpos) {
    // Ends at the '=' or, without one, behind the ','; the surplus does no harm, as
    // ApplyOptionGroup cuts at the '}'.
    const std::size_t groupEnd = given ? scan.identifierStart - 1 : scan.next;
    // Options go in first, as ParsePlain reads the HTML and character data flags.
    ApplyOptionGroup(p.text.substr(scan.optionStart, groupEnd - scan.optionStart), entry);
  }
  Status s = scan.formula ? ParseFormula(p, namePart, position, entry, &identifier, given)
                          : ParsePlain(p, namePart, entry, identifier);
  if (s != 0) return s;
  // Comes after the options and the chunk part, which supply the shape flags and the extra
  // properties it looks at.
  MarkObjectForExtras(entry);
  entry->flags |= export_flag::kDefined;
  return 0;
}

void ReleaseEntries(KeldoSession* session, ExportItemDef* list, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) ReleaseExportItemDef(session, &list[i]);
}

}  // namespace

// Frees the owned texts, ends the computation and resets the entry, so the slot can be filled
// again. An owned text field added to ExportItemDef has to be entered here, or its memory is lost.
void ReleaseExportItemDef(KeldoSession* session, ExportItemDef* entry) {
  char** texts[] = {&entry->name,         &entry->parent,      &entry->identifier, &entry->chunkDefinition,
                    &entry->property,     &entry->pattern,     &entry->endMarker,  &entry->startMarker,
                    &entry->extraProperties[0], &entry->extraProperties[1], &entry->extraProperties[2],
                    &entry->extraProperties[3], &entry->extraProperties[4]};
  for (char** t : texts) {
    if (*t != nullptr) KeldoFree(session, __LINE__, __FILE__, *t);
  }
  if (entry->computation != 0) FormulaEnd(entry->computation);
  *entry = ExportItemDef{};
}

// Splits the list at its top-level commas. On success *count holds the number of entries, which
// the caller then owns; on failure the entries are released and *count is unchanged. Entries past
// kExportListMax are left out without an error.
Status ParseExportItemList(KeldoSession* session, std::uint16_t mode, const char* text, std::uint16_t* count,
                           ExportItemDef* list, std::uint32_t* includeSystem) {
  if (text == nullptr || text[0] == '\0' || count == nullptr || list == nullptr) return st::kNotFound;
  std::string work;
  for (const char* c = text; *c != '\0'; ++c) {
    if (!ExportIsControl(*c)) work.push_back(*c);
  }
  ListParse p{session, mode, work, list, includeSystem, {}};
  std::uint16_t parsed = 0;
  std::size_t pos = 0;
  Status status = 0;
  while (parsed < kExportListMax) {
    while (pos < work.size() && work[pos] == ' ') ++pos;
    // A blank rest, a trailing comma or an empty entry ends the list without an error: "A,,B"
    // yields A alone.
    if (pos >= work.size() || work[pos] == ',') break;
    ExportItemDef* entry = &list[parsed];
    *entry = ExportItemDef{};
    // A '#' or '!' with nothing behind it goes to ParseEntry, which refuses it.
    const bool special = (work[pos] == '#' || work[pos] == '!') && pos + 1 < work.size() && work[pos + 1] != ',';
    std::size_t next = work.size();
    // Positions count entries, not formulas: a formula in third place is named Formula3.
    status = special ? ParseSpecial(p, pos, entry, &next)
                     : ParseEntry(p, pos, static_cast<std::uint16_t>(parsed + 1), entry, &next);
    if (status != 0) {
      // The failed entry is not counted in parsed yet, so it is released here and the earlier ones
      // after the loop.
      ReleaseExportItemDef(session, entry);
      break;
    }
    ++parsed;
    pos = next;
  }
  if (status != 0) {
    ReleaseEntries(session, list, parsed);
    return status;
  }
  *count = parsed;
  return 0;
}

// Needs the block's session to free the texts; the block itself is left to the caller.
Status FreeExportOptions(ExportOptionBlock* block) {
  if (block == nullptr || block->session == nullptr) return lib::kInvalid;
  ReleaseEntries(block->session, block->main, block->mainCount);
  ReleaseEntries(block->session, block->parent, block->parentCount);
  ReleaseEntries(block->session, block->response, block->responseCount);
  ReleaseEntries(block->session, block->link, block->linkCount);
  KeldoFreeUpExcess(block->session, 1, 4096);
  return 0;
}

}  // namespace vorta
