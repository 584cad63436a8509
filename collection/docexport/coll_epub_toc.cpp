// The EPUB export's reading aids: the navigation document and the NCX,
// both listing only the pages that were written.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "collection/core/object/coll_entries.h"
#include "collection/docexport/coll_epub.h"
#include "files/codecs/escape.h"

namespace vorta {

namespace {

// Caps the nesting in WriteEpubNcx, where a page's depth stops at 32 and so no more than 33
// navPoints are open at once. Pages deeper than that become siblings at the last depth.
constexpr std::size_t kNcxDepthMax = 33;

// The range is half open: with firstLevel 1 and expandLevels 2, levels 1 and 2 are listed and
// level 3 is not. Levels above the first one pass too. The flat navigation and the NCX both filter
// through this test, so they agree on what is too deep; category pages do not use it.
bool Listed(const EpubExportRun& run, const EpubPage& p) {
  return p.level < run.firstLevel + run.expandLevels;
}

// The page's depth below the first entry's level; a level may go one step
// deeper than the one before it, so every list has its parent item.
std::size_t Depth(const EpubExportRun& run, const EpubPage& p, std::size_t open) {
  // A level at or above the first one counts as depth 0, as the plain subtraction would go below
  // zero.
  const std::size_t d = p.level > run.firstLevel ? p.level - run.firstLevel : 0;
  // The cap comes from the caller. The navigation passes its current depth plus one, the NCX its
  // number of open navPoints, which is the same figure. With firstLevel 1, a level 4 page right
  // after a level 1 page lands at depth 1, not 3.
  return std::min(d, open);
}

// The epub namespace must be declared here, because the nav elements written further down carry an
// epub:type attribute.
constexpr char kHtmlStart[] =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"en\" "
    "lang=\"en\">";

// The themed layout: a page of tables under a title bar. The title-bar
// pictures lie in "EPUB/icons/", beside the pages' folder; table spacing
// and row alignment are styles, as XHTML pages have no such attributes.
void ThemedHeader(EpubTextWriter& w, const std::string& databaseTitle, const std::string& heading, bool categoryPage) {
  // Leaves two tables open: the outer frame and, inside its cell, the table that takes the entry
  // rows. ThemedFooter must follow on the same writer to close both. The title and the heading go
  // into the markup as given, so they must arrive as XML text. The categoryPage flag changes only
  // the spacing inside two style attributes.
  w.Line(std::string("<div><table style='border-spacing:0;") +
         (categoryPage ? "border-collapse:collapse;" : "border-collapse: collapse; ") +
         "'><tr style='vertical-align:top;'><td style='width:719px;border: 1px solid #000000; background:rgb(206,225,252);'><div><span "
         "style='font-size: 140%; color: rgb(128,128,128); font-family: Arial;'><br /></span></div>");
  w.Line("<div style='margin-left:auto;margin-right:auto;width:94%;'><table "
         "style='border-spacing:0;border:0;'><tr style='vertical-align:top;'><td style='width:672px;background-image: "
         "url(../icons/titlebarLeft.jpg);background-repeat:repeat-x;background-position:left top;border:0px solid "
         "#000000;'><div><span style='font-size: 140%; color: rgb(128,128,128); font-family: Arial;'><br "
         "/></span></div><div></div></td></tr>");
  w.Line("<tr style='vertical-align:middle;'><td style='width:672px;background-image: "
         "url(../icons/GradientTitleBar.jpg);background-repeat:repeat-x;background-position:left top;border: 0px solid "
         "#000000;'><div><span style='font-size: 110%; font-family: Arial;'>  </span><span style='font-size: 110%; "
         "color: rgb(128,128,128); font-family: Arial;'>" +
         databaseTitle + "</span><span style='font-size: 110%; font-family: Arial;'> </span></div>");
  w.Line("</td></tr>");
  w.Line("</table>");
  w.Line("</div>");
  w.Line("<div><span style='font-size: 80%; color: rgb(128,128,128); font-family: Arial;'><br /></span></div>");
  w.Line(std::string("<div style='margin-left:auto;margin-right:auto;width:94%;'><table "
                     "style='border-spacing:0;border:0;") +
         (categoryPage ? "border-collapse: separate;" : "border-collapse: separate; ") +
         "'><tr style='vertical-align:top;'><td style='width:671px;border: 1px solid #e1e1e1; background:rgb(255,255,255);'><div><span "
         "style='font-size: 140%; font-family: Arial;'>" +
         heading + "</span></div></td></tr>");
  w.Line("<tr style='vertical-align:top;'><td style='width:672px;border-top:1px solid #e1e1e1;border-left:none;border-right:none;"
         "border-bottom:1px solid #e1e1e1;background:rgb(206,225,252);'>&#160;</td></tr>");
}

// Writes one complete row into the table ThemedHeader left open. The target is relative to
// EPUB/xhtml/, where the themed pages lie, and the label is inserted without escaping.
void ThemedEntry(EpubTextWriter& w, const std::string& target, const std::string& label, std::size_t indent = 0) {
  std::string row = "<tr style='vertical-align:top;'><td style='width:671px;border: 1px solid #e1e1e1; "
                    "background:rgb(255,255,255);'><div><span style='font-size: 80%; font-family: Arial;'>";
  // Indentation uses the numeric reference because XML itself knows no named entity for a
  // non-breaking space. Each step adds three of them, so indent 2 gives six.
  for (std::size_t i = 0; i < indent; ++i) row += "&#160;&#160;&#160;";
  w.Line(row + "<a href='" + target + "'>" + label + "</a> </span></div></td></tr>");
}

// An empty coloured row. The page lists put it only before an entry that is not deeper than the
// one above, which keeps a parent visually joined to its children.
void ThemedSeparator(EpubTextWriter& w) {
  w.Line("<tr style='vertical-align:top;'><td style='width:672px;border-top:1px solid #e1e1e1;border-left:none;border-right:none;"
         "border-bottom:1px solid #e1e1e1;background:rgb(206,225,252);'></td></tr>");
}

// The first line ends the entry table, the last one the outer frame. Written without a matching
// ThemedHeader, these end tags would leave the page malformed.
void ThemedFooter(EpubTextWriter& w) {
  w.Line("<tr style='vertical-align:top;'><td style='width:672px;border-top: 1px solid #e1e1e1; border-left: none; border-right: "
         "none; border-bottom: none;background:rgb(206,225,252);'><div></div></td></tr></table></div>");
  w.Line("<div><span style='font-size:80%;color:rgb(128,128,128);font-family: Arial;'><br /></span></div>");
  w.Line("</td></tr></table></div>");
}

// Header and footer are chosen by separate calls to this test, so themeName must not change while
// a page is being written.
bool Themed(const EpubExportRun& run) { return !run.themeName.empty(); }

// "key1 / key2", or key1 alone; an empty key shows as `none`.
std::string CategoryLabel(const CollectionCategory* k, const char* none) {
  // The substitute goes in unescaped, while real keys pass through EpubKeyXml. Keys "A" and "B"
  // give "A / B"; an empty first key with "B" gives "[n/a] / B" for the callers here.
  std::string label = k->key1[0] != '\0' ? EpubKeyXml(k->key1) : none;
  if (k->key2[0] != '\0') label += " / " + EpubKeyXml(k->key2);
  return label;
}

// Forms the number in the names toc1.xhtml, toc2.xhtml and so on. The page writer, the navigation
// and the NCX each count the category list from 1 in the same order, and their links match the
// files only while that holds.
std::string TocNumber(std::size_t n) { return std::to_string(n); }

// Writes the page even if none of the category's entries has a written page, since the navigation
// and the NCX link to every counted category regardless.
void WriteCategoryPage(EpubExportRun& run, const CollectionCategory* k, std::size_t number,
                       const std::unordered_map<const CollectionEntry*, const EpubPage*>& written) {
  EpubTextWriter w(run.zip, ("EPUB/xhtml/toc" + TocNumber(number) + ".xhtml").c_str());
  const std::string label = CategoryLabel(k, "[n/a]");
  w.Line("<?xml version='1.0' encoding='utf-8'?>");
  w.Line(kHtmlStart);
  w.Line("<head>");
  w.Line("<title>TOC - " + label + "</title>");
  w.Line("</head>");
  w.Line("<body>");
  if (Themed(run)) {
    ThemedHeader(w, run.databaseTitle, "Contents - " + label, true);
  } else {
    w.Line("<nav epub:type=\"toc\" id=\"toc\">");
    w.Line("<h2>Contents - " + label + "</h2>");
  }
  // Only pages that were written are listed: links after the others.
  std::vector<const EpubPage*> listed;
  // Walks the category's chain twice, plain pages first and link pages second: plain A, link B,
  // plain C come out as A, C, B. Entries missing from the map got no page and are skipped. The
  // next pointer lies in the entry's key, so an entry without a key ends the walk.
  for (const bool links : {false, true})
    for (const CollectionEntry* e = k->firstEntry; e != nullptr; e = e->key != nullptr ? e->key->nextInCategory : nullptr)
      if (const auto at = written.find(e); at != written.end() && at->second->link == links) listed.push_back(at->second);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const EpubPage& p = *listed[i];
    std::string text;
    // Indents by the page's absolute level, not by its depth below firstLevel. The indentation
    // becomes part of the label, which is why ThemedEntry below is called without an indent.
    for (std::uint16_t n = 0; n < p.level; ++n) text += "&#160;&#160;&#160;";
    text += p.label;
    if (!Themed(run)) {
      w.Line("<div style=\"padding-bottom:8px;\"><a href=\"" + p.unid + ".xhtml\">" + EpubLabel(text) + "</a></div>");
      continue;
    }
    ThemedEntry(w, p.unid + ".xhtml", EpubLabel(text));
    // For levels 1, 2, 2, 1 a separator follows the second and third entry only. The last entry
    // gets none, as the footer brings its own closing row.
    if (i + 1 < listed.size() && listed[i + 1]->level <= p.level) ThemedSeparator(w);
  }
  if (Themed(run)) ThemedFooter(w);
  else w.Line("</nav>");
  w.Line("</body>");
  w.Line("</html>");
  w.Close();
}

void WriteCategorisedNavigation(EpubExportRun& run) {
  EpubTextWriter w(run.zip, "EPUB/xhtml/nav.xhtml");
  w.Line("<?xml version='1.0' encoding='utf-8'?>");
  w.Line(kHtmlStart);
  w.Line("<head>");
  w.Line("<title>EPub File Generated By Vorta RSX</title>");
  w.Line("</head>");
  const std::string title = EpubTocTitle(run);
  if (Themed(run)) {
    w.Line("<body>");
    ThemedHeader(w, run.databaseTitle, title, false);
    // The visible table and the nav list further down walk the categories separately, each with
    // its own counter from 1, so both point to the same toc files.
    std::size_t n = 0;
    for (const CollectionCategory* k = run.collection->entries.firstCategory; k != nullptr && n < run.categoryCount;
         k = k->next) {
      ThemedEntry(w, "toc" + TocNumber(++n) + ".xhtml", CategoryLabel(k, "[n/a]"));
      ThemedSeparator(w);
    }
    ThemedFooter(w);
    // The navigation document's list for reading systems, not shown.
    w.Line("<nav epub:type=\"toc\" id=\"toc\" hidden=\"hidden\">");
  } else {
    w.Line("<body style=\"font-size: 100%; font-family: Arial;\">");
    // The nav already carries the default title as its h2, so a separate heading appears only when
    // the TOCTitle option gives another one.
    if (title != "Table of Contents") w.Line("<h1>" + title + "</h1>");
    w.Line("<nav epub:type=\"toc\" id=\"toc\">");
  }
  w.Line("<h2>Table of Contents</h2>");
  w.Line("<ol>");
  std::size_t n = 0;
  for (const CollectionCategory* k = run.collection->entries.firstCategory; k != nullptr && n < run.categoryCount;
       k = k->next)
    w.Line("<li><a href=\"toc" + TocNumber(++n) + ".xhtml\">" + CategoryLabel(k, "[n/a]") + "</a></li>");
  w.Line("</ol>");
  w.Line("</nav>");
  w.Line("</body>");
  w.Line("</html>");
  w.Close();
}

}  // namespace

