/*
 * Walks the chain of records and sends each to the handler for its signature, calling itself one
 * level deeper for constructs without a handler of their own. Position is shared through
 * currentRecord, which handlers move, so after a call the record before the cursor tells which
 * construct just ended. The outermost call sets up the run, writes the frame, closes the open tags
 * and releases the run's state; nested calls only walk. Between records the loop checks whether
 * the buffer must be delivered. Handler failures are logged and kept in the work state, while lost
 * output or memory becomes the result.
 */
#include "render/loop/record_loop.h"

#include <cstring>
#include <string_view>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "render/forms/forms.h"
#include "render/frame/document_frame.h"
#include "render/images/graphic.h"
#include "render/layout/layout.h"
#include "render/base/context_checks.h"
#include "render/loop/deferred_attachments.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/text_property.h"
#include "render/base/unique_id.h"
#include "render/links/package_links.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/para/hidden.h"
#include "render/para/paragraph_block.h"
#include "render/base/pab_tables.h"
#include "render/para/prescan.h"
#include "render/para/rule.h"
#include "render/para/section.h"
#include "render/hotspot/hotspot.h"
#include "render/links/doclink.h"
#include "render/base/render_work.h"
#include "render/table/table_handler.h"
#include "render/table/table_preamble.h"
#include "render/table/table_state.h"
#include "render/text/char_html.h"
#include "render/text/text_convert.h"
#include "render/text/raw_text.h"
#include "render/text/bracketed_html.h"
#include "render/text/text_run.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigAnchor = 0xFFCB;
constexpr std::uint16_t kSigField = 0xFF8A;
constexpr CloseRequest kWriteAll{true, false, false, false, false};
constexpr CloseRequest kDropAll{false, false, false, false, false};

// What the loop does after a record: kRound takes the next one at once, kFlush first applies
// FlushRule, and kReturn hands control back to the caller of this level.
enum class Next { kRound, kFlush, kReturn };

bool IsHotspotBegin(std::uint16_t s) { return s == SigHotspotBegin || s == SigHotspotBeginOld || s == SigHotspotBegin3; }
bool IsPlainGroup(std::uint16_t s) {
  return s == SigTextRun || s == SigAltTextRun || s == SigHorizontalRule || s == SigTableExtension;
}
bool Nested(std::uint16_t kind, std::uint16_t level) { return kind != 0 && level > 0; }
// Looks one record back, since the cursor already stands past the end record when an inner walk or
// handler has consumed it.
bool EndsOwnConstruct(const RecordNode* cur, std::uint16_t kind) {
  const RecordNode* p = cur != nullptr ? cur->previous : nullptr;
  return p != nullptr && p->signature == SigEnd && SameRecordKind(kind, ConstructOf(p));
}

// A handler's failure ends the walk; it is logged and kept for the caller.
Status Keep(RenderWork* w, Status s, const char* what) {
  if (s != 0) {
    // A later failure replaces an earlier one here, and success leaves the kept status alone.
    w->handlerStatus = s;
    LogMessage(s, "Renderer: %s not rendered", what);
  }
  return s;
}

// Writes the line break that a paragraph record left pending. Holding it back lets a paragraph
// block drop it, and at the start of a container it is used up without writing anything.
void ConsumeParagraphBreak(RenderContext* c, RenderWork* w) {
  if (w->paragraphBreakPending == 0) return;
  w->paragraphBreakPending = 0;
  if (w->atContainerStart == 0) WriteLineBreak(c, false, false);
  // The depth is checked because tables may nest deeper than the array has entries.
  if (w->tableDepth < kMaxTableDepth) w->cellJustOpened[w->tableDepth] = 0;
}

Status FlushRule(RenderContext* c, Status status) {
  if (c->run.overflow != 0) return kRenderNoMemory;
  if (FlushDue(c)) {
    // The pending link's start points into the output buffer, so the link has to be finished
    // before delivery empties that buffer.
    CloseAutoLink(c);
    return RunOutputProtocol(c, 0);
  }
  // With no capacity set, the text has to fit the limit with 500 bytes to spare: for a limit of
  // 10000, 9500 pending bytes pass and 9501 fail.
  if (c->run.outputCapacity == 0 && PendingLength(c) + 500 > c->run.outputLimit) return kRenderNoMemory;
  return status;
}

