// The collection's EPUB export: the entry point and its options, and the
// package's fixed files and package document.
#include "collection/docexport/coll_epub.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/docexport/coll_epub_art.h"
#include "collection/docexport/coll_html_export.h"
#include "collection/core/object/coll_slots.h"
#include "collection/core/object/coll_sort.h"
#include "export/epub/epub_package.h"
#include "files/codecs/escape.h"
#include "files/zip/zipstor.h"
#include "foundation/base/charsets.h"
#include "foundation/base/datetext.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "htmlparse/streams/entities.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/names/names.h"
#include "platform/store/base/names_convert.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "render/links/link_icons.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Writes a document collection out as one EPUB archive, streamed entry by entry to the target
// file. ExportCollectionToEpubFile checks the name and hands over to ExportEpub, which sorts if
// needed, reads the options, opens the first database and the archive, and then writes the parts
// in order. One EpubExportRun carries the state: the page writers fill in pages, icons, images and
// flags, and the package document, navigation and picture steps read them, so the pages must come
// first. Manifest lines and archive entries are produced by separate functions whose conditions
// have to agree.
constexpr char kDefaultFile[] = "c:\\temp\\export.epub";
constexpr std::string_view kRefused[] = {".mht", ".eml", ".json", ".csv", ".htm", ".html"};
constexpr std::size_t kPieceAt = 32703;
// Labels of up to 72 bytes pass unchanged; from 73 bytes on at most 70 are kept, and the ellipsis
// reference follows them.
constexpr std::size_t kLabelCut = 73, kLabelKeep = 70;
constexpr std::size_t kThemeNameMax = 63;
constexpr std::size_t kDatabaseTitleMax = 127;

// The comparison ignores case. Testing i + part.size() against the length, instead of subtracting,
// keeps the unsigned arithmetic from wrapping when the part is longer than the text.
bool Contains(std::string_view text, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (AsciiEqualNoCase(text.substr(i, part.size()), part)) return true;
  return false;
}

// The two true flags begin and end the entry in the same call, where EpubTextWriter::Flush spreads
// them over several calls.
void AddWhole(ZipStorage* zip, const char* name, std::string_view text, bool store = false) {
  // A single entry that fails leaves the rest of the package to be written.
  ZipAddFile(zip, name, text.data(), static_cast<std::uint32_t>(text.size()), true, true, store);
}

// Each line, the last included, ends in CR LF. The views may point at temporary strings built in
// the call's argument list, because those live until the full expression ends and the result is a
// string of its own.
std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) (out += l) += "\r\n";
  return out;
}

// The rootfile path has to stay equal to the entry name that WritePackageDocument opens, since a
// reader finds the package document through it.
std::string ContainerXml() {
  return Crlf({"<?xml version=\"1.0\"?>",
               "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">",
               "   <rootfiles>",
               "      <rootfile full-path=\"EPUB/content.opf\" media-type=\"application/oebps-package+xml\"/>",
               "   </rootfiles>", "</container>"});
}

std::string StyleSheetCss() {
  return Crlf({"@namespace h \"http://www.w3.org/1999/xhtml\";", "a {", "    color: inherit;",
               "    text-decoration: inherit;", "    cursor: default", "    }", "a[href] {", "    color: blue;",
               "    text-decoration: underline;", "    cursor: pointer", "    }"});
}

// The cover's file name by the extension its value names, or "".
std::string CoverName(std::string_view value) {
  // The test for ".jp" covers both ".jpg" and ".jpeg", and either is packed as cover.jpg.
  if (Contains(value, ".jp")) return "cover.jpg";
  if (Contains(value, ".png")) return "cover.png";
  if (Contains(value, ".gif")) return "cover.gif";
  return {};
}

// Expects a name that CoverName returned: whatever is neither the JPEG nor the PNG name is taken
// as GIF, so callers test for an empty name first.
std::string CoverMediaType(const std::string& name) {
  if (name == "cover.jpg") return "image/jpeg";
  return name == "cover.png" ? "image/png" : "image/gif";
}

