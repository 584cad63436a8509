/*
 * Rewrites slash-separated names as plain text, with no lookup and no state. Both directions cut
 * the name with SplitParts and join the pieces again with "/", so an empty part keeps its place. A
 * "=" anywhere marks a name as labelled: without one there is nothing to abbreviate, and with one
 * no labels are added. The common name is cut from the abbreviated form.
 */
#include "platform/store/base/names_convert.h"

#include <vector>

#include "platform/store/base/bytes.h"
#include "platform/text/ascii_case.h"

namespace vorta::store {
namespace {

// The views point into `name`, whose text must outlive them. There is always one part or more: ""
// gives one empty part, "a/" gives "a" and "".
std::vector<std::string_view> SplitParts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                       : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

std::string_view StripLabel(std::string_view part) {
  // At most one label comes off, in any letter case: "cn=O=x" becomes "O=x".
  for (std::string_view label : {"CN=", "OU=", "O=", "C="}) {
    if (part.size() >= label.size() && AsciiEqualNoCase(part.substr(0, label.size()), label))
      return part.substr(label.size());
  }
  return part;
}

bool IsCountry(std::string_view part) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return part.size() == 2 && letter(part[0]) && letter(part[1]);
}

}  // namespace

std::string AbbreviateNameText(std::string_view name) {
  if (name.find('=') == std::string_view::npos) return std::string(name);
  std::string out;
  bool first = true;
  for (std::string_view part : SplitParts(name)) {
    if (!first) out += '/';
    first = false;
    out += StripLabel(part);
  }
  return out;
}

std::string CanonicalNameText(std::string_view name) {
  if (name.find('=') != std::string_view::npos || name.find('@') != std::string_view::npos ||
      name.find('/') == std::string_view::npos)
    return std::string(name);
  std::vector<std::string_view> parts = SplitParts(name);
  std::size_t n = parts.size();
  // "Ann/Sales/Acme/US" has n = 4, so org is 2 and the result is "CN=Ann/OU=Sales/O=Acme/C=US".
  // "Ann/US" has too few parts for a country and gives "CN=Ann/O=US".
  bool country = n >= 3 && IsCountry(parts[n - 1]);
  std::size_t org = country ? n - 2 : n - 1;
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i != 0) out += '/';
    if (i == 0)
      out += "CN=";
    else if (i == org)
      out += "O=";
    else if (country && i == n - 1)
      out += "C=";
    else
      out += "OU=";
    out += parts[i];
  }
  return out;
}

std::string CommonNameText(std::string_view name) {
  std::string a = AbbreviateNameText(name);
  std::size_t slash = a.find('/');
  if (slash != std::string::npos) a.resize(slash);
  return a;
}

}  // namespace vorta::store