// A marker text "[<...]" that the collection exporters leave for raw HTML.
bool IsBracketedHtml(const RenderContext* c, const RecordNode* r) {
  if ((c->flags5 & rf5::kPlimLinksPreset) == 0 && c->run.actOnTextRun == 0 && c->run.callerBuffer == 0) return false;
  const std::string_view text = RunText(r);
  return r->length > 12 && text.size() >= 3 && text[0] == '[' && text[1] == '<' && text.back() == ']';
}

Status TextRun(RenderContext* c, RenderWork* w, std::uint16_t kind) {
  ConsumeParagraphBreak(c, w);
  w->atContainerStart = 0;
  RecordNode* cur = c->run.currentRecord;
  const RecordNode* p = cur->previous;
  // True when the text directly follows a paragraph reference, or follows one with a single begin
  // record in between.
  const bool afterPab = p != nullptr && (p->signature == SigPabReference ||
                                         (p->signature == SigBegin && p->previous != nullptr &&
                                          p->previous->signature == SigPabReference));
  if (afterPab && IsBlankParagraphRest(cur)) {
    const RecordNode* n = cur->next;
    // A hotspot right after the blank text, bare or inside a begin record, rules out this
    // shortcut, and the text then takes the normal path below.
    if (cur->recordNumber > 5 && n != nullptr && !IsHotspotBegin(n->signature) &&
        !(n->signature == SigBegin && ConstructOf(n) == SigHotspotBegin))
      return ProcessXMLText(c, kind, 1, 0);
  }
  if (IsBracketedHtml(c, cur)) return Keep(w, RenderBracketedHtml(c), "bracketed HTML");
  // Text on an EPUB page that no open paragraph, list item or div holds gets a paragraph of its
  // own. Both tags are written directly and never enter the tag stack, so nothing else will close
  // them.
  const bool epub = (c->flags5 & rf5::kEpubPage) != 0 && !IsTagOpen(c, 0, "</p>", false) &&
                    !IsTagOpen(c, 0, "</li>", false) && !IsTagOpen(c, 0, "</div>", false);
  if (epub) Emit(c, "<p>");
  const Status s = ProcessXMLText(c, kind, 0, 0);
  if (epub) Emit(c, "</p>");
  return s;
}

// An anchor's target; a page holds each id once, so a second anchor of
// the same name writes none.
void WriteAnchor(RenderContext* c, RenderWork* w) {
  const std::string id = PageElementId(c, AnchorRecordId(c->run.currentRecord));
  // The insert does the test and the registration in one step: its second member is false when the
  // id was already there.
  if (!id.empty() && !w->idsWritten.insert(id).second) return;
  Emit(c, "<div id=\"");
  if (!id.empty()) WriteTextAsHtmlAt(c, id.data(), static_cast<std::uint16_t>(id.size()), 0, 0, 0, 0, 0);
  Emit(c, "\"></div>");
}

// Top-level start: converters and the frame.
void StartRun(RenderContext* c, RenderWork* w) {
  w->para = ParagraphState{};
  w->block = BlockState{};
  // State of an earlier run on the same context must not leak into this one, so the paragraph,
  // block and table state start afresh before the first record is looked at.
  w->tables.reset();
  CollectStyleNames(c, c->run.currentRecord);
  CharsetConverterOpen(c->charset != 0 ? c->charset : kCharsetLatin1, &w->outputConverter);
  CharsetConverterOpen(kCharsetUtf8, &w->utf8Converter);
  SetRunUniqueId(c, w->runUniqueId);
  w->outputStatus = 0;
  // A failure here is only logged and kept; the run goes on without the classes.
  if ((c->flags5 & rf5::kRestoreCssRefs) != 0) Keep(w, BuildStyleClasses(c), "style classes");
  // The page counts as a container, so a break pending before its first text writes no empty line.
  w->atContainerStart = 1;
}

// Sees only text that has not been delivered yet. The tag is passed without its closing bracket so
// that one with attributes matches too.
bool PendingHolds(const RenderContext* c, std::string_view tag) {
  return AsciiContainsNoCase(std::string_view(c->run.outputBuffer, PendingLength(c)), tag);
}