// The cover file's name in the package when CoverImg= names a picture
// that can be read and is not empty, else "": a cover that cannot be
// written is neither listed nor shown.
std::string CoverFile(const EpubExportRun& run) {
  const std::string path = EpubOption(run, "CoverImg=");
  const std::string name = CoverName(path);
  if (name.empty()) return {};
  std::FILE* f = nullptr;
  if (OsOpenFile(path, "rb", &f) != 0 || f == nullptr) return {};
  // Reading a single byte tells an empty file from one with content, without loading the picture.
  // WriteImages reads the file itself later.
  const bool empty = std::fgetc(f) == EOF;
  std::fclose(f);
  return empty ? std::string() : name;
}

void WriteTitlePage(EpubExportRun& run, const std::string& title) {
  const std::string t = XmlEscaped(title);
  std::string page = Crlf({"<?xml version='1.0' encoding='utf-8'?>",
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">", "    <head>",
                           "        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>",
                           "        <title>" + t + "</title>",
                           "        <style type=\"text/css\" title=\"override_css\">",
                           "            @page {padding: 0pt; margin:0pt}",
                           "            body { text-align: center; padding:0pt; margin: 0pt; }",
                           "            div { margin: 0pt; padding: 0pt; text-align: center; }", "        </style>",
                           "    </head>", "    <body>", "        <div>"});
  // The page lies in EPUB/xhtml/, so the picture is reached one folder up. With no usable cover
  // the page shows the title alone.
  if (!run.coverFile.empty())
    page += "            <img src=\"../images/" + run.coverFile + "\" alt=\"" + XmlEscaped(EpubOption(run, "CoverImg=")) +
            "\" style=\"height: 100%\"/>\r\n";
  page += Crlf({"            <br /><br /><span style=\"font-size: 1.4em;\"><b>" + t + "</b></span><br /><br />",
                "        </div>", "    </body>", "</html>"});
  AddWhole(run.zip, "EPUB/xhtml/titlepage.xhtml", page);
}

std::string ModifiedTime() {
  const TimeDate now = TimeNow();
  char text[kDateTextSize] = {};
  std::uint16_t length = 0;
  // A result of 0 from the ISO formatter counts as failure, and the RFC 822 form then fills the
  // same buffer.
  if (FormatIsoDateTime(&now, text, &length, iso_layout::kSecondsUtc) == 0) FormatRfc822Date(&now, text);
  return text;
}

// Returns "" when the name can't be had or is empty, and WritePackageDocument then leaves out the
// creator and its role together.
std::string UserCreator(KeldoSession* session) {
  char user[4096] = {};
  if (NamesUserName(user, sizeof user) != 0 || user[0] == '\0') return {};
  return PlatformTextToUtf8(session, store::AbbreviateNameText(store::CanonicalNameText(user)));
}

// The ids html_toc, html_toc1, html_toc2 and so on are the ones TocItemrefs refers to, so both
// functions must keep the same test and count. With a categoryCount of 0 the navigation page
// stands alone.
void TocItems(EpubTextWriter& w, const EpubExportRun& run) {
  if (!run.includeToc) return;
  w.Line("    <item href=\"xhtml/nav.xhtml\" id=\"html_toc\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>");
  for (std::size_t i = 1; i <= run.categoryCount; ++i)
    w.Line("    <item href=\"xhtml/toc" + std::to_string(i) + ".xhtml\" id=\"html_toc" + std::to_string(i) +
           "\" media-type=\"application/xhtml+xml\"/>");
}

void TocItemrefs(EpubTextWriter& w, const EpubExportRun& run) {
  if (!run.includeToc) return;
  w.Line("    <itemref idref=\"html_toc\"/>");
  for (std::size_t i = 1; i <= run.categoryCount; ++i) w.Line("    <itemref idref=\"html_toc" + std::to_string(i) + "\"/>");
}

// Where the table-of-contents block goes: 0 before the first page, n
// after the n-th, and after the last for anything beyond.
std::size_t TocSlot(const EpubExportRun& run) {
  // Without the clamp a position past the end would never equal i + 1 in the page loops, and the
  // block would be lost. With 4 pages, a position of 9 becomes 4, met after the last page; with no
  // pages it becomes 0, handled before the loop.
  return std::min<std::size_t>(run.tocPositionAfter, run.pages.size());
}

// The id is the file name without its last four characters, so "doclink.gif" gets the id
// "doclink". The name must end in a dot and three letters.
void IconItem(EpubTextWriter& w, const char* name) {
  w.Line(std::string("    <item href=\"icons/") + name + "\" id=\"" + std::string(name, std::strlen(name) - 4) +
         "\" media-type=\"image/gif\"/>");
}

