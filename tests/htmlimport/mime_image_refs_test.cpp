/*
 * Checks how references to a mail message's image parts are turned into file references, and which
 * files get written on the way. Parts builds the list of image parts, and Rewrite parses a page,
 * hangs the list and the export directory on the context, runs RecurseAlter and returns the
 * printed tree. Tests then compare both results: the text of the printed page and the files under
 * dir_. SetUp has to make the export directory first, because dir_ is its mapped path. The last
 * test reaches the same walk through RewriteParsedHtml, on a tree held by an import context.
 */
#include "htmlimport/handlers/mime_image_refs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/codecs/mime_images.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_setup.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "platform/os/os_path.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/htmlparse/print_support.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

namespace fs = std::filesystem;
using test_support::Printed;
using test_support::TextParse;

// The message's image parts, in order.
class Parts {
 public:
  // The list is released by FreeMimeImageList, so nodes, data and names are made with the C
  // allocation functions, not with new.
  ~Parts() { FreeMimeImageList(head_); }
  Parts& Add(const char* contentId, const char* fileName, std::uint16_t kind, const std::string& bytes) {
    // Zeroed memory leaves an absent content id, file name, data pointer and next link null, so
    // the code below sets only what the part has.
    auto* node = static_cast<MimeImageNode*>(std::calloc(1, sizeof(MimeImageNode)));
    node->kind = kind;
    node->length = static_cast<std::uint32_t>(bytes.size());
    // A part without bytes keeps a null data pointer and length 0.
    if (!bytes.empty()) {
      node->data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
      std::memcpy(node->data, bytes.data(), bytes.size());
    }
    if (contentId != nullptr) node->contentId = strdup(contentId);
    if (fileName != nullptr) node->attachmentName = strdup(fileName);
    // Walking the links themselves, not the nodes, lets the first part and later ones be appended
    // by the same code, and it keeps the order in which they were added.
    MimeImageNode** tail = &head_;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    return *this;
  }
  // The list stays owned by this object, so it must live as long as a context that points to it is
  // in use.
  const MimeImageNode* head() const { return head_; }

 private:
  MimeImageNode* head_ = nullptr;
};

// root_ is the data directory as the host sees it and dir_ the host path of "out\\imgs". The code
// under test gets the backslash form, while the checks open files through the mapped one.
class MimeImageRefsTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    test_support::FreshCleaner();
    // The parent has to exist before the folder inside it can be made.
    ASSERT_EQ(OsMakeDirectory("out"), 0);
    ASSERT_EQ(OsMakeDirectory("out\\imgs"), 0);
    root_ = DataDirectory();
    ASSERT_EQ(OsMapPath("out\\imgs", &dir_), 0);
  }

  // The page's tree after the rewrite, printed as XML.
  std::string Rewrite(const std::string& html, const char* directory, const Parts& parts,
                      ImportHtmlContext* context) {
    // The context only borrows the directory text and the parts. The page is rewritten in place,
    // so printing the same parse shows the changed references.
    TextParse page(html);
    EXPECT_EQ(page.status, 0);
    context->session = session();
    context->exportDirectory = directory;
    context->mimeImageParts = parts.head();
    RecurseAlter(context, page.parse.root, 1);
    return Printed(page.parse);
  }

  // A file that cannot be opened gives an empty string, so comparing with expected bytes that are
  // not empty also proves that the file exists.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Every regular file under the data directory, relative to it.
  std::set<std::string> Files() const {
    // A set of relative paths can be taken before and after a step and compared as a whole,
    // whatever order the directory is walked in.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), root_).string());
    return out;
  }

  std::string root_, dir_;
};