// Zero means the export has no category pages. Only the last entry is examined: if it has no
// category, or one with an empty first key, categories are off for the whole run. The function
// only counts; it does not store the result in run.categoryCount, which the writers here test.
std::size_t EpubCategoryCount(const EpubExportRun& run) {
  const CollectionEntryList& list = run.collection->entries;
  const CollectionEntry* last = list.last;
  if (!run.includeToc || list.firstCategory == nullptr || last == nullptr || last->key == nullptr ||
      last->key->category == nullptr || last->key->category->key1[0] == '\0')
    return 0;
  std::size_t n = 0;
  for (const CollectionCategory* k = list.firstCategory; k != nullptr; k = k->next) ++n;
  return n;
}

// Needs run.pages complete, so it has to run after the document pages are written. The map holds
// pointers into run.pages, which must not grow while the map is in use.
void WriteEpubCategoryPages(EpubExportRun& run) {
  std::unordered_map<const CollectionEntry*, const EpubPage*> written;
  for (const EpubPage& p : run.pages) written.emplace(p.entry, &p);
  std::size_t n = 0;
  for (const CollectionCategory* k = run.collection->entries.firstCategory; k != nullptr && n < run.categoryCount;
       k = k->next)
    WriteCategoryPage(run, k, ++n, written);
}

