/*
 * Builds the style sheet and script text for interactive parts of a page and emits it as one
 * string. WriteHeadScripts goes through the features in turn, using the counts left in
 * ParagraphState by the pre-scan together with the render flags, and appends a block for each one
 * in use. A header option can supply a block's replacement. All built-in functions share a single
 * script element, which Script opens at the first need and WriteHeadScripts closes at the end. The
 * element ids in the functions must match those in the rendered markup.
 */
#include "render/frame/head_scripts.h"

#include <string>

#include "foundation/base/options.h"
#include "render/base/context_checks.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"

namespace vorta {
namespace {

// Holds a complete style element, so it has to be added before the script element is opened. The
// rules for a selected tab cover body ids tab1 to tab4. The colours here are fixed, whereas
// switchTab takes its own from the context.
constexpr char kTabStyle[] =
    "\n<style type=\"text/css\">"
    "\nul#tabnav {\nfont: bold 11px verdana, arial, sans-serif;\nlist-style-type: none;\npadding-bottom: 24px;"
    "\npadding-left: 10px;\nborder-bottom:none;\nmargin: 0;\n}"
    "\nul#tabnav li {\nfloat: left;\nheight: 21px;\nbackground-color: #cfc;\nmargin: 2px 2px 0 2px;"
    "\nborder: 1px solid #6c6;\nborder-bottom:none;\n}"
    "\nbody#tab1 li.tab1, body#tab2 li.tab2,\nbody#tab3 li.tab3, body#tab4 li.tab4 {"
    "\nborder-bottom: 1px solid #fff;\nbackground-color: #fff;\n}"
    "\nbody#tab1 li.tab1 a, body#tab2 li.tab2 a,\nbody#tab3 li.tab3 a, body#tab4 li.tab4 a {\ncolor: #000;\n}"
    "\n"
    "\n#tabnav a {\nfloat: left;\ndisplay: block;\ncolor: #666;\ntext-decoration: none;\npadding: 4px;\n}"
    "\n#tabnav a:hover {\nbackground: #fff;\n}"
    "\n</style>\n";

// Not every section markup has the twisty and the hidden title: only the
// division is required.
constexpr char kSection[] =
    "function expandCollapseSection(i) {\n"
    "  if (document.getElementById) {\n"
    "    var d = document.getElementById('sctn' + i + 'c');\n"
    "    var c = document.getElementById('sctnc' + i + 'c');\n"
    "    var t = document.getElementById('sctnt' + i + 'c');\n"
    "    if (!d) return;\n"
    "    if (d.style.display == 'none') {\n"
    "      d.style.display = 'block';\n"
    "      if (c) c.innerHTML = '&#x25BC;';\n"
    "      if (t) t.style.display = 'none';\n"
    "    } else {\n"
    "      d.style.display = 'none';\n"
    "      if (c) c.innerHTML = '&#x25B6;';\n"
    "      if (t) t.style.display = '';\n"
    "    }\n"
    "  }\n"
    "}\n";

// Shows the row after row i and hides the others, going back to the first after the last. With 3
// rows, i = 1 shows row 2 and i = 3 shows row 1. Rows are numbered from 1, and each one must exist
// under its id, because the lookup result is used at once.
constexpr char kClick[] =
    "function clickTblForward(numberOfRows, tbl, i) {\n"
    "  if (document.getElementById) {\n"
    "    for (var f = 1; f <= numberOfRows; f++) {\n"
    "      if ((i == numberOfRows && f == 1) || f == i + 1) {\n"
    "        document.getElementById('ktbl' + tbl + 'row' + f).style.display = 'block';\n"
    "      } else {\n"
    "        document.getElementById('ktbl' + tbl + 'row' + f).style.display = 'none';\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "}\n";

// The first form on the page decides the mode: method post makes the fields editable, anything
// else makes them read-only. The comparison is exact, so the markup must write post in lower case.
// In read mode text areas become readonly while the other fields are disabled, and toEditMode
// removes both attributes. loadMireldaDesign is started by the onload handler written at the end
// of WriteHeadScripts.
constexpr char kForms[] =
    "function toEditMode() {\n"
    "  var d = document.querySelectorAll('.zuzudu-field[disabled]');\n"
    "  for (var n = 0; n < d.length; n++) d[n].removeAttribute('disabled');\n"
    "  var r = document.querySelectorAll('.zuzudu-field[readonly]');\n"
    "  for (var n = 0; n < r.length; n++) r[n].removeAttribute('readonly');\n"
    "}\n"
    "function toReadMode() {\n"
    "  var d = document.querySelectorAll('input.zuzudu-field,option.zuzudu-field,select.zuzudu-field,"
    "fieldset.zuzudu-field');\n"
    "  for (var n = 0; n < d.length; n++) d[n].setAttribute('disabled', 'disabled');\n"
    "  var r = document.querySelectorAll('textarea.zuzudu-field');\n"
    "  for (var n = 0; n < r.length; n++) r[n].setAttribute('readonly', 'readonly');\n"
    "}\n"
    "function loadMireldaDesign() {\n"
    "  if (document.forms[0]) {\n"
    "    if (document.forms[0].getAttribute('method') == 'post') toEditMode();\n"
    "    else toReadMode();\n"
    "  }\n"
    "}\n";

// The value of a header option that replaces a built-in block.
bool HeaderOption(const RenderContext* c, const char* name, std::string* out) {
  // The value is appended to `out`, after the text collected so far, and not assigned. When the
  // option is absent `out` does not change and the caller adds its built-in block.
  static thread_local char value[4096];
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, name, value, sizeof value - 1) == 0)
    return false;
  *out += value;
  return true;
}

