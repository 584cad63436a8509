// The MIME export of a document with pictures and an attachment: 20
// pictures and a 2 MB attachment, then 200 and 20 MB. The larger should
// take at most twelve times as long. The stream export should take at most
// 1.5 times what Python's email generator takes to write the same parts
// with base64 (its own process time, inside the interpreter). The peak
// resident memory an export adds, in a child process of its own, should
// stay below three times the attachment in every output. Ratios are
// counters of one run, in processor time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "export/install/install.h"
#include "export/mime/mime_export.h"
#include "files/attach/attachments.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/named_buffers.h"
#include "platform/core/settings.h"
#include "render/install.h"
#include "richtext/records/chain/core/record_convert.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Must fit in 16 bits, because PictureRecords writes the segment's data size as a U16. The Python
// script spells the same 8000 in its own loop, so the two change together.
constexpr std::uint32_t kPictureBytes = 8000;
// The most bytes StoreDocument gathers into one Body item before it appends that item and starts
// the next.
constexpr std::size_t kValueLimit = 60000;

// Builds a zeroed fixed part followed by the tail, then writes the signature at offset 0 and the
// total length, tail included, at offset 4. The fixed part must be at least 8 bytes for both to
// fit. LongRecord(124, 12, 8000 bytes) gives 8012 bytes, with 8012 at offset 4.
Bytes LongRecord(std::uint16_t signature, std::size_t fixed, const Bytes& tail = {}) {
  Bytes b(fixed, 0);
  b.insert(b.end(), tail.begin(), tail.end());
  PutU16(b.data(), 0, signature);
  PutU32(b.data(), 4, static_cast<std::uint32_t>(b.size()));
  return b;
}

// One picture: a GIF's first bytes and noise, in one segment.
std::vector<Bytes> PictureRecords(int index) {
  Bytes data(kPictureBytes);
  // The cast keeps the low 8 bits, so with index 0 the byte at 9 is 279 - 256 = 23. The index
  // shifts every byte, which keeps the pictures of one document distinct up to 256 of them; the
  // larger document has 200.
  for (std::uint32_t i = 0; i < kPictureBytes; ++i) data[i] = static_cast<std::uint8_t>(i * 31 + index);
  std::memcpy(data.data(), "GIF89a", 6);
  Bytes header = LongRecord(125, 32);
  PutU16(header.data(), 8, 1);
  PutU32(header.data(), 16, kPictureBytes);
  PutU32(header.data(), 20, 1);
  Bytes segment = LongRecord(124, 12, data);
  PutU16(segment.data(), 8, static_cast<std::uint16_t>(data.size()));
  PutU16(segment.data(), 10, static_cast<std::uint16_t>(data.size()));
  // The 0xFF in the second byte is what StoreDocument tests to read a two-byte signature. The text
  // is the same "p." that the Python message puts after each image.
  Bytes run = {0x85, 0xFF, 10, 0, 1, 0, 0, 10, 'p', '.'};
  return {LongRecord(153, 32), header, segment, run};
}

