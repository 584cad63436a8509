#include "files/named_text_out.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/base64.h"
#include "files/files_status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "tests/files/attach_fixture.h"

namespace vorta::testing {
namespace {

constexpr char kBuffer[] = "Out";

class NamedTextOutTest : public AttachmentTest {
 protected:
  void Text(const std::string& text) {
    AppendNamedText(session_.get(), static_cast<std::uint32_t>(text.size()), kBuffer, text.data(), 0);
  }
  void Tagged(const std::string& name, PieceTag tag) {
    AppendNamedText(session_.get(), static_cast<std::uint32_t>(name.size() + 1), kBuffer, name.c_str(),
                    static_cast<std::uint16_t>(tag));
  }
  std::string BufferText() {
    std::string s(NamedBufferLength(session_.get(), kBuffer), '\0');
    ReadNamedBuffer(session_.get(), static_cast<std::uint32_t>(s.size()), kBuffer, s.data());
    return s;
  }
  // Runs the writer on a fresh file and gives back what it holds.
  template <typename Write>
  std::string File(Write write, Status expect = st::kOk) {
    const std::string path = dir_ + "/named.out";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_EQ(write(f), expect);
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static std::string Base64Lf(const std::string& bytes) {
    std::vector<char> out(Base64EncodedLength(static_cast<std::uint32_t>(bytes.size()), 1, 1) + 1);
    return std::string(out.data(), Base64Encode(out.data(), static_cast<std::uint32_t>(out.size()), bytes.data(),
                                                static_cast<std::uint32_t>(bytes.size()), nullptr, 1, 1));
  }
};

TEST_F(NamedTextOutTest, FileGetsTextWithoutCrAndAttachmentsInBlockOrder) {
  AttachCompressed("doc.txt", "one\r\ntwo\r\n");
  const std::string bin = Pattern(200);
  Attach("pic.bin", bin);
  Text("x\r\ny ");
  Tagged("pic.bin", PieceTag::AttachmentBase64);
  Text("between\r\n");
  Tagged("DOC.TXT", PieceTag::AttachmentText);
  Text("end");
  const std::string written =
      File([&](std::FILE* f) { return WriteNamedTextToFile(session_.get(), note_, f, kBuffer); });
  EXPECT_EQ(written, "x\ny " + Base64Lf(bin) + "between\none\ntwo\nend");
  EXPECT_EQ(BufferText().substr(0, 5), "x\r\ny ");  // the caller's block keeps its CR
}

TEST_F(NamedTextOutTest, FileStatusesOfMissingAttachmentsAndShortWrites) {
  Text("a");
  Tagged("none.bin", PieceTag::AttachmentBase64);
  File([&](std::FILE* f) { return WriteNamedTextToFile(session_.get(), note_, f, kBuffer); }, files_status::kNotFound);
  Tagged("none.txt", PieceTag::AttachmentText);
  File([&](std::FILE* f) { return WriteNamedTextToFile(session_.get(), note_, f, kBuffer); }, files_status::kNotFound);
  FreeNamedBuffer(session_.get(), kBuffer);
  Text(std::string(10000, 't'));
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_EQ(WriteNamedTextToFile(session_.get(), note_, full, kBuffer), files_status::kBadArgument);
  std::fclose(full);
}

std::vector<std::string>& Printed() {
  static std::vector<std::string> texts;
  return texts;
}

TEST_F(NamedTextOutTest, PrintPassesEachBlockToTheCollection) {
  Text("one");
  Tagged("x.txt", PieceTag::AttachmentText);
  Text("two");
  int printed = 0;
  EXPECT_EQ(PrintNamedText(session_.get(), nullptr, kBuffer, &printed), lib::kNotBuilt);
  EXPECT_EQ(printed, 0);
  InstallCollectionTextHook([](void* collection, const char* text, std::uint32_t length) -> Status {
    Printed().emplace_back(text, length);
    return collection != nullptr ? st::kOk : lib::kInvalid;
  });
  int collection = 0;
  EXPECT_EQ(PrintNamedText(session_.get(), &collection, kBuffer, &printed), st::kOk);
  EXPECT_EQ(printed, 1);
  ASSERT_EQ(Printed().size(), 3u);  // every block, the tagged one too
  EXPECT_EQ(Printed()[0], "one");
  EXPECT_EQ(Printed()[2], "two");
  printed = 0;
  EXPECT_EQ(PrintNamedText(session_.get(), &collection, "Empty", &printed), st::kOk);
  EXPECT_EQ(printed, 0);
  InstallCollectionTextHook(nullptr);
}

}  // namespace
}  // namespace vorta::testing