// A null or empty slot gives the fallback. Slots 0 and 1 colour hidden and shown captions, 2 and 3
// are background and text of unselected tabs, and 4 and 5 are the same for the selected tab.
const char* Colour(const RenderContext* c, int slot, const char* fallback) {
  const char* v = c->tabColors[slot];
  return v != nullptr && *v != '\0' ? v : fallback;
}

// Collects the output and remembers whether the script element has been started. Open can be
// called before each block, as repeated calls add nothing. The end tag is left to
// WriteHeadScripts, which tests `open` for it.
struct Script {
  std::string text;
  bool open = false;
  void Open() {
    if (open) return;
    text += "\n<script type=\"text/javascript\">\n<!--\n";
    open = true;
  }
};

}  // namespace

void WriteHeadScripts(RenderContext* c, std::uint32_t, std::string_view extra) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return;
  const ParagraphState& p = w->para;
  // Leaves out the built-in table and section functions. The tab style sheet, replacement texts
  // from header options, the form functions and the extra script are still written.
  const bool pseudo = HasBit(c->flags6, rf6::kPseudoJavaScript);
  Script s;
  // HeaderOption comes last because it changes the text: it must run only for a feature that is
  // present and flagged. When it finds a replacement, that text is already appended and the
  // built-in block is skipped.
  if (p.hasTabbedTables != 0 && HasBit(c->flags2, rf2::kTabbedTablesInCss) && !HeaderOption(c, "TabbedCSSHeader=", &s.text)) {
    s.text += kTabStyle;
    if (!pseudo) {
      s.Open();
      // The function first hides every tab's row and gives each link the unselected colours, then
      // shows row i and recolours its link. In that order the selected tab keeps its look:
      // switchTab(3, tbl, 2) hides rows 1 to 3 and then shows row 2.
      s.text += "function switchTab(numberOfTabs, tbl, i) {\n  if (document.getElementById) {\n"
                "    for (var f = 1; f <= numberOfTabs; f++) {\n"
                "      document.getElementById('ttbl' + tbl + 'row' + f).style.display = 'none';\n";
      s.text += std::string("      document.getElementById('t' + tbl + 'link' + f).style.backgroundColor = '") +
                Colour(c, 2, "#e0e0e0") + "';\n";
      s.text += std::string("      document.getElementById('t' + tbl + 'link' + f).style.color = '") +
                Colour(c, 3, "#0e0e0e") + "';\n    }\n";
      s.text += "    document.getElementById('ttbl' + tbl + 'row' + i).style.display = 'block';\n";
      s.text += std::string("    document.getElementById('t' + tbl + 'link' + i).style.backgroundColor = '") +
                Colour(c, 4, "#f7f7f7") + "';\n";
      s.text += std::string("    document.getElementById('t' + tbl + 'link' + i).style.color = '") +
                Colour(c, 5, "#000000") + "';\n  }\n}\n";
    }
  }
  // `pseudo` is tested after HeaderOption, so a replacement text goes in even when the built-in
  // function is left out. The click and caption blocks below keep the same order.
  if (p.hasSections != 0 && HasBit(c->flags2, rf2::kSectionsInCss) && !HeaderOption(c, "SectionCSSHeader=", &s.text) &&
      !pseudo) {
    s.Open();
    s.text += kSection;
  }
  if (p.hasClickTables != 0 && HasBit(c->flags5, rf5::kOnClickTablesInCss) &&
      !HeaderOption(c, "ClickCSSHeader=", &s.text) && !pseudo) {
    s.Open();
    s.text += kClick;
  }
  if (p.hasCaptionTables != 0 && HasBit(c->flags5, rf5::kCaptionTablesInCss) &&
      !HeaderOption(c, "CaptionCSSHeader=", &s.text) && !pseudo) {
    s.Open();
    // Works like switchTab, but there are no separate links to recolour: both background colours
    // go on the caption rows themselves.
    s.text += "function switchCaption(numberOfCaptions, tbl, i) {\n  if (document.getElementById) {\n"
              "    for (var f = 1; f <= numberOfCaptions; f++) {\n"
              "      document.getElementById('ctbl' + tbl + 'row' + f).style.display = 'none';\n";
    s.text += std::string("      document.getElementById('ctbl' + tbl + 'row' + f).style.backgroundColor = '") +
              Colour(c, 0, "#c0c0c0") + "';\n    }\n";
    s.text += "    document.getElementById('ctbl' + tbl + 'row' + i).style.display = 'block';\n";
    s.text += std::string("    document.getElementById('ctbl' + tbl + 'row' + i).style.backgroundColor = '") +
              Colour(c, 1, "#f0f0f0") + "';\n  }\n}\n";
  }
  // The form functions do not depend on `pseudo`, and they make the onload call below necessary.
  const bool forms = HasBit(c->flags2, rf2::kOpenFormElement);
  if (forms) {
    s.Open();
    s.text += kForms;
  }
  // Added after the built-in functions in the same script element, so the extra script must be
  // plain script code without tags. HeadEnd passes an empty text for fragments.
  if (!extra.empty()) {
    s.Open();
    s.text.append(extra);
    s.text += "\n";
  }
  // The script element is closed only if some block opened it. The handler is left out when the
  // context has an onload script, since LinksAndScripts has already assigned one and a later
  // assignment would replace it. With forms the handler calls loadMireldaDesign; with `pseudo`
  // alone it is an empty function.
  if (s.open) {
    const bool onload = c->onloadScript != nullptr && *c->onloadScript != '\0';
    if (!onload && (pseudo || forms))
      s.text += std::string("window.onload = function(){") + (forms ? "\nloadMireldaDesign();" : "") + "}\n";
    s.text += "//-->\n</script>\n";
  }
  Emit(c, s.text);
}

}  // namespace vorta
