// A collection's EPUB export as a script runs it, in one run:
// - ExportToEPub of 10,000 one-paragraph documents against 1,000: at most
//   12 times as long, and a peak resident set at most twice as large (the
//   peak is reset before each);
// - the archive step alone, the package's entries written again from
//   memory through the zip writer in the same order and compression: at
//   most 1.5 times `zip -q -X -r` of the same files on disk;
// - the whole export of 1,000 documents against ExportToHTML of the same
//   collection plus `zip -q -X -r` of its files: at most 1.5 times.
// Times are processor times: this thread's for the library, the child's
// for zip.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/collection_docs.h"
#include "bench/support/ratio.h"
#include "files/zip/zipstor.h"
#include "foundation/base/session.h"
#include "platform/os/os_path.h"
#include "platform/runtime/script_host.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using bench::MakeDatabase;
using bench::ResetPeak;
using bench::StatusKilobytes;

// The counter names 1k_ms, 10k_ms, 1k_peak_kb and 10k_peak_kb spell these two sizes out, so a
// changed count needs new names there.
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;
constexpr char kOptions[] = "RenderWithForm='No'";

// Processor seconds the finished children took so far.
double ChildSeconds() {
  rusage u{};
  // RUSAGE_CHILDREN covers only children that have ended and been waited for. std::system waits
  // for its shell, so the difference of two readings around it is the cost of that command.
  getrusage(RUSAGE_CHILDREN, &u);
  // User and system time are added, whole seconds first and then microseconds: 1 s 250,000 us of
  // user time and 0 s 500,000 us of system time give 1.75.
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
// The child's processor seconds of a shell command, or -1 when it fails.
double CommandSeconds(const std::string& command) {
  const double start = ChildSeconds();
  if (std::system(command.c_str()) != 0) return -1;
  return ChildSeconds() - start;
}
std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    // Exactly the n bytes read are appended, so zero bytes in the output survive; a read of 0 ends
    // the loop. If the pipe cannot be opened the result is an empty string.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}
// The path on disk for a name the library resolves itself, needed where a shell tool opens the
// same file. A name that cannot be mapped comes back unchanged.
std::string Host(const std::string& name) {
  std::string host;
  return OsMapPath(name, &host) == 0 ? host : name;
}

struct Bench {
  std::string dir;
  ScriptHost host;
  bool ready = false;
  explicit Bench(bool small = true, bool large = true) {
    dir = test_support::OpenTempStore("epub-bench");
    ScriptError error;
    // The steps run left to right and stop at the first failure: the databases are made only once
    // the store is open and the module loaded, and a size that was not asked for counts as
    // success.
    ready = !dir.empty() && host.Load(VORTA_MODULE_PATH, 0, &error) == 0 && (!small || MakeDatabase("small.rzd", kSmall)) &&
            (!large || MakeDatabase("large.rzd", kLarge));
    if (ready) host.Create("KeldoSession");
  }
  // Collections must be declared after their Bench: locals are destroyed in reverse order, so the
  // references are released before the module is unloaded here.
  ~Bench() {
    host.Unload();
    test_support::CloseTempStore(dir);
  }
  ObjectRef Collection(const char* database) {
    CallResult made = host.Create("KeldoCollection");
    if (!made.ok()) return {};
    ObjectRef c = made.value.object();
    std::vector<ScriptValue> args{"", database, "SELECT @All"};
    if (!host.Call(c, "AddByFormula", args).ok()) return {};
    return c;
  }
  // Processor seconds of one script call, or -1 when the call fails or returns 0. The clock is
  // stopped before the result is examined.
  double Time(const ObjectRef& c, const char* method, std::vector<ScriptValue> args) {
    const double start = bench::CpuSeconds();
    const CallResult r = host.Call(c, method, args);
    const double seconds = bench::CpuSeconds() - start;
    return r.ok() && r.value.integer() != 0 ? seconds : -1;
  }
};

void BM_ExportToEPub10kTo1k(benchmark::State& state) {
  Bench b;
  if (!b.ready) {
    state.SkipWithError("the store or the library could not be set up");
    return;
  }
  const ObjectRef small = b.Collection("small.rzd");
  const ObjectRef large = b.Collection("large.rzd");
  long smallPeak = 0, largePeak = 0;
  bench::Ratio(
      state,
      [&] {
        // The high-water mark never falls by itself, so without the reset it would still include
        // the building of the databases and, for the second side, the first export.
        ResetPeak();
        const double s = b.Time(small, "ExportToEPub", {"small.epub", kOptions});
        smallPeak = StatusKilobytes("VmHWM:");
        return s;
      },
      [&] {
        ResetPeak();
        const double s = b.Time(large, "ExportToEPub", {"large.epub", kOptions});
        largePeak = StatusKilobytes("VmHWM:");
        return s;
      },
      {"time_ratio", "1k_ms", "10k_ms", "an export failed"});
  // A small peak of 0 means no usable reading and gives the ratio 0. With 80,000 KB and 120,000 KB
  // the ratio is 1.5.
  state.counters["peak_ratio"] = smallPeak > 0 ? static_cast<double>(largePeak) / static_cast<double>(smallPeak) : 0;
  state.counters["1k_peak_kb"] = static_cast<double>(smallPeak);
  state.counters["10k_peak_kb"] = static_cast<double>(largePeak);
}
// The fixed count keeps the benchmark library from repeating the export to fill its minimum run
// time.
BENCHMARK(BM_ExportToEPub10kTo1k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The package's entries in archive order with their bytes.
struct Entry {
  std::string name;
  std::string bytes;
};
std::vector<Entry> ReadPackage(const std::string& package, const std::string& unpacked) {
  std::vector<Entry> entries;
  // The directory is cleared first because the zip side later packs it from disk, and leftover
  // files would give that side more to do than the entries returned here.
  if (std::system(("rm -rf '" + unpacked + "' && unzip -q -o '" + package + "' -d '" + unpacked + "'").c_str()) != 0)
    return entries;
  // The order is taken from the archive's own listing, one name per line, since a directory walk
  // would not preserve it. An empty listing yields no entries, which the caller reports as a
  // failure.
  std::istringstream names(Output("unzip -Z1 '" + package + "'"));
  for (std::string name; std::getline(names, name);) {
    std::ifstream in(unpacked + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    entries.push_back({name, bytes.str()});
  }
  return entries;
}

void BM_EpubArchiveAgainstZip(benchmark::State& state) {
  Bench b(false, true);
  if (!b.ready) {
    state.SkipWithError("the store or the library could not be set up");
    return;
  }
  const ObjectRef large = b.Collection("large.rzd");
  // This export only prepares the input; its time is used just to detect failure.
  if (b.Time(large, "ExportToEPub", {"archive.epub", kOptions}) < 0) {
    state.SkipWithError("the export failed");
    return;
  }
  const std::string unpacked = b.dir + "/unpacked";
  const std::vector<Entry> entries = ReadPackage(Host("archive.epub"), unpacked);
  std::unique_ptr<KeldoSession> session = test_support::NewSession();
  if (entries.empty() || session == nullptr) {
    state.SkipWithError("the package could not be read back");
    return;
  }
  const std::string ours = b.dir + "/ours.zip", theirs = b.dir + "/theirs.zip";
  bench::Ratio(
      state,
      [&] {
        // zip updates an archive that already exists, so an old one is removed to make it write
        // from nothing.
        std::remove(theirs.c_str());
        return CommandSeconds("cd '" + unpacked + "' && zip -q -X -r '" + theirs + "' mimetype META-INF EPUB");
      },
      [&] {
        const double start = bench::CpuSeconds();
        ZipStorage* zip = ZipStorageCtor(new (std::nothrow) ZipStorage, session.get());
        bool ok = zip != nullptr && ZipExportOpen(zip, 0, ours.c_str()) == 0;
        // After the first failure `ok` stays false and the remaining steps are skipped, but the
        // storage is still destroyed below. The last argument is true for the mimetype entry
        // alone, which the EPUB container format wants first and uncompressed.
        for (const Entry& e : entries)
          ok = ok && ZipAddFile(zip, e.name.c_str(), e.bytes.data(), static_cast<std::uint32_t>(e.bytes.size()), true,
                                true, e.name == "mimetype") == 0;
        ok = ok && ZipExportClose(zip) == 0 && ZipExportSave(zip, ours.c_str()) == 0;
        if (zip != nullptr) ZipStorageDeletingDtor(zip, 1);
        // Read after the destructor, so releasing the writer's memory counts towards its time.
        const double seconds = bench::CpuSeconds() - start;
        return ok ? seconds : -1;
      },
      {"archive_ratio", "zip_ms", "writer_ms", "an archive could not be written"});
  state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_EpubArchiveAgainstZip)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EpubAgainstHtmlAndZip(benchmark::State& state) {
  Bench b(true, false);
  if (!b.ready) {
    state.SkipWithError("the store or the library could not be set up");
    return;
  }
  const ObjectRef html = b.Collection("small.rzd");
  const ObjectRef epub = b.Collection("small.rzd");
  const std::string files = b.dir + "/html";
  bench::Ratio(
      state,
      [&] {
        // Emptied before either clock starts, so zip packs only the files of this export and the
        // clean-up is not charged to it.
        std::system(("rm -rf '" + files + "' && mkdir -p '" + files + "'").c_str());
        const double exported = b.Time(html, "ExportToHTML", {"html/small.html", "HTML", "IncludeTOC='Yes'"});
        // The archive goes beside the packed directory, not into it, so zip does not meet its own
        // output.
        const double zipped = CommandSeconds("cd '" + files + "' && zip -q -X -r ../html.zip .");
        // Each part is tested before adding, because a sum could hide a failure: 3 seconds of
        // export and a failed zip would give 3 - 1 = 2, which looks like a valid time.
        return exported < 0 || zipped < 0 ? -1 : exported + zipped;
      },
      [&] { return b.Time(epub, "ExportToEPub", {"whole.epub", kOptions}); },
      {"whole_ratio", "html_and_zip_ms", "epub_ms", "an export failed"});
}
BENCHMARK(BM_EpubAgainstHtmlAndZip)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
