// The HTML 4.01 entity rows and the name hash.
#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/streams/entities.h"
#include "platform/text/platform_set.h"

namespace vorta {
namespace {

constexpr EntityDef kEntities[] = {
    // Latin-1.
    {"nbsp", 32}, {"iexcl", 161}, {"cent", 162}, {"pound", 163}, {"curren", 164}, {"yen", 165},
    {"brvbar", 166}, {"sect", 167}, {"uml", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171},
    {"not", 172}, {"shy", 173}, {"reg", 174}, {"macr", 175}, {"deg", 176}, {"plusmn", 177},
    {"sup2", 178}, {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188}, {"frac12", 189},
    {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194}, {"Atilde", 195},
    {"Auml", 196}, {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206}, {"Iuml", 207},
    {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212}, {"Otilde", 213},
    {"Ouml", 214}, {"times", 215}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},
    {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222}, {"szlig", 223}, {"agrave", 224}, {"aacute", 225},
    {"acirc", 226}, {"atilde", 227}, {"auml", 228}, {"aring", 229}, {"aelig", 230}, {"ccedil", 231},
    {"egrave", 232}, {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237},
    {"icirc", 238}, {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242}, {"oacute", 243},
    {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248}, {"ugrave", 249},
    {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253}, {"thorn", 254}, {"yuml", 255},
    // Symbols and Greek.
    {"fnof", 402}, {"Alpha", 913}, {"Beta", 914}, {"Gamma", 915}, {"Delta", 916}, {"Epsilon", 917},
    {"Zeta", 918}, {"Eta", 919}, {"Theta", 920}, {"Iota", 921}, {"Kappa", 922}, {"Lambda", 923},
    {"Mu", 924}, {"Nu", 925}, {"Xi", 926}, {"Omicron", 927}, {"Pi", 928}, {"Rho", 929}, {"Sigma", 931},
    {"Tau", 932}, {"Upsilon", 933}, {"Phi", 934}, {"Chi", 935}, {"Psi", 936}, {"Omega", 937},
    {"alpha", 945}, {"beta", 946}, {"gamma", 947}, {"delta", 948}, {"epsilon", 949}, {"zeta", 950},
    {"eta", 951}, {"theta", 952}, {"iota", 953}, {"kappa", 954}, {"lambda", 955}, {"mu", 956},
    {"nu", 957}, {"xi", 958}, {"omicron", 959}, {"pi", 960}, {"rho", 961}, {"sigmaf", 962},
    {"sigma", 963}, {"tau", 964}, {"upsilon", 965}, {"phi", 966}, {"chi", 967}, {"psi", 968},
    {"omega", 969}, {"thetasym", 977}, {"upsih", 978}, {"piv", 982}, {"bull", 8226}, {"hellip", 8230},
    {"prime", 8242}, {"Prime", 8243}, {"oline", 8254}, {"frasl", 8260}, {"weierp", 8472},
    {"image", 8465}, {"real", 8476}, {"trade", 8482}, {"alefsym", 8501}, {"larr", 8592},
    {"uarr", 8593}, {"rarr", 8594}, {"darr", 8595}, {"harr", 8596}, {"crarr", 8629}, {"lArr", 8656},
    {"uArr", 8657}, {"rArr", 8658}, {"dArr", 8659}, {"hArr", 8660}, {"forall", 8704}, {"part", 8706},
    {"exist", 8707}, {"empty", 8709}, {"nabla", 8711}, {"isin", 8712}, {"notin", 8713}, {"ni", 8715},
    {"prod", 8719}, {"sum", 8721}, {"minus", 8722}, {"lowast", 8727}, {"radic", 8730}, {"prop", 8733},
    {"infin", 8734}, {"ang", 8736}, {"and", 8743}, {"or", 8744}, {"cap", 8745}, {"cup", 8746},
    {"int", 8747}, {"there4", 8756}, {"sim", 8764}, {"cong", 8773}, {"asymp", 8776}, {"ne", 8800},
    {"equiv", 8801}, {"le", 8804}, {"ge", 8805}, {"sub", 8834}, {"sup", 8835}, {"nsub", 8836},
    {"sube", 8838}, {"supe", 8839}, {"oplus", 8853}, {"otimes", 8855}, {"perp", 8869}, {"sdot", 8901},
    {"lceil", 8968}, {"rceil", 8969}, {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001},
    {"rang", 9002}, {"loz", 9674}, {"spades", 9824}, {"clubs", 9827}, {"hearts", 9829},
    {"diams", 9830},
    // Markup-significant and internationalisation.
    {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"OElig", 338}, {"oelig", 339}, {"Scaron", 352},
    {"scaron", 353}, {"Yuml", 376}, {"circ", 710}, {"tilde", 732}, {"ensp", 8194}, {"emsp", 8195},
    {"thinsp", 8201}, {"zwnj", 8204}, {"zwj", 8205}, {"lrm", 8206}, {"rlm", 8207}, {"ndash", 8211},
    {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217}, {"sbquo", 8218}, {"ldquo", 8220},
    {"rdquo", 8221}, {"bdquo", 8222}, {"dagger", 8224}, {"Dagger", 8225}, {"permil", 8240},
    {"lsaquo", 8249}, {"rsaquo", 8250}, {"euro", 8364},
};
constexpr std::size_t kEntityCount = sizeof kEntities / sizeof kEntities[0];
static_assert(kEntityCount == 252);

// Name hash: bucket heads and chains of row numbers (-1 ends a chain).
}  // namespace

