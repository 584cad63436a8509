// References of the characters of symbol faces, by byte. Table 5 is the
// Symbol face; tables 1 to 4 (the dingbat faces) hold no rows yet, so their
// characters are written as ordinary text.
#include "htmlparse/streams/entities.h"

namespace vorta {
namespace {

struct SymbolRow {
  std::uint8_t byte;
  const char* named;
  const char* numeric;
};

// Sorted by byte; bytes that stand for themselves are not listed.
constexpr SymbolRow kSymbolFace[] = {
    {0x22, "forall", "#8704"}, {0x24, "exist", "#8707"}, {0x27, "ni", "#8715"}, {0x2A, "lowast", "#8727"},
    {0x2D, "minus", "#8722"}, {0x40, "cong", "#8773"}, {0x41, "Alpha", "#913"}, {0x42, "Beta", "#914"},
    {0x43, "Chi", "#935"}, {0x44, "Delta", "#916"}, {0x45, "Epsilon", "#917"}, {0x46, "Phi", "#934"},
    {0x47, "Gamma", "#915"}, {0x48, "Eta", "#919"}, {0x49, "Iota", "#921"}, {0x4A, "thetasym", "#977"},
    {0x4B, "Kappa", "#922"}, {0x4C, "Lambda", "#923"}, {0x4D, "Mu", "#924"}, {0x4E, "Nu", "#925"},
    {0x4F, "Omicron", "#927"}, {0x50, "Pi", "#928"}, {0x51, "Theta", "#920"}, {0x52, "Rho", "#929"},
    {0x53, "Sigma", "#931"}, {0x54, "Tau", "#932"}, {0x55, "Upsilon", "#933"}, {0x56, "sigmaf", "#962"},
    {0x57, "Omega", "#937"}, {0x58, "Xi", "#926"}, {0x59, "Psi", "#936"}, {0x5A, "Zeta", "#918"},
    {0x5C, "there4", "#8756"}, {0x5E, "perp", "#8869"}, {0x60, "oline", "#8254"}, {0x61, "alpha", "#945"},
    {0x62, "beta", "#946"}, {0x63, "chi", "#967"}, {0x64, "delta", "#948"}, {0x65, "epsilon", "#949"},
    {0x66, "phi", "#966"}, {0x67, "gamma", "#947"}, {0x68, "eta", "#951"}, {0x69, "iota", "#953"},
    {0x6A, nullptr, "#981"}, {0x6B, "kappa", "#954"}, {0x6C, "lambda", "#955"}, {0x6D, "mu", "#956"},
    {0x6E, "nu", "#957"}, {0x6F, "omicron", "#959"}, {0x70, "pi", "#960"}, {0x71, "theta", "#952"},
    {0x72, "rho", "#961"}, {0x73, "sigma", "#963"}, {0x74, "tau", "#964"}, {0x75, "upsilon", "#965"},
    {0x76, "piv", "#982"}, {0x77, "omega", "#969"}, {0x78, "xi", "#958"}, {0x79, "psi", "#968"},
    {0x7A, "zeta", "#950"}, {0x7E, "sim", "#8764"}, {0xA0, "euro", "#8364"}, {0xA1, "upsih", "#978"},
    {0xA2, "prime", "#8242"}, {0xA3, "le", "#8804"}, {0xA4, "frasl", "#8260"}, {0xA5, "infin", "#8734"},
    {0xA6, "fnof", "#402"}, {0xA7, "clubs", "#9827"}, {0xA8, "diams", "#9830"}, {0xA9, "hearts", "#9829"},
    {0xAA, "spades", "#9824"}, {0xAB, "harr", "#8596"}, {0xAC, "larr", "#8592"}, {0xAD, "uarr", "#8593"},
    {0xAE, "rarr", "#8594"}, {0xAF, "darr", "#8595"}, {0xB0, "deg", "#176"}, {0xB1, "plusmn", "#177"},
    {0xB2, "Prime", "#8243"}, {0xB3, "ge", "#8805"}, {0xB4, "times", "#215"}, {0xB5, "prop", "#8733"},
    {0xB6, "part", "#8706"}, {0xB7, "bull", "#8226"}, {0xB8, "divide", "#247"}, {0xB9, "ne", "#8800"},
    {0xBA, "equiv", "#8801"}, {0xBB, "asymp", "#8776"}, {0xBC, "hellip", "#8230"}, {0xBD, nullptr, "#9168"},
    {0xBE, nullptr, "#9135"}, {0xBF, "crarr", "#8629"}, {0xC0, "alefsym", "#8501"}, {0xC1, "image", "#8465"},
    {0xC2, "real", "#8476"}, {0xC3, "weierp", "#8472"}, {0xC4, "otimes", "#8855"}, {0xC5, "oplus", "#8853"},
    {0xC6, "empty", "#8709"}, {0xC7, "cap", "#8745"}, {0xC8, "cup", "#8746"}, {0xC9, "sup", "#8835"},
    {0xCA, "supe", "#8839"}, {0xCB, "nsub", "#8836"}, {0xCC, "sub", "#8834"}, {0xCD, "sube", "#8838"},
    {0xCE, "isin", "#8712"}, {0xCF, "notin", "#8713"}, {0xD0, "ang", "#8736"}, {0xD1, "nabla", "#8711"},
    {0xD2, "reg", "#174"}, {0xD3, "copy", "#169"}, {0xD4, "trade", "#8482"}, {0xD5, "prod", "#8719"},
    {0xD6, "radic", "#8730"}, {0xD7, "sdot", "#8901"}, {0xD8, "not", "#172"}, {0xD9, "and", "#8743"},
    {0xDA, "or", "#8744"}, {0xDB, "hArr", "#8660"}, {0xDC, "lArr", "#8656"}, {0xDD, "uArr", "#8657"},
    {0xDE, "rArr", "#8658"}, {0xDF, "dArr", "#8659"}, {0xE0, "loz", "#9674"}, {0xE1, "lang", "#9001"},
    {0xE2, "reg", "#174"}, {0xE3, "copy", "#169"}, {0xE4, "trade", "#8482"}, {0xE5, "sum", "#8721"},
    {0xE6, nullptr, "#9115"}, {0xE7, nullptr, "#9116"}, {0xE8, nullptr, "#9117"}, {0xE9, "lceil", "#8968"},
    {0xEA, nullptr, "#9122"}, {0xEB, "lfloor", "#8970"}, {0xEC, nullptr, "#9127"}, {0xED, nullptr, "#9128"},
    {0xEE, nullptr, "#9129"}, {0xEF, nullptr, "#9130"}, {0xF1, "rang", "#9002"}, {0xF2, "int", "#8747"},
    {0xF3, nullptr, "#8992"}, {0xF4, nullptr, "#9134"}, {0xF5, nullptr, "#8993"}, {0xF6, nullptr, "#9118"},
    {0xF7, nullptr, "#9119"}, {0xF8, nullptr, "#9120"}, {0xF9, "rceil", "#8969"}, {0xFA, nullptr, "#9125"},
    {0xFB, "rfloor", "#8971"}, {0xFC, nullptr, "#9131"}, {0xFD, nullptr, "#9132"}, {0xFE, nullptr, "#9133"},
};

}  // namespace

const char* SymbolFontEntity(std::uint8_t byte, std::uint16_t table, bool preferNamed) {
  if (table < 1 || table > 5) return nullptr;
  if (table == 5) {
    for (const SymbolRow& row : kSymbolFace) {
      if (row.byte > byte) break;
      if (row.byte == byte) return preferNamed && row.named != nullptr ? row.named : row.numeric;
    }
  }
  return preferNamed && byte == 0x20 ? "nbsp" : nullptr;
}

}  // namespace vorta
