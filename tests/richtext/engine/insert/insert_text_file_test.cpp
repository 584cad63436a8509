/*
 * Writes small text files into the fixture's directory, imports them into the item's output and
 * checks the records or the error that result. Each line becomes a run, with a paragraph start and
 * a reference between two lines.
 */
#include <fstream>
#include <string>
#include <vector>

#include "files/disk/files_status.h"
#include "tests/richtext/engine/insert/insert_fixture.h"
#include "richtext/engine/insert/insert_text_file.h"
#include "script/classes/error_table.h"

namespace vorta::testing {
namespace {

using InsertTextFileTest = InsertTest;

TEST_F(InsertTextFileTest, LinesBecomeTextRunsWithAParagraphBetweenTwo) {
  // Both endings are mixed in each file, and the final newline of the second must not add an empty
  // fourth line.
  for (const char* content : {"one\r\ntwo\nthree", "one\ntwo\r\nthree\n"}) {
    const std::string path = dir_ + "/lines.txt";
    std::ofstream(path, std::ios::binary) << content;
    const std::size_t before = Out().size();
    ASSERT_EQ(ImportTextFileAsRichText(path.c_str(), 80, state_), st::kOk);
    std::vector<RecordNode*> out = Out();
    // The rounds share one item, so records from the earlier round are dropped before comparing.
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::uint16_t> signatures;
    std::vector<std::string> texts;
    for (const RecordNode* n : out) {
      signatures.push_back(n->signature);
      if (n->signature == SigTextRun) texts.push_back(RunText(n));
    }
    EXPECT_EQ(signatures, (std::vector<std::uint16_t>{SigTextRun, SigParagraph, SigPabReference, SigTextRun,
                                                      SigParagraph, SigPabReference, SigTextRun}));
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
  }
}

TEST_F(InsertTextFileTest, AMissingFileRaisesTheImportError) {
  EXPECT_EQ(ImportTextFileAsRichText((dir_ + "/none.txt").c_str(), 80, state_), files_status::kCannotOpen);
  EXPECT_EQ(chunk_->errorCode, script_error::kImportFileNotFound);
}

}  // namespace
}  // namespace vorta::testing
