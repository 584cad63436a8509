// ReadMimeTextPart of one text part whose body is an attached object, in
// one run:
//   base64 UTF-8 text/html, 10 MB           within 12x 1 MB
//   quoted-printable ISO-8859-1, 10 MB      within 12x 1 MB
//   the 10 MB base64 part                   within 0.5x the time Python's
//                                           email parser (policy default)
//                                           takes to parse the message and
//                                           get_content() the part
//   peak memory added by that read          within 3x the message
// Times are this thread's CPU time (the machine is shared); Python reports
// its own process CPU time for the parse and the read alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/support/ratio.h"
#include "export/mimeread/mime_text.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr std::size_t kOneMb = 1u << 20;

constexpr char kPythonReader[] = R"(import email, sys, time
from email import policy
data = open(sys.argv[1], 'rb').read()
best = None
for _ in range(3):
    start = time.process_time()
    msg = email.message_from_bytes(data, policy=policy.default)
    text = msg.get_content()
    took = time.process_time() - start
    best = took if best is None else min(best, took)
print(best)
)";

// HTML paragraphs with accented and wider characters, about `bytes` long.
std::string Html(std::size_t bytes) {
  std::string s = "<!DOCTYPE html><html><body>\r\n";
  for (int line = 0; s.size() < bytes; ++line)
    s += "<p>line " + std::to_string(line) + " caf\xC3\xA9 \xE2\x82\xAC na\xC3\xAFve text of the mail</p>\r\n";
  return s + "</body></html>\r\n";
}

// Latin-1 text as quoted-printable, lines of at most 76 characters.
std::string QuotedLatin1(std::size_t bytes) {
  std::string s;
  for (int line = 0; s.size() < bytes; ++line) s += "line " + std::to_string(line) + " caf=E9 au lait, cr=E8me =\r\nbr=FBl=E9e\r\n";
  return s;
}

std::string Base64Lines(const std::string& bytes) {
  std::string out(Base64EncodedLength(static_cast<std::uint32_t>(bytes.size()), base64_mode::kCrLf, 1) + 1, '\0');
  const std::uint32_t n = Base64Encode(out.data(), static_cast<std::uint32_t>(out.size()), bytes.data(),
                                       static_cast<std::uint32_t>(bytes.size()), nullptr, base64_mode::kCrLf, 1);
  out.resize(n);
  return out;
}

// The peak starts again from the present size (Linux: clear_refs 5).
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w"); f != nullptr) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

std::size_t PeakKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  std::size_t kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoul(line + 6, nullptr, 10);
  std::fclose(f);
  return kb;
}

struct Fixture {
  std::string dir = test_support::OpenTempStore("mime-read-bench");
  std::unique_ptr<KeldoSession> session = test_support::NewSession();
  DbHandle db = 0;
  NoteHandle html1 = 0, html10 = 0, qp1 = 0, qp10 = 0;
  std::size_t message10 = 0;

  Fixture() {
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db);
    const std::string big = Base64Lines(Html(10 * kOneMb));
    const char* htmlHeaders = "Content-Type: text/html; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n";
    const char* qpHeaders =
        "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n";
    html1 = Message(htmlHeaders, Base64Lines(Html(kOneMb)));
    html10 = Message(htmlHeaders, big);
    qp1 = Message(qpHeaders, QuotedLatin1(kOneMb));
    qp10 = Message(qpHeaders, QuotedLatin1(10 * kOneMb));
    const std::string eml = std::string("From: a@example.com\r\nTo: b@example.com\r\nSubject: Bench\r\n"
                                        "MIME-Version: 1.0\r\n") + htmlHeaders + "\r\n" + big;
    message10 = eml.size();
    OsWriteFile("ten.eml", {reinterpret_cast<const std::uint8_t*>(eml.data()), eml.size()});
    OsWriteFile("reader.py", {reinterpret_cast<const std::uint8_t*>(kPythonReader), std::strlen(kPythonReader)});
  }
  ~Fixture() {
    for (NoteHandle n : {html1, html10, qp1, qp10}) NoteClose(n);
    DbClose(db);
    SessionTeardown(session.get());
    DbCloseAll();
    test_support::RemoveTempDir(dir);
  }

  // One part item whose body is the attached object "body.txt".
  NoteHandle Message(const char* headers, const std::string& body) {
    NoteHandle note = 0;
    NoteCreate(db, &note);
    AttachBufferAsFile(db, note, "body.txt", body.data(), static_cast<std::uint32_t>(body.size()));
    MimePart part;
    part.flags = kMimePartBodyInFile;
    part.headers = headers;
    part.body = "body.txt";
    MimePartAppend(note, "Body", part);
    return note;
  }

  double Read(NoteHandle note, const char* type) {
    char* text = nullptr;
    std::uint32_t length = 0;
    const double start = bench::CpuSeconds();
    const Status s = ReadMimeTextPart(note, "Body", type, 1, 1, &text, &length);
    const double took = bench::CpuSeconds() - start;
    std::free(text);
    return s == 0 && length > 0 ? took : -1;
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_ReadBase64Html10MbAgainst1Mb(benchmark::State& state) {
  Fixture& f = TheFixture();
  bench::Ratio(
      state, [&] { return f.Read(f.html1, "text/html"); }, [&] { return f.Read(f.html10, "text/html"); },
      {.ratio = "ten_times_ratio", .first = "one_mb_ms", .second = "ten_mb_ms", .failure = "the read failed"});
}
BENCHMARK(BM_ReadBase64Html10MbAgainst1Mb)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadQuotedLatin110MbAgainst1Mb(benchmark::State& state) {
  Fixture& f = TheFixture();
  bench::Ratio(
      state, [&] { return f.Read(f.qp1, "text/plain"); }, [&] { return f.Read(f.qp10, "text/plain"); },
      {.ratio = "ten_times_ratio", .first = "one_mb_ms", .second = "ten_mb_ms", .failure = "the read failed"});
}
BENCHMARK(BM_ReadQuotedLatin110MbAgainst1Mb)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Python side runs in its own process on the same message.
void BM_ReadBase64HtmlAgainstPythonParser(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string base = f.dir + "/";
  bench::Ratio(
      state,
      [&] {
        std::string out;
        if (test_support::RunCommand("/usr/bin/python3 " + base + "reader.py " + base + "ten.eml", &out) != 0)
          return -1.0;
        return std::atof(out.c_str());
      },
      [&] { return f.Read(f.html10, "text/html"); },
      {.ratio = "ratio_to_python", .first = "python_ms", .second = "ours_ms", .failure = "a read failed"});
}
BENCHMARK(BM_ReadBase64HtmlAgainstPythonParser)->Unit(benchmark::kMillisecond)->Iterations(2);

// The process's peak, started again from its present size just before the
// read.
void BM_ReadBase64HtmlPeakMemory(benchmark::State& state) {
  Fixture& f = TheFixture();
  ResetPeak();
  const std::size_t before = PeakKb();
  for (auto _ : state) {
    if (f.Read(f.html10, "text/html") < 0) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  const double added = static_cast<double>(PeakKb() - before) * 1024;
  state.counters["added_mb"] = added / kOneMb;
  state.counters["message_mb"] = static_cast<double>(f.message10) / kOneMb;
  state.counters["ratio_to_message"] = added / static_cast<double>(f.message10);
}
BENCHMARK(BM_ReadBase64HtmlPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
