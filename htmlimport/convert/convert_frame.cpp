// The converter's walk: first and its following siblings, with their
// children, in document order. Each level's working values live in a frame
// of an explicit stack, so an element's start and end steps share them and
// deep trees do not grow the call stack.
#include <vector>

#include "foundation/base/logging.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/run_styles.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/head_prepass.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/image_import.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Levels below the parser's depth bound (and what cleaning wraps around
// it); deeper children are not converted.
constexpr std::size_t kMaxConvertLevels = kMaxParseDepth + 64;

bool IsHeadingTag(const TagDef* t) {
  return t != nullptr && (t == gTags.h1 || t == gTags.h2 || t == gTags.h3 || t == gTags.h4 || t == gTags.h5 ||
                          t == gTags.h6);
}

bool IsBlockTag(const TagDef* t) {
  return t == gTags.div || t == gTags.p || t == gTags.pre || t == gTags.blockquote || t == gTags.center;
}

bool InForeignContent(const HtmlNode* node) {
  for (const HtmlNode* n = node->parent; n != nullptr; n = n->parent)
    if (n->element != nullptr && (AsciiEqualNoCase(n->element, "svg") || AsciiEqualNoCase(n->element, "math")))
      return true;
  return false;
}

StepEnd ElementStartStep(ConvertFrame& f) {
  HtmlNode* node = f.node;
  const TagDef* t = node->tag;
  ImportHtmlContext* context = f.context;
  if (node->element == nullptr || t == nullptr) return StepEnd::kTail;
  if (DebugLevel >= 3) LogMessage(0, "StartTag in with %s", node->element);
  context->inStyleBlock = 0;
  if (t == gTags.br) return ConvertLineBreak(f);
  if (t == gTags.font) return ConvertFontStart(f);
  if (t == gTags.style) return ConvertStyleStart(f);
  if (t == gTags.a) return ConvertAnchorStart(f);
  if (t == gTags.button) return StepEnd::kTail;
  if (t == gTags.body) return ConvertBodyStart(f);
  if (t == gTags.script) return StepEnd::kSkipChildren;
  if (IsBlockTag(t)) return ConvertBlockStart(f);
  if (t == gTags.span) return ConvertPassthruStart(f);
  if (t == gTags.kbd && node->attributes != nullptr && (context->importFlags & import_html::kRoundtripFlag) != 0)
    return ConvertTabRunStart(f);
  if (IsHeadingTag(t)) return ConvertHeadingStart(f);
  if (t == gTags.img || t == gTags.vImageData) return ConvertImageStart(f);
  if (t == gTags.hr) return ConvertHorizontalRule(f);
  if (t == gTags.table) return ConvertTableStart(f);
  if (t == gTags.tr) return ConvertTableRowStart(f);
  if (t == gTags.td || t == gTags.th) return ConvertTableCellStart(f);
  if (t == gTags.ul || t == gTags.ol) return ConvertListStart(f);
  if (t == gTags.li) return ConvertListItemStart(f);
  if (t == gTags.input || t == gTags.textarea) return ConvertFormFieldStart(f);
  if (t == gTags.dl) return ConvertDefinitionListStart(f);
  if (t == gTags.dt || t == gTags.dd) return ConvertDefinitionTermStart(f);
  if (t == gTags.abbr || t == gTags.acronym) return ConvertAbbreviationStart(f);
  return StepEnd::kTail;
}

// Where the anchor of an element's targeted id goes: into the paragraph or
// cell the element starts, else in front of it; not between a table's
// rows and cells (a row's goes into its first cell), and a link writes
// its own.
enum class AnchorPlace { kNone, kBefore, kAfter };

AnchorPlace TargetAnchorPlace(const TagDef* t) {
  if (t == gTags.a || t == gTags.tr || t == gTags.thead || t == gTags.tbody || t == gTags.tfoot ||
      t == gTags.col || t == gTags.colgroup || t == gTags.caption || t == gTags.head)
    return AnchorPlace::kNone;
  if (IsBlockTag(t) || IsHeadingTag(t) || t == gTags.li || t == gTags.td || t == gTags.th || t == gTags.dt ||
      t == gTags.dd || t == gTags.body)
    return AnchorPlace::kAfter;
  return AnchorPlace::kBefore;
}

