// MIME part items written out and mbox files read in, in one run:
//   WriteMimeItemsToFile, 10 MB in 200 parts     within 12x 1 MB in 20 parts
//   the same 10 MB write                         within the time Python's
//                                                BytesGenerator (policy
//                                                default) takes to write the
//                                                message parsed from its bytes
//   CreateMimeFromMailFile, 10 MB in 200 parts   within 12x 1 MB in 20 parts
//   the same 10 MB import                        within half the time Python's
//                                                mailbox and email parser
//                                                (policy default) take to read
//                                                the message and get_content()
//                                                every part
//   a 10 MB import whose every second part is    within 0.3x the same parse
//   base64 data
// Times are this thread's CPU time (the machine is shared); Python reports
// its own process CPU time for the generator, or the parse, alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/ratio.h"
#include "export/mimeread/mail_import.h"
#include "files/codecs/base64.h"
#include "export/mimeread/mime_write.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/note.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr std::size_t kPartBytes = (10u << 20) / 200;
constexpr int kFewParts = 20;

constexpr char kPythonGenerator[] = R"(import email.generator, email.parser, io, sys, time
from email import policy
msg = email.parser.BytesParser(policy=policy.default).parsebytes(open(sys.argv[1], 'rb').read())
best = None
for _ in range(3):
    out = open(sys.argv[2], 'wb')
    start = time.process_time()
    email.generator.BytesGenerator(out, policy=policy.default).flatten(msg)
    took = time.process_time() - start
    out.close()
    best = took if best is None else min(best, took)
print(best)
)";

constexpr char kPythonParser[] = R"(import mailbox, sys, time
from email import policy
from email.parser import BytesParser
best = None
for _ in range(int(sys.argv[2]) if len(sys.argv) > 2 else 3):
    start = time.process_time()
    box = mailbox.mbox(sys.argv[1], factory=BytesParser(policy=policy.default).parse, create=False)
    msg = next(iter(box))
    texts = [part.get_content() for part in msg.walk() if not part.is_multipart()]
    took = time.process_time() - start
    box.close()
    best = took if best is None else min(best, took)
print(best)
)";

// Text lines of 76 characters, CR LF ended, about `bytes` long.
std::string Lines(std::size_t bytes, int seed) {
  std::string s;
  s.reserve(bytes + 80);
  for (int line = seed; s.size() < bytes; ++line) {
    std::string text = "line " + std::to_string(line) + " ";
    while (text.size() < 76) text += static_cast<char>('a' + (line + text.size()) % 26);
    s += text + "\r\n";
  }
  return s;
}

struct Fixture {
  std::string dir = test_support::OpenTempStore("mime-bench");
  std::unique_ptr<KeldoSession> session = test_support::NewSession();
  DbHandle db = 0;
  NoteHandle few = 0, many = 0;

