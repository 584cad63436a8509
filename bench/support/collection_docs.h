// The set-up the collection export benches share: a database of plain
// documents, and the process's memory figures.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta::bench {

// A database of `count` documents, each a Subject and a one-paragraph Body.
inline bool MakeDatabase(const std::string& name, int count) {
  if (DbCreate(name, "Bench") != 0) return false;
  DbHandle db = 0;
  if (DbOpen(name, &db) != 0) return false;
  const std::uint8_t run[] = {0x85, 0xFF, 24, 0, 1, 0, 0, 10, 'A', ' ', 'p', 'a', 'r', 'a', 'g', 'r', 'a', 'p', 'h', ' ', 'o', 'f', ' ', 't'};
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    NoteHandle note = 0;
    ok = NoteCreate(db, &note) == 0;
    if (!ok) break;
    ItemSetText(note, "Subject", "Document " + std::to_string(i));
    ok = ItemAppend(note, 0, "Body", 4, 1, run, sizeof run) == 0 && NoteUpdate(note, 0) == 0;
    NoteClose(note);
  }
  DbClose(db);
  return ok;
}

// A figure of /proc/self/status in kilobytes: the peak resident set
// (VmHWM), or its anonymous part now (RssAnon); -1 when missing.
inline long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string name = field;
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
  return -1;
}

// Starts the peak resident set afresh.
inline void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

}  // namespace vorta::bench