// The pictures the pages used lie where the pages look for them, beside
// the pages in "EPUB/xhtml/".
std::string IconId(const std::string& entry) {
  // The prefix keeps these ids apart from those of the built-in icons: "doclink.gif" here gives
  // "icon_doclink". A slash can't stand in an XML id, so "a/b.gif" becomes "icon_a_b".
  std::string id = "icon_" + entry.substr(0, entry.size() - 4);
  for (char& ch : id)
    if (ch == '/' || ch == '.') ch = '_';
  return id;
}

// The icons of the package's own folder, by what the run found: the four
// link icons once a document holds a link, the table-of-contents icon
// with a thread map. The pages' own pictures lie beside the pages.
struct BuiltInIcon {
  const char* name;
  const char* base64;
  // Read by both the manifest and WriteImages, so that an icon is either listed and packed or
  // neither.
  bool wanted;
};

// The flags are taken from the run at the time of the call, so the list is meaningful only once
// the pages are written and linkIcons has its final value.
std::vector<BuiltInIcon> BuiltInIcons(const EpubExportRun& run) {
  return {{"doclink.gif", BuiltInLinkIcon(LinkIconKind::kDoclink), run.linkIcons},
          {"viewlink.gif", BuiltInLinkIcon(LinkIconKind::kView), run.linkIcons},
          {"dblink.gif", BuiltInLinkIcon(LinkIconKind::kDatabase), run.linkIcons},
          {"anchorlink.gif", BuiltInLinkIcon(LinkIconKind::kAnchor), run.linkIcons},
          {"tocicon.gif", kEpubTocIcon, run.threadMap}};
}