// The result is already XML text and goes straight into markup; escaping it again would show
// entities to the reader.
std::string EpubTocTitle(const EpubExportRun& run) {
  const std::string t = EpubOption(run, "TOCTitle=");
  return t.empty() ? "Table of Contents" : XmlEscaped(t);
}

void WriteEpubNavigation(EpubExportRun& run) {
  // Both layouts write the same entry, EPUB/xhtml/nav.xhtml, so the categorised one must return
  // before the flat one opens its writer.
  if (run.categoryCount != 0) {
    WriteCategorisedNavigation(run);
    return;
  }
  EpubTextWriter w(run.zip, "EPUB/xhtml/nav.xhtml");
  w.Line("<?xml version='1.0' encoding='utf-8'?>");
  w.Line("<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"en\" "
         "lang=\"en\">");
  w.Line("<head>");
  w.Line("<title>EPub File Generated By Vorta</title>");
  w.Line("</head>");
  w.Line("<body>");
  const std::string title = EpubTocTitle(run);
  if (Themed(run)) {
    ThemedHeader(w, run.databaseTitle, title, false);
    // Collected first because the separator test needs the level of the next listed page, which
    // need not be the next one in run.pages.
    std::vector<const EpubPage*> listed;
    for (const EpubPage& p : run.pages)
      if (!p.link && Listed(run, p)) listed.push_back(&p);
    for (std::size_t i = 0; i < listed.size(); ++i) {
      const EpubPage& p = *listed[i];
      ThemedEntry(w, p.unid + ".xhtml", EpubLabel(p.label), p.level);
      if (i + 1 < listed.size() && listed[i + 1]->level <= p.level) ThemedSeparator(w);
    }
    ThemedFooter(w);
    // The navigation document's list for reading systems, not shown.
    w.Line("<nav epub:type=\"toc\" id=\"toc\" hidden=\"hidden\">");
  } else {
    w.Line("<h1>" + title + "</h1>");
    w.Line("<nav epub:type=\"toc\" id=\"toc\">");
  }
  w.Line("<ol>");
  std::size_t depth = 0;  // lists open inside the outermost one
  bool any = false;
  for (const EpubPage& p : run.pages) {
    if (p.link || !Listed(run, p)) continue;
    // The first listed page is held at depth 0, since no item exists yet to carry a nested list.
    // Later pages may go one deeper than their predecessor.
    const std::size_t d = Depth(run, p, any ? depth + 1 : 0);
    // Each li stays open after its link so that a deeper list can go inside it. For depths 0, 1,
    // 1, 0 the second page opens an ol, the third closes its sibling's li, and the fourth closes
    // that li plus one ol and the parent li around it.
    if (any && d > depth) {
      w.Line("<ol>");
    } else if (any) {
      w.Line("</li>");
      for (; depth > d; --depth) w.Line("</ol>\r\n</li>");
    }
    depth = d;
    w.Line(std::string(3 * d, ' ') + "<li><a href=\"" + p.unid + ".xhtml\">" + EpubLabel(p.label) + "</a>");
    any = true;
  }
  // Closes the last item, then one list and its parent item for each depth still open.
  if (any) {
    w.Line("</li>");
    for (; depth > 0; --depth) w.Line("</ol>\r\n</li>");
  } else {
    // A list needs an item: the package's first page stands in.
    w.Line("<li><a href=\"nav.xhtml\">" + title + "</a></li>");
  }
  w.Line("</ol>");
  w.Line("</nav>");
  w.Line("</body>");
  w.Line("</html>");
  w.Close();
}