void WriteFrame(RenderContext* c, RenderWork* w) {
  // The page's start is pending before the frame: a class sheet past the
  // buffer's flush mark delivers it before the frame ends.
  const bool html = PendingHolds(c, "<html");
  bool body = PendingHolds(c, "<body");
  WriteDocumentFrame(c, &body);
  // Entries still on the stack are dropped without being written; the frame's own two are pushed
  // afterwards.
  CloseOpenTags(c, 0, kCloseAll, kDropAll);
  // The html entry goes below the body entry, so that closing from the top ends the body first.
  // Each is pushed only if its start tag was seen before or after the frame was written, because a
  // partial page may have neither.
  if (html || PendingHolds(c, "<html")) PushTag(c, 0, "</html>");
  if (body || PendingHolds(c, "<body")) PushTag(c, 0, "</body>");
  w->tableDepth = 0;
  w->section.count = 0;
}

Status FinalFlush(RenderContext* c) {
  // The last delivery passes 1 where the ones during the walk pass 0; a run that sends everything
  // to the event keeps 0 unless the formula language flag is set.
  const bool allToEvent = (c->flags3 & rf3::kAllToEvent) != 0;
  return RunOutputProtocol(c, allToEvent && (c->dataFlags & render_data::kFormulaLanguage) == 0 ? 0 : 1);
}

// Counterpart of StartRun: each way out of the outermost call after StartRun has to pass through
// here once, or the converters stay open.
void EndRun(RenderContext* c, RenderWork* w) {
  EndMarkedNote(c);
  w->para.styleTexts.clear();
  w->para.borderClasses.clear();
  w->stringPool.clear();
  CharsetConverterFree(&w->utf8Converter);
  CharsetConverterFree(&w->outputConverter);
}

// Enters a construct at its begin record. The cursor is moved before any nested walk starts, since
// a walk that found the same begin record again would recurse without progress.
Next Begin(RenderContext* c, RenderWork* w, std::uint16_t kind, std::uint16_t level, Status* status) {
  RecordNode*& cur = c->run.currentRecord;
  const std::uint16_t construct = ConstructOf(cur);
  if (cur->next == nullptr) {
    cur = nullptr;
    return level > 0 ? Next::kReturn : Next::kFlush;
  }
  // An empty construct, a begin directly followed by its end, is stepped over as a pair and never
  // reaches a handler.
  if (cur->next->signature == SigEnd) {
    cur = cur->next->next;
    return level > 0 ? Next::kReturn : Next::kFlush;
  }
  // Plain groups add no level: their contents are walked by this same call, and End passes over
  // the matching end record.
  if (IsPlainGroup(construct)) {
    cur = cur->next;
    return Next::kRound;
  }
  const bool fontTags = (c->flags1 & rf1::kStandardFontTags) != 0;
  if (construct == SigLayer && !fontTags) {
    ++w->layerDepth;
    *status = Keep(w, ProcessXMLLayer(c, kind, static_cast<std::uint16_t>(level + 1)), "layer");
    return Next::kRound;
  }
  // With standard font tags the layer has no handler and falls through to the nested walk below,
  // but it is still counted because End lowers the depth for either kind.
  if (construct == SigLayer) ++w->layerDepth;
  if (construct == kSigField || construct == SigEmbeddedControl) {
    *status = Keep(w, RenderFieldRecord(c, kind), "field");
    return Next::kRound;
  }
  if (IsHotspotBegin(construct)) {
    cur = cur->next;
    if (cur != nullptr) *status = Keep(w, ProcessXMLHotspot(c, construct, static_cast<std::uint16_t>(level + 1)), "hotspot");
    // The handler may stop on the end record that wraps the hotspot's end; it belongs to the same
    // hotspot, so it is consumed here.
    if (cur != nullptr && cur->signature == SigEnd && ConstructOf(cur) == SigHotspotEnd3) cur = cur->next;
    return Next::kRound;
  }
  // Any other construct becomes the kind of a nested walk, which returns when it meets the end of
  // that kind.
  cur = cur->next;
  *status = ProcessXMLStreamLoop(c, construct, static_cast<std::uint16_t>(level + 1), 0);
  if (cur == nullptr) return level > 0 ? Next::kReturn : Next::kFlush;
  if (kind != 0) {
    // The inner walk may have consumed the end of this level's construct as well. The loop would
    // then never see it and would run on into the caller's records, so this level returns now.
    // Inside hotspots and tables the end of a text run counts the same way.
    const RecordNode* p = cur->previous;
    if (p != nullptr && p->signature == SigEnd &&
        (SameRecordKind(kind, ConstructOf(p)) ||
         ((kind == SigHotspotBegin || kind == SigTableExtension || kind == SigTableBegin) && ConstructOf(p) == SigTextRun)))
      return Next::kReturn;
  }
  return Next::kFlush;
}

