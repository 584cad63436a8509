// The image handler's cost against its input, each ratio within one run:
// a page of data: pictures with 10 MB of data against one with 1 MB
// (parsed and converted); one 10 MB data: picture against decoding its
// base64 and writing its records directly; and the peak resident memory
// of importing the 10 MB page against the page's size (in a child
// process, whose high-water mark is reset first).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "files/codecs/base64.h"
#include "foundation/base/session.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/para/image_records.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

constexpr std::size_t kMegabyte = 1 << 20;
// A page holds whole pictures only: 1 MB gives 10 of them and 10 MB gives 102, so the larger page
// has 10.2 times the pictures.
constexpr std::size_t kPictureBytes = 100 * 1024;

// A GIF header of 64 by 48 and filler: the records take the bytes as they are.
std::vector<std::uint8_t> Gif(std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  // The length is given as 10 because the literal contains zero bytes: six for the signature, then
  // 64 and 48 as two-byte numbers with the low byte first. A size below 10 would make this copy
  // run past the buffer.
  std::memcpy(bytes.data(), "GIF89a\x40\x00\x30\x00", 10);
  // The fixed seed yields the same filler on every run, so timings compare equal data.
  std::uint32_t seed = 7;
  for (std::size_t i = 10; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  // Four characters for each whole group of three bytes, plus 8 that cover a last partial group.
  // For 102,400 bytes that is 34,133 * 4 + 8 = 136,540, where the encoding needs 136,536. The
  // resize then cuts the text to the length the encoder returns.
  std::string text(bytes.size() / 3 * 4 + 8, '\0');
  text.resize(Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), bytes.data(),
                           static_cast<std::uint32_t>(bytes.size()), nullptr, 0, 0));
  return text;
}

// A page whose data: pictures hold `data` bytes in pictures of `each`.
std::string Page(std::size_t data, std::size_t each) {
  // The picture is encoded once and its markup repeated, so building the page costs little and
  // every img has identical data.
  const std::string picture = "<p><img alt='p' src='data:image/gif;base64," + Base64(Gif(each)) + "'></p>\n";
  std::string page = "<html><body>\n";
  page.reserve(picture.size() * (data / each) + 64);
  for (std::size_t n = 0; n < data / each; ++n) page += picture;
  return page + "</body></html>";
}

// A note's item, an operation and an import context that receives its chain.
class Import {
 public:
  Import() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/vorta-images-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // The data directory is set before the session and the database are made, so that bench.rzd
    // lands in the temporary directory.
    SetDataDirectory(dir_);
    InstallHtmlImport();
    session_ = new KeldoSession();
    SessionInit(session_);
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db_);
    NoteCreate(db_, &note_);
    item_ = new KeldoRTItem(session_, nullptr);
    ConnectItemToNote(item_, note_, "Body", 1);
  }
  ~Import() {
    // Takes things down in the reverse of the constructor's order: the item goes first because it
    // was made with the session and connected to the note, and the directory goes last, once the
    // databases are closed.
    delete item_;
    NoteClose(note_);
    ReleaseRecordSession(session_);
    SessionTeardown(session_);
    delete session_;
    DbCloseAll();
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Converts every img of the page; the seconds it took, or -1.
  double Convert(const std::string& html, bool parse) {
    // The page is parsed in either mode; the parse argument only chooses whether that time counts.
    // Both results include the setup and teardown in Run and the freeing of the tree.
    const double start = CpuSeconds();
    BeginCleanerRun();
    InitCleaner(1);
    HtmlParse page;
    if (ParseMarkup(OpenInputFromString(html.data(), static_cast<std::uint32_t>(html.size())), false, &page) != 0)
      return -1;
    const double parsed = CpuSeconds();
    bool ok = true;
    Run([&](OperationState* state, ImportHtmlContext* c) {
      // The tree and lexer are only lent to the context. They are taken back before Run frees the
      // context, and the page is freed once, by FreeParse below.
      c->tree = page.root;
      c->lexer = page.lexer;
      ok = Walk(state, c, page.root);
      c->tree = nullptr;
      c->lexer = nullptr;
    });
    FreeParse(&page);
    const double end = CpuSeconds();
    if (!ok) return -1;
    return parse ? end - start : end - parsed;
  }
  // Decodes the base64 and writes the picture's records, as the handler does.
  double Direct(const std::string& text) {
    // The clock starts outside Run, as the one in Convert does, so both sides of the comparison
    // carry the same cost for the operation state and context.
    const double start = CpuSeconds();
    bool ok = true;
    Run([&](OperationState* state, ImportHtmlContext*) {
      // Four characters decode to at most three bytes, and the extra 3 leave room for a remainder
      // that the division drops.
      std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
      const std::uint32_t length = Base64Decode(text.data(), bytes.data(), static_cast<std::uint32_t>(text.size()),
                                                static_cast<std::uint32_t>(bytes.size()));
      ImageRecordOptions options;
      ok = ImageBufferToRecords(bytes.data(), length, 1, &state->writer, options, false) == 0;
    });
    return ok ? CpuSeconds() - start : -1;
  }

 private:
  template <typename Work>
  void Run(Work work) {
    // Each call gets a fresh operation state and context, while the session, database, note and
    // item are shared by all calls on this Import.
    OperationState* state = CreateOperationState(session_);
    state->item = item_;
    state->itemDatabase = db_;
    state->itemNote = note_;
    auto* c = new ImportHtmlContext();
    c->session = session_;
    c->basePtSize = 10;
    state->writer.importContext = c;
    {
      // The inner block ends this scope object while the context is still alive, because it holds
      // the address of the context's builder.
      const ImportContextScope builders(&c->builder);
      work(state, c);
    }
    // The writer's pointer is cleared first, then the chain is freed through the context, and only
    // then the context itself.
    state->writer.importContext = nullptr;
    FreeImportChain(c);
    delete c;
    FreeOperationState(state);
  }
  bool Walk(OperationState* state, ImportHtmlContext* c, HtmlNode* node) {
    for (HtmlNode* n = node; n != nullptr; n = n->next) {
      // Visits nodes in document order and stops at the first image whose conversion returns a
      // nonzero status; the false then passes up through every level of the recursion.
      if (n->type == NodeStartTag && n->element != nullptr && std::strcmp(n->element, "img") == 0 &&
          ConvertHtmlImage(state, c, n, 1) != 0)
        return false;
      if (!Walk(state, c, n->content)) return false;
    }
    return true;
  }

  std::string dir_;
  KeldoSession* session_ = nullptr;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  KeldoRTItem* item_ = nullptr;
};

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
  return -1;
}

