// Test support of the parser's page tests: the corpus pages, repeated
// markup and a thread with a small stack for deep pages.
#pragma once

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "htmlparse/streams/entities.h"

namespace vorta::test_support {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// (file name, text) of every page in the directory, by name.
inline std::vector<std::pair<std::string, std::string>> CorpusPages(const char* directory) {
  std::vector<std::pair<std::string, std::string>> pages;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    pages.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
  std::sort(pages.begin(), pages.end());
  return pages;
}

inline bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

// Pages html5lib can be compared on: UTF-8 and HTML 4.01 entities only.
// Every named reference is an HTML 4.01 entity.
inline bool KnownEntitiesOnly(const std::string& s) {
  for (std::size_t at = s.find('&'); at != std::string::npos; at = s.find('&', at + 1)) {
    std::size_t end = at + 1;
    while (end < s.size() && std::isalnum(static_cast<unsigned char>(s[end]))) ++end;
    if (end > at + 1 && std::isalpha(static_cast<unsigned char>(s[at + 1])) &&
        LookupEntity(std::string_view(s).substr(at + 1, end - at - 1)) == nullptr)
      return false;
  }
  return true;
}

inline std::string Repeat(const std::string& piece, int n) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Runs the work on a thread with a 1 MB stack; false when none started.
inline bool OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1u << 20);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  const bool started = pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)) == 0;
  if (started) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return started;
}

}  // namespace vorta::test_support
