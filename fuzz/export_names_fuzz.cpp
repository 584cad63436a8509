// Names the data export forms from options and document data: element
// and member names, ids made into file names, and CSV titles, over any
// text. A name keeps only letters, digits and '-' after its first letter;
// a file-name id is one component; a title holds no markup character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_records.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 70000) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string name = CleanExportName(text);
  if (name.size() > kExportNameMax) std::abort();
  for (const char ch : name)
    if (ch == '<' || ch == '>' || ch == '"' || ch == '&' || ch == ' ' || ch == '/' || ch == '\0') std::abort();
  const std::string id = UniqueIdFromResult(text);
  if (id.size() > kExportUniqueIdMax) std::abort();
  const std::string file = ExportFileNameId(text);
  if (file.size() > kExportUniqueIdMax || file.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      file.find("..") != std::string::npos || file == ".")
    std::abort();
  for (const std::uint16_t charset : {std::uint16_t{0}, std::uint16_t{171}, std::uint16_t{32}}) {
    const std::string title = ExportTitleText(charset, text);
    if (title.find_first_of("<>\"\r\n") != std::string::npos) std::abort();
  }
  return 0;
}
