// Test support: HTML pages imported as a user does, through the `vorta`
// program to its exit, and the runs checked against html5lib's reading of
// the pages (html_page_check.py).
//
// RunPage writes a script that appends the page to the Body of a new
// document with AppendHTML, saves it, opens it again and reads it back with
// GetAsText and GenerateHTML; it runs the program on it as a process of its
// own, so that a crash at its end shows. CheckPages then checks every run of
// the folder: no text of the page missing beyond white space, a rendering
// that html5lib's strict mode takes, no rendered link outside the page's
// own targets.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/corpus_counts.h"
#include "tests/support/run_command.h"

namespace vorta::test_support {

// The program and the library it loads (VORTA_HOST_PROGRAM and the module's
// path in the host tests), and the folder the runs write into.
struct PageHost {
  std::string program;
  std::string library;
  std::filesystem::path folder;
};

// A host whose runs go into a new temporary folder, removed with it.
class TemporaryPageHost {
 public:
  TemporaryPageHost(std::string program, std::string library, const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder " + pattern);
    host_ = {std::move(program), std::move(library), pattern};
  }
  ~TemporaryPageHost() {
    std::error_code ec;
    std::filesystem::remove_all(host_.folder, ec);
  }
  TemporaryPageHost(const TemporaryPageHost&) = delete;
  TemporaryPageHost& operator=(const TemporaryPageHost&) = delete;

  const PageHost& host() const { return host_; }

 private:
  PageHost host_;
};

struct PageRun {
  int exitStatus = -1;  // the program's exit status; -1 when a signal ended it
  int signal = 0;       // the signal that ended it, 0 when none
  std::string errors;   // its error output
  std::string text;     // GetAsText of the document opened again
  std::string html;     // GenerateHTML of it
  std::string log;      // the lines the run wrote to the platform log

