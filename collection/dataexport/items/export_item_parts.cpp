// Chunk parts, identifiers and formula starts of export item definitions.
#include "collection/dataexport/items/export_item_parts.h"

#include <string>

#include "foundation/base/status.h"
#include "foundation/base/memory.h"
#include "foundation/elements/names/element_kinds.h"
#include "foundation/elements/names/lookups.h"
#include "platform/core/memory.h"
#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr std::size_t kPropertyScanLimit = 200;

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Stores a non-empty text in `slot`; false when the copy fails.
bool StoreText(KeldoSession* session, char** slot, std::string_view text) {
  // An empty text leaves the slot null, which MarkObjectForExtras reads as not given.
  if (text.empty()) return true;
  *slot = CopyExportText(session, text);
  return *slot != nullptr;
}

struct Markers {
  std::string_view definition;  // what precedes pattern and markers
  std::string_view pattern;
  std::string_view start;
  std::string_view end;
};

// A ':' before any '>' starts the pattern; else '>' start '>' and '<' end '<'.
Markers SplitMarkers(std::string_view inside) {
  Markers m;
  // "2:abc" gives the definition "2" and the pattern "abc". "1>s>x<e<" gives the definition "1",
  // the start "s" and the end "e", and the "x" between them is skipped. A ':' after the first '>'
  // starts no pattern.
  const std::size_t colon = inside.find(':');
  const std::size_t gt = inside.find('>');
  if (colon != std::string_view::npos && (gt == std::string_view::npos || gt > colon)) {
    m.definition = inside.substr(0, colon);
    m.pattern = inside.substr(colon + 1);
    return m;
  }
  m.definition = inside.substr(0, gt);
  if (gt == std::string_view::npos || gt + 1 >= inside.size()) return m;
  const std::size_t close = inside.find('>', gt + 1);
  if (close == std::string_view::npos) {
    m.start = inside.substr(gt + 1);
    return m;
  }
  m.start = inside.substr(gt + 1, close - gt - 1);
  const std::size_t lt = inside.find('<', close + 1);
  if (lt != std::string_view::npos && lt + 1 < inside.size()) {
    const std::size_t endClose = inside.find('<', lt + 1);
    m.end = inside.substr(lt + 1, endClose == std::string_view::npos ? std::string_view::npos : endClose - lt - 1);
  }
  return m;
}

// Position of the property marker in the definition, npos without one.
std::size_t FindPropertyMarker(std::string_view definition, ChunkPartSyntax syntax) {
  // '#' wins over '$', and '$' over '%', wherever they stand: in "a$b#c" the marker is the '#'
  // here, but the '$', which comes first, in the item list.
  if (syntax == ChunkPartSyntax::kDefinition) {
    for (char marker : {'#', '$', '%'}) {
      const std::size_t at = definition.find(marker);
      if (at != std::string_view::npos) return at;
    }
    return std::string_view::npos;
  }
  const std::size_t limit = definition.size() < kPropertyScanLimit ? definition.size() : kPropertyScanLimit;
  for (std::size_t i = 0; i < limit; ++i) {
    const char c = definition[i];
    if (c == '#' || c == '%' || c == '$') return i;
    if (c == '<') break;
  }
  return std::string_view::npos;
}

std::size_t FindAnyOf(std::string_view text, std::size_t from, std::string_view stops) {
  return from >= text.size() ? std::string_view::npos : text.find_first_of(stops, from);
}

// Splits the extra properties off the property; 257 for a bad one.
Status SplitExtras(KeldoSession* session, std::string_view* property, ChunkPartSyntax syntax,
                   ExportItemDef* entry) {
  // The property arrives without its marker. In the item list "Font;$a;%b" leaves "Font" and
  // stores "$a" and "%b"; a definition sets off the first extra with '!', as in "Font!$a;%b".
  std::string_view extras;
  if (syntax == ChunkPartSyntax::kItemList) {
    // The third character counts from the marker.
    const std::size_t stop = FindAnyOf(*property, 1, ";]=");
    if (stop == std::string_view::npos || (*property)[stop] != ';') return 0;
    extras = property->substr(stop + 1);
    *property = property->substr(0, stop);
  } else {
    const std::size_t bang = FindAnyOf(*property, 1, "!");
    if (bang == std::string_view::npos) return 0;
    extras = property->substr(bang + 1);
    *property = property->substr(0, bang);
  }
  int stored = 0;
  while (stored < kExtraProperties) {
    const std::size_t stop = extras.find_first_of(";]=");
    std::string_view one = TrimLeadingBlanks(extras.substr(0, stop));
    // An extra has to start with '%' or '$'. The item list fails on any other, also on the empty
    // one behind a trailing ';', while a definition keeps what it has stored and goes on.
    if (one.empty() || (one.front() != '%' && one.front() != '$')) {
      if (syntax == ChunkPartSyntax::kItemList) return lib::kInvalid;
      break;
    }
    if (!StoreText(session, &entry->extraProperties[stored], TrimBlanks(one))) return lib::kNoMemory;
    ++stored;
    if (stop == std::string_view::npos || extras[stop] != ';') break;
    extras.remove_prefix(stop + 1);
  }
  return 0;
}

