// The saved real web pages (../shared/corpora/web-pages, or the folder
// named by VORTA_WEB_PAGES), unpacked into a scratch folder for the tools
// that read them from files.
#pragma once

#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vorta::bench {

struct SavedPage {
  std::string name;
  std::string path;  // the unpacked page
  std::string text;
};

inline std::string CorpusFolder() {
  namespace fs = std::filesystem;
  if (const char* named = std::getenv("VORTA_WEB_PAGES")) return named;
  for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
    const fs::path candidate = at / "shared" / "corpora" / "web-pages";
    if (fs::is_directory(candidate)) return candidate.string();
    if (at == at.parent_path()) break;
  }
  return "/work/shared/corpora/web-pages";
}

inline std::string ReadAll(std::FILE* f) {
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

// The pages unpacked into `scratch`, in name order.
inline std::vector<SavedPage> LoadPages(const std::string& scratch) {
  namespace fs = std::filesystem;
  std::vector<SavedPage> pages;
  std::error_code ignored;
  fs::create_directories(scratch, ignored);
  std::vector<fs::path> packed;
  for (const auto& entry : fs::directory_iterator(CorpusFolder(), ignored))
    if (entry.path().string().ends_with(".html.gz")) packed.push_back(entry.path());
  std::sort(packed.begin(), packed.end());
  for (const fs::path& p : packed) {
    std::FILE* f = popen(("gzip -dc '" + p.string() + "'").c_str(), "r");
    if (f == nullptr) continue;
    SavedPage page{p.filename().string(), scratch + "/" + p.stem().string(), ReadAll(f)};
    if (pclose(f) != 0 || page.text.empty()) continue;
    if (std::FILE* out = std::fopen(page.path.c_str(), "wb")) {
      std::fwrite(page.text.data(), 1, page.text.size(), out);
      std::fclose(out);
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

// A page of nothing, whose reading costs a tool its start-up alone.
inline bool WriteEmptyPage(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fputs("<!DOCTYPE html><html><head><title></title></head><body></body></html>\n", f) >= 0;
  return std::fclose(f) == 0 && written;
}

}  // namespace vorta::bench
