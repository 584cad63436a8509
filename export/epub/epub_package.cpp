#include "export/epub/epub_package.h"

#include <initializer_list>

#include "files/codecs/escape.h"
#include "render/links/link_icons.h"

namespace vorta {

namespace {

constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
// A 16 x 16 GIF89a: a triangle pointing down.
constexpr char kEpubCollapseIcon[] =
    "R0lGODlhEAAQAIEAAP///wAAgAAAAAAAACH5BAEAAAAALAAAAAAQABAAAAIWhI+py+0PU5i0rmoZDi93HoXiSJZNAQA7";

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) out.append(line).append("\r\n");
  return out;
}

// A manifest id from an entry name ("icons/doclink.gif" gives
// "img_icons_doclink").
std::string IconId(std::string_view entry) {
  std::string id = "img_" + std::string(entry.substr(0, entry.rfind('.')));
  for (char& c : id)
    if (c == '/') c = '_';
  return id;
}

}  // namespace

std::string UuidForm(std::string_view d) {
  std::string digits(d.substr(0, 32));
  for (char& c : digits) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
  digits.resize(32, '0');
  return digits.substr(0, 8) + '-' + digits.substr(8, 4) + '-' + digits.substr(12, 4) + '-' + digits.substr(16, 4) +
         '-' + digits.substr(20);
}

std::vector<PackageIcon> UsedIcons(const PageIconUse& use) {
  std::vector<PackageIcon> icons;
  auto add = [&](std::uint8_t where, const char* name, const char* base64) {
    if ((where & kIconAtRoot) != 0) icons.push_back(PackageIcon{name, base64});
    if ((where & kIconInFolder) != 0) icons.push_back(PackageIcon{std::string("icons/") + name, base64});
  };
  add(use.doclink, "doclink.gif", BuiltInLinkIcon(LinkIconKind::kDoclink));
  add(use.viewlink, "viewlink.gif", BuiltInLinkIcon(LinkIconKind::kView));
  add(use.dblink, "dblink.gif", BuiltInLinkIcon(LinkIconKind::kDatabase));
  add(use.anchorlink, "anchorlink.gif", BuiltInLinkIcon(LinkIconKind::kAnchor));
  add(use.textlink, "textlink.gif", BuiltInLinkIcon(LinkIconKind::kAnchor));
  add(use.collapse, "collapse.gif", kEpubCollapseIcon);
  return icons;
}

std::string PackageDocument(const BookValues& b) {
  std::string out = Lines({"<?xml version='1.0' encoding='utf-8'?>",
                           "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" "
                           "unique-identifier=\"uuid_id\">",
                           "  <metadata xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:opf=\"http://www.idpf.org/2007/opf\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">",
                           "    <dc:publisher>Vorta RSX</dc:publisher>"});
  if (!b.description.empty()) out += Lines({"    <dc:description>" + XmlEscaped(b.description) + "</dc:description>"});
  out += Lines({"    <dc:language>" + XmlEscaped(b.language) + "</dc:language>"});
  if (!b.creator.empty()) out += Lines({"    <dc:creator opf:role=\"aut\">" + XmlEscaped(b.creator) + "</dc:creator>"});
  out += Lines({"    <dc:title>" + XmlEscaped(b.title) + "</dc:title>", "    <meta name=\"cover\" content=\"cover\"/>"});
  if (!b.producer.empty())
    out += Lines({"    <dc:contributor opf:role=\"bkp\">" + XmlEscaped(b.producer) + "</dc:contributor>"});
  out += Lines({"    <dc:identifier id=\"uuid_id\" opf:scheme=\"uuid\">" + b.identifier + "</dc:identifier>",
                "  </metadata>", "  <manifest>",
                "    <item href=\"stylesheet.css\" id=\"css\" media-type=\"text/css\"/>",
                "    <item href=\"titlepage.xhtml\" id=\"titlepage\" media-type=\"application/xhtml+xml\"/>",
                "    <item href=\"" + XmlEscaped(b.page) + "\" id=\"html1\" media-type=\"application/xhtml+xml\"/>"});
  for (const PackageIcon& icon : b.icons)
    out += Lines({"    <item href=\"" + icon.entry + "\" id=\"" + IconId(icon.entry) +
                  "\" media-type=\"image/gif\"/>"});
  out += b.pictures;
  out += Lines({"    <item href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\" id=\"ncx\"/>", "  </manifest>",
                "  <spine toc=\"ncx\">", "    <itemref idref=\"titlepage\"/>", "    <itemref idref=\"html1\"/>",
                "  </spine>", "  <guide>",
                "    <reference href=\"titlepage.xhtml\" type=\"cover\" title=\"Cover\"/>", "  </guide>",
                "</package>"});
  return out;
}

std::string ContainerDocument() {
  return Lines({"<?xml version=\"1.0\"?>",
                "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">",
                "   <rootfiles>",
                "      <rootfile full-path=\"content.opf\" media-type=\"application/oebps-package+xml\"/>",
                "   </rootfiles>", "</container>"});
}

std::string StyleSheet() {
  return Lines({std::string("@namespace h \"") + kXhtmlNamespace + "\";", "a {", "    color: inherit;",
                "    text-decoration: inherit;", "    cursor: default", "    }", "a[href] {", "    color: blue;",
                "    text-decoration: underline;", "    cursor: pointer", "    }"});
}

std::string TitlePage() {
  return Lines({"<?xml version='1.0' encoding='utf-8'?>",
                std::string("<html xmlns=\"") + kXhtmlNamespace + "\" xml:lang=\"en\">", "    <head>",
                "        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>",
                "        <title>Default EPub Cover</title>",
                "        <style type=\"text/css\" title=\"override_css\">",
                "            @page {padding: 0pt; margin:0pt}",
                "            body { text-align: center; padding:0pt; margin: 0pt; }",
                "            div { margin: 0pt; padding: 0pt; }", "        </style>", "    </head>", "    <body>",
                "        <div>", "        </div>", "    </body>", "</html>"});
}

std::string NcxDocument(const BookValues& b) {
  return Lines({"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"en\">",
                "  <head>", "    <meta content=\"" + b.identifier + "\" name=\"dtb:uid\"/>",
                "    <meta content=\"2\" name=\"dtb:depth\"/>", "    <meta content=\"Vorta RSX\" name=\"dtb:generator\"/>",
                "    <meta content=\"0\" name=\"dtb:totalPageCount\"/>",
                "    <meta content=\"0\" name=\"dtb:maxPageNumber\"/>", "  </head>", "  <docTitle>",
                "    <text>Trial EPub</text>", "  </docTitle>",
                "  <navMap><navPoint id=\"cc58dae4-df40-4062-90bd-113bd1154bd4\" playOrder=\"1\"><navLabel><text>" +
                    XmlEscaped(b.ncxTitle) + "</text></navLabel><content src=\"" + XmlEscaped(b.page) +
                    "\"/></navPoint></navMap>",
                "</ncx>"});
}

}  // namespace vorta