  Fixture() {
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db);
    few = Message(kFewParts);
    many = Message(kFewParts * 10);
    WriteMbox("few.mbox", kFewParts);
    WriteMbox("many.mbox", kFewParts * 10);
    WriteMbox("base64.mbox", kFewParts * 10, true);
  }
  ~Fixture() {
    NoteClose(few);
    NoteClose(many);
    DbClose(db);
    SessionTeardown(session.get());
    DbCloseAll();
    test_support::RemoveTempDir(dir);
  }

  NoteHandle Message(int parts) {
    NoteHandle note = 0;
    NoteCreate(db, &note);
    MimePart part;
    part.partType = kMimePartProlog;
    part.headers = "Content-Type: multipart/mixed;\r\n\tboundary=\"b\"\r\n\r\n";
    part.body = "\r\n";
    MimePartAppend(note, "Body", part);
    for (int i = 0; i < parts; ++i) {
      part.partType = kMimePartBody;
      part.boundary = "--b\r\n";
      part.headers = "Content-Type: text/plain; charset=\"us-ascii\"\r\nContent-Transfer-Encoding: 7bit\r\n\r\n";
      part.body = Lines(kPartBytes, i);
      MimePartAppend(note, "Body", part);
    }
    part.partType = kMimePartEpilog;
    part.boundary = "--b--\r\n";
    part.headers.clear();
    MimePartAppend(note, "Body", part);
    return note;
  }

  // With `base64`, every second part is binary data in base64 lines.
  void WriteMbox(const char* name, int parts, bool base64 = false) {
    std::string text = "From bench Thu Dec 17 10:00:00 2026\nFrom: a@example.com\nTo: b@example.com\n"
                       "Subject: Bench\nContent-Type: multipart/mixed; boundary=\"b\"\n\n";
    for (int i = 0; i < parts; ++i) {
      std::string body = Lines(kPartBytes, i);
      for (std::size_t at = 0; (at = body.find('\r', at)) != std::string::npos;) body.erase(at, 1);
      if (base64 && i % 2 == 1) {
        std::string data(kPartBytes / 4 * 3, '\0');
        for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<char>((k * 2654435761u + i) >> 13);
        const auto count = static_cast<std::uint32_t>(data.size());
        body.assign(Base64EncodedLength(count, base64_mode::kLf, 1) + 1, '\0');
        body.resize(Base64Encode(body.data(), static_cast<std::uint32_t>(body.size()), data.data(), count, nullptr,
                                 base64_mode::kLf, 1));
        text += "--b\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\n" + body + "\n";
        continue;
      }
      text += "--b\nContent-Type: text/plain\n\n" + body;
    }
    text += "--b--\n";
    OsWriteFile(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }

  // Seconds of CPU for one write of the note's parts to a text-mode file.
  double Write(NoteHandle note, const char* name) {
    std::FILE* f = nullptr;
    if (OsOpenFile(name, "w", &f) != 0) return -1;
    const double start = bench::CpuSeconds();
    const Status s = WriteMimeItemsToFile(session.get(), note, "Body", f, 0);
    std::fclose(f);
    const double took = bench::CpuSeconds() - start;
    return s == 0 ? took : -1;
  }

  double Import(const char* name) {
    NoteHandle note = 0;
    if (NoteCreate(db, &note) != 0) return -1;
    const double start = bench::CpuSeconds();
    const Status s = CreateMimeFromMailFile(session.get(), db, note, name);
    const double took = bench::CpuSeconds() - start;
    NoteId id = NoteGetId(note);
    NoteClose(note);
    if (id != 0) NoteDelete(db, id, 0);
    return s == 0 ? took : -1;
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_WriteMimeItems10MbAgainst1Mb(benchmark::State& state) {
  Fixture& f = TheFixture();
  bench::Ratio(
      state, [&] { return f.Write(f.few, "few.eml"); }, [&] { return f.Write(f.many, "many.eml"); },
      {.ratio = "ten_times_ratio", .first = "one_mb_ms", .second = "ten_mb_ms", .failure = "the write failed"});
}
BENCHMARK(BM_WriteMimeItems10MbAgainst1Mb)->Unit(benchmark::kMillisecond)->Iterations(5);

// The Python side runs in its own process on the bytes our write gave.
void BM_WriteMimeItemsAgainstPythonGenerator(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::FILE* script = nullptr;
  if (OsOpenFile("generator.py", "wb", &script) != 0) {
    state.SkipWithError("no script file");
    return;
  }
  std::fputs(kPythonGenerator, script);
  std::fclose(script);
  const std::string base = f.dir + "/";
  if (f.Write(f.many, "many.eml") < 0) {
    state.SkipWithError("the write failed");
    return;
  }
  bench::Ratio(
      state,
      [&] {
        std::string out;
        if (test_support::RunCommand("/usr/bin/python3 " + base + "generator.py " + base + "many.eml " + base +
                                         "python.eml",
                                     &out) != 0)
          return -1.0;
        return std::atof(out.c_str());
      },
      [&] { return f.Write(f.many, "many.eml"); },
      {.ratio = "ratio_to_python", .first = "python_ms", .second = "ours_ms", .failure = "a write failed"});
}
BENCHMARK(BM_WriteMimeItemsAgainstPythonGenerator)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportMbox10MbAgainst1Mb(benchmark::State& state) {
  Fixture& f = TheFixture();
  bench::Ratio(
      state, [&] { return f.Import("few.mbox"); }, [&] { return f.Import("many.mbox"); },
      {.ratio = "ten_times_ratio", .first = "one_mb_ms", .second = "ten_mb_ms", .failure = "the import failed"});
}
BENCHMARK(BM_ImportMbox10MbAgainst1Mb)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Python side runs in its own process on the same mbox file.
void BM_ImportMboxAgainstPythonParser(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (OsWriteFile("parser.py", {reinterpret_cast<const std::uint8_t*>(kPythonParser), sizeof kPythonParser - 1}) !=
      0) {
    state.SkipWithError("no script file");
    return;
  }
  const std::string base = f.dir + "/";
  bench::Ratio(
      state,
      [&] {
        std::string out;
        if (test_support::RunCommand("/usr/bin/python3 " + base + "parser.py " + base + "many.mbox", &out) != 0)
          return -1.0;
        return std::atof(out.c_str());
      },
      [&] { return f.Import("many.mbox"); },
      {.ratio = "ratio_to_python", .first = "python_ms", .second = "ours_ms", .failure = "an import failed"});
}
BENCHMARK(BM_ImportMboxAgainstPythonParser)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10 MB message of 200 parts, half of them base64 data, against Python
// reading the same file, one parse each in each of five rounds: the ratio
// of the medians, and the rounds' min and max.
void BM_ImportBase64MboxAgainstPythonParser(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (OsWriteFile("parser.py", {reinterpret_cast<const std::uint8_t*>(kPythonParser), sizeof kPythonParser - 1}) !=
      0)
    return state.SkipWithError("no script file");
  const std::string base = f.dir + "/";
  bench::MedianRounds rounds;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      std::string out;
      if (test_support::RunCommand("/usr/bin/python3 " + base + "parser.py " + base + "base64.mbox 1", &out) != 0)
        return state.SkipWithError("Python's parse failed");
      const double python = std::atof(out.c_str()), import = f.Import("base64.mbox");
      if (python <= 0 || import < 0) return state.SkipWithError("an import failed");
      rounds.Add(python, import);
    }
  }
  rounds.Report(state, {.ratio = "ratio_to_python", .first = "python_ms", .second = "ours_ms"});
}
BENCHMARK(BM_ImportBase64MboxAgainstPythonParser)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
