// The host script of the page benchmarks: a page's file imported into a
// new document's Body with AppendHTML, and the document saved.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace vorta::bench {

// Saves a new document in `db`; with `source` (a file of the data
// directory) its Body is the page imported from that file.
inline std::string PageScript(const std::string& db, const std::string& source) {
  std::string script = "{\"steps\": [\n"
                       "{\"document\": {\"db\": \"" + db + "\", \"create\": true, \"items\": {\"Subject\": \"Page\"}}, \"as\": \"doc\"},\n"
                       "{\"create\": \"KeldoRTItem\", \"as\": \"item\"},\n"
                       "{\"call\": \"item.ConnectBackend\", \"args\": [\"$doc\", \"Body\", true]},\n"
                       "{\"call\": \"item.DefineChunk\", \"args\": [\"Everything\"], \"as\": \"all\"},\n";
  if (!source.empty()) script += "{\"call\": \"all.AppendHTML\", \"args\": [\"File\", \"" + source + "\", \"\"]},\n";
  return script + "{\"call\": \"item.Save\"},\n{\"save\": \"doc\", \"as\": \"id\"}\n]}\n";
}

inline bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace vorta::bench
