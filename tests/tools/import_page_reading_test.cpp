// Pages whose shapes HTML reads in a way the import once did not: in-page
// targets given by id, right-to-left blocks, lists three deep, a link
// around a table, emphasis inside the same emphasis, the named references
// of HTML's whole table, raw text and foreign content, a row span past
// the table's rows, and pages of thousands of paragraph styles. Each is
// imported through the `vorta` program as a script does (AppendHTML, save,
// open again, GetAsText, GenerateHTML); what it must keep is checked in the
// text read back and the rendering, and every rendering passes the page
// checks (no text of html5lib's reading lost, strict HTML, links kept, no
// list item emptied, no in-page target gone) and the Nu HTML checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/html_pages.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The text between the first `open` and the `close` after it ("" when none).
std::string Between(const std::string& html, const std::string& open, const std::string& close) {
  const std::size_t from = html.find(open);
  if (from == std::string::npos) return {};
  const std::size_t to = html.find(close, from + open.size());
  return to == std::string::npos ? std::string() : html.substr(from + open.size(), to - from - open.size());
}

// The rendered element that holds `text`, from its start tag named `tag`
// before the text to the end tag after it.
std::string Holding(const std::string& html, const std::string& text, const std::string& tag) {
  const std::size_t at = html.find(text);
  if (at == std::string::npos) return {};
  const std::size_t start = html.rfind("<" + tag, at);
  const std::size_t end = html.find("</" + tag + ">", at);
  if (start == std::string::npos || end == std::string::npos) return {};
  return html.substr(start, end - start);
}

// The rendered start of the paragraph or list item that holds `text`: from
// the nearest div or li start tag before it up to the text.
std::string OpeningOf(const std::string& html, const std::string& text) {
  const std::size_t at = html.find(text);
  if (at == std::string::npos) return {};
  const std::size_t div = html.rfind("<div", at), item = html.rfind("<li", at);
  const std::size_t start = div == std::string::npos ? item : item == std::string::npos ? div : std::max(div, item);
  return start == std::string::npos ? std::string() : html.substr(start, at - start);
}

struct ReadingCase {
  const char* name;
  std::string page;
  std::vector<std::string> text;  // in the text read back, in this order
  std::function<std::string(const std::string& html)> fault;  // "" when the rendering holds what it must
  bool fromFile = false;
};

// Each word ends in letters the rendering writes as they are, for the
// checks of the rendering; the text read back holds the whole word.
const std::string kGreek = "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac-Greek";
const std::string kRussian = "\u0420\u0443\u0441\u0441\u043a\u0438\u0439-Russian";
const std::string kChinese = "\u4e2d\u6587-Chinese";
const std::string kArabic = "\u0639\u0631\u0628\u064a-Arabic";
const std::string kEmoji = "\U0001F600-Emoji";
const std::string kLatin = "Gr\u00f6\u00dfe-Latin";
const std::string kHebrew = "\u05e2\u05d1\u05e8\u05d9\u05ea-Hebrew";

// The letters of a word that the rendering writes as they are.
std::string Mark(const std::string& word) { return word.substr(word.rfind('-') + 1); }

std::string StaysBold(const std::string& html, const std::string& tag) {
  const std::string inside = Between(html, "<" + tag + ">", "</" + tag + ">");
  for (const std::string& word : {kGreek, kRussian, kChinese})
    if (inside.find(Mark(word)) == std::string::npos) return word + " is not in the first <" + tag + ">: " + inside;
  return {};
}

std::string LinksTo(const std::string& html, const std::string& target, const std::string& text) {
  const std::string link = Holding(html, Mark(text), "a");
  return link.find("href=\"" + target + "\"") != std::string::npos ? std::string()
                                                                     : text + " is not linked to " + target;
}

std::string TargetKept(const std::string& html, const std::string& id) {
  if (html.find("href=\"#" + id + "\"") == std::string::npos) return "no link to #" + id;
  if (html.find("id=\"" + id + "\"") == std::string::npos) return "no target " + id;
  return {};
}

ReadingCase RowSpanCase(const char* name, bool fromFile) {
  return {name,
          "<table><tr><td rowspan='5'>" + kGreek + "</td><td>" + kRussian + "</td></tr><tr><td>" + kChinese +
              "</td></tr></table><p>" + kArabic + "</p>",
          {kGreek, kArabic},
          [](const std::string& h) {
            return Between(h, "<table", "</table>").find(Mark(kGreek)) != std::string::npos
                       ? std::string()
                       : "the spanning cell left its table";
          },
          fromFile};
}