TEST_F(MimeImageRefsTest, ImagesAreWrittenAndReferencesRewritten) {
  // The pattern runs through all byte values and has a zero at the start and every 256 bytes, so a
  // write that stopped at a zero byte or lost part of the data would show.
  std::string png(5000, '\0');
  for (std::size_t n = 0; n < png.size(); ++n) png[n] = static_cast<char>(n * 7);
  const std::string jpeg = "\xFF\xD8\xFFjpeg bytes";
  const std::string gif = "GIF89a...";
  Parts parts;
  // The parts differ in what the file name is made from. A full name is used as it is. "photo"
  // gets ".jpg" from its kind although its bytes begin like a GIF. The part "doclink" is reached
  // by the reference "cid:_a_doclink", so the "_a_" in front is dropped for the lookup.
  parts.Add("one@x", "image001.png", kMimeImagePng, png)
      .Add("two@x", nullptr, kMimeImageJpeg, jpeg)
      .Add("three@x", "photo", kMimeImageJpeg, gif)
      .Add("doclink", nullptr, kMimeImageGif, gif);
  ImportHtmlContext context;
  // The references stand in image sources, a table background, cell, div and span styles, and a
  // link target. Those in the span and the link target stay as they are, and so does everything
  // inside a table or div that was itself rewritten.
  const std::string out = Rewrite(
      "<html><body><p><img src='cid:one@x'><IMG SRC='CID:two@x'><img src='cid:three@x'>"
      "<img src='cid:_a_doclink'><img src='cid:nobody'><img src='http://x/a.png'></p>"
      "<table background='cid:bg@x'><tr><td style='x:url(cid:under)'>c</td></tr></table>"
      "<table><tr><td style='background: url(cid:cell@x) no-repeat'>c</td></tr></table>"
      "<div style='background-image:url(cid:d1) url(cid:d2)'><img src='cid:one@x'></div>"
      "<span style='background:url(cid:s)'>s</span><a href='cid:one@x'>a</a></body></html>",
      "out\\imgs", parts, &context);
  // Many references change but the value is 1, so it tells that something changed and does not
  // count.
  EXPECT_EQ(context.linksChanged, 1u);
  EXPECT_EQ(context.lastStatus, 0);
  EXPECT_EQ(Slurp(fs::path(dir_) / "image001.png"), png);
  EXPECT_EQ(Slurp(fs::path(dir_) / "two@x"), jpeg) << "no file name: the derived name, no extension";
  EXPECT_EQ(Slurp(fs::path(dir_) / "photo.jpg"), gif);
  EXPECT_EQ(Slurp(fs::path(dir_) / "doclink.gif"), gif);
  // A reference that no part answers writes no file, yet its source is still rewritten, to
  // imgs\nobody.
  EXPECT_FALSE(fs::exists(fs::path(dir_) / "nobody"));
  EXPECT_NE(out.find("src='imgs\\image001.png'"), std::string::npos) << out;
  EXPECT_NE(out.find("src='imgs\\two@x'"), std::string::npos) << out;
  EXPECT_NE(out.find("src='imgs\\photo.jpg'"), std::string::npos) << out;
  EXPECT_NE(out.find("src='imgs\\doclink.gif'"), std::string::npos) << out;
  EXPECT_NE(out.find("src='imgs\\nobody'"), std::string::npos) << out;
  EXPECT_NE(out.find("src='http://x/a.png'"), std::string::npos) << out;
  // A background takes the directory text whole, directly followed by the id: "out\imgs" and
  // "bg@x" give "out\imgsbg@x". An image source keeps only the last folder, a backslash and the
  // file name.
  EXPECT_NE(out.find("background='out\\imgsbg@x'"), std::string::npos) << out;
  EXPECT_NE(out.find("url(out\\imgscell@x) no-repeat"), std::string::npos) << out;
  EXPECT_NE(out.find("url(cid:under)"), std::string::npos) << "a rewritten table's cells stay: " << out;
  // Only the first url in a style value is rewritten.
  EXPECT_NE(out.find("url(out\\imgsd1) url(cid:d2)"), std::string::npos) << out;
  EXPECT_NE(out.find("src='cid:one@x'"), std::string::npos) << "the rewritten div's children stay: " << out;
  EXPECT_NE(out.find("url(cid:s)"), std::string::npos) << out;
  EXPECT_NE(out.find("href='cid:one@x'"), std::string::npos) << out;

  // The printed body is HTML a browser reads, with the new sources.
  const std::string page = fs::path(root_) / "printed.html";
  // The temporary stream closes at the end of this statement, so the page is complete on disk
  // before the script opens it.
  std::ofstream(page) << out;
  std::string result;
  const int rc = test_support::RunCommand(
      "/usr/bin/python3 -c \"import html5lib,sys; d=html5lib.parse(open(sys.argv[1]).read(), "
      "namespaceHTMLElements=False); print(' '.join(i.get('src') for i in d.iter('img')))\" " + page,
      &result);
  ASSERT_EQ(rc, 0) << result;
  EXPECT_NE(result.find("imgs\\image001.png imgs\\two@x imgs\\photo.jpg"), std::string::npos) << result;
}