void BM_PeakMemoryOfTenMegabytes(benchmark::State& state) {
  // Built before the fork, so the page is already in memory when the child takes its starting
  // figure and doesn't count as growth.
  const std::string page = Page(10 * kMegabyte, kPictureBytes);
  double ratio = 0;
  for (auto _ : state) {
    int pipe_[2];
    if (pipe(pipe_) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_[0]);
      // Created after the fork, so the session and the database belong to the child alone.
      Import import;
      // Memory the parent freed is given back first: it would hide what the import takes.
      malloc_trim(0);
      // Writing 5 resets the peak resident size to the current one. The unnamed stream is
      // destroyed at the end of the statement, which flushes the write before the next line reads
      // the status.
      std::ofstream("/proc/self/clear_refs") << "5";
      const long start = StatusKilobytes("VmRSS:");
      const bool ok = import.Convert(page, true) >= 0;
      const long peak = StatusKilobytes("VmHWM:");
      // The status figures are in kilobytes. A start of 40,000 and a peak of 65,600 give 25,600 *
      // 1024 = 26,214,400 bytes; a failed import or a missing field gives -1.
      const double grown = ok && start >= 0 && peak >= 0 ? static_cast<double>(peak - start) * 1024 : -1;
      if (write(pipe_[1], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown)) _exit(1);
      // _exit leaves the child without running the exit handlers and stream flushes it inherited
      // from the parent.
      _exit(0);
    }
    // The parent closes its write end so that read sees the end of the pipe if the child dies
    // before writing, instead of waiting forever.
    close(pipe_[1]);
    double grown = -1;
    if (read(pipe_[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown)) grown = -1;
    close(pipe_[0]);
    // Reaps the child; its exit status isn't needed because a missing or short result has already
    // become -1.
    waitpid(child, nullptr, 0);
    if (grown < 0) {
      state.SkipWithError("the child's import failed");
      return;
    }
    ratio = grown / static_cast<double>(page.size());
  }
  state.counters["page_mb"] = static_cast<double>(page.size()) / kMegabyte;
  state.counters["peak_over_page"] = ratio;
}
BENCHMARK(BM_PeakMemoryOfTenMegabytes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DataPagesGrowth(benchmark::State& state) {
  Import import;
  const std::string small = Page(kMegabyte, kPictureBytes);
  const std::string large = Page(10 * kMegabyte, kPictureBytes);
  Ratio(
      state, [&] { return import.Convert(small, true); }, [&] { return import.Convert(large, true); },
      {.ratio = "ten_times_ratio", .first = "one_mb_ms", .second = "ten_mb_ms", .failure = "an import failed"});
}
BENCHMARK(BM_DataPagesGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OneLargePictureAgainstDecoding(benchmark::State& state) {
  Import import;
  // The same text goes to both sides, bare for Direct and inside an img for Convert, whose parse
  // time is left out. The ratio is then the handler's own cost over decoding and writing records.
  const std::string text = Base64(Gif(10 * kMegabyte));
  const std::string page = "<img src='data:image/gif;base64," + text + "'>";
  Ratio(
      state, [&] { return import.Direct(text); }, [&] { return import.Convert(page, false); },
      {.ratio = "handler_ratio", .first = "decode_and_records_ms", .second = "handler_ms",
       .failure = "an import failed"});
}
BENCHMARK(BM_OneLargePictureAgainstDecoding)->Iterations(3)->Unit(benchmark::kMillisecond);


}  // namespace
}  // namespace vorta

