// The export-mime example through the host: the EML file, with its real
// recipients, and the MHT file parse with Python's email package
// (policy=default) without a defect in any header or part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

constexpr char kMessageCheck[] = R"(import re, sys, email.parser
from email import policy
msg = email.parser.BytesParser(policy=policy.default).parsebytes(open(sys.argv[1], 'rb').read())
bad = []
for part in msg.walk():
    bad += [repr(d) for d in part.defects]
    for name, value in part.items():
        bad += [name + ': ' + repr(d) for d in getattr(value, 'defects', ())]
print('subject', msg['subject'])
print('to', msg['to'])
for part in msg.walk():
    print('part', part.get_content_type())
    if part.get_content_type() == 'text/html':
        print('html', part.get_content())
    if part.get_filename() == 'notes.txt':
        print('notes text', part.get_content().strip())
ids = {(p.get('content-id') or '').strip('<> ') for p in msg.walk()}
for part in msg.walk():
    if part.get_content_type() == 'text/html':
        for ref in re.findall(r'cid:([^"\'\s>]+)', part.get_content()):
            if ref not in ids:
                print('missing cid', ref)
if bad:
    print('defects', bad)
    sys.exit(1)
)";

class MimeExampleTest : public HostRunTest {
 protected:
  std::string Check(const std::string& file) {
    const std::string script = (dir_ / "check.py").string();
    std::ofstream(script, std::ios::binary) << kMessageCheck;
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + (dir_ / "data" / file).string(), &out), 0)
        << out;
    return out;
  }
};

TEST_F(MimeExampleTest, EmlAndMhtFilesParse) {
  ASSERT_EQ(RunExample("export-mime.json"), 0) << err_.str();
  const std::string eml = Check("export-mime.eml");
  EXPECT_NE(eml.find("subject Quarterly numbers"), std::string::npos) << eml;
  EXPECT_NE(eml.find("to bob@example.com"), std::string::npos) << eml;
  EXPECT_NE(eml.find("part multipart/alternative"), std::string::npos) << eml;
  EXPECT_NE(eml.find("see you on Monday"), std::string::npos) << eml;
  const std::string mht = Check("export-mime.mht");
  EXPECT_NE(mht.find("part text/html"), std::string::npos) << mht;
  EXPECT_NE(out_.str().find("Exported export-mime.eml"), std::string::npos) << out_.str();
}

// A document with a picture and an attachment: the picture as a related
// part, the attachment as a part with its text, every cid: reference of
// the HTML with its part.
TEST_F(MimeExampleTest, PictureAndAttachmentParse) {
  ASSERT_EQ(RunExample("export-mime-attachments.json"), 0) << err_.str();
  const std::string eml = Check("export-mime-attachments.eml");
  EXPECT_NE(eml.find("part multipart/mixed"), std::string::npos) << eml;
  EXPECT_NE(eml.find("part multipart/related"), std::string::npos) << eml;
  EXPECT_NE(eml.find("part image/gif"), std::string::npos) << eml;
  EXPECT_NE(eml.find("part text/plain"), std::string::npos) << eml;
  EXPECT_NE(eml.find("notes text The notes of the meeting."), std::string::npos) << eml;
  EXPECT_EQ(eml.find("missing cid"), std::string::npos) << eml;
  EXPECT_NE(out_.str().find("Exported export-mime-attachments.eml"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