Next End(RenderContext* c, RenderWork* w, std::uint16_t kind, std::uint16_t level) {
  RecordNode*& cur = c->run.currentRecord;
  const std::uint16_t construct = ConstructOf(cur);
  // The cursor passes the end record before any return, which is what lets callers recognise the
  // construct by looking at the previous record.
  cur = cur->next;
  if (IsPlainGroup(construct)) {
    const bool inObject = kind == SigHotspotBegin || kind == SigHotspotBeginOld || kind == SigHotspotBegin3 ||
                          kind == SigTableExtension || kind == SigTableBegin;
    // The end of a plain group normally changes nothing, but inside a hotspot or table more than
    // one level down it gives control back to that object's handler.
    return level > 1 && inObject ? Next::kReturn : Next::kRound;
  }
  if (construct == SigLayer) {
    if (w->layerDepth > 0) --w->layerDepth;
    if ((c->flags1 & rf1::kStandardFontTags) == 0) {
      // Only a div on top of the stack is closed, so tags opened inside the layer and still open
      // are not cut off.
      if (IsTagOpen(c, 0, "</div>", true) != 0) CloseOpenTags(c, 0, "</div>", CloseRequest{true, true});
      if (level > 0) return Next::kReturn;
    }
  }
  // The end of another construct is ignored, and only the one this walk was started for ends it.
  if (Nested(kind, level) && SameRecordKind(kind, construct)) {
    if (construct == SigSectionBar && cur != nullptr && cur->signature == SigTextRun && cur->length == 8) cur = cur->next;
    return Next::kReturn;
  }
  return Next::kFlush;
}

// A failed delivery outranks what the walk would answer.
Status WithOutput(const RenderWork* w, Status status) { return w->outputStatus != 0 ? w->outputStatus : status; }