// Replaces the note's Body with the pictures' records and adds one attachment, returning 0 on
// success and otherwise the first failing status. Records are packed whole into Body items, so
// none is split between two of them.
Status StoreDocument(NewBody& body, int pictures, std::size_t attachment) {
  ItemDelete(body.note, "Body", 4);
  KeldoRTItem converter(body.item.ItemBase::session, nullptr);
  Bytes value;
  // Appends what has been gathered as one more item named Body. An empty value appends nothing and
  // counts as success, so the final call needs no test of its own.
  auto flush = [&]() -> Status {
    if (value.empty()) return 0;
    const Status s = ItemAppend(body.note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
    value.clear();
    return s;
  };
  for (int p = 0; p < pictures; ++p)
    for (const Bytes& r : PictureRecords(p)) {
      // Goes in as the record's size in memory; after the conversion it is used as the size of the
      // stored form, so the lines below must not go back to r.size().
      std::uint32_t length = static_cast<std::uint32_t>(r.size());
      // LongRecord's signatures are below 256, so their second byte is 0 and the first alone is
      // the signature: 125 is stored as 7D 00 and read as 125. The text run has 0xFF there and
      // needs both bytes, giving 0xFF85.
      const std::uint16_t signature = r[1] == 0xFF ? GetU16(r.data(), 0) : r[0];
      const std::uint8_t* stored = RecordToCanonical(&converter, r.data(), signature, &length);
      if (stored == nullptr) return 1;
      // The extra 1 leaves room for the pad byte, whether or not it is needed. With 59990 bytes
      // gathered, a record of 10 makes 60001 and starts a new item.
      if (value.size() + length + 1 > kValueLimit)
        if (Status s = flush(); s != 0) return s;
      value.insert(value.end(), stored, stored + length);
      // Keeps each record at an even offset within its item.
      if (length % 2 != 0) value.push_back(0);
    }
  if (Status s = flush(); s != 0) return s;
  std::string content(attachment, '\0');
  // The index is a 64-bit size_t, so the product does not wrap at 32 bits and the bytes equal
  // those of the Python script's blob. Index 1 gives 2654435761 >> 13 = 324027, whose low byte is
  // 187.
  for (std::size_t i = 0; i < attachment; ++i) content[i] = static_cast<char>((i * 2654435761u) >> 13);
  if (Status s = AttachBufferAsFile(NoteGetDb(body.note), body.note, "data.bin", content.data(),
                                    static_cast<std::uint32_t>(content.size()));
      s != 0)
    return s;
  return NoteUpdate(body.note, 1);
}

enum class Out { kStream, kItem, kBuffer };

// Links the note, item and chunk afresh before each export, then fills the request for one of the
// three outputs. The request holds bare pointers, so the path, buffer and length they point to are
// locals that outlive the call.
Status Export(NewBody& body, Out out) {
  ConnectItemToNote(&body.item, body.note, "Body", 0);
  body.chunk.item = &body.item;
  body.item.defaultChunk = &body.chunk;
  MimeExport r;
  r.item = &body.item;
  r.htmlPartHeader = "Content-Type: text/html; charset=\"us-ascii\"";
  r.htmlDialect = "HTML";
  r.fullExport = 1;
  const std::string path = DataDirectory() + "/bench-parts.eml";
  if (out == Out::kStream) {
    r.outputName = path.c_str();
    r.toFile = 1;
    return ExportOneDocumentToMIME(r);
  }
  if (out == Out::kItem) {
    r.outputName = "MimeBody";
    r.mimeOptions = "Overwrite='Yes'";
    return ExportOneDocumentToMIME(r);
  }
  std::vector<char> buffer(65536);
  std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
  r.callerBuffer = buffer.data();
  r.callerLength = &length;
  // DISK: the attachment's base64 goes into the named text.
  r.renderOptions = "AttachmentHandling='DISK'";
  // The status is kept first so that the named text is released after a failed export too.
  const Status s = ExportDocumentToMIMEBuffer(r, 0);
  FreeNamedBuffer(body.item.ItemBase::session, kActOnTextBuffer);
  return s;
}

// The resident peak an export adds, in a child process, in bytes.
long ChildPeakBytes(NewBody& body, Out out, bool run) {
  // A resident peak does not go down within a process, so each output is measured in a fork of its
  // own. The child starts with the parent's resident pages, which is why callers subtract the
  // result of a child with run false.
  const pid_t pid = fork();
  if (pid == 0) {
    if (run) Export(body, out);
    // _exit skips the exit handlers and destructors, so the child does not tear down the store it
    // shares with the parent.
    _exit(0);
  }
  int status = 0;
  struct rusage usage {};
  // The pid is tested first because wait4 with -1 would wait for any child. Linux gives ru_maxrss
  // in kilobytes, hence the 1024 below.
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return 0;
  return usage.ru_maxrss * 1024L;
}

struct Setup {
  BenchStore store;
  Setup() {
    InstallRenderer();
    InstallDocumentExport();
  }
};

void BM_MimePartsScaling(benchmark::State& state) {
  Setup setup;
  // Declared after the setup, so the notes are destroyed before the store they live in.
  NewBody small(setup.store), large(setup.store);
  if (!setup.store.ready() || StoreDocument(small, 20, 2u << 20) != 0 || StoreDocument(large, 200, 20u << 20) != 0) {
    state.SkipWithError("the documents could not be made");
    return;
  }
  double few = 0, many = 0;
  Status a = 0, b = 0;
  for (auto _ : state) {
    few += CpuSeconds([&] { a = Export(small, Out::kStream); });
    many += CpuSeconds([&] { b = Export(large, Out::kStream); });
  }
  if (a != 0 || b != 0) state.SkipWithError("an export failed");
  state.counters["ten_times_ratio"] = few > 0 ? many / few : 0;
  state.counters["small_ms"] = few * 1e3 / static_cast<double>(state.iterations());
  state.counters["large_ms"] = many * 1e3 / static_cast<double>(state.iterations());
  // Peak memory per output over the large document, beyond a child that
  // does nothing.
  const long idle = ChildPeakBytes(large, Out::kStream, false);
  // Must equal the attachment size given to StoreDocument for the large document. A child peaking
  // at 95 MB against an idle one at 55 MB gives 40 / 20 = 2.0.
  const double size = 20.0 * (1 << 20);
  state.counters["stream_peak_over_attachment"] = (ChildPeakBytes(large, Out::kStream, true) - idle) / size;
  state.counters["items_peak_over_attachment"] = (ChildPeakBytes(large, Out::kItem, true) - idle) / size;
  state.counters["buffer_peak_over_attachment"] = (ChildPeakBytes(large, Out::kBuffer, true) - idle) / size;
}
BENCHMARK(BM_MimePartsScaling)->Unit(benchmark::kMillisecond)->Iterations(2);

// Python's generator writing the same parts: the HTML, the pictures and the
// attachment as base64, building and flattening the message.
constexpr char kGenerator[] = R"(import sys, time, io, email.generator
from email.message import EmailMessage
from email import policy
pictures, size, runs = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
gifs = []
for p in range(pictures):
    data = bytearray((i * 31 + p) & 255 for i in range(8000))
    data[0:6] = b'GIF89a'
    gifs.append(bytes(data))
blob = bytes(((i * 2654435761) >> 13) & 255 for i in range(size))
html = '<div>' + ''.join(f'<img src="cid:p{p}">p.' for p in range(pictures)) + '</div>'
start = time.process_time()
for _ in range(runs):
    m = EmailMessage(policy=policy.default)
    m['From'] = 'a@example.com'
    m['Subject'] = 'bench'
    m.set_content(html, subtype='html')
    for p, gif in enumerate(gifs):
        m.add_related(gif, 'image', 'gif', cid=f'<p{p}>')
    m.add_attachment(blob, 'application', 'octet-stream', filename='data.bin')
    out = io.BytesIO()
    email.generator.BytesGenerator(out, policy=policy.default).flatten(m)
print(time.process_time() - start)
)";

