// The import's drivers, each ratio measured within one run: the checked
// text parse of a 1 MB and a 10 MB page; the delimited marking over 1,000
// and 10,000 text records; and the MIME body's image rewrite over 100 and
// 1,000 cid: images of 100 KB, with the peak resident memory of a child
// process that holds the 1,000 parts (above what it shared with the bench
// at the fork) against their size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/ratio.h"
#include "files/codecs/mime_images.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/handlers/mime_image_refs.h"
#include "htmlimport/parse/delimited_html.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

// Times the checked text parse, the delimited marking and the image rewrite on inputs made in
// memory. The timing functions return the CPU seconds of one call, or -1 if it failed, and Ratio
// gets a small run and one ten times larger. The image parts are made once and used again in each
// iteration, while the export directory is emptied and the page parsed anew before each rewrite.
// The memory benchmark does the same rewrite in a forked child and gets one double back through a
// pipe.
std::string PageOfBytes(std::size_t bytes) {
  std::string page = "<html><head><title>t</title></head><body>";
  int i = 0;
  // The size is tested before a paragraph is added, so the page runs past the target by less than
  // one paragraph, one table and the closing tags.
  while (page.size() < bytes) {
    page += "<p class=c" + std::to_string(i % 50) + ">Some text <b>bold</b> <img src='i" + std::to_string(i) +
            ".png'> and <span style='color:red'>more</span>.</p>";
    // i goes up here, so image names do not repeat, and a table with another nested in it follows
    // each 200th paragraph.
    if (++i % 200 == 0) page += "<table><tr><td>a</td><td><table><tr><td>b</td></tr></table></td></tr></table>";
  }
  return page + "</body></html>";
}

double ParseSeconds(const std::string& page) {
  BeginCleanerRun();
  auto context = std::make_unique<ImportHtmlContext>();
  const double start = CpuSeconds();
  const Status s = ParseHtmlTextForImport(page.data(), static_cast<std::uint32_t>(page.size()), "indent", 1,
                                          context.get(), nullptr);
  const double took = CpuSeconds() - start;
  // The tree and the lexer are left in the context by the parse. They are freed after the clock
  // has stopped, whether or not the parse succeeded.
  FreeNode(context->tree);
  FreeLexer(context->lexer);
  return s == 0 ? took : -1;
}

void BM_CheckedTextParse(benchmark::State& state) {
  const std::string small = PageOfBytes(1u << 20), large = PageOfBytes(10u << 20);
  Ratio(state, [&] { return ParseSeconds(small); }, [&] { return ParseSeconds(large); });
}
BENCHMARK(BM_CheckedTextParse)->Iterations(2)->Unit(benchmark::kMillisecond);

// Makes a record of an 8-byte head and the text after it. The length counts both and is stored low
// byte first in bytes 2 and 3, so it must fit in 16 bits: the 19 characters of "plain text of a
// run" give 27, stored as 27 and 0.
RecordNode* TextRecord(const std::string& text) {
  RecordNode* n = AllocRecordNode();
  n->signature = SigTextRun;
  n->length = static_cast<std::uint32_t>(8 + text.size());
  // The brackets zero the buffer, so head bytes 4 to 7 are 0, and the one extra byte leaves a zero
  // after the text.
  n->data = new std::uint8_t[n->length + 1]();
  n->data[0] = 0x85;
  n->data[1] = 0xFF;
  n->data[2] = static_cast<std::uint8_t>(n->length);
  n->data[3] = static_cast<std::uint8_t>(n->length >> 8);
  std::memcpy(n->data + 8, text.data(), text.size());
  // Marks the buffer as the node's own; MarkSeconds releases records through FreeRecordNode alone.
  n->flags = NodeOwnsData;
  return n;
}

double MarkSeconds(int records) {
  ParsedItem item;
  for (int i = 0; i < records; ++i) {
    // Every third record, from the first on, holds a marked stretch: 334 of 1,000 and 3,334 of
    // 10,000.
    RecordNode* n = TextRecord(i % 3 == 0 ? "text before {{<b>stretch & more</b>}} after" : "plain text of a run");
    if (item.lastRecord == nullptr) item.firstRecord = n;
    else InsertRecordNodeAfter(item.lastRecord, n);
    item.lastRecord = n;
  }
  ImportHtmlContext context;
  char start[] = "{{", end[] = "}}";
  context.passthruStart = start;
  context.passthruEnd = end;
  const double begin = CpuSeconds();
  const Status s = MarkDelimitedTextAsHtml(&item, &context);
  const double took = CpuSeconds() - begin;
  // The markers are local arrays that the context does not own, so the pointers are taken out
  // before it is destroyed.
  context.passthruStart = context.passthruEnd = nullptr;
  // FreeRecordNode returns the node to go on with, so n is not read after it is freed. The walk
  // starts from the list as the marking left it.
  for (RecordNode* n = item.firstRecord; n != nullptr;) n = FreeRecordNode(nullptr, n);
  return s == 0 ? took : -1;
}

void BM_DelimitedMarking(benchmark::State& state) {
  Ratio(state, [] { return MarkSeconds(1000); }, [] { return MarkSeconds(10000); });
}
BENCHMARK(BM_DelimitedMarking)->Iterations(3)->Unit(benchmark::kMillisecond);