// Lists four deep, `count` times: the items after each inner list take
// paragraph styles of their own (a contents page of thousands of items).
std::string ManyNestedLists(int count) {
  std::string list = "<ul><li>" + kArabic + "</li><li>" + kEmoji + "</li></ul>";
  for (const std::string& word : {kChinese, kRussian, kGreek})
    list = "<ul><li>" + word + list + "</li><li>" + word + "</li></ul>";
  std::string page;
  for (int i = 0; i < count; ++i) page += list;
  return page;
}

// `count` paragraphs, each with a margin of its own, then one more.
std::string ManyMargins(int count) {
  std::string page;
  for (int i = 1; i <= count; ++i) page += "<p style=\"margin-left:" + std::to_string(i) + "px\">" + kGreek + "</p>";
  return page + "<p style=\"margin-left:" + std::to_string(count + 1) + "px\">" + kArabic + "</p>";
}

std::vector<ReadingCase> Cases() {
  const auto nested = [](const std::string& tag) {
    return "<p><" + tag + ">" + kGreek + " <" + tag + ">" + kRussian + "</" + tag + "> " + kChinese + "</" + tag +
           "></p>";
  };
  return {
      // Emphasis in the same emphasis keeps all its text emphasised.
      {"bold_in_bold", nested("b"), {kGreek, kRussian, kChinese},
       [](const std::string& h) { return StaysBold(h, "strong"); }},
      {"italic_in_italic", nested("i"), {kGreek, kRussian, kChinese},
       [](const std::string& h) { return StaysBold(h, "em"); }},
      {"strong_in_strong", nested("strong"), {kGreek, kRussian, kChinese},
       [](const std::string& h) { return StaysBold(h, "strong"); }},
      // Right-to-left blocks keep their text in a paragraph of its own.
      {"rtl_division", "<p>" + kGreek + "</p><div dir=\"rtl\"><p>" + kArabic + "</p></div><p>" + kRussian + "</p>",
       {kGreek, kArabic, kRussian},
       [](const std::string& h) {
         const std::string block = Holding(h, Mark(kArabic), "div");
         if (block.find(Mark(kGreek)) != std::string::npos) return "the Arabic paragraph runs into the one before: " + block;
         return block.find("rtl") != std::string::npos ? std::string() : "not right to left: " + block;
       }},
      {"rtl_paragraph", "<p dir=\"rtl\">" + kArabic + " " + kEmoji + "</p>", {kArabic, kEmoji},
       [](const std::string& h) {
         return Holding(h, Mark(kArabic), "span").find("rtl") != std::string::npos ? std::string() : "not right to left";
       }},
      {"rtl_table", "<table dir=\"rtl\"><tr dir=\"rtl\"><td>" + kArabic + "</td></tr></table><p>" + kChinese + "</p>",
       {kArabic, kChinese}, [](const std::string&) { return std::string(); }},
      // Lists three deep keep their items' levels and order.
      {"three_deep_list",
       "<ul><li>" + kGreek + "<ul><li>" + kRussian + "<ul><li>" + kChinese + "</li></ul></li><li>" + kArabic +
           "</li></ul></li><li>" + kEmoji + "</li></ul>",
       {kGreek, kRussian, kChinese, kArabic, kEmoji},
       [](const std::string& h) {
         if (h.find("</li><ul") != std::string::npos || h.find("</ul><ul") != std::string::npos)
           return std::string("a list stands straight in a list or beside its own");
         // The Arabic item is in the second list, the emoji in the first.
         const std::string second = Holding(h, Mark(kArabic), "li");
         return second.find("circle") != std::string::npos &&
                        Holding(h, Mark(kEmoji), "li").find("disc") != std::string::npos
                    ? std::string()
                    : "items out of their levels";
       }},
      // Lists in the cells of a table end with it: a heading after it does
      // not bring the next table into a list (an index page's letters).
      {"lists_in_cells_then_heading",
       "<table><tr><td><ul><li>" + kGreek + "</li></ul></td><td><ul><li>" + kRussian +
           "</li></ul></td></tr></table><h2>B</h2><table><tr><td><ul><li>" + kChinese + "</li></ul></td></tr></table>",
       {kGreek, kRussian, kChinese},
       [](const std::string& h) {
         const std::string second = h.substr(h.find("</table>"));
         return second.find("<li><table") == std::string::npos && Holding(second, Mark(kChinese), "ul").size() > 0
                    ? std::string()
                    : "the second table stands in a list: " + second;
       }},
      // So do lists in the last cell of a nested table: the table after it
      // in the same cell stands in no list (navigation boxes of a side
      // column).
      {"lists_in_nested_cells_then_table",
       "<table><tr><td><table><tr><td><ul><li>" + kGreek + "</li></ul></td></tr></table><table><tr><td><ul><li>" +
           kRussian + "</li><li>" + kChinese + "</li></ul></td></tr></table></td></tr></table>",
       {kGreek, kRussian, kChinese},
       [](const std::string& h) {
         return h.find("<li><table") == std::string::npos && Holding(h, Mark(kChinese), "ul").size() > 0
                    ? std::string()
                    : "the second table stands in a list: " + h.substr(h.find("</table>"));
       }},
      // A link around a table keeps its target on the text inside.
      {"link_around_table",
       "<p>" + kGreek + "</p><a href=\"http://example.com/\"><table><tr><td>" + kRussian + "</td><td>" + kChinese +
           "</td></tr></table></a><p>" + kArabic + "</p>",
       {kGreek, kRussian, kChinese, kArabic},
       [](const std::string& h) {
         const std::string a = LinksTo(h, "http://example.com/", kRussian);
         return a.empty() ? LinksTo(h, "http://example.com/", kChinese) : a;
       }},
      // Every named reference of HTML's table.
      {"named_references", "<p>" + kGreek + "&apos;s &check; &NotEqualTilde; &notinva; &Tab;&amp; &hellip;</p>",
       {kGreek + "'s \u2713 \u2242\u0338 \u2209", "& \u2026"}, [](const std::string&) { return std::string(); }},
      // Targets given by id: headings, spans, divisions, links, cells.
      {"id_targets",
       "<p><a href=\"#h\">" + kGreek + "</a> <a href=\"#s\">" + kRussian + "</a> <a href=\"#d\">" + kChinese +
           "</a> <a href=\"#a\">" + kArabic + "</a> <a href=\"page.html#c\">" + kEmoji + "</a></p><h2 id=\"h\">H " +
           kGreek + "</h2><p>x <span id=\"s\">" + kRussian + "</span></p><div id=\"d\">" + kChinese +
           "</div><p><a id=\"a\">" + kArabic + "</a></p><table><tr><td id=\"c\">" + kEmoji +
           "</td></tr></table><p id=\"h\">again</p>",
       {kGreek, kRussian, kChinese, kArabic, kEmoji},
       [](const std::string& h) {
         for (const char* id : {"h", "s", "d", "a"})
           if (std::string fault = TargetKept(h, id); !fault.empty()) return fault;
         // A name is written once, though the page gives it twice.
         const std::size_t first = h.find("id=\"h\"");
         if (h.find("id=\"h\"", first + 1) != std::string::npos) return std::string("the target h is there twice");
         return h.find("id=\"c\"") != std::string::npos ? std::string() : std::string("no target c");
       }},
      // Raw text and foreign content as HTML's tokenizer reads them: the
      // rest of a page after plaintext, markup and comments in xmp and in a
      // text area, marked sections in a drawing or a formula, text after
      // a drawing.
      {"plaintext", "<p>" + kGreek + "</p><plaintext>" + kRussian + " </plaintext> <p>" + kChinese,
       {kGreek, kRussian + " </plaintext> <p>" + kChinese}, [](const std::string&) { return std::string(); }},
      {"xmp", "<xmp><!-- " + kGreek + " --> <b>" + kRussian + "</b> &amp;</xmp><p>" + kChinese + "</p>",
       {"<!-- " + kGreek + " --> <b>" + kRussian + "</b> &amp;", kChinese},
       [](const std::string&) { return std::string(); }},
      {"textarea", "<p>" + kGreek + "<textarea><!-- " + kRussian + " --> &amp; <b>x</b></textarea>" + kChinese + "</p>",
       {kGreek, kChinese},
       [](const std::string& h) {
         const std::string area = Between(h, "<textarea", "</textarea>");
         if (area.find("&lt;!--") == std::string::npos || area.find("&lt;b&gt;x&lt;/b&gt;") == std::string::npos)
           return "the text area lost its text: " + area;
         return h.find("Russian", h.find("</textarea>")) == std::string::npos
                    ? std::string()
                    : std::string("the text area's text is written again after it");
       }},
      {"foreign_marked_sections",
       "<p>" + kGreek + "<svg><![CDATA[" + kRussian + "]]></svg>" + kChinese + "</p><math><mi><![CDATA[" + kArabic +
           "]]></mi></math><p>1<![CDATA[no text]]>2</p>",
       {kGreek, kRussian, kChinese, kArabic, "12"}, [](const std::string&) { return std::string(); }},
      // A drawing's end inside a marked section is text of the drawing,
      // and the text after the drawing follows it; plaintext in a drawing's
      // foreign object takes the rest of the page as text, the drawing's
      // end and the page's markup after it included.
      {"drawing_end_as_text",
       "<p>" + kGreek + "<svg><![CDATA[</svg>" + kRussian + "]]></svg>" + kChinese + "</p>",
       {kGreek, "</svg>" + kRussian, kChinese}, [](const std::string&) { return std::string(); }},
      {"plaintext_in_drawing",
       "<svg><foreignObject><div>" + kGreek + "</div><plaintext></foreignObject></svg><div>" + kArabic + " " + kEmoji +
           "</div>",
       {kGreek, "</foreignObject></svg><div>" + kArabic + " " + kEmoji + "</div>"},
       [](const std::string&) { return std::string(); }},
      {"after_drawings",
       "<p><svg><g><circle r=1></g></svg>" + kGreek + "</p><div><svg><foreignObject><p>" + kRussian +
           "</p></foreignObject></svg>" + kChinese + "</div><p><math><mi>x</mi></math> " + kEmoji + "</p>",
       {kGreek, kRussian, kChinese, kEmoji}, [](const std::string&) { return std::string(); }},
      // A percent-escaped fragment names the id it decodes to (a javadoc
      // constructor), or the id it spells as it is, which a browser tries
      // first; a row's id is an anchor in its first cell (a module index).
      {"escaped_and_row_targets",
       "<p><a href=\"#%3Cinit%3E()\">" + kGreek + "</a> <a href=\"#cap-r\">" + kRussian +
           "</a> <a href=\"#100%25\">" + kEmoji + "</a></p><p><a id=\"&lt;init&gt;()\"></a>" + kChinese +
           "</p><table><tr id=\"cap-r\"><td>r</td><td>" + kArabic + "</td></tr></table><h3 id=\"100%25\">" +
           kGreek + "</h3>",
       {kGreek, kRussian, kEmoji, kChinese, kArabic, kGreek},
       [](const std::string& h) {
         if (h.find("id=\"&lt;init&gt;()\"") == std::string::npos) return std::string("no target <init>()");
         if (h.find("id=\"100%25\"") == std::string::npos) return std::string("no target 100%25");
         return Between(h, "<td", "</td>").find("id=\"cap-r\"") != std::string::npos ? std::string()
                                                                                     : std::string("no target cap-r");
       }},
      // A head after the body of a table renders inside the body: HTML
      // takes a head only first (a price table of several groups).
      {"head_after_body",
       "<table><thead><tr><th>" + kGreek + "</th></tr></thead><tbody><tr><td>" + kRussian +
           "</td></tr></tbody><thead><tr><th>" + kChinese + "</th></tr></thead><tbody><tr><td>" + kArabic +
           "</td></tr></tbody></table>",
       {kGreek, kRussian, kChinese, kArabic},
       [](const std::string& h) {
         const std::size_t body = h.find("<tbody");
         return body != std::string::npos && h.find("<thead", body) == std::string::npos
                    ? std::string()
                    : std::string("a head after the body");
       }},
      // A pre in a list item stays the item's.
      {"pre_in_item",
       "<ul><li><h4>" + kGreek + "</h4><pre>" + kRussian + "</pre></li><li>" + kChinese + "<pre>" + kArabic +
           "</pre></li></ul><p>" + kEmoji + "</p>",
       {kGreek, kRussian, kChinese, kArabic, kEmoji},
       [](const std::string& h) {
         return Holding(h, Mark(kRussian), "li").find("Greek") != std::string::npos &&
                        Holding(h, Mark(kArabic), "li").find("Chinese") != std::string::npos
                    ? std::string()
                    : std::string("a pre left its list item");
       }},
      // Pages of thousands of paragraph styles: every one keeps its style,
      // so the lists nest as their levels say and the last paragraph keeps
      // its own margin.
      {"many_nested_lists", ManyNestedLists(300), {kGreek, kRussian, kChinese, kArabic, kEmoji},
       [](const std::string& h) {
         return h.find("</li><ul") == std::string::npos && h.find("</ul><ul") == std::string::npos
                    ? std::string()
                    : std::string("a list stands straight in a list");
       }},
      {"many_margins", ManyMargins(2100), {kGreek, kArabic},
       [](const std::string& h) {
         const std::string last = Holding(h, Mark(kArabic), "div");
         return last.find("margin-left") != std::string::npos ? std::string() : "the last margin is lost: " + last;
       }},
      // A select left open takes the text after it into its option and
      // ends at a part of the table it stands in: the page after the table
      // is kept.
      {"unclosed_select", "<p>" + kGreek + "<select><option>" + kRussian + "</p><p>" + kChinese + "</p>",
       {kGreek, kRussian + kChinese}, [](const std::string&) { return std::string(); }},
      {"unclosed_select_in_table",
       "<table><tr><td>" + kGreek + "<select><option>" + kRussian + "</table><p>" + kArabic + " " + kEmoji + "</p>",
       {kGreek, kArabic + " " + kEmoji},
       [](const std::string& h) {
         return h.find(Mark(kArabic), h.find("</table>")) != std::string::npos ? std::string()
                                                                                : std::string("no text after the table");
       }},
      // A row span past the last row: the cell stays in the table, inline
      // as from a file.
      RowSpanCase("rowspan_inline", false),
      RowSpanCase("rowspan_file", true),
  };
}

