/*
 * Closes an open paragraph and then writes either an aligned division or a line break ahead of a
 * table. It acts only when standard font tags are on and the run has work state. The current
 * definition, if there is one, selects the division; without one, the pending output decides
 * whether a break is still needed.
 */
#include "render/table/table_preamble.h"

#include <string_view>

#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/para/paragraph_block.h"
#include "render/base/render_work.h"
#include "render/text/char_html.h"

namespace vorta {
namespace {

// The depth test keeps the index inside the array; deeper tables leave the flags alone.
void ClearCellJustOpened(RenderWork* w) {
  if (w->tableDepth < kMaxTableDepth) w->cellJustOpened[w->tableDepth] = 0;
}

}  // namespace

void WriteTablePreamble(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || (c->flags1 & rf1::kStandardFontTags) == 0) return;
  // A paragraph element cannot contain a table, so it has to be closed first.
  if (IsTagOpen(c, 0, "</p>", true) != 0) CloseOpenTags(c, 0, "</p>", CloseRequest{true, true});
  const bool suppressed = w->atContainerStart != 0;
  if (const RecordNode* d = CurrentDefinition(c)) {
    const bool rtl = (RecordWord(d, 68) & 0x4000) != 0;
    const char* open = nullptr;
    // Values 0 and 1 swap sides in right-to-left text: 1 aligns right normally and left there.
    // Left-to-right 0 and unknown values leave no division, so a line break follows instead.
    switch (RecordWord(d, 6)) {
      case 1: open = rtl ? "<div style='direction: rtl;' align='left'>" : "<div align='right'>"; break;
      case 3: open = rtl ? "<div align='center' style='direction: rtl;'>" : "<div align='center'>"; break;
      case 2: open = rtl ? "<div align='justify' style='direction: rtl;'>" : "<div align='justify'>"; break;
      case 0: open = rtl ? "<div style='direction: rtl;' align='right'>" : nullptr; break;
      default: break;
    }
    if (open != nullptr) {
      Emit(c, open);
      // The end tag goes on the stack, so the division is closed later with the other open tags.
      PushTag(c, 0, "</div>");
    } else if (!suppressed) {
      WriteLineBreak(c, false, false);
      ClearCellJustOpened(w);
    }
    return;
  }
  if (suppressed) return;
  const bool html = c->dialect == render_dialect::kHtml;
  static constexpr std::string_view kHtmlEnds[] = {"<br>", "<br clear=\"all\">", "<br style=\"clear:both;\">"};
  static constexpr std::string_view kXhtmlEnds[] = {"<br />", "<br clear=\"all\"/>", "<br style=\"clear:both;\"/>"};
  // A break that already ends the pending output is enough; a second one would leave an empty
  // line.
  const std::string_view pending(c->run.outputBuffer, PendingLength(c));
  for (std::string_view end : html ? kHtmlEnds : kXhtmlEnds)
    if (pending.ends_with(end)) return;
  Emit(c, html ? "<br>" : "<br />");
  ClearCellJustOpened(w);
}

}  // namespace vorta