void WriteEpubNcx(EpubExportRun& run) {
  EpubTextWriter w(run.zip, "EPUB/toc.ncx");
  w.Line("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  w.Line("<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"en\">");
  w.Line("  <head>");
  // The uid is the package's own identifier, as reading systems match them.
  w.Line("    <meta content=\"" + EpubIdentifier(run) + "\" name=\"dtb:uid\"/>");
  w.Line("    <meta content=\"2\" name=\"dtb:depth\"/>");
  w.Line("    <meta content=\"Vorta RSX\" name=\"dtb:generator\"/>");
  w.Line("    <meta content=\"0\" name=\"dtb:totalPageCount\"/>");
  w.Line("    <meta content=\"0\" name=\"dtb:maxPageNumber\"/>");
  w.Line("  </head>");
  w.Line("  <docTitle>");
  w.Line("    <text>" + EpubBookTitle(run, true) + "</text>");
  w.Line("  </docTitle>");
  w.Line("  <navMap>");
  int counter = 0;
  // A point that leads to the page of the one around it shares its place
  // in the reading order.
  int played = 0;
  // Writes a navPoint up to its content and leaves it open; the caller adds children and then the
  // end tag. The counter keeps ids unique even where the play order repeats. With a contents point
  // and a two-key category, the ids are 1, 2, 3 and the play orders 1, 2, 2.
  auto openNavPoint = [&](std::size_t indent, const std::string& label, const std::string& src, bool sharePlace = false) {
    ++counter;
    if (!sharePlace) ++played;
    const std::string pad(indent, ' ');
    w.Line(pad + "<navPoint id=\"vrsx-" + std::to_string(counter) + "\" playOrder=\"" + std::to_string(played) +
           "\">");
    w.Line(pad + "  <navLabel>");
    w.Line(pad + "    <text>" + label + "</text>");
    w.Line(pad + "  </navLabel>");
    w.Line(pad + "  <content src=\"" + src + "\"/>");
  };
  if (run.includeToc) {
    openNavPoint(4, EpubTocTitle(run), "xhtml/nav.xhtml");
    w.Line("    </navPoint>");
  }
  if (run.categoryCount != 0) {
    std::size_t n = 0;
    for (const CollectionCategory* k = run.collection->entries.firstCategory; k != nullptr && n < run.categoryCount;
         k = k->next) {
      // Relative to EPUB/toc.ncx, hence the folder in front, which links between the pages
      // themselves do not have.
      const std::string page = "xhtml/toc" + TocNumber(++n) + ".xhtml";
      const std::string key1 = k->key1[0] != '\0' ? EpubKeyXml(k->key1) : "n/a";
      // The category itself leads to its page too, as every navPoint needs content.
      openNavPoint(4, key1, page);
      // The second key becomes a nested point to the same page, so it shares the play order of its
      // parent.
      if (k->key2[0] != '\0') {
        openNavPoint(6, EpubKeyXml(k->key2), page, true);
        w.Line("      </navPoint>");
      }
      w.Line("    </navPoint>");
    }
  }
  // Plain pages form one tree and link pages a second one after it. The stack is emptied between
  // the two, so the first link page starts again at depth 0. With categories the points above
  // already cover the contents and this loop does nothing.
  for (const bool links : {false, true}) {
    if (run.categoryCount != 0) break;
    std::size_t stacked = 0;  // navPoints open
    for (const EpubPage& p : run.pages) {
      if (p.link != links || !Listed(run, p)) continue;
      // Since d is at most the number of open points, the loop below ends with exactly d open and
      // the new point becomes a child of the last of them.
      const std::size_t d = std::min({Depth(run, p, stacked), kNcxDepthMax - 1});
      // A point at depth d was opened with 2d + 4 spaces and was then number d + 1 on the stack,
      // so 2 * stacked + 2 puts its end tag in the same column.
      for (; stacked > d; --stacked) w.Line(std::string(2 * stacked + 2, ' ') + "</navPoint>");
      openNavPoint(2 * d + 4, EpubLabel(p.label), "xhtml/" + p.unid + ".xhtml");
      ++stacked;
    }
    for (; stacked > 0; --stacked) w.Line(std::string(2 * stacked + 2, ' ') + "</navPoint>");
  }
  w.Line("  </navMap>");
  w.Line("</ncx>");
  w.Close();
}

}  // namespace vorta