class ImportPageReadingTest : public ::testing::Test {
 protected:
  test_support::TemporaryPageHost pages_{VORTA_HOST_PROGRAM, VORTA_MODULE_PATH, "vorta-page-reading"};
  const test_support::PageHost& host_ = pages_.host();
};

TEST_F(ImportPageReadingTest, PagesKeepWhatHtmlReads) {
  const std::vector<ReadingCase> cases = Cases();
  std::vector<std::string> rendered;
  for (const ReadingCase& k : cases) {
    fs::path file;
    if (k.fromFile) {
      file = host_.folder / (std::string(k.name) + ".source.html");
      test_support::WriteWholeFile(file, "<meta charset=\"utf-8\">" + k.page);
    }
    const test_support::PageRun run = test_support::RunPage(host_, k.name, k.page, "", file);
    ASSERT_EQ(run.exitStatus, 0) << k.name << ": " << run.errors;
    std::size_t at = 0;
    for (const std::string& piece : k.text) {
      const std::size_t found = run.text.find(piece, at);
      EXPECT_NE(found, std::string::npos) << k.name << ": no " << piece << " in order in " << run.text;
      if (found != std::string::npos) at = found + piece.size();
    }
    EXPECT_EQ(k.fault(run.html), "") << k.name << "\n" << run.html;
    rendered.push_back((host_.folder / (std::string(k.name) + ".out.html")).string());
  }
  const auto counts = test_support::CountPageStructure(host_.folder);
  ASSERT_EQ(counts.count(""), 0u) << counts.at("").strict;
  for (const ReadingCase& k : cases) {
    const auto c = counts.find(k.name);
    ASSERT_NE(c, counts.end()) << k.name;
    EXPECT_EQ(c->second.lost, 0) << k.name;
    EXPECT_EQ(c->second.links, 0) << k.name << " lost link targets";
    EXPECT_EQ(c->second.items, 0) << k.name << " emptied list items";
    EXPECT_EQ(c->second.targetsGone, 0) << k.name << " lost in-page targets";
    EXPECT_EQ(c->second.strict, "") << k.name;
  }
  std::string out;
  EXPECT_EQ(test_support::RunCommand(test_support::NuCheckCommand(VORTA_VNU_JAR, rendered), &out), 0) << out;
}

