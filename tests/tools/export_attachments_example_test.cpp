// examples/export-attachments.json through the host: the CSV reads back
// with Python's csv, one row per attached file and one -NoAttachments- row,
// and every digest is md5sum's of the file extracted beside the CSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ExportAttachmentsExampleTest = HostRunTest;

// Python's csv module undoes the quoting, so the file is judged by a reader of its own. The script
// joins each row's cells with "|" and prints one row per line, which the loops below split again.
// This holds only while no cell contains "|" or a line break. The utf-8-sig codec drops a leading
// byte order mark, which would otherwise stick to the first header name.
std::vector<std::vector<std::string>> CsvRows(const std::filesystem::path& file) {
  std::string out;
  // EXPECT, not ASSERT: gtest's ASSERT macros return without a value, which a function returning
  // rows cannot do.
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1],"
                                     "newline='',encoding='utf-8-sig')): print('|'.join(r))\" '" +
                                         file.string() + "'",
                                     &out),
            0)
      << out;
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::stringstream cs(line);
    // getline yields no cell after a final "|", so a row whose last column is empty comes out one
    // cell short.
    for (std::string cell; std::getline(cs, cell, '|');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(ExportAttachmentsExampleTest, RowsNameTheExtractedFilesAndTheirDigests) {
  ASSERT_EQ(RunExample("export-attachments.json"), 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Added: 2"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("Exported: True"), std::string::npos) << out_.str();
  const std::filesystem::path data = dir_ / "data";
  const auto rows = CsvRows(data / "export-attachments.csv");
  // The header, two attached files and one document without any: 1 + 2 + 1.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"ATTNAME", "ATTPOS", "ATTCOUNT", "MD5HASH", "UNID", "Subject"}));
  int files = 0;
  std::set<std::filesystem::path> extracted;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& r = rows[i];
    ASSERT_EQ(r.size(), 6u);
    if (r[0] == "-NoAttachments-") {
      EXPECT_EQ(r[5], "No papers");
      EXPECT_EQ(r[3], std::string(32, '0'));
      continue;
    }
    ++files;
    EXPECT_EQ(r[5], "Board papers");
    EXPECT_EQ(r[2], "2");
    // ATTNAME is the UNID, a backslash and the file name; the part before the backslash is also
    // the folder's name.
    const std::size_t cut = r[0].find('\\');
    ASSERT_NE(cut, std::string::npos) << r[0];
    EXPECT_EQ(r[0].substr(0, cut), r[4]);
    // A bare output name lies in the data directory, its side files beside it.
    const std::filesystem::path file = data / r[4] / r[0].substr(cut + 1);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / r[4])) << r[4];
    // Both files must share one folder, so the set ends with a single entry.
    extracted.insert(file.parent_path());
    std::string md5;
    EXPECT_EQ(test_support::RunCommand("md5sum '" + file.string() + "' | cut -c1-32", &md5), 0);
    // cut ends its line with a line feed, so the cell gets one too. The pipeline's status is
    // cut's; a failing md5sum shows up here instead.
    EXPECT_EQ(r[3] + "\n", md5) << file;
  }
  EXPECT_EQ(files, 2);
  ASSERT_EQ(extracted.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(*extracted.begin() / "budget-2025.txt"));
}

}  // namespace
}  // namespace vorta