// 102,400 bytes, so 1,000 parts come to 102,400,000.
constexpr std::uint32_t kImageBytes = 100 * 1024;

// The export directory of one run, made empty.
std::string ExportDirectory() {
  static const std::string root = [] {
    char name[] = "/tmp/vorta-bench-XXXXXX";
    const char* made = mkdtemp(name);
    const std::string dir = made != nullptr ? made : "/tmp";
    SetDataDirectory(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(DataDirectory(), ec);
    });
    return dir;
  }();
  std::error_code ec;
  // Files of an earlier rewrite go with the directory. With the error code passed in, a failure
  // does not throw, and a directory that is not there yet is no error.
  std::filesystem::remove_all(std::filesystem::path(root) / "exp", ec);
  (void)OsMakeDirectory("exp");
  return root;
}

// Owns the list of parts and holds the page that names them. It is handed on by pointer or
// reference, as a copy would free the same list twice.
struct Images {
  MimeImageNode* head = nullptr;
  std::string page;
  ~Images() { FreeMimeImageList(head); }
};

void MakeImages(int count, Images* out) {
  // tail points at the link to fill next, first the head and then the last node's next, so the
  // list keeps the page's order without a case for the first node.
  MimeImageNode** tail = &out->head;
  out->page = "<html><body>";
  for (int i = 0; i < count; ++i) {
    // Zeroed memory leaves next null in the last node, which ends the list.
    auto* node = static_cast<MimeImageNode*>(std::calloc(1, sizeof(MimeImageNode)));
    const std::string id = "img" + std::to_string(i) + "@x";
    node->contentId = strdup(id.c_str());
    node->attachmentName = strdup(("image" + std::to_string(i) + ".png").c_str());
    node->kind = kMimeImagePng;
    node->length = kImageBytes;
    node->data = static_cast<std::uint8_t*>(std::malloc(kImageBytes));
    // Writing every byte makes the pages resident, which the memory benchmark needs. The fill
    // value repeats after 256 images: image 256 has the same bytes as image 0.
    std::memset(node->data, i & 0xFF, kImageBytes);
    *tail = node;
    tail = &node->next;
    out->page += "<p><img src='cid:" + id + "'></p>";
  }
  out->page += "</body></html>";
}

double AlterSeconds(const Images& images) {
  ExportDirectory();
  BeginCleanerRun();
  InitCleaner(1);
  HtmlParse parse;
  if (ParseMarkup(OpenInputFromString(images.page.data(), static_cast<std::uint32_t>(images.page.size())), false,
                  &parse) != 0)
    return -1;
  ImportHtmlContext context;
  context.exportDirectory = "exp";
  // The parts are only lent to the context; Images frees them later, so that further iterations
  // can use them.
  context.mimeImageParts = images.head;
  const double start = CpuSeconds();
  RecurseAlter(&context, parse.root, 1);
  const double took = CpuSeconds() - start;
  FreeParse(&parse);
  // linksChanged is tested as a flag and not as a count: it must be 1 for 100 images and for 1,000
  // alike.
  return context.lastStatus == 0 && context.linksChanged == 1 ? took : -1;
}

void BM_MimeImageRewrite(benchmark::State& state) {
  Images few, many;
  MakeImages(100, &few);
  MakeImages(1000, &many);
  Ratio(state, [&] { return AlterSeconds(few); }, [&] { return AlterSeconds(many); });
}
BENCHMARK(BM_MimeImageRewrite)->Iterations(2)->Unit(benchmark::kMillisecond);

// The second number in statm is the resident size in pages: 2,000 pages of 4,096 bytes give
// 8,192,000. If it can't be read the result is 0, and nothing is taken off the peak.
double ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A child that makes the 1,000 parts and writes them: its peak resident
// memory against the parts' bytes.
void BM_MimeImagePeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      // What the process holds before the work: the pages it shares with
      // the bench, the bench's freed memory given back first.
      malloc_trim(0);
      const double before = ResidentBytes();
      Images many;
      MakeImages(1000, &many);
      double ok = AlterSeconds(many);
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      // Linux gives ru_maxrss in units of 1,024 bytes, while before is in bytes. A failed rewrite
      // is sent on as -1.
      const double peak = ok < 0 ? -1 : static_cast<double>(usage.ru_maxrss) * 1024.0 - before;
      (void)!write(pipeEnds[1], &peak, sizeof peak);
      // Leaves without running the exit handlers copied from the bench, one of which removes the
      // data directory.
      _exit(0);
    }
    // With the bench's own write end closed, the read below ends even if the child dies without
    // writing; peak then stays -1.
    close(pipeEnds[1]);
    double peak = -1;
    (void)!read(pipeEnds[0], &peak, sizeof peak);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    if (peak < 0) {
      state.SkipWithError("the rewrite failed");
      return;
    }
    // 1.0 means a peak as large as the parts themselves; 153,600,000 bytes would give 1.5.
    state.counters["peak_over_parts"] = peak / (1000.0 * kImageBytes);
  }
}
BENCHMARK(BM_MimeImagePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
