// A page whose head is past what one output buffer holds (a class sheet of
// more than a thousand paragraph styles, as a long page of the web or of a
// documentation set brings them), exported through the host as HTML and as
// XHTML files: the page's start goes out before the body opens, and each
// file still ends with the body's and the page's closing tags. xmllint
// reads the XHTML file without its DTD and has nothing to say, html5lib
// reads each file strictly, and the text of every paragraph is there.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using PageFrameTest = HostRunTest;

constexpr char kWords[] = "Παράγραφος Абзац 段落 فقرة 🎉";
constexpr int kParagraphs = 1200;

// Each file: its reader, the bytes it ends with, and the text of the first
// and the last paragraph.
constexpr char kFrameCheck[] = R"PY(
import re, subprocess, sys
import xml.etree.ElementTree as ET
import html5lib
words, last = sys.argv[1], int(sys.argv[2])
faults = []
for path in sys.argv[3:]:
    data = open(path, 'rb').read()
    text = ''
    try:
        if path.endswith('.xhtml'):
            done = subprocess.run(['xmllint', '--noout', '--nonet', path], capture_output=True, text=True)
            said = (done.stdout + done.stderr).strip()
            if done.returncode != 0 or said:
                faults.append('%s: xmllint: %s' % (path, said[:400]))
            text = ''.join(ET.fromstring(data).itertext())
        else:
            # The legacy document type read as HTML5's, which html5lib knows.
            data = re.sub(rb'^<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4\.01 Transitional//EN">', b'<!DOCTYPE html>', data)
            tree = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
            text = ''.join(tree.itertext())
    except Exception as e:
        faults.append('%s: %s' % (path, e))
    if not data.rstrip().endswith(b'</body></html>'):
        faults.append('%s: ends %r' % (path, data.rstrip()[-40:]))
    for n in (0, last):
        if text and '%s %d.' % (words, n) not in text:
            faults.append('%s: paragraph %d missing' % (path, n))
print('\n'.join(faults), end='')
sys.exit(1 if faults else 0)
)PY";

TEST_F(PageFrameTest, AHeadPastTheOutputBufferKeepsThePagesEnd) {
  std::string page;
  for (int i = 0; i < kParagraphs; ++i)
    page += "<p style='margin-left:" + std::to_string(i) + "px'>" + kWords + " " + std::to_string(i) + ".</p>\n";
  const char* const files[] = {"page.html", "page.xhtml"};
  std::string steps = R"({"document": {"db": "frame.rzd", "create": true, "items": {"Form": "Memo", "Subject": "Σελίδα 页"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(page) + R"(, ""]},
    {"call": "item.Save"},)";
  for (const char* file : files) {
    const std::string kind = std::string(file).ends_with(".xhtml") ? "XHTML" : "HTML";
    steps += R"({"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.ExportToHTML", "args": [")" + std::string(file) + R"(", ")" + kind + R"(", ""]},)";
  }
  ASSERT_EQ(Run("frame.json", R"({"steps": [)" + steps + R"({"print": ["exported"]}]})"), 0)
      << err_.str() << out_.str();
  const std::string script = (dir_ / "frame_check.py").string();
  std::ofstream(script, std::ios::binary) << kFrameCheck;
  std::string command = "/usr/bin/python3 '" + script + "' '" + kWords + "' " + std::to_string(kParagraphs - 1);
  for (const char* file : files) command += " '" + (dir_ / "data" / file).string() + "'";
  std::string out;
  EXPECT_EQ(test_support::RunCommand(command, &out), 0) << out;
}

}  // namespace
}  // namespace vorta