// A JSON or plain-mode part: first character a name start or '$', then
// '[' or '{' ends it and other characters become '_'.
std::string NormalisePart(std::string_view part, std::uint16_t mode) {
  std::string out;
  out.reserve(part.size());
  // With both mode bits set, the JSON rules apply.
  const bool xml = (mode & export_mode::kXml) != 0 && (mode & export_mode::kJson) == 0;
  const bool json = (mode & export_mode::kJson) != 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (xml && static_cast<unsigned char>(c) >= 0x80) {
      // A character of another script stays whole where a reader takes it.
      const std::string_view ch = part.substr(i, ExportNameCharLength(part.substr(i)));
      // Leaves i on the character's last byte, as the loop steps on by one. i + 1 then equals the
      // character's size just for the first character of the part, which the two tests below rely
      // on.
      i += ch.size() - 1;
      if (IsXmlNameLetter(ch, i + 1 == ch.size())) out.append(ch);
      else out.push_back(i + 1 == ch.size() ? 'M' : '_');
      continue;
    }
    if (i == 0) {
      if (xml) {
        // An unfit first character is replaced, not preceded: "1st" becomes "Mst". A leading "xml"
        // in either case is treated likewise, as XML reserves such names, so "xmlData" gives
        // "MmlData".
        out.push_back(!ExportIsLetter(c) || AsciiStartsWithNoCase(part, "xml") ? 'M' : c);
      } else if (json) {
        // A digit may come first here: "1st" stays as it is, where the plain mode below makes it
        // "$st".
        out.push_back(ExportIsLetterOrDigit(c) || c == '$' || c == '_' ? c : '$');
      } else {
        out.push_back(ExportIsLetter(c) || c == '$' || c == '_' || c == '!' ? c : '$');
      }
      continue;
    }
    if (c == '[' || c == '{') break;
    // "net-price" keeps its '-' in XML and becomes "net_price" in the other modes.
    bool keep = ExportIsLetterOrDigit(c);
    if (xml) keep = keep || c == ':' || c == '-' || c == '.';
    else keep = keep || c == '$' || c == '_' || (!json && c == '!');
    out.push_back(keep ? c : '_');
  }
  return out;
}

}  // namespace

// Takes the length from the UTF-8 lead byte but counts just the continuation bytes that are there,
// so a cut-off character does not read past the end. A non-empty text gives at least 1, which
// keeps NormalisePart moving.
std::size_t ExportNameCharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t have = 1;
  while (have < n && have < text.size() && (static_cast<unsigned char>(text[have]) & 0xC0) == 0x80) ++have;
  return have;
}

bool IsXmlNameLetter(std::string_view character, bool first) {
  if (character.size() < 2 || character.size() > 3) return false;  // a stray byte, or beyond the BMP
  const std::string platform = ToPlatform(character);
  return TextCharIs(platform, first ? CharClass::Letter : CharClass::LetterOrDigit);
}

