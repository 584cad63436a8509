// Durability: a process killed while it updates many notes leaves a
// database that opens, with every note whole, either old or new.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/store/base/store_status.h"
#include "store_fixture.h"

namespace vorta::testing {
namespace {

// Forks a writer that rewrites the same notes without end, kills it with SIGKILL partway through a
// pass, then reopens the database and checks each note. Fill stamps one generation number into
// several items, and Check gives that number back only if they agree, so a note mixed from two
// updates comes out as -1. The writer sends one byte through a pipe for each stored note, which
// ties the kill to progress and not to time alone. The three rounds share one database file, and
// their generation numbers rise from round to round.
constexpr int kNotes = 40;
constexpr int kParts = 4;
constexpr std::size_t kPartSize = 40000;

// Writes generation `gen` into every item of a note.
Status Fill(NoteHandle note, int gen) {
  if (Status s = ItemSetText(note, "Gen", std::to_string(gen)); s != st::kOk) return s;
  // ItemAppend adds a further Body item, so the parts of the previous generation have to go first;
  // otherwise Check would meet them and return -1.
  ItemDelete(note, "Body", 4);
  // The letter repeats after 26 generations: 27 gives 'B', as 1 does. Gen and GenNumber tell such
  // generations apart.
  std::string part(kPartSize, static_cast<char>('A' + gen % 26));
  for (int p = 0; p < kParts; ++p) {
    part[0] = static_cast<char>('0' + p);
    Status s = ItemAppend(note, 0, "Body", 4, item_type::kComposite, part.data(),
                          static_cast<std::uint32_t>(part.size()));
    if (s != st::kOk) return s;
  }
  return ItemSetNumber(note, "GenNumber", gen);
}

// The generation of a whole note, or -1 when its items disagree.
int Check(NoteHandle note) {
  int gen = std::stoi(Text(note, "Gen"));
  double number = -1;
  if (!ItemGetNumber(note, "GenNumber", &number) || number != gen) return -1;
  BlockId item, value;
  std::uint32_t len = 0;
  int parts = 0;
  for (Status s = ItemInfo(note, "Body", 4, &item, nullptr, &value, &len); s == st::kOk;
       s = ItemInfoNext(note, item, "Body", 4, &item, nullptr, &value, &len)) {
    std::vector<std::uint8_t> v = Value(value, len);
    // A stored value is two bytes longer than what Fill appended: v[2] is the part digit and the
    // generation letter starts at index 3. The digit must equal the running count, so a repeated
    // or reordered part fails here.
    if (v.size() != kPartSize + 2 || v[2] != '0' + parts) return -1;
    for (std::size_t i = 3; i < v.size(); ++i)
      if (v[i] != 'A' + gen % 26) return -1;
    ++parts;
  }
  // A missing last part passes the loop unnoticed; only the count catches it.
  return parts == kParts ? gen : -1;
}

using CrashTest = StoreTest;

TEST_F(CrashTest, KilledWhileUpdatingLeavesEachNoteOldOrNew) {
  std::vector<NoteId> ids;
  {
    DbHandle db = NewDb("crash.rzd");
    for (int i = 0; i < kNotes; ++i) {
      NoteHandle note = 0;
      ASSERT_EQ(NoteCreate(db, &note), st::kOk);
      ASSERT_EQ(Fill(note, 0), st::kOk);
      ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
      ids.push_back(NoteGetId(note));
      NoteClose(note);
    }
    // Closed before the fork, because a SQLite connection must not be carried into a child
    // process.
    DbCloseAll();
  }
  // Three runs, killed at different moments of their second pass.
  for (int round = 0; round < 3; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipefd[0]);
      DbHandle db = 0;
      // Leaving through _exit keeps the child out of the parent's test cleanup. Codes 2, 3 and 4
      // tell a failed open, update and report apart.
      if (DbOpen("crash.rzd", &db) != st::kOk) _exit(2);
      for (int gen = 1 + 10 * round;; ++gen) {
        for (NoteId id : ids) {
          NoteHandle note = 0;
          if (NoteOpen(db, id, 0, &note) != st::kOk || Fill(note, gen) != st::kOk ||
              NoteUpdate(note, 0) != st::kOk)
            _exit(3);
          NoteClose(note);
          char tick = 1;
          if (write(pipefd[1], &tick, 1) != 1) _exit(4);
        }
      }
    }
    // With the parent's copy of the write end closed, read returns 0 once the child is gone, so a
    // writer that fails ends the loop below and does not hang it.
    close(pipefd[1]);
    int done = 0;
    char tick;
    while (done < kNotes + kNotes / 2 && read(pipefd[0], &tick, 1) == 1) ++done;
    // Sixty ticks mean that the first pass over 40 notes is done and 20 notes of the second are
    // stored. The added wait of 0, 700 or 1400 microseconds shifts the kill to another point of an
    // update.
    usleep(static_cast<useconds_t>(700 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipefd[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    ASSERT_GE(done, kNotes + kNotes / 2);

    DbHandle db = 0;
    ASSERT_EQ(DbOpen("crash.rzd", &db), st::kOk);
    int lowest = 1 << 30, highest = -1;
    for (NoteId id : ids) {
      NoteHandle note = 0;
      ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk) << id;
      int gen = Check(note);
      ASSERT_GE(gen, 0) << "note " << id << " is not whole";
      lowest = std::min(lowest, gen);
      highest = std::max(highest, gen);
      NoteClose(note);
    }
    // Every note was updated in this run; the pass in progress splits old from new.
    EXPECT_GE(lowest, 1 + 10 * round);
    // In round 1 the first pass writes 11 and the second 12, so a kill in the second pass leaves
    // only these two.
    EXPECT_LE(highest - lowest, 1);
    DbCloseAll();
  }
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("crash.rzd", &db), st::kOk);
  // The database keeps working.
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, ids[0], 0, &note), st::kOk);
  ASSERT_EQ(Fill(note, 99), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
}

}  // namespace
}  // namespace vorta::testing
