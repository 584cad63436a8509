// The fixed documents of an EPUB package and the pictures a page may use.
// Every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "richtext/chunk/html/chunk_html.h"

namespace vorta {

struct PackageIcon {
  std::string entry;   // its name in the package, where the page looks for it
  const char* base64;  // the GIF
};

// The package's values; texts as given (escaped where they are written).
struct BookValues {
  std::string description, language = "en", creator, title, producer, ncxTitle;
  std::string identifier;  // the document's universal id as a UUID
  std::string page;        // the page's entry name
  std::vector<PackageIcon> icons;
  std::string pictures;  // manifest lines of the page's pictures
};

// The 32 digits of a universal id as 8-4-4-4-12, lower case.
std::string UuidForm(std::string_view digits);
std::vector<PackageIcon> UsedIcons(const PageIconUse& use);

std::string PackageDocument(const BookValues& book);
std::string ContainerDocument();
std::string StyleSheet();
std::string TitlePage();
std::string NcxDocument(const BookValues& book);

}  // namespace vorta