// An existing file stays; a directory that ends with a backslash gives
// the file name alone; no directory writes nothing.
TEST_F(MimeImageRefsTest, ExistingFilesAndDirectoryForms) {
  std::ofstream(fs::path(dir_) / "keep.gif") << "old";
  Parts parts;
  parts.Add("k", "keep.gif", kMimeImageGif, "new").Add("n", "new.gif", kMimeImageGif, "fresh");
  ImportHtmlContext context;
  const std::string out = Rewrite("<p><img src='cid:k'><img src='cid:n'></p>", "out\\imgs\\", parts, &context);
  EXPECT_EQ(Slurp(fs::path(dir_) / "keep.gif"), "old");
  EXPECT_EQ(Slurp(fs::path(dir_) / "new.gif"), "fresh");
  EXPECT_NE(out.find("src='keep.gif'"), std::string::npos) << out;
  // Listed after the first rewrite, so the comparison shows only what the second one, with its
  // empty directory, would add.
  const std::set<std::string> before = Files();
  ImportHtmlContext none;
  Parts other;
  other.Add("z", "zero.gif", kMimeImageGif, "z");
  (void)Rewrite("<p><img src='cid:z'></p>", "", other, &none);
  EXPECT_EQ(Files(), before);
}

// Names from the message never lead out of the export directory.
TEST_F(MimeImageRefsTest, HostileNamesStayInside) {
  // The names cover parent steps with both kinds of slash, an absolute path, a drive letter and a
  // bare "..". The last component is what may remain: "a\\..\\b.png" becomes b.png.
  const char* names[] = {"../x.png", "/abs.png", "a\\..\\b.png", "C:x.png", "..", "sub/../../up.png"};
  Parts parts;
  std::string html = "<p>";
  int n = 0;
  for (const char* name : names) {
    const std::string id = "id" + std::to_string(n++);
    parts.Add(id.c_str(), name, kMimeImagePng, "bytes");
    html += "<img src='cid:" + id + "'>";
  }
  // With its extension the name is 304 bytes long, more than the 255 that common file systems
  // allow for one name.
  const std::string longName(300, 'L');
  parts.Add("long", (longName + ".png").c_str(), kMimeImagePng, "bytes");
  // The last two references match no part, so here the id itself carries the path steps.
  html += "<img src='cid:long'><img src='cid:../../../etc/evil'><img src='cid:_a_..'></p>";
  const std::set<std::string> before = Files();
  ImportHtmlContext context;
  const std::string out = Rewrite(html, "out\\imgs", parts, &context);
  // Only files that appeared during the rewrite count. The rfind call with position 0 tests that
  // the path starts with the export directory.
  for (const std::string& f : Files()) {
    if (before.count(f) != 0) continue;
    EXPECT_EQ(f.rfind("out/imgs/", 0), 0u) << f;
    EXPECT_EQ(f.find(".."), std::string::npos) << f;
  }
  EXPECT_TRUE(fs::exists(fs::path(dir_) / "x.png"));
  EXPECT_TRUE(fs::exists(fs::path(dir_) / "b.png"));
  EXPECT_NE(context.lastStatus, 0) << "the name over the platform's limit is refused";
  EXPECT_EQ(out.find("src='imgs\\..'"), std::string::npos) << out;
  EXPECT_EQ(SafeFileComponent("a\\b/c"), "c");
  EXPECT_EQ(SafeFileComponent("D:name"), "name");
  // The explicit length of 7 carries the zero byte and what follows it into the call. The name
  // ends at the zero, so the result is "ok" and not the "x" after the slash.
  EXPECT_EQ(SafeFileComponent(std::string_view("ok\0../x", 7)), "ok");
  // An empty result means that no usable name is left.
  EXPECT_EQ(SafeFileComponent(".."), "");
}

