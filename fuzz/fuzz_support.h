// Shared set-up of the fuzz harnesses: a data directory of their own, one
// library session for the process, and the input cut into NUL-terminated
// texts.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/platform_seams.h"

namespace vorta::fuzz {

// A fresh directory that the process uses as its data directory and its
// temporary directory, removed when the process ends, so that nothing a
// harness stores lands in the working tree. It lies in memory (/dev/shm)
// where the machine has that, so that harnesses whose inputs take database
// transactions run thousands of inputs a second rather than waiting on the
// disk; else under /tmp. The name is kept to the very end (never
// destroyed) for the removal.
inline const std::string& DataDirectory() {
  static const std::string* dir = [] {
    const char* parent = std::getenv("VORTA_FUZZ_TMP");  // scripts/fuzz's own, gone after a crash too
    std::string inMemory = std::string(parent != nullptr && *parent != '\0' ? parent : "/dev/shm") + "/vorta-fuzz-XXXXXX";
    char onDisk[] = "/tmp/vorta-fuzz-XXXXXX";
    const char* made = mkdtemp(inMemory.data());
    if (made == nullptr) made = mkdtemp(onDisk);
    auto* d = new std::string(made != nullptr ? made : "/tmp");
    SetDataDirectory(*d);
    setenv("TMPDIR", d->c_str(), 1);
    if (made != nullptr) {
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(DataDirectory(), ec);
      });
    }
    return d;
  }();
  return *dir;
}

// The platform state one input leaves for the next goes when the input
// ends (the log lines its calls wrote), so that an input frees all it took:
// else the fuzzer sees more allocations than frees and scans the whole heap
// for leaks after every such input. One is made first in each input.
class InputScope {
 public:
  InputScope() = default;
  ~InputScope() { LogClear(); }
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;
};

// The process's session, set up once and kept to the end.
inline KeldoSession* Session() {
  static KeldoSession* session = [] {
    DataDirectory();
    auto* s = new KeldoSession();
    if (SessionInit(s) != 0) std::abort();
    return s;
  }();
  return session;
}

// A database of the data directory, made and opened on the first call and
// kept open to the end (closed with every other handle at exit).
inline DbHandle Database(const char* file) {
  DataDirectory();
  DbHandle db = 0;
  if (DbCreate(file, "Fuzz") != 0 || DbOpen(file, &db) != 0) std::abort();
  // Exit handlers and statics end in the reverse order of their making, so
  // the tables a note uses must exist before the handler that closes every
  // note: one is made, given an item and closed first.
  NoteHandle first = 0;
  if (NoteCreate(db, &first) != 0 || ItemSetText(first, "Fuzz", "x") != 0 || NoteClose(first) != 0) std::abort();
  std::atexit([] { DbCloseAll(); });
  return db;
}

// A note of the database for one input, closed by the caller: an
// in-memory copy of an empty note made once per process, so that an input
// does not look a new universal id up in the file. The copies share the
// empty note's identity, so it serves inputs that never store their note.
inline NoteHandle ScratchNote(DbHandle db) {
  static const NoteHandle blank = [db] {
    NoteHandle made = 0;
    if (NoteCreate(db, &made) != 0) std::abort();
    return made;
  }();
  NoteHandle note = 0;
  if (NoteGetDb(blank) != db || NoteCopy(blank, &note) != 0) std::abort();
  return note;
}

// The input cut at its first `count - 1` zero bytes into `count` texts (the
// missing ones empty), each its own NUL-terminated copy.
inline std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> texts(count);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t cut = i + 1 < count ? rest.find('\0') : std::string_view::npos;
    texts[i] = std::string(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return texts;
}

// An exact heap copy of the bytes, so that a read past them shows.
inline std::unique_ptr<std::uint8_t[]> Exact(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  for (std::size_t i = 0; i < size; ++i) copy[i] = data[i];
  return copy;
}

}  // namespace vorta::fuzz