// A word of a page, and whether the paragraph that holds it reads right
// to left.
struct Ordered {
  std::string word;
  bool rightToLeft;
  std::vector<std::string> stored = {};    // in the paragraph's style read back
  std::vector<std::string> rendered = {};  // in the rendered paragraph's start
};

struct OrderCase {
  const char* name;
  std::string page;
  std::vector<Ordered> paragraphs;  // in the order read back
  std::string before = {};          // steps on the chunk before the import
};

// Right-to-left blocks, and what opens a paragraph inside one: a table's
// cells (bare or holding a paragraph), a row's, lists and their items,
// headings; left-to-right islands inside one; a paragraph after one.
std::vector<OrderCase> OrderCases() {
  const std::string a1 = kArabic + " 1", a2 = kArabic + " 2", a3 = kArabic + " 3 " + kEmoji, a4 = kArabic + " 4";
  const std::string after = R"({"call": "all.AppendText", "args": [)" + test_support::JsonString(kLatin) + "]},";
  return {
      {"paragraphs_and_division",
       "<p>" + kGreek + "</p><p dir=\"rtl\">" + a1 + "</p><p>" + kRussian + "</p><div dir=\"rtl\"><p>" + a2 +
           "</p><p>" + a3 + "</p></div><p>" + kChinese + "</p>",
       {{kGreek, false}, {a1, true}, {kRussian, false}, {a2, true}, {a3, true}, {kChinese, false}}},
      {"table_in_division",
       "<p>" + kGreek + "</p><div dir=\"rtl\"><table><tr><td>" + a1 + "</td><td><p>" + a2 + "</p></td></tr></table><p>" +
           a3 + "</p></div><p>" + kChinese + "</p>",
       {{kGreek, false}, {a1, true}, {a2, true}, {a3, true}, {kChinese, false}}},
      {"row_and_cell",
       "<table><tr dir=\"rtl\"><td>" + a1 + "</td><td dir=\"ltr\">" + kGreek + "</td></tr><tr><td>" + kRussian +
           "</td></tr></table><table dir=\"rtl\"><tr><td>" + a2 + "</td></tr></table>",
       {{a1, true}, {kGreek, false}, {kRussian, false}, {a2, true}}},
      {"lists_and_headings_in_division",
       "<p>" + kGreek + "</p><div dir=\"rtl\"><ul><li>" + a1 + "</li><li dir=\"ltr\">" + kRussian + "</li><li>" + a2 +
           "</li></ul><ol><li>" + a3 + "</li></ol><h2>" + a4 + "</h2></div><h2>" + kChinese + "</h2>",
       {{kGreek, false}, {a1, true}, {kRussian, false}, {a2, true}, {a3, true}, {a4, true}, {kChinese, false}}},
      {"left_to_right_islands",
       "<p>" + kLatin + "</p><div dir=\"rtl\"><p>" + a1 + "</p><table dir=\"ltr\"><tr><td>" + kGreek + "</td></tr></table><p dir=\"ltr\">" +
           kRussian + "</p><ul dir=\"ltr\"><li>" + kChinese + "</li></ul><p>" + a3 + "</p></div>",
       {{kLatin, false}, {a1, true}, {kGreek, false}, {kRussian, false}, {kChinese, false}, {a3, true}}},
      // The page's first block, and the first item of its first list,
      // join the item's first paragraph and give it their own order.
      {"first_paragraph", "<p dir=\"rtl\">" + a1 + "</p><p>" + kGreek + "</p>", {{a1, true}, {kGreek, false}}},
      {"first_division", "<div dir=\"rtl\"><p>" + a1 + "</p><p>" + a2 + "</p></div><p>" + kGreek + "</p>",
       {{a1, true}, {a2, true}, {kGreek, false}}},
      {"first_item", "<ul><li dir=\"rtl\">" + a1 + "</li><li>" + kGreek + "</li></ul>", {{a1, true}, {kGreek, false}}},
      {"first_item_left_to_right",
       "<ol dir=\"rtl\"><li dir=\"ltr\">" + kRussian + "</li><li>" + a1 + "</li></ol><p>" + kChinese + "</p>",
       {{kRussian, false}, {a1, true}, {kChinese, false}}},
      {"first_paragraph_aligned",
       "<p align=\"center\" style=\"margin-left:40px\">" + kHebrew + "</p><p>" + kGreek + "</p>",
       {{kHebrew, false, {"LeftMarginOffset=\"1.42\" ", "Justify=\"CENTER\""}, {"margin-left: 0.42in", "text-align: center"}},
        {kGreek, false, {"LeftMarginOffset=\"1.00\" ", "Justify=\"LEFT\""}}}},
      // The text after a block reads in the order of the element around
      // it: inside a right-to-left division right to left, after the
      // division and after the page's first block as the body does.
      {"text_after_blocks",
       "<p>" + kGreek + "</p><div dir=\"rtl\"><p>" + a1 + "</p>" + a2 + "<blockquote>" + a3 + "</blockquote>" + a4 +
           "<pre>" + kArabic + "</pre>" + kHebrew + "</div>" + kRussian,
       {{kGreek, false}, {a1, true}, {a2, true}, {a3, true}, {a4, true}, {kArabic, true}, {kHebrew, true},
        {kRussian, false}}},
      {"text_after_first_paragraph", "<p dir=\"rtl\">" + a1 + "</p>" + kGreek, {{a1, true}, {kGreek, false}}},
      // After text in the item a first block with an alignment or order of
      // its own opens a paragraph, as it does after AppendParagraph, and
      // the text before keeps its own.
      {"aligned_after_text", "<p align=\"center\">" + kHebrew + "</p><p>" + kGreek + "</p>",
       {{kLatin, false, {"Justify=\"LEFT\""}}, {kHebrew, false, {"Justify=\"CENTER\""}, {"text-align: center"}},
        {kGreek, false, {"Justify=\"LEFT\""}}},
       after},
      {"right_to_left_after_text", "<div dir=\"rtl\"><p>" + a1 + "</p></div><p>" + kGreek + "</p>",
       {{kLatin, false}, {a1, true}, {kGreek, false}}, after},
      {"after_paragraph", "<p align=\"center\">" + kHebrew + "</p><p dir=\"rtl\">" + a1 + "</p>",
       {{kLatin, false, {"Justify=\"LEFT\""}}, {kHebrew, false, {"Justify=\"CENTER\""}, {"text-align: center"}}, {a1, true}},
       after + R"({"call": "all.AppendParagraph", "args": [""]},)"},
      {"right_to_left_after_paragraph", "<p dir=\"rtl\">" + a2 + "</p><p>" + kGreek + "</p>",
       {{kLatin, false}, {a2, true}, {kGreek, false}}, after + R"({"call": "all.AppendParagraph", "args": [""]},)"},
  };
}