bool IsFirstCell(const HtmlNode* node) {
  if (node->tag != gTags.td && node->tag != gTags.th) return false;
  for (const HtmlNode* n = node->prev; n != nullptr; n = n->prev)
    if (n->tag == gTags.td || n->tag == gTags.th) return false;
  return true;
}

// A row's anchor goes into its first cell.
void WriteAnchorOfTarget(ConvertFrame& f) {
  if (Status s = WriteTargetAnchor(f.op, f.context, f.node); s != 0) SetStepStatus(f.context, s);
  if (!IsFirstCell(f.node) || f.node->parent == nullptr || f.node->parent->tag != gTags.tr) return;
  if (Status s = WriteTargetAnchor(f.op, f.context, f.node->parent); s != 0) SetStepStatus(f.context, s);
}

StepEnd StartTagStep(ConvertFrame& f) {
  const TagDef* t = f.node->tag;
  if (f.node->element == nullptr || t == nullptr || f.context->linkTargets.empty()) return ElementStartStep(f);
  const AnchorPlace place = TargetAnchorPlace(t);
  if (place == AnchorPlace::kBefore) WriteAnchorOfTarget(f);
  const StepEnd end = ElementStartStep(f);
  if (place == AnchorPlace::kAfter) WriteAnchorOfTarget(f);
  return end;
}

StepEnd NodeStep(ConvertFrame& f) {
  switch (f.node->type) {
    case NodeComment:
    case NodeProcIns:
      return StepEnd::kSkipChildren;
    case NodeText:
      return ConvertTextNode(f);
    case NodeCData:
      // In a drawing or a formula a marked section is text, as HTML reads
      // it there; elsewhere it is a comment.
      return InForeignContent(f.node) ? ConvertTextNode(f) : StepEnd::kSkipChildren;
    case NodeStartTag:
    case NodeStartEndTag:
      return StartTagStep(f);
    default:
      return StepEnd::kTail;
  }
}

void EndTagStep(ConvertFrame& f) {
  const TagDef* t = f.node->tag;
  if (t == nullptr) return;
  if (t == gTags.a) ConvertLinkEnd(f);
  else if (t == gTags.font) ConvertFontEnd(f);
  else if (t == gTags.head) ConvertHeadEnd(f);
  else if (t == gTags.table) ConvertTableEnd(f);
  else if (t == gTags.ul || t == gTags.ol) ConvertListEnd(f);
  else if (t == gTags.div) ConvertBlockEnd(f);
  else if (t == gTags.span) ConvertPassthruEnd(f);
  else if (IsHeadingTag(t)) ConvertHeadingEnd(f);
  else if (t == gTags.blockquote) ConvertBlockEnd(f);
  else if (t == gTags.abbr || t == gTags.acronym) ConvertHotspotEnd(f);
  else if (t == gTags.pre || t == gTags.p) ConvertBlockEnd(f);
  else if (t == gTags.dl) ConvertDefinitionListEnd(f);
}

// The end-of-element processing of a start tag whose children are done.
void EndProcessing(ConvertFrame& f) {
  HtmlNode* node = f.node;
  if (node->type != NodeStartTag || node->element == nullptr) return;
  if (DebugLevel >= 4) LogMessage(0, "POSTPROCESS StartTag in with %s", node->element);
  EndTagStep(f);
  if (DebugLevel >= 5) LogMessage(0, "POSTPROCESS StartTag done with %s", node->element);
}

ConvertFrame NewFrame(OperationState* op, ImportHtmlContext* context, HtmlNode* node, std::uint16_t level) {
  ConvertFrame f;
  f.op = op;
  f.context = context;
  f.node = node;
  f.level = level;
  f.work = context->session;
  return f;
}