// Describes what the run has gathered, so it has to follow WriteEpubPages. Some of the entries it
// lists, such as the navigation and the pictures, are written after it.
void WritePackageDocument(EpubExportRun& run) {
  EpubTextWriter w(run.zip, "EPUB/content.opf");
  w.Line("<?xml version='1.0' encoding='utf-8'?>");
  w.Line("<package xmlns=\"http://www.idpf.org/2007/opf\" prefix=\"dc: http://purl.org/dc/elements/1.1/\"");
  w.Line("       version=\"3.0\" xml:lang=\"en\" unique-identifier=\"uuid_id\">");
  w.Line("  <metadata xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:opf=\"http://www.idpf.org/2007/opf\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">");
  w.Line("    <dc:publisher>Vorta RSX</dc:publisher>");
  const std::string description = EpubOption(run, "dc:description=");
  w.Line("    <dc:description>" +
         (description.empty() ? std::string("Collection of documents creating using the Vorta RSX.")
                              : XmlEscaped(description)) +
         "</dc:description>");
  const std::string language = EpubOption(run, "dc:language=");
  w.Line("    <dc:language>" + (language.empty() ? std::string("en") : XmlEscaped(language)) + "</dc:language>");
  w.Line("    <meta property=\"dcterms:modified\">" + ModifiedTime() + "</meta>");
  std::string creator = EpubOption(run, "dc:creator=");
  // The dc:creator= option wins; the current user's name is the fallback.
  if (creator.empty()) creator = UserCreator(run.collection->session());
  if (!creator.empty()) {
    w.Line("    <dc:creator id=\"author\">" + XmlEscaped(creator) + "</dc:creator>");
    // Refers to the id "author" on the line before, so the two belong together.
    w.Line("    <meta refines=\"#author\" property=\"role\" scheme=\"marc:relators\">aut</meta>");
  }
  // EpubBookTitle already returns XML-safe text; escaping it again would show "&amp;amp;" for an
  // ampersand.
  w.Line("    <dc:title>" + EpubBookTitle(run, false) + "</dc:title>");
  if (!run.coverFile.empty()) w.Line("    <meta name=\"cover\" content=\"cover\"/>");
  if (const std::string producer = EpubOption(run, "BookProducedBy="); !producer.empty()) {
    // EPUB 3 has no opf:role; the role is a refining meta.
    w.Line("    <dc:contributor id=\"producer\">" + XmlEscaped(producer) + "</dc:contributor>");
    w.Line("    <meta refines=\"#producer\" property=\"role\" scheme=\"marc:relators\">bkp</meta>");
  }
  // The id must match the unique-identifier attribute of the package element, which names this
  // element as the book's identifier.
  w.Line("    <dc:identifier id=\"uuid_id\">" + EpubIdentifier(run) + "</dc:identifier>");
  w.Line("    <dc:subject>Raziz content</dc:subject>");
  w.Line("  </metadata>");
  w.Line("  <manifest>");
  if (!run.coverFile.empty())
    w.Line("    <item href=\"images/" + run.coverFile + "\" id=\"cover\" media-type=\"" + CoverMediaType(run.coverFile) +
           "\"/>");
  // WriteImages packs these two pictures under the same test.
  if (!run.themeName.empty()) {
    w.Line("    <item href=\"icons/titlebarLeft.jpg\" id=\"titlebarLeft\" media-type=\"image/jpeg\"/>");
    w.Line("    <item href=\"icons/GradientTitleBar.jpg\" id=\"GradientTitleBar\" media-type=\"image/jpeg\"/>");
  }
  // Used for the manifest and again for the spine, so the table of contents takes the same place
  // among the pages in both.
  const std::size_t slot = TocSlot(run);
  if (slot == 0) TocItems(w, run);
  // EPUB 3 asks every package for its navigation document: without a table
  // of contents it is listed but left out of the reading order.
  if (!run.includeToc)
    w.Line("    <item href=\"xhtml/nav.xhtml\" id=\"html_toc\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>");
  // ExportEpub writes the title page under the same condition, a non-empty TitlePage= option.
  const bool titlePage = !EpubOption(run, "TitlePage=").empty();
  if (titlePage)
    w.Line("    <item href=\"xhtml/titlepage.xhtml\" id=\"titlepage\" media-type=\"application/xhtml+xml\"/>");
  if (run.frontPage)
    w.Line("    <item href=\"xhtml/FrontPages.xhtml\" id=\"frontpages\" media-type=\"application/xhtml+xml\"/>");
  for (std::size_t i = 0; i < run.pages.size(); ++i) {
    // The file is named by the document's id, while the manifest id counts positions from 1: the
    // first page is html1. The spine loop below rebuilds the same ids from the index.
    w.Line("    <item href=\"xhtml/" + run.pages[i].unid + ".xhtml\" id=\"html" + std::to_string(i + 1) +
           "\" media-type=\"application/xhtml+xml\"/>");
    if (slot == i + 1) TocItems(w, run);
  }
  if (run.endPage)
    w.Line("    <item href=\"xhtml/EndPages.xhtml\" id=\"endpages\" media-type=\"application/xhtml+xml\"/>");
  for (const BuiltInIcon& icon : BuiltInIcons(run))
    if (icon.wanted) IconItem(w, icon.name);
  for (const PackageIcon& icon : UsedIcons(run.icons))
    w.Line("    <item href=\"xhtml/" + icon.entry + "\" id=\"" + IconId(icon.entry) + "\" media-type=\"image/gif\"/>");
  // Listed without a condition, just as WriteImages packs it without one.
  IconItem(w, "brokenlink.gif");
  if (!run.manifestExtra.empty()) {
    // Line by line, so that the text is written in pieces like the rest.
    std::string_view extra = run.manifestExtra;
    // Each line of the extra text must end in CR LF, because the loop writes what lies before a
    // line end. The view moves forward over the run's own string and copies nothing.
    for (std::size_t nl; (nl = extra.find("\r\n")) != std::string_view::npos; extra.remove_prefix(nl + 2))
      w.Line(extra.substr(0, nl));
  }
  WriteEpubImageItems(w, run);
  w.Line("    <item href=\"css/stylesheet.css\" id=\"default_css\" media-type=\"text/css\"/>");
  w.Line("    <item href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\" id=\"ncx\"/>");
  w.Line("  </manifest>");
  // The toc attribute names the manifest id of toc.ncx.
  w.Line("  <spine toc=\"ncx\">");
  // The order of these lines is the reading order: title page, front pages, documents with the
  // table of contents at its slot, end pages.
  if (titlePage) w.Line("    <itemref idref=\"titlepage\"/>");
  if (run.frontPage) w.Line("    <itemref idref=\"frontpages\"/>");
  if (slot == 0) TocItemrefs(w, run);
  for (std::size_t i = 0; i < run.pages.size(); ++i) {
    w.Line("    <itemref idref=\"html" + std::to_string(i + 1) + "\"/>");
    if (slot == i + 1) TocItemrefs(w, run);
  }
  if (run.endPage) w.Line("    <itemref idref=\"endpages\"/>");
  w.Line("  </spine>");
  // An empty guide is invalid: without a reference there is none.
  if (titlePage || run.frontPage || run.endPage || run.includeToc) {
    w.Line("  <guide>");
    if (titlePage) w.Line("    <reference href=\"xhtml/titlepage.xhtml\" type=\"cover\" title=\"Cover\"/>");
    if (run.frontPage)
      w.Line("    <reference href=\"xhtml/FrontPages.xhtml\" type=\"title-page\" title=\"Title page\"/>");
    if (run.endPage)
      w.Line("    <reference href=\"xhtml/EndPages.xhtml\" type=\"epigraph\" title=\"Title page\"/>");
    if (run.includeToc)
      w.Line("    <reference href=\"xhtml/nav.xhtml\" type=\"toc\" title=\"Table of Contents\"/>");
    w.Line("  </guide>");
  }
  w.Line("</package>");
  // Needed before the next entry is begun: the writer has no destructor that would flush, so the
  // text still buffered would be lost.
  w.Close();
}

// Packs the files behind the manifest's picture lines, each under the condition that listed it.
// The graphics inside documents are not handled here, as WriteEpubGraphics stores those itself.
void WriteImages(EpubExportRun& run) {
  KeldoSession* session = run.collection->session();
  if (!run.coverFile.empty())
    ZipAddDiskFile(session, run.zip, ("EPUB/images/" + run.coverFile).c_str(), EpubOption(run, "CoverImg=").c_str());
  for (const BuiltInIcon& icon : BuiltInIcons(run))
    if (icon.wanted)
      ZipAddBase64Text(session, run.zip, (std::string("EPUB/icons/") + icon.name).c_str(), icon.base64, true, true,
                       false);
  for (const PackageIcon& icon : UsedIcons(run.icons))
    ZipAddBase64Text(session, run.zip, ("EPUB/xhtml/" + icon.entry).c_str(), icon.base64, true, true, false);
  ZipAddBase64Text(session, run.zip, "EPUB/icons/brokenlink.gif", BuiltInLinkIcon(LinkIconKind::kBroken), true, true,
                   false);
  if (!run.themeName.empty()) {
    ZipAddBase64Text(session, run.zip, "EPUB/icons/titlebarLeft.jpg", kEpubTitleBarLeft, true, true, false);
    ZipAddBase64Text(session, run.zip, "EPUB/icons/GradientTitleBar.jpg", kEpubGradientTitleBar, true, true, false);
  }
  WriteEpubImageResources(run);
}

// Settles includeToc first, because the position and thread map options, and later the theme,
// count only with a table of contents. An absent option keeps the default from EpubExportRun.
void ReadOptions(EpubExportRun& run) {
  const char* o = run.options.c_str();
  char value[kOptionValueMax + 1] = {};
  if (GetOption(o, "IncludeTOC=", value) != 0) {
    // A positive number is a threshold: with IncludeTOC=10, a collection of 9 entries gets no
    // table of contents and one of 10 does. Other text, such as "Yes", reads as 0 and leaves it
    // on.
    if (AsciiEqualNoCase(value, "No")) {
      run.includeToc = false;
    } else if (const long n = std::strtol(value, nullptr, 10); n > 0) {
      // The entries the collection holds: a view range counts once, and no
      // view is read for it.
      std::size_t count = 0;
      for (const CollectionEntry* e = run.collection->entries.first; e != nullptr; e = e->next) ++count;
      run.includeToc = count >= static_cast<std::uint16_t>(n);
    }
  }
  if (run.includeToc && GetOption(o, "TOCPositionAfter=", value) != 0)
    run.tocPositionAfter = static_cast<std::uint16_t>(std::strtol(value, nullptr, 10));
  if (GetOption(o, "Expand=", value) != 0) {
    const long n = std::strtol(value, nullptr, 10);
    // Zero, a negative number or text that is no number falls back to one level.
    run.expandLevels = n > 0 ? static_cast<std::uint32_t>(n) : 1;
  }
  // Whatever value is given turns the thread map on, except "No".
  if (run.includeToc && GetOption(o, "Threadmap=", value) != 0) run.threadMap = !AsciiEqualNoCase(value, "No");
}

// Runs after ReadOptions, whose includeToc it needs, and after the early failures in ExportEpub,
// so a call that ends there has not had its forcedFormName set here.
void ReadRenderOptions(EpubExportRun& run) {
  const char* o = run.options.c_str();
  char value[kOptionValueMax + 1] = {};
  if (GetOption(o, "ReportInterval=", value) != 0) {
    const long n = std::strtol(value, nullptr, 10);
    run.reportInterval = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  }
  if (run.includeToc && GetOption(o, "UseTheme=", value) != 0) run.themeName = std::string(value).substr(0, kThemeNameMax);
  if (GetOption(o, "RenderWithForm=", value) != 0) {
    if (AsciiEqualNoCase(value, "No")) {
      run.renderWithForm = false;
    } else if (AsciiEqualNoCase(value, "Exact")) {
      run.exactForm = true;
    } else if (!AsciiEqualNoCase(value, "Yes")) {
      // A value other than No, Exact or Yes is itself the name of the form, and it is kept on the
      // collection instead of the run.
      run.collection->forcedFormName = value;
    }
  }
}

// Looks at the two ends alone: if neither the first nor the last entry has a title key, the
// collection counts as unsorted. An empty collection needs no sort.
bool NeedsSort(const KeldoCollection* c) {
  const CollectionEntry* first = c->entries.first;
  const CollectionEntry* last = c->entries.last;
  auto keyed = [](const CollectionEntry* e) { return e != nullptr && e->key != nullptr && e->key->titleKey[0] != '\0'; };
  return first != nullptr && !keyed(first) && !keyed(last);
}

// Holds the archive for the length of ExportEpub, so that every return after its construction
// releases it. The allocation doesn't throw; a null result is left for the caller to test.
struct OwnedZip {
  ZipStorage* zip;
  explicit OwnedZip(KeldoSession* s) : zip(ZipStorageCtor(new (std::nothrow) ZipStorage, s)) {}
  // A copy would delete the same archive a second time.
  OwnedZip(const OwnedZip&) = delete;
  OwnedZip& operator=(const OwnedZip&) = delete;
  ~OwnedZip() {
    if (zip != nullptr) ZipStorageDeletingDtor(zip, 1);
  }
};

void Fail(KeldoCollection* c, Status status) {
  c->status = status;
  c->errorCode = script_error::kApiError;
}

// Reports through the collection's status, which the entry point turns into its result.
void ExportEpub(KeldoCollection* c, const char* fileName, const char* options, std::uint16_t optionsLength,
                KeldoRTItem* frontPages, KeldoRTItem* endPages) {
  EpubExportRun run;
  run.collection = c;
  run.fileName = IsEmptyText(fileName) ? kDefaultFile : fileName;
  // A length of 0 means that the text ends at its null character.
  if (options != nullptr) run.options.assign(options, optionsLength != 0 ? optionsLength : std::strlen(options));
  // Comes before the first entry is picked, since that entry decides the database to open, the
  // package id and the first level.
  if (NeedsSort(c)) SortCollectionEntries(c, nullptr, nullptr, nullptr, run.options.c_str());
  ReadOptions(run);
  CollectionEntry* first = NextCollectionEntry(c->entries.first, 1, 0);
  // A book without a document page is no export: the call says so rather
  // than answering True with no file written.
  if (first == nullptr) {
    c->status = st::kNotFound;
    FailCollectionCall(c, run.fileName, kNothingToExport);
    return;
  }
  if (CollectionSelectDatabase(c, first->identity.replica, 1) == 0 || CurrentCollectionDatabase(c) == 0) {
    c->status = lib::kFileNotOpened;
    FailCollectionCall(c, run.fileName, kFirstDatabaseUnopened);
    return;
  }
  ReadRenderOptions(run);
  // This inner name hides the entry of the same name for the block only; the lines below use the
  // entry again. If the title can't be read, databaseTitle stays empty and the export goes on.
  if (const DbHandle first = c->databases.slots[0].handle; first != 0) {
    char title[kDatabaseTitleMax + 1] = {};
    if (DbTitle(first, title, sizeof title) == 0) run.databaseTitle = XmlEscaped(PlatformTextToUtf8(c->session(), title));
  }
  OwnedZip owned(c->session());
  run.zip = owned.zip;
  if (run.zip == nullptr) {
    Fail(c, lib::kNoMemory);
    return;
  }
  // Written straight onto the file: the package is never held whole.
  if (const ZipStatus opened = ZipExportOpen(run.zip, 0, run.fileName.c_str()); opened != 0) {
    // A positive result is passed on as the status to report; the others carry none, and a general
    // system failure stands in for them.
    c->status = lib::kFileNotOpened;
    FailCollectionFile(c, run.fileName, opened > 0 ? static_cast<Status>(opened) : st::kOsFailed);
    return;
  }
  // The EPUB container format wants this entry first in the archive and uncompressed, hence its
  // place before the pages and the store flag.
  AddWhole(run.zip, "mimetype", "application/epub+zip", true);
  // Room for the 32 digits and the closing null.
  char digits[33] = {};
  run.packageId = FormatUnid(&first->identity.note, digits);
  run.firstLevel = first->level;
  // Set before anything refers to the cover, so the title page, the manifest and WriteImages all
  // work from one answer.
  run.coverFile = CoverFile(run);
  run.categoryCount = EpubCategoryCount(run);
  WriteEpubPages(run, frontPages, endPages);
  // A package of the pages before a stop would look whole: none is written.
  if (run.stopped) {
    // Replaces the close and save of a normal end; the databases are closed on both ways out.
    ZipExportDiscard(run.zip);
    CloseCollectionDatabases(c);
    c->status = lib::kInvalid;
    LogMessage("VORTA: Interrupted by user!");
    FailCollectionCall(c, run.fileName,
                       "the export was stopped by a break after " + std::to_string(run.pagesWritten) + " of " +
                           std::to_string(c->count) + " documents; no package was written");
    return;
  }
  AddWhole(run.zip, "META-INF/container.xml", ContainerXml());
  AddWhole(run.zip, "EPUB/css/stylesheet.css", StyleSheetCss());
  if (const std::string title = EpubOption(run, "TitlePage="); !title.empty()) WriteTitlePage(run, title);
  WritePackageDocument(run);
  WriteEpubCategoryPages(run);
  WriteEpubNavigation(run);
  WriteImages(run);
  WriteEpubNcx(run);
  const ZipStatus closed = ZipExportClose(run.zip);
  // Attempted even when the close failed, and either failure fails the export. The save's status
  // takes precedence; a failed close alone is reported as an input/output error.
  const Status saved = ZipExportSave(run.zip, run.fileName.c_str());
  CloseCollectionDatabases(c);
  // A package that could not be written is the call's failure.
  if (closed != 0 || saved != 0) {
    c->status = saved != 0 ? saved : lib::kFileNotOpened;
    FailCollectionFile(c, run.fileName, saved != 0 ? saved : st::kIoError);
  }
}

}  // namespace