// One record; kReturn ends the call with status 0.
Next Dispatch(RenderContext* c, RenderWork* w, std::uint16_t kind, std::uint16_t level, Status* status) {
  // A reference, not a copy: handlers move currentRecord, and the tests after a call must see the
  // new position, which may be null at the end of the chain.
  RecordNode*& cur = c->run.currentRecord;
  const std::uint16_t s = cur->signature;
  const std::uint16_t deeper = static_cast<std::uint16_t>(level + 1);
  // For records whose handler leaves the cursor in place, and for those without a handler; without
  // the step the loop would meet the same record forever.
  auto moveOn = [&] {
    cur = cur->next;
    return Next::kFlush;
  };
  switch (s) {
    case SigBegin: return Begin(c, w, kind, level, status);
    case SigEnd: return End(c, w, kind, level);
    case kSigTextPropertyBegin: *status = BeginTextProperty(c, RecordLong(cur, 4)); return moveOn();
    case kSigTextPropertyEnd: w->textPropertyActive = 0; return moveOn();
    case SigTextRun:
    case SigAltTextRun:
      *status = TextRun(c, w, kind);
      if (cur == nullptr && level > 0) return Next::kReturn;
      return Next::kFlush;
    // With SkipPassthru=Yes only the begin and end markers are passed over, so the records between
    // them are walked like any others.
    case SigHtmlBegin: {
      char value[8] = {};
      if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, "SkipPassthru=", value,
                                sizeof value) != 0 &&
          AsciiEqualNoCase(value, "Yes"))
        return moveOn();
      *status = RenderPassthruHtml(c, kind);
      if (cur == nullptr && level > 0) return Next::kReturn;
      return Next::kFlush;
    }
    case SigHtmlEnd: return moveOn();
    case SigHorizontalRule: WriteHorizontalRule(c); return moveOn();
    case SigTableBegin:
    case SigTableBegin2:
    case SigTableExtension:
      // The table lies outside a construct that has just ended, so it is left as the current
      // record for the outer level to render.
      if ((kind != 0 && level > 0) && EndsOwnConstruct(cur, kind)) return Next::kReturn;
      WriteTablePreamble(c);
      *status = Keep(w, ProcessXMLTable(c, kind, deeper), "table");
      return Next::kFlush;
    case SigTableCell:
    case SigTableCell2:
      // A break pending at the start of a cell must not write an empty line, and lists opened in
      // the previous cell have to end before the cell does.
      w->atContainerStart = 1;
      CloseListsInScope(c, "</td>", "</th>");
      // Returns without moving on, so the caller finds the cell record still current. At level 0
      // no such caller exists, and the table handler is called from here instead.
      if (level > 0) return Next::kReturn;
      *status = Keep(w, ProcessXMLTable(c, kind, 1), "table");
      return Next::kFlush;
    case SigTableEnd:
    case SigTableEnd2:
      CloseListsInScope(c, "</td>", "</th>");
      if (level > 0) return Next::kReturn;
      // At level 0 an open table state means the handler still has to finish its table. Without
      // that state only a leftover table tag is closed and the depth lowered with it.
      if (w->tables && w->tables->level > 0) {
        *status = Keep(w, ProcessXMLTable(c, kind, 1), "table");
        return Next::kFlush;
      }
      if (IsTagOpen(c, 0, "</table>", false) != 0) {
        CloseOpenTags(c, 0, "</table>", CloseRequest{true, true, false, true, false});
        if (w->tableDepth > 0) --w->tableDepth;
      }
      return moveOn();
    case kSigField: *status = Keep(w, RenderFieldRecord(c, kind), "field"); return moveOn();
    case SigKeywordField: *status = Keep(w, RenderKeywordField(c, nullptr, keyword_container::kNone, 0), "keyword field"); return moveOn();
    case SigSectionBar: *status = Keep(w, RenderSection(c, level), "section"); return Next::kFlush;
    case kSigAnchor: WriteAnchor(c, w); return moveOn();
    case 0xFF91:
    case 0xFF92: *status = Keep(w, ProcessXMLDoclink(c, kind, level, 1, 0), "doclink"); return moveOn();
    case SigPicture: *status = Keep(w, ProcessXMLGraphic(c, kind, deeper), "graphic"); return moveOn();
    case SigHotspotBegin3:
    case SigHotspotBeginOld:
    case SigHotspotBegin:
      *status = Keep(w, ProcessXMLHotspot(c, kind, deeper), "hotspot");
      if (Nested(kind, level)) {
        // Steps over the end record behind the hotspot first, so that the look back can tell
        // whether it was the end of this level's own construct.
        if (cur != nullptr && cur->signature == SigEnd && cur->next != nullptr) cur = cur->next;
        if (EndsOwnConstruct(cur, kind)) return Next::kReturn;
      }
      return Next::kFlush;
    case SigHotspotEnd:
    case SigHotspotEnd2:
    case SigHotspotEnd3:
      CloseHotspotSections(c);
      if (level > 0) return Next::kReturn;
      // Two of these end records in a row close one hotspot, so both are consumed together.
      if (cur->next != nullptr && s == SigHotspotEnd2 && cur->next->signature == SigHotspotEnd2) cur = cur->next;
      return moveOn();
    case SigLayoutRegion: *status = Keep(w, RenderLayoutRegion(c, deeper), "layout region"); return Next::kFlush;
    // Bit 0 of the word switches paragraph breaks off, and the setting holds until another such
    // record changes it.
    case SigSpan: w->paragraphBreaksOff = (RecordWord(cur, 6) & 1) != 0; return moveOn();
    case SigParagraph:
      // The earlier break is written before the new one is noted, so three paragraph records in a
      // row, away from a container's start, write two breaks and leave the third pending.
      ConsumeParagraphBreak(c, w);
      if (w->paragraphBreaksOff == 0) w->paragraphBreakPending = 1;
      return moveOn();
    case SigPabReference:
      // A reference in the middle of running text, with no break pending and outside tables,
      // starts no new paragraph.
      if (w->paragraphBreakPending == 0 && w->atContainerStart == 0 && w->tableDepth == 0) return moveOn();
      // The pending break is dropped, not written: the paragraph about to be rendered takes its
      // place.
      w->atContainerStart = w->paragraphBreakPending = 0;
      if (RenderParagraph(c, kind, level) == ParagraphEnd::kEnded && cur == nullptr && level > 0) return Next::kReturn;
      return Next::kFlush;
    default: return moveOn();
  }
}

}  // namespace