// Every paragraph of a right-to-left block reads right to left, rendered
// and stored (the paragraph's style read back after the rendering, which
// shares equal definitions out among the paragraphs), whatever element
// opens it, and a paragraph after the block or in a left-to-right island
// inside it reads left to right: two definitions that differ only in their
// reading order stay two.
TEST_F(ImportPageReadingTest, RightToLeftParagraphsKeepTheirOrder) {
  constexpr int kParagraphsRead = 16;
  for (const OrderCase& c : OrderCases()) {
    SCOPED_TRACE(c.name);
    std::string steps = R"({"steps": [
  {"document": {"db": "r.rzd", "create": true, "items": {"Subject": "Reading order"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  )" + c.before + R"({"call": "all.AppendHTML", "args": ["Inline", )" + test_support::JsonString(c.page) + R"(, ""]},
  {"call": "item.Save"},
  {"save": "doc", "as": "id"},
  {"document": {"db": "r.rzd", "note": "$id"}, "as": "again"},
  {"create": "KeldoRTItem", "as": "reader"},
  {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
  {"call": "reader.DefineChunk", "args": ["Everything"], "as": "readAll"},
  {"call": "readAll.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
  {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]})";
    for (int i = 1; i <= kParagraphsRead; ++i) {
      const std::string n = std::to_string(i);
      steps += R"(,
  {"call": "reader.DefineChunk", "args": ["Paragraph )" + n + R"("], "as": "p)" + n + R"("},
  {"get": "p)" + n + R"(.ParagraphStyle", "as": "s)" + n + R"("}, {"get": "p)" + n + R"(.Text", "as": "t)" + n + R"("},
  {"print": ["PARAGRAPH )" + n + R"(", "$t)" + n + R"(", "$s)" + n + R"("]})";
    }
    steps += "]}";
    const fs::path data = host_.folder / (std::string(c.name) + "-data");
    fs::create_directories(data);
    const fs::path script = host_.folder / (std::string(c.name) + ".json");
    test_support::WriteWholeFile(script, steps);
    std::string out;
    ASSERT_EQ(test_support::RunCommand("'" + host_.program + "' --library '" + host_.library + "' --data '" +
                                           data.string() + "' '" + script.string() + "'",
                                       &out),
              0)
        << out;
    const std::string html = test_support::PrintedBetween(out, "HTML");
    // Each word in a paragraph of its own after the one before, empty
    // paragraphs (before a table, after a list) between them aside.
    int next = 1;
    for (const Ordered& p : c.paragraphs) {
      std::string line;
      while (next <= kParagraphsRead && line.find(p.word) != 0)
        line = Between(out, "PARAGRAPH " + std::to_string(next++) + " ", "\n");
      ASSERT_EQ(line.find(p.word), 0u) << p.word << " is not in a paragraph of its own, in order";
      EXPECT_EQ(line.ends_with(" RTL"), p.rightToLeft) << "stored: " << line;
      const std::string block = OpeningOf(html, Mark(p.word));
      EXPECT_EQ(block.find("direction: rtl") != std::string::npos, p.rightToLeft) << "rendered: " << block;
      for (const std::string& s : p.stored) EXPECT_NE(line.find(s), std::string::npos) << "stored: " << line;
      for (const std::string& r : p.rendered) EXPECT_NE(block.find(r), std::string::npos) << "rendered: " << block;
    }
  }
}

// After text in the item a page whose first block is plain continues the
// item's last paragraph, as appended text does; an indented first block,
// text after the first paragraph, or any page after AppendParagraph opens
// a paragraph. Read by html5lib in the rendering: each paragraph's text.
TEST_F(ImportPageReadingTest, AFirstBlockJoinsTheLastParagraphOnlyWhenPlain) {
  const std::string text = R"({"call": "all.AppendText", "args": [)" + test_support::JsonString(kLatin) + "]},";
  const std::string paragraph = R"({"call": "all.AppendParagraph", "args": [""]},)";
  const struct {
    const char* name;
    std::string before, page;
    std::vector<std::string> paragraphs;
  } cases[] = {
      {"plain_after_text", text, "<p>" + kGreek + "</p><p>" + kRussian + "</p>", {kLatin + kGreek, kRussian}},
      {"indented_after_text", text, "<blockquote>" + kChinese + "</blockquote><p>" + kEmoji + "</p>",
       {kLatin, kChinese, kEmoji}},
      {"text_after_first_paragraph", "", "<p>" + kGreek + "</p>" + kRussian, {kGreek, kRussian}},
      {"text_after_first_paragraph_after_text", text, "<p>" + kArabic + "</p>" + kRussian,
       {kLatin + kArabic, kRussian}},
      {"plain_after_paragraph", text + paragraph, "<p>" + kGreek + "</p><p>" + kRussian + "</p>",
       {kLatin, kGreek, kRussian}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = host_.folder / (std::string(c.name) + "-data");
    fs::create_directories(data);
    const fs::path script = host_.folder / (std::string(c.name) + ".json");
    test_support::WriteWholeFile(script, R"({"steps": [
  {"document": {"db": "j.rzd", "create": true, "items": {"Subject": "First block"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  )" + c.before + R"({"call": "all.AppendHTML", "args": ["Inline", )" + test_support::JsonString(c.page) + R"(, ""]},
  {"call": "item.Save"},
  {"save": "doc", "as": "id"},
  {"document": {"db": "j.rzd", "note": "$id"}, "as": "again"},
  {"create": "KeldoRTItem", "as": "reader"},
  {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
  {"call": "reader.DefineChunk", "args": ["Everything"], "as": "readAll"},
  {"call": "readAll.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
  {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]}]})");
    std::string out;
    ASSERT_EQ(test_support::RunCommand("'" + host_.program + "' --library '" + host_.library + "' --data '" +
                                           data.string() + "' '" + script.string() + "'",
                                       &out),
              0)
        << out;
    const fs::path rendering = host_.folder / (std::string(c.name) + ".out.html");
    test_support::WriteWholeFile(rendering, test_support::PrintedBetween(out, "HTML"));
    std::string read;
    ASSERT_EQ(test_support::RunCommand(
                  "/usr/bin/python3 " VORTA_TESTS_DIR "/paragraph_texts.py '" + rendering.string() + "'", &read),
              0)
        << read;
    std::string expected;
    for (const std::string& p : c.paragraphs) expected += p + "\n";
    EXPECT_EQ(read, expected);
  }
}

// The package of a page whose links target ids, some of them no XML names
// (javadoc's "<init>()", linked as "#%3Cinit%3E()"; a method's brackets; a
// Greek id linked by its escapes; one that starts with a digit; one whose
// own text holds an escape, which a link names as it is): every
// in-page link keeps its target under the id's name in the package, so
// epubcheck finds nothing to say.
TEST_F(ImportPageReadingTest, TargetsOfIdsHoldInThePackage) {
  const struct {
    std::string href, text, id, target;
  } links[] = {
      {"h", kGreek, "id=\"h\"", kArabic},
      {"s", kRussian, "id=\"s\"", kEmoji},
      {"c", kChinese, "id=\"c\"", "c"},
      {"%3Cinit%3E()", "\u039a\u03b1\u03c4\u03b1\u03c3\u03ba\u03b5\u03c5\u03b1\u03c3\u03c4\u03ae\u03c2",
       "id=\"&lt;init&gt;()\"", "\u0421\u043e\u0437\u0434\u0430\u043d\u0438\u0435"},
      {"equals(java.lang.Object%5B%5D)", "equals", "name=\"equals(java.lang.Object[])\"", "\u7b49\u4e8e"},
      {"%CE%BA%CE%B5%CF%86", "\u039a\u03b5\u03c6\u03ac\u03bb\u03b1\u03b9\u03bf", "id=\"\u03ba\u03b5\u03c6\"",
       "\u0641\u0635\u0644"},
      {"1.2", "1.2", "id=\"1.2\"", "\U0001F4D6"},
      {"100%25", "100%", "id=\"100%25\"", "\u767e\u5206"},
  };
  std::string page = "<p>", targets, cases = "{";
  for (const auto& l : links) {
    page += "<a href=\"#" + l.href + "\">" + l.text + "</a> ";
    const bool anchor = l.id.starts_with("name=");
    targets += anchor ? "<p><a " + l.id + "></a>" + l.target + "</p>" : "<h3 " + l.id + ">" + l.target + "</h3>";
    cases += test_support::JsonString(l.text) + ": " + test_support::JsonString(l.target) + ", ";
  }
  page += "</p>" + targets;
  cases.resize(cases.size() - 2);
  cases += "}";
  const fs::path data = host_.folder / "package-data";
  fs::create_directories(data);
  const fs::path script = host_.folder / "package.json";
  test_support::WriteWholeFile(script, R"({"steps": [
  {"document": {"db": "p.rzd", "create": true, "items": {"Subject": "Targets"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendHTML", "args": ["Inline", )" + test_support::JsonString(page) + R"(, ""]},
  {"call": "item.Save"},
  {"call": "item.ExportToEPub", "args": ["targets.epub", "", "dc:title='Targets'", ""]}]})");
  std::string out;
  ASSERT_EQ(test_support::RunCommand("'" + host_.program + "' --library '" + host_.library + "' --data '" +
                                         data.string() + "' '" + script.string() + "'",
                                     &out),
            0)
      << out;
  const std::string epub = (data / "targets.epub").string();
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(epub), &out), 0) << out;
  const fs::path casesFile = host_.folder / "targets.json";
  test_support::WriteWholeFile(casesFile, cases);
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/epub_targets_check.py '" + epub + "' '" +
                                         casesFile.string() + "'",
                                     &out),
            0)
      << out;
}

}  // namespace
}  // namespace vorta