// The line is added before the size is tested, so a piece may exceed the limit by part of a line.
// With 32700 bytes waiting, a line of 10 brings 32712 with its CR LF, and the buffer is written
// out.
void EpubTextWriter::Line(std::string_view text) {
  (text_ += text) += "\r\n";
  if (text_.size() > kPieceAt) Flush(false);
}

// Flushes even an empty buffer, because the call also has to end the entry.
void EpubTextWriter::Close() { Flush(true); }

// The first flush begins the entry, later ones continue it, and the closing one ends it. A file
// that never reached the limit goes out in one call with both flags set.
void EpubTextWriter::Flush(bool close) {
  ZipAddFile(zip_, entry_.c_str(), text_.data(), static_cast<std::uint32_t>(text_.size()), !opened_, close, false);
  opened_ = !close;
  text_.clear();
}

// Entities XML knows and decimal references stay as they are, other known names turn into numbers,
// and the rest is escaped: "&eacute; & <b>" becomes "&#233; &amp; &lt;b&gt;".
std::string EpubKeyXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '<' || ch == '>') {
      out += ch == '<' ? "&lt;" : "&gt;";
      continue;
    }
    if (ch != '&') {
      out += ch;
      continue;
    }
    // A semicolon more than 10 bytes on can't belong to this ampersand, so names have at most 9
    // characters. Otherwise the name stays empty and the ampersand is escaped as a bare one.
    const std::size_t semi = text.find(';', i);
    const std::string_view name = semi == std::string_view::npos || semi - i > 10 ? std::string_view()
                                                                                   : text.substr(i + 1, semi - i - 1);
    const bool numeric = name.size() > 1 && name[0] == '#' &&
                         name.find_first_not_of("0123456789xX", 1) == std::string_view::npos;
    if (numeric || name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
      out.append(text.substr(i, semi - i + 1));
    } else if (const EntityDef* e = name.empty() ? nullptr : LookupEntity(name); e != nullptr) {
      // XML knows only five names: the others become numbers.
      out += "&#" + std::to_string(name == "nbsp" ? 160u : e->code) + ";";
    } else {
      // Only the ampersand is used up and scanning resumes right behind it. In "a & b &lt;" the
      // first ampersand finds the distant semicolon, the name " b &lt" is unknown, and the real
      // entity is still met and kept.
      out += "&amp;";
      continue;
    }
    // Steps to the semicolon, and the loop's increment then passes it.
    i = semi;
  }
  return out;
}