// Level 0 is the outermost call and owns setup and closing; the run mode has an effect there
// alone. Deeper calls come from Begin or the handlers, with the construct they are inside as the
// kind.
Status ProcessXMLStreamLoop(RenderContext* c, std::uint16_t kind, std::uint16_t level, std::uint32_t runMode) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  if (c->run.outputBuffer == nullptr) return kRenderFailed;
  if (c->run.outputPosition == nullptr) c->run.outputPosition = c->run.outputBuffer;
  // Tested before the counter goes up, so this return leaves it balanced. Each return further down
  // lowers it exactly once.
  if (w->nesting >= kMaxNesting) return Keep(w, kRenderFailed, "nesting");
  const std::uint16_t debug = GetDebugLevel(c->run.session);
  if (debug > 2 && level > 8) LogMessage(0, "PrXMLStr - Nesting deep at %d", level);
  ++w->nesting;
  Status status = 0;
  bool returned = false;
  if (level == 0) {
    StartRun(c, w);
    if (runMode == run_mode::kClosing) {
      if (c->run.closingText != nullptr) Emit(c, c->run.closingText);
      status = WithOutput(w, FinalFlush(c));
      EndRun(c, w);
      --w->nesting;
      return status;
    }
    if (c->dialect == render_dialect::kPlain) {
      // A failed flush of the plain text is the call's result.
      status = RenderPlainText(c);
      if (status == 0 && runMode == run_mode::kWhole && c->run.closingText != nullptr) Emit(c, c->run.closingText);
      if (status == 0) status = FinalFlush(c);
      status = WithOutput(w, status);
      EndRun(c, w);
      --w->nesting;
      return status;
    } else {
      WriteFrame(c, w);
    }
  }
  // The frame, or text a caller wrote before a nested walk, may already have filled the buffer, so
  // the rule applies before the first record too.
  if (!returned) status = FlushRule(c, status);
  while (!returned && status == 0 && w->outputStatus == 0 && c->run.currentRecord != nullptr && !PastLast(c, c->run.currentRecord)) {
    if (HostUserBreak()) {
      LogMessage("VORTA: Interrupted by user!");
      // An interrupted run counts as success: the walk stops, but the open sections and tags below
      // are still closed.
      break;
    }
    const Next next = Dispatch(c, w, kind, level, &status);
    if (next == Next::kReturn) {
      // A handler's failure does not travel up with the return; it stays in the work state.
      status = 0;
      returned = true;
    } else if (next == Next::kFlush) {
      status = FlushRule(c, status);
    }
  }
  // Handler statuses were logged and kept; only the loss of output or of
  // memory is the call's result.
  const bool failed = status == kRenderNoMemory || w->outputStatus != 0;
  status = failed ? WithOutput(w, status) : 0;
  --w->nesting;
  if (failed) {
    if (level == 0) EndRun(c, w);
    return status;
  }
  // Tags opened during a nested walk stay open here, since the caller decides where they end.
  if (level > 0) return 0;
  CloseOpenSections(c);
  const bool atBottom = (c->flags5 & rf5::kImageAttachmentsAtBottom) != 0;
  if (atBottom && !w->deferredAttachments.empty() && IsTagOpen(c, 0, "</body>", false) != 0) {
    // Closes what is open above the body but keeps the body itself, so the attachments land inside
    // it.
    CloseOpenTags(c, 0, "</body>", CloseRequest{true, false, true});
    Keep(w, WriteDeferredAttachments(c), "attachments");
  }
  CloseOpenTags(c, 0, kCloseAll, kWriteAll);
  if (runMode == run_mode::kWhole) {
    if (c->run.closingText != nullptr) Emit(c, c->run.closingText);
    // Catches text that had no open body to go into. Text written above has been emptied by then
    // and cannot appear twice.
    if (atBottom && !w->deferredAttachments.empty()) Keep(w, WriteDeferredAttachments(c), "attachments");
    status = FinalFlush(c);
  }
  status = WithOutput(w, status);
  EndRun(c, w);
  return status;
}

}  // namespace vorta