// Returns the processor seconds for all runs together, or 0 when the script could not be started
// or printed nothing; the caller turns that 0 into a ratio of 0.
double PythonSeconds(int pictures, std::size_t size, int runs) {
  const std::string script = DataDirectory() + "/parts-generator.py";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before popen starts Python.
  std::ofstream(script) << kGenerator;
  const std::string command = "/usr/bin/python3 " + script + " " + std::to_string(pictures) + " " +
                              std::to_string(size) + " " + std::to_string(runs);
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return 0;
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  return read ? std::atof(line) : 0;
}

void BM_StreamOverPython(benchmark::State& state) {
  Setup setup;
  NewBody body(setup.store);
  if (!setup.store.ready() || StoreDocument(body, 20, 2u << 20) != 0) {
    state.SkipWithError("the document could not be made");
    return;
  }
  double exported = 0;
  Status status = 0;
  int runs = 0;
  for (auto _ : state) {
    exported += CpuSeconds([&] { status = Export(body, Out::kStream); });
    ++runs;
  }
  if (status != 0) state.SkipWithError("the export failed");
  // The picture count and size repeat those given to StoreDocument, and runs repeats the loop's
  // count, so both totals cover the same work and divide directly.
  const double python = PythonSeconds(20, 2u << 20, runs);
  state.counters["stream_over_python"] = python > 0 ? exported / python : 0;
  state.counters["export_ms"] = exported * 1e3 / runs;
  state.counters["python_ms"] = python * 1e3 / runs;
}
BENCHMARK(BM_StreamOverPython)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