struct EntityNameHash {
  std::array<std::int16_t, kEntityBuckets> heads;
  std::array<std::int16_t, kEntityCount> next;
  bool filled = false;
};
EntityNameHash gEntityHash;

namespace {

// Rows without a platform text of their own: markup characters and nbsp.
bool HasNativeText(const EntityDef& e) {
  return !(e.code == 32 || e.code == 34 || e.code == 38 || e.code == 60 || e.code == 62);
}

// Platform text of each row -> row, computed once from the code points (the
// platform set is fixed, so no per-handle copy is needed).
const std::unordered_map<std::string, std::size_t>& NativeIndex() {
  static const std::unordered_map<std::string, std::size_t> index = [] {
    std::unordered_map<std::string, std::size_t> m;
    for (std::size_t i = 0; i < kEntityCount; ++i) {
      if (!HasNativeText(kEntities[i])) continue;
      const char16_t unit = static_cast<char16_t>(kEntities[i].code);
      m.emplace(Utf16ToPlatform(std::u16string_view(&unit, 1)), i);
    }
    return m;
  }();
  return index;
}

}  // namespace

const std::span<const EntityDef> kEntityTable{kEntities, kEntityCount};

std::uint32_t EntityHash(std::string_view name) {
  std::uint32_t h = 0;
  for (char c : name) h = 31 * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return h % kEntityBuckets;
}

namespace {
// Enters row i of the table into its bucket (the rows carry their codes).
void InstallEntity(std::size_t i) {
  const std::uint32_t b = EntityHash(kEntities[i].name);
  gEntityHash.next[i] = gEntityHash.heads[b];
  gEntityHash.heads[b] = static_cast<std::int16_t>(i);
}
}  // namespace

void InitEntities() {
  if (gEntityHash.filled) return;
  gEntityHash.heads.fill(-1);
  for (std::size_t i = 0; i < kEntityCount; ++i) InstallEntity(i);
  gEntityHash.filled = true;
}

void FreeEntities() {
  gEntityHash.heads.fill(-1);
  gEntityHash.filled = false;
}

const EntityDef* LookupEntity(std::string_view name) {
  InitEntities();
  for (std::int16_t i = gEntityHash.heads[EntityHash(name)]; i >= 0; i = gEntityHash.next[static_cast<std::size_t>(i)])
    if (name == kEntities[i].name) return &kEntities[i];
  return nullptr;
}