std::string_view TrimBlanks(std::string_view text) {
  text = TrimLeadingBlanks(text);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// ReleaseExportItemDef frees the copy. Empty input becomes an empty string, so callers can take
// null for a failed copy; the "" is passed because the data() of an empty view may be null.
char* CopyExportText(KeldoSession* session, std::string_view text) {
  if (text.empty()) return KeldoStrDup(session, __LINE__, __FILE__, "", 0);
  return KeldoStrDup(session, __LINE__, __FILE__, text.data(), static_cast<std::uint32_t>(text.size()));
}

// Splits off pattern and markers first, then cuts the definition at the property marker. Texts
// stored before a failure stay in the entry, and the callers see to their release.
Status ParseExportChunkPart(KeldoSession* session, std::string_view inside, ChunkPartSyntax syntax,
                            ExportItemDef* entry) {
  const Markers m = SplitMarkers(inside);
  std::string_view definition = m.definition;
  std::string_view property;
  char marker = 0;
  const std::size_t at = FindPropertyMarker(definition, syntax);
  if (at != std::string_view::npos) {
    marker = definition[at];
    property = definition.substr(at + 1);
    definition = definition.substr(0, at);
    if (Status s = SplitExtras(session, &property, syntax, entry); s != 0) return s;
  }
  definition = TrimBlanks(definition);
  property = TrimBlanks(property);
  if (!StoreText(session, &entry->chunkDefinition, definition) ||
      !StoreText(session, &entry->property, property) || !StoreText(session, &entry->pattern, m.pattern) ||
      !StoreText(session, &entry->startMarker, m.start) || !StoreText(session, &entry->endMarker, m.end)) {
    return lib::kNoMemory;
  }
  entry->flags |= export_flag::kPresent | export_flag::kRichText;
  // A '%' property that names an element kind is handled like '#', so it gets kCount and not
  // kNumericProperty. A marker with nothing behind it sets none of the property flags.
  if (marker == '%' && ElementKindFromName(property) != ElementKind::Everything) marker = '#';
  if (marker == '#' && !property.empty()) {
    entry->flags |= export_flag::kCount;
  } else if (!property.empty()) {
    entry->flags |= export_flag::kHasProperty;
    if (marker == '%') entry->flags |= export_flag::kNumericProperty;
  }
  if (!definition.empty()) entry->flags |= export_flag::kHasChunkDefinition;
  return 0;
}

void MarkObjectForExtras(ExportItemDef* entry) {
  const std::uint32_t shaped = export_flag::kArray | export_flag::kObject;
  // SplitExtras fills from index 0, so the first slot shows whether there are extras. An array or
  // object flag already set is kept as it is.
  if (entry->extraProperties[0] != nullptr && (entry->flags & shaped) == 0) entry->flags |= export_flag::kObject;
}

// With the parent rule, JSON and XML modes take the last part as the identifier and the one before
// it as the parent: "a/b/c" gives "c" and "b", and "a" is dropped. Without a '/' *parent is not
// touched.
std::string NormaliseExportIdentifier(std::string_view identifier, std::uint16_t mode, bool parentRule,
                                      std::string* parent) {
  const bool json = (mode & export_mode::kJson) != 0;
  const bool xml = (mode & export_mode::kXml) != 0;
  if (parentRule && (json || xml)) {
    const std::size_t last = identifier.rfind('/');
    if (last != std::string_view::npos) {
      // At last == 0 the index last - 1 would wrap to npos, the search would find the same slash
      // again, and "/c" would get "c" as its parent; this way the parent stays empty.
      const std::size_t before = last == 0 ? std::string_view::npos : identifier.rfind('/', last - 1);
      const std::size_t from = before == std::string_view::npos ? 0 : before + 1;
      if (parent != nullptr) *parent = NormalisePart(identifier.substr(from, last - from), mode);
      identifier = identifier.substr(last + 1);
    }
  }
  std::string out = NormalisePart(identifier, mode);
  // A reserved word such as "class" becomes "_class"; the parent is not checked for this.
  if (json && !out.empty() && IsNotJavaScriptReservedWord(out.c_str()) == 0) out.insert(out.begin(), '_');
  return out;
}

bool HasChunkReference(std::string_view text) {
  for (const char* word : {"@ChunkStr(", "@ChunkNum("}) {
    const std::string_view w(word);
    // The '<' asks for at least one character behind the '('. The search is textual, so a match
    // inside quotes counts too.
    for (std::size_t i = 0; i + w.size() < text.size(); ++i) {
      if (AsciiStartsWithNoCase(text.substr(i), w)) return true;
    }
  }
  return false;
}

Status StartExportFormula(std::string_view text, ComputeHandle* computation) {
  *computation = 0;
  // The size is checked before the cast to 16 bits below.
  if (text.size() > kFormulaMaxText) return lib::kNoRoom;
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  if (Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &length,
                                nullptr);
      s != 0) {
    return s;
  }
  Status s = 0;
  {
    // The inner block ends the lock before MemFree gives the compiled formula back; the handle is
    // locked just for the start.
    MemLockGuard lock(compiled);
    s = FormulaStart(lock.get(), length, computation);
  }
  MemFree(compiled);
  // Zero marks an entry without a computation, so ReleaseExportItemDef does not try to end one
  // that failed to start.
  if (s != 0) *computation = 0;
  return s;
}

}  // namespace vorta