// The outermost walk keeps the style records of the elements it is in,
// for the text runs, and drops them at its end with the tree unchanged.
class RunStylesScope {
 public:
  explicit RunStylesScope(ImportHtmlContext* context) : context_(context), own_(context->runStyles == nullptr) {
    if (own_) context_->runStyles = std::make_unique<RunStyleStack>();
  }
  RunStylesScope(const RunStylesScope&) = delete;
  RunStylesScope& operator=(const RunStylesScope&) = delete;
  ~RunStylesScope() {
    if (own_) context_->runStyles.reset();
  }

 private:
  ImportHtmlContext* context_;
  bool own_;
};

// The outermost walk over a body frees each of its children once the walk
// is two children past it, so that the tree's memory goes to the records
// the walk writes: the steps look at the child before the one they convert
// and ask whether a child is the first, so those two stay, and so does a
// child that holds an image map, as a picture after it finds its map by
// name.
void FreeBehind(ImportHtmlContext* context, const HtmlNode* current) {
  HtmlNode* behind = current->prev != nullptr ? current->prev->prev : nullptr;
  if (behind == nullptr || behind->prev == nullptr || HoldsImageMap(behind)) return;
  if (context->runStyles != nullptr) context->runStyles->Forget(behind);
  UnlinkNode(behind);
  FreeNode(behind);
}

// A step may change the tree: the style records it finds are checked
// against the tree once in each step.
void NextStep(ImportHtmlContext* context) {
  if (context->runStyles != nullptr) context->runStyles->Step();
}

bool FreesBehind(const HtmlNode* first, std::uint16_t level) {
  return level == 1 && first->type == NodeStartTag && first->tag == gTags.body;
}

}  // namespace

void ConvertHtmlTree(OperationState* op, ImportHtmlContext* context, HtmlNode* first, std::uint16_t level) {
  if (context == nullptr) return;
  if (level == 1) {
    ParseChunkStyleText(op, context);
    CollectLinkTargets(context, first);
  }
  DebugLevel = GetDebugLevel(context->session);
  if (first == nullptr) return;
  const RunStylesScope styles(context);
  const bool freesBehind = FreesBehind(first, level);
  std::vector<ConvertFrame> frames;
  frames.reserve(16);
  frames.push_back(NewFrame(op, context, first, level));
  // Each frame's node has had its start step; `descend` says whether the
  // loop is about to convert it or has come back from its children.
  bool started = false;
  while (!frames.empty()) {
    ConvertFrame& f = frames.back();
    if (!started) {
      context->skipChildren = 0;
      NextStep(context);
      const StepEnd end = NodeStep(f);
      if (end == StepEnd::kReturn) {
        frames.pop_back();
        started = true;  // the level above goes on with its end processing
        continue;
      }
      if (end == StepEnd::kPassOver) {
        f.node = f.node->next;
        ClearFrameValues(f);
        if (f.node == nullptr) {
          frames.pop_back();
          started = true;
        } else if (freesBehind && frames.size() == 2) {
          FreeBehind(context, f.node);
        }
        continue;
      }
      if (end == StepEnd::kSkipChildren) context->skipChildren = 1;
      if (f.node->content != nullptr && context->skipChildren == 0 && frames.size() < kMaxConvertLevels) {
        HtmlNode* child = f.node->content;
        const std::uint16_t next = static_cast<std::uint16_t>(f.level + 1);
        frames.push_back(NewFrame(op, context, child, next));  // f is not used past here
        continue;
      }
    }
    // The children are done (or were not converted).
    ConvertFrame& done = frames.back();
    NextStep(context);
    EndProcessing(done);
    done.node = done.node->next;
    if (done.node != nullptr) {
      ClearFrameValues(done);
      if (freesBehind && frames.size() == 2) FreeBehind(context, done.node);
      started = false;
      continue;
    }
    frames.pop_back();
    started = true;
  }
  NextStep(context);  // the step that started this walk goes on
}

}  // namespace vorta