std::string EpubLabel(std::string_view text) {
  if (text.size() < kLabelCut) return std::string(text);
  std::size_t cut = kLabelKeep;
  // Back to the start of a UTF-8 character, and out of an entity.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // A semicolon at the cut itself also counts, since the kept text ends just before it. With a cut
  // of 70, "&amp;" starting at 66 has its semicolon at 70 and is dropped whole; starting at 65 it
  // fits.
  if (const std::size_t amp = text.rfind('&', cut); amp != std::string_view::npos &&
                                                    text.find(';', amp) >= cut)
    cut = amp;
  return std::string(text.substr(0, cut)) + "&#8230;";
}

std::string EpubOption(const EpubExportRun& run, const char* name, bool* present) {
  char value[kOptionValueMax + 1] = {};
  const bool there = GetOption(run.options.c_str(), name, value) != 0;
  // Tells an option given with an empty value from one that is absent, which the returned text
  // can't do.
  if (present != nullptr) *present = there;
  return there ? PlatformTextToUtf8(run.collection->session(), value) : "";
}

// Tries the dc:title= option, then for a single entry its sort title or page label, then the file
// name. The label is there only after the pages are written.
std::string EpubBookTitle(const EpubExportRun& run, bool forNcx) {
  bool given = false;
  std::string title = EpubOption(run, "dc:title=", &given);
  if (!title.empty()) return XmlEscaped(title);
  const KeldoCollection* c = run.collection;
  if (c->entries.first != nullptr && c->entries.first == c->entries.last) {
    // The one document's sort title, else the label its page was given.
    if (c->entries.first->key != nullptr) title = EpubKeyXml(c->entries.first->key->titleKey);
    if (title.empty() && run.pages.size() == 1) title = run.pages[0].label;
  } else if (!given && !forNcx) {
    // Used for the package document when the option is absent. An option given empty, or a call
    // for the NCX, ends at the untitled text instead.
    title = "EPub File: " + XmlEscaped(run.fileName);
  }
  return title.empty() ? "Untitled collection" : title;
}

// Splits the 32 digits 8-4-4-4-12: "0123456789ABCDEF0123456789ABCDEF" gives
// "01234567-89AB-CDEF-0123-456789ABCDEF". packageId must be set first, as substr throws when the
// text is shorter than a starting offset.
std::string EpubIdentifier(const EpubExportRun& run) {
  const std::string& d = run.packageId;
  return d.substr(0, 8) + '-' + d.substr(8, 4) + '-' + d.substr(12, 4) + '-' + d.substr(16, 4) + '-' + d.substr(20, 12);
}

bool ExportCollectionToEpubFile(KeldoCollection* c, const char* fileName, const char*, const char* options,
                                std::uint16_t optionsLength, const void*, KeldoRTItem* frontPages,
                                KeldoRTItem* endPages) {
  if (c == nullptr) return false;
  // An empty name skips the extension test because ExportEpub puts the default file in its place.
  if (!IsEmptyText(fileName) &&
      !ExtensionAccepted(c, fileName, kRefused, "VORTA: Invalid extension '%s' for EPUB file. Should be '.epub'"))
    return false;
  ExportEpub(c, fileName, options, optionsLength, frontPages, endPages);
  return c->status == 0;
}

}  // namespace vorta