std::uint32_t EntityCode(std::string_view text) {
  if (text.empty() || text[0] != '&') return 0;
  text.remove_prefix(1);
  if (!text.empty() && text[0] == '#') {
    text.remove_prefix(1);
    const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
    if (hex) text.remove_prefix(1);
    std::uint32_t n = 0;
    for (char c : text) {
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) break;
      n = n * (hex ? 16u : 10u) + static_cast<std::uint32_t>(d);
      if (n > 0x10FFFF) return 0;
    }
    // Old pages wrote Windows-1252 codes as numbers: HTML reads them so.
    if (const std::uint32_t windows = Windows1252Code(n); windows != 0) n = windows;
    return n;
  }
  const EntityDef* e = LookupEntity(text);
  return e != nullptr ? e->code : 0;
}

namespace {

// The names HTML reads without a ";": the oldest set, and the capital
// forms of six of them.
constexpr std::string_view kLegacyNames[] = {
    "AElig", "AMP", "Aacute", "Acirc", "Agrave", "Aring", "Atilde", "Auml", "COPY", "Ccedil", "ETH", "Eacute",
    "Ecirc", "Egrave", "Euml", "GT", "Iacute", "Icirc", "Igrave", "Iuml", "LT", "Ntilde", "Oacute", "Ocirc",
    "Ograve", "Oslash", "Otilde", "Ouml", "QUOT", "REG", "THORN", "Uacute", "Ucirc", "Ugrave", "Uuml", "Yacute",
    "aacute", "acirc", "acute", "aelig", "agrave", "amp", "aring", "atilde", "auml", "brvbar", "ccedil", "cedil",
    "cent", "copy", "curren", "deg", "divide", "eacute", "ecirc", "egrave", "eth", "euml", "frac12", "frac14",
    "frac34", "gt", "iacute", "icirc", "iexcl", "igrave", "iquest", "iuml", "laquo", "lt", "macr", "micro",
    "middot", "nbsp", "not", "ntilde", "oacute", "ocirc", "ograve", "ordf", "ordm", "oslash", "otilde", "ouml",
    "para", "plusmn", "pound", "quot", "raquo", "reg", "sect", "shy", "sup1", "sup2", "sup3", "szlig", "thorn",
    "times", "uacute", "ucirc", "ugrave", "uml", "uuml", "yacute", "yen", "yuml"};

constexpr struct {
  std::string_view capital, name;
} kCapitalNames[] = {{"AMP", "amp"}, {"COPY", "copy"}, {"GT", "gt"}, {"LT", "lt"}, {"QUOT", "quot"}, {"REG", "reg"}};

}  // namespace

bool IsLegacyEntityName(std::string_view name) {
  for (std::string_view legacy : kLegacyNames)
    if (name == legacy) return true;
  return false;
}

std::uint32_t LegacyEntityCode(std::string_view name) {
  for (const auto& c : kCapitalNames)
    if (name == c.capital) name = c.name;
  const EntityDef* e = LookupEntity(name);
  return e != nullptr ? e->code : 0;
}

const char* EntityName(std::uint32_t code) {
  for (const EntityDef& e : kEntities)
    if (e.code == code) return e.name;
  return nullptr;
}

const char* FindEntityForChars(std::string_view chars, char* numeric, std::size_t numericSize) {
  if (numeric != nullptr && numericSize > 0) numeric[0] = '\0';
  const auto& index = NativeIndex();
  auto hit = index.find(std::string(chars));
  if (hit == index.end() && chars.size() == 1) hit = index.find(std::string("\x01", 1) + chars[0]);
  if (hit == index.end()) return nullptr;
  const EntityDef& e = kEntities[hit->second];
  if (numeric != nullptr && numericSize > 0 && e.code != 0) std::snprintf(numeric, numericSize, "#%u", e.code);
  return e.name;
}

}  // namespace vorta