  bool Crashed() const { return signal != 0; }
  bool Refused() const { return exitStatus != 0; }
};

// A text as a JSON string literal.
inline std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The text the script printed between "BEGIN <name>" and "END <name>".
inline std::string PrintedBetween(const std::string& out, const std::string& name) {
  const std::string begin = "BEGIN " + name + "\n", end = "\nEND " + name + "\n";
  const std::size_t from = out.find(begin);
  const std::size_t to = out.rfind(end);
  if (from == std::string::npos || to == std::string::npos || to < from + begin.size()) return {};
  return out.substr(from + begin.size(), to - from - begin.size());
}

// The script of one page: `source` is "Inline" (the page as text) or
// "File" (the page's file, `page` then being its path).
// `logFile`, when given, is where the platform log of the run goes.
inline std::string PageScript(const std::string& source, const std::string& page, const std::string& options,
                              const std::string& logFile = "") {
  const std::string settings = logFile.empty() ? "" : R"("settings": {"LogFile": )" + JsonString(logFile) + "}, ";
  return "{" + settings + R"("steps": [
  {"document": {"db": "pages.rzd", "create": true, "items": {"Subject": "Imported page"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendHTML", "args": [)" +
         JsonString(source) + ", " + JsonString(page) + ", " + JsonString(options) + R"(]},
  {"call": "item.Save"},
  {"save": "doc", "as": "id"},
  {"document": {"db": "pages.rzd", "note": "$id"}, "as": "again"},
  {"create": "KeldoRTItem", "as": "reader"},
  {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
  {"call": "reader.GetAsText", "as": "text"},
  {"print": ["BEGIN TEXT"]}, {"print": ["$text"]}, {"print": ["END TEXT"]},
  {"call": "reader.DefineChunk", "args": ["Everything"], "as": "readAll"},
  {"call": "readAll.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "html"},
  {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]}
]})";
}

// Runs one page through the program; `name` (letters, digits, - and _)
// names its files in the folder. `file` names the page's file when it is
// to be imported from there rather than given inline.
inline PageRun RunPage(const PageHost& host, const std::string& name, const std::string& page,
                       const std::string& options = "", const std::filesystem::path& file = {}) {
  namespace fs = std::filesystem;
  const fs::path data = host.folder / (name + "-data");
  fs::create_directories(data);
  WriteWholeFile(host.folder / (name + ".page.html"), page);
  const fs::path script = host.folder / (name + ".json");
  const fs::path log = host.folder / (name + ".log");
  WriteWholeFile(script, file.empty() ? PageScript("Inline", page, options, log.string())
                                      : PageScript("File", file.string(), options, log.string()));
  const fs::path out = host.folder / (name + ".stdout");
  const fs::path err = host.folder / (name + ".stderr");
  // exec: the shell's status is the program's own, a signal included.
  const std::string command = "exec '" + host.program + "' --library '" + host.library + "' --data '" +
                              data.string() + "' '" + script.string() + "' >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  PageRun run;
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  else if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.errors = ReadWholeFile(err);
  const std::string printed = ReadWholeFile(out);
  run.text = PrintedBetween(printed, "TEXT");
  run.html = PrintedBetween(printed, "HTML");
  run.log = ReadWholeFile(log);
  std::error_code ec;
  fs::remove_all(data, ec);
  if (run.exitStatus == 0) {
    WriteWholeFile(host.folder / (name + ".text.txt"), run.text);
    WriteWholeFile(host.folder / (name + ".out.html"), run.html);
  }
  return run;
}

// Checks every run of the folder that ended well: its faults by name, an
// empty text for a page without any. A check that cannot run answers one
// entry named "" with the reason.
inline std::map<std::string, std::string> CheckPages(const std::filesystem::path& folder) {
  std::string out;
  const int status = RunCommand("/usr/bin/python3 '" + std::string(VORTA_TEST_SUPPORT_DIR) +
                                    "/html_page_check.py' '" + folder.string() + "'",
                                &out);
  std::map<std::string, std::string> faults;
  if (status != 0) {
    faults[""] = "the page check failed: " + out;
    return faults;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string result = line.substr(tab + 1);
    faults[line.substr(0, tab)] = result == "ok" ? std::string() : result;
  }
  return faults;
}

// What a run kept of its page's structure (page_structure.py): the share
// of its text lost, links whose target changed, list items emptied,
// pictures resized, hidden values shown, html5lib's strict complaint about
// the rendering ("" when none), and what differs for a stated reason:
// links to the page itself (an empty target, which renders as no link),
// picture sides a fraction of a pixel rounded away and links whose target
// would run a script (left out, their text kept).
struct PageStructure {
  double lost = 0;
  int links = 0;
  int items = 0;
  int resized = 0;
  int hidden = 0;
  int emptyTargets = 0;
  int roundedSides = 0;
  int targetsGone = 0;  // in-page links whose target the page has and the rendering lost
  int scriptLinks = 0;
  std::string strict;
};

// The counts of every run of the folder that ended well, by name; a count
// that cannot be made answers one entry named "" with the reason in strict.
inline std::map<std::string, PageStructure> CountPageStructure(const std::filesystem::path& folder) {
  std::string out;
  const int status = RunCommand("/usr/bin/python3 '" + std::string(VORTA_TEST_SUPPORT_DIR) +
                                    "/page_structure.py' '" + folder.string() + "'",
                                &out);
  std::map<std::string, PageStructure> pages;
  if (status != 0) {
    pages[""].strict = "the structure count failed: " + out;
    return pages;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    PageStructure p;
    if (!std::getline(fields, name, '\t') ||
        !(fields >> p.lost >> p.links >> p.items >> p.resized >> p.hidden >> p.emptyTargets >> p.roundedSides >>
                     p.targetsGone >> p.scriptLinks))
      continue;
    fields.ignore(1);
    std::getline(fields, p.strict);
    if (p.strict == "-") p.strict.clear();
    pages[name] = p;
  }
  return pages;
}

// What the Nu HTML checker says of a page it refuses: its errors, how many
// of them are nesting errors, and the first nesting error's message (else
// the first error's).
struct NuRefusal {
  int errors = 0;
  int nesting = 0;
  std::string first;
};

// The pages among `paths` that the Nu HTML checker (the jar) refuses, by
// path, in one run over all of them (nu_check.py). A check that cannot run
// answers one entry named "" with the reason in `first`.
inline std::map<std::string, NuRefusal> NuRefusals(const std::string& jar, const std::vector<std::string>& paths) {
  std::map<std::string, NuRefusal> refused;
  if (paths.empty()) return refused;
  std::string command = "/usr/bin/python3 '" + std::string(VORTA_TEST_SUPPORT_DIR) + "/nu_check.py' '" + jar + "'";
  for (const std::string& path : paths) command += " '" + path + "'";
  std::string out;
  if (RunCommand(command, &out) != 0) {
    refused[""].first = "the Nu check failed: " + out.substr(0, 600);
    return refused;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string path;
    NuRefusal r;
    if (!std::getline(fields, path, '\t') || !(fields >> r.errors >> r.nesting)) continue;
    fields.ignore(1);
    std::getline(fields, r.first);
    refused[path] = r;
  }
  return refused;
}

}  // namespace vorta::test_support