// A folder that cannot be made: a file stands where it would be.
TEST_F(MimeImageRefsTest, ADirectoryThatCannotBeMadeGivesAStatus) {
  Parts parts;
  parts.Add("a", "a.png", kMimeImagePng, "bytes");
  // Writing no bytes still creates the file, and its name then blocks a folder of the same name.
  ASSERT_EQ(OsWriteFile("out/gone", std::span<const std::uint8_t>()), 0);
  ImportHtmlContext missing;
  (void)Rewrite("<p><img src='cid:a'></p>", "out\\gone", parts, &missing);
  EXPECT_NE(missing.lastStatus, 0);
  EXPECT_EQ(missing.linksChanged, 1u) << "the reference is rewritten all the same";
}

TEST_F(MimeImageRefsTest, ReadOnlyDirectoryGivesAStatus) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  Parts parts;
  parts.Add("a", "a.png", kMimeImagePng, "bytes");
  // Read and execute let the folder be listed and entered, but no file can be added to it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ImportHtmlContext readOnly;
  (void)Rewrite("<p><img src='cid:a'></p>", "out\\imgs", parts, &readOnly);
  // Write permission comes back before the checks, so they and the later cleanup find an ordinary
  // folder.
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_NE(readOnly.lastStatus, 0);
  EXPECT_FALSE(fs::exists(fs::path(dir_) / "a.png"));
}

// The finishing driver of the MIME body: the parse context's tree is
// rewritten in place and stays with it.
TEST_F(MimeImageRefsTest, RewriteParsedHtmlRunsTheWalk) {
  Parts parts;
  parts.Add("a", "a.png", kMimeImagePng, "bytes");
  // One context holds the parsed page, the other takes the results of the conversion, so
  // linksChanged is read from the second and the tree from the first.
  ImportContextPtr parse = NewImportContext(session());
  ImportContextPtr conversion = NewImportContext(session());
  const char html[] = "<html><body><p><img src='cid:a'></p></body></html>";
  ASSERT_EQ(CopyImportOptions(parse.get(), "raw CharEncoding='UTF-8'", false), 0);
  // The size leaves out the literal's closing zero, which is not part of the page.
  ASSERT_EQ(ParseHtmlTextForImport(html, sizeof html - 1, "indent", 0, parse.get(), nullptr), 0);
  MimeBodyLinks links;
  links.directory = "out\\imgs";
  links.images = parts.head();
  const Status s = RewriteParsedHtml(0, conversion.get(), parse.get(), links);
  // A status that only warns counts as success too.
  EXPECT_TRUE(s == 0 || s == clean::kWarned) << s;
  EXPECT_EQ(conversion->linksChanged, 1u);
  EXPECT_EQ(Slurp(fs::path(dir_) / "a.png"), "bytes");
  ASSERT_NE(parse->tree, nullptr);
  // Borrows the lexer and tree for printing; both still belong to the parse context.
  HtmlParse tree{nullptr, parse->lexer, parse->tree};
  EXPECT_NE(Printed(tree).find("imgs\\a.png"), std::string::npos);
}

}  // namespace
}  // namespace vorta::testing
