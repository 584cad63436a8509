// An image resource named beyond ASCII, through the host: AppendResource
// refers to it and with MakeInLine=Yes copies its picture into the item; the
// page's src, the exported file and the package entry agree, each read back
// with its real reader (html5lib, the file system, zipfile and an XML
// parser); an imported
// page's img of that name finds the resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/pictures.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The printed page (its resources' server addresses) and the exported
// page and package: each img src decoded, and whether the file or entry it
// names is there.
constexpr char kReader[] = R"(import sys, os, html5lib, urllib.parse, zipfile, xml.etree.ElementTree as ET
data = sys.argv[2]
def sources(page):
    doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(page)
    return [urllib.parse.unquote(e.get('src')) for e in doc.iter('img') if '?OpenElement' not in e.get('src')]
text = open(sys.argv[1], encoding='utf-8').read()
print('page:', sources(text[text.index('BEGIN page\n') + 11:text.index('\nEND page')]))
for src in sources(open(os.path.join(data, 'x', 'Σελίδα.html'), encoding='utf-8').read()):
    print('file:', src, os.path.isfile(os.path.join(data, 'x', src)))
book = zipfile.ZipFile(os.path.join(data, 'Βιβλίο.epub'))
names = book.namelist()
for name in names:
    if name.endswith('.xhtml') and 'nav' not in name:
        page = ET.fromstring(book.read(name))
        for src in [urllib.parse.unquote(e.get('src')) for e in page.iter('{http://www.w3.org/1999/xhtml}img')]:
            entry = os.path.normpath(os.path.join(os.path.dirname(name), src))
            # The item's copy is a picture of its own, named by the document.
            print('entry:', 'its own picture' if src.startswith('../images/') else src, entry in names)
)";

using ResourceNamesTest = HostRunTest;

TEST_F(ResourceNamesTest, AResourceNamedBeyondAsciiIsReferredToCopiedExportedAndImported) {
  const test_support::Picture picture = test_support::DrawPicture(test_support::PictureKind::Png, 40, 30);
  const std::string png = (dir_ / "εικόνα.png").string();
  std::ofstream(png, std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
  const std::string script = R"js({"steps": [
    {"document": {"db": "res.rzd", "create": true, "items": {"Subject": "Ελλάδα 😀"}}, "as": "doc"},
    {"create": "KeldoSession", "as": "s"},
    {"call": "s.CreateImageResource", "args": ["", "res.rzd", "Εικόνα-图.png", "SourceFile=')js" + png + R"js('"], "as": "resource"},
    {"call": "resource.Save"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": ["Вот 北京 "]},
    {"call": "all.AppendResource", "args": ["IMAGE", "Εικόνα-图.png"]},
    {"call": "all.AppendResource", "args": ["IMAGE", "Εικόνα-图.png", "MakeInLine=Yes"]},
    {"call": "all.AppendHTML", "args": ["Inline", "<html><body><p>Ещё <img src=\"/res.rzd/Εικόνα-图.png?OpenImageResource\"> <img src=\"/res.rzd/%CE%95%CE%B9%CE%BA%CF%8C%CE%BD%CE%B1-%E5%9B%BE.png?OpenImageResource\"></p></body></html>", "ResolveLocalResources=Yes"]},
    {"call": "all.GetCount", "args": ["Graphic"], "as": "pictures"},
    {"print": ["Pictures:", "$pictures"]},
    {"call": "item.Save"}, {"save": "doc"},
    {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
    {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "res.rzd", "SELECT @All"]},
    {"call": "coll.ExportToEPub", "args": ["Βιβλίο.epub", "dc:title='Βιβλίο'"]},
    {"call": "item.ExportToHTML", "args": ["x/Σελίδα.html", "HTML", "Doctype='<!DOCTYPE html>'"]}]})js";
  ASSERT_EQ(Run("resources.json", script), 0) << err_.str() << out_.str();
  // The name was looked up as the script's bytes among titles in the
  // platform's set: AppendResource failed naming it; a name in that set
  // went to the page's src and the files as its stored bytes, and an
  // imported page's name of the resource was looked up as its bytes.
  EXPECT_NE(out_.str().find("Pictures: 4\n"), std::string::npos) << out_.str();
  const fs::path reader = dir_ / "reader.py";
  std::ofstream(reader) << kReader;
  const fs::path printed = dir_ / "printed.txt";
  std::ofstream(printed, std::ios::binary) << out_.str();
  std::string read;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + reader.string() + "' '" + printed.string() + "' '" +
                                         (dir_ / "data").string() + "'",
                                     &read),
            0)
      << read << out_.str();
  // The copy stands as a picture of the item's own, beside the page.
  EXPECT_EQ(read,
            "page: ['/res.rzd/Εικόνα-图.png?OpenImageResource', '/res.rzd/Εικόνα-图.png?OpenImageResource', "
            "'/res.rzd/Εικόνα-图.png?OpenImageResource']\n"
            "file: Εικόνα-图.png True\nfile: Σελίδα/Body_0_122.png True\nfile: Εικόνα-图.png True\nfile: Εικόνα-图.png True\n"
            "entry: ../imageres/db1/Εικόνα-图.png True\nentry: its own picture True\n"
            "entry: ../imageres/db1/Εικόνα-图.png True\n"
            "entry: ../imageres/db1/Εικόνα-图.png True\n");
  std::string checked;
  const std::string book = (dir_ / "data" / "Βιβλίο.epub").string();
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(book), &checked), 0) << checked;
}

}  // namespace
}  // namespace vorta
