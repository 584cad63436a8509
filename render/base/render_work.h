// The renderer's working state of one run, beside the RenderContext: the
// open-tag stacks, the paragraph and font state of the record loop and the
// text writers, and the run's converters. Made on the first call of a run,
// released at its end or by ResetRenderState.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/text/converter.h"
#include "render/base/font_markup.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct OpenTagEntry {
  std::string name;  // the whole closing text
  std::uint16_t value = 0;
  std::int8_t inlineKind = -1;  // its place among the counted inline closings, or -1
  OpenTagEntry* below = nullptr;
};

// The inline closings a text run asks about (render/base/tag_stack.cpp
// names them): the main stack counts how many of each it holds.
constexpr std::size_t kInlineClosingKinds = 12;

constexpr std::uint16_t kMaxTableDepth = 10;
constexpr std::size_t kMaxTableDepthSlots = kMaxTableDepth;
constexpr std::uint16_t kMaxNesting = 200;  // guards the stack only

// One paragraph style of the run: a definition id and its CSS text.
struct StyleText {
  std::uint16_t id = 0;
  const char* text = "";  // pooled
};
// The run's paragraph styles in the order they were made, and the latest
// of each id.
class StyleTextList {
 public:
  const std::vector<StyleText>& all() const { return texts_; }
  bool empty() const { return texts_.empty(); }
  std::size_t size() const { return texts_.size(); }
  void Add(const StyleText& t) {
    texts_.push_back(t);
    latest_[t.id] = t.text;
  }
  const char* Latest(std::uint16_t id) const {
    const auto found = latest_.find(id);
    return found != latest_.end() ? found->second : nullptr;
  }
  void clear() {
    texts_.clear();
    latest_.clear();
  }

 private:
  std::vector<StyleText> texts_;
  std::unordered_map<std::uint16_t, const char*> latest_;
};
// The run's pooled style texts: equal texts share one copy, found by the
// text, however many a page makes. A copy stays put until the run ends.
class StringPool {
 public:
  const char* Intern(std::string_view text) {
    if (const auto found = byText_.find(text); found != byText_.end()) return found->second;
    const std::string& copy = copies_.emplace_back(text);
    byText_.emplace(copy, copy.c_str());
    return copy.c_str();
  }
  void clear() {
    byText_.clear();
    copies_.clear();
  }

 private:
  std::deque<std::string> copies_;
  std::unordered_map<std::string_view, const char*> byText_;
};
// One cell border class: the widths' key and the class text.
struct BorderClass {
  std::string key;
  std::string text;
};

// The hide-formula reference that applies to each paragraph definition
// that has one, found in one pass over the chain the first time a
// definition asks, for the pre-scan that starts at `from`.
struct HideFormulaRefs {
  bool built = false;
  const RecordNode* from = nullptr;
  std::unordered_map<const RecordNode*, const RecordNode*> byDefinition;
};

// The run's merged paragraph ids as one table over the ids the merge names
// (RemapPabId), and its definitions by merged id in record order (the
// definition a paragraph reference takes), made at their first use after
// each merge, so that a lookup walks neither the merge's lists nor the
// definitions.
struct PabIdIndex {
  bool remapMade = false;
  std::uint16_t base = 0;
  std::vector<std::uint16_t> remap;  // merged id of base + i
  bool definitionsMade = false;
  // Indexes into the run's definitions, ascending, by merged and by own id.
  std::unordered_map<std::uint16_t, std::vector<std::uint16_t>> byMergedId, byOwnId;
};

// The paragraph tables and what the pre-scan collects. The id lists have no
// fixed limit, so a hidden paragraph is never shown for want of room.
struct ParagraphState {
  std::vector<std::uint16_t> hiddenIds;
  std::vector<std::uint16_t> hideFormulaIds;
  std::vector<std::uint32_t> hideFormulaResults;
  std::vector<std::uint16_t> hideIfIds;
  // The list definitions the run has written, and the first of them by id.
  std::unordered_set<const RecordNode*> listDefinitions;
  std::unordered_map<std::uint16_t, const RecordNode*> firstListDefinition;
  StyleTextList styleTexts;
  std::vector<BorderClass> borderClasses;
  HideFormulaRefs hideFormulaRefs;
  PabIdIndex ids;
  std::uint16_t highestId = 0;
  std::uint16_t paragraphId = 0;  // remapped id of the current paragraph
  std::int32_t faceCounts[256] = {};  // text runs per face, size and colour
  std::int32_t sizeCounts[256] = {};
  std::int32_t colorCounts[256] = {};
  std::uint32_t hasCaptionTables = 0, hasClickTables = 0, hasTabbedTables = 0, hasSections = 0;
  std::uint16_t tableWords[kMaxTableDepthSlots][2] = {};
  const RecordNode* currentCells[kMaxTableDepthSlots] = {};
  std::uint16_t lastCellLeft = 0, lastCellRight = 0;
  std::uint32_t rtlWritten = 0;
  std::uint32_t listImageWritten = 0;
};

// The paragraph blocks and list levels of the run.
constexpr std::uint16_t kListLevels = 50;
struct StyleMapping;
struct BlockState {
  std::uint16_t currentPab = 0;  // index into the run's definitions
  std::uint16_t previousPab = 0;
  std::uint32_t definitionMissing = 1;
  std::uint16_t previousParagraphId = 0;
  std::uint32_t rightToLeft = 0;
  std::uint32_t lineHeightSet = 0;
  const StyleMapping* activeMapping = nullptr;
  // The named style governing the paragraph (RestoreCSSRefs=): its element
  // and class, already checked to be safe in markup.
  std::uint32_t hasRule = 0;
  std::string ruleElement, ruleClass;
  std::vector<const RecordNode*> styleNames;  // named-style records, record order
  const RecordNode* listLevels[kListLevels] = {};
  std::uint16_t listDepth = 0;
  std::uint32_t tabbedTable[kMaxTableDepth] = {};  // set by the table handler
};

// Sections of the run. The hotspot handler keeps the depth and the two open
// flags; a table-styled section stays open in its depth's slot until the
// hotspot end at that depth.
constexpr std::uint16_t kHotspotDepths = 50;
struct SectionState {
  std::uint16_t count = 0;  // ids use count + 1
  std::uint16_t hotspotDepth = 0;
  const RecordNode* open[kHotspotDepths] = {};
  std::uint32_t attachmentBlockOpen = 0;
  std::uint32_t anchorOpen = 0;
  std::uint32_t replyHeaderMode = 0;
  const char* expandIcon = nullptr;  // null: the default icons
  const char* collapseIcon = nullptr;
};

struct TableRunState;

// The note markers of a collection run (render/text/bracketed_html.h).
struct MarkerState {
  std::uint32_t noteOpen = 0;  // currentNote was opened by a database marker
  std::uint32_t database = 0;
  std::uint32_t runNote = 0;   // the run's own note, given back at the end
  std::uint32_t capsuleSaved = 0;
  std::uint32_t directoryMade = 0;
};

struct RenderWork {
  OpenTagEntry* tags[2] = {};
  std::uint32_t inlineOpen[kInlineClosingKinds] = {};  // on tags[0], by kind
  OpenTagEntry* spareTags = nullptr;  // popped entries, taken again by the next pushes
  char* pendingLinkStart = nullptr;
  // Record loop state.
  std::uint32_t paragraphBreakPending = 0;
  std::uint32_t atContainerStart = 0;
  std::uint32_t paragraphBreaksOff = 0;
  std::uint16_t tableDepth = 0;
  std::uint16_t layerDepth = 0;
  std::uint16_t nesting = 0;
  std::uint32_t cellJustOpened[kMaxTableDepth] = {};
  std::uint32_t textPropertyActive = 0;
  std::uint32_t textPropertyId = 0;
  std::string textPropertyText;  // the language of the following text runs
  // Attachments the handlers leave for the end of the body, with "<[name]>"
  // placeholders when attachmentPlaceholders is set.
  std::string deferredAttachments;
  std::uint32_t attachmentPlaceholders = 0;
  char runUniqueId[64] = {};
  Status handlerStatus = 0;  // the last handler failure, logged and kept
  // The first failed delivery of the run, also of flushes whose callers go
  // on: the run's result, since the output has lost text.
  Status outputStatus = 0;
  ParagraphState para;
  BlockState block;
  SectionState section;
  // Text and style state.
  std::uint8_t lastFont[4] = {};
  std::uint16_t symbolFontTable = 0;
  std::uint32_t insideLink = 0;
  std::uint32_t floatClearPending = 0;
  std::uint32_t lineStart = 0;
  std::uint16_t improvementCount = 0;
  FontMarkupCache fontMarkup;
  std::string styleText;  // WriteTextRunStyle's buffer, kept for its room
  StringPool stringPool;
  // Pictures: the CSS of the img being written, the image directory once
  // made in this run, and the icon of an attachment hotspot (its caption).
  std::string imageStyle;
  std::uint32_t imageDirectoryReady = 0;
  std::uint32_t attachmentInHotspot = 0;
  std::string attachmentLabel, attachmentLabelHtml;
  // Hotspots: the debug level read on entry, a wiki anchor open, the text
  // a computed-text hotspot puts in place of its run's own, and the note
  // written after a disabled action's text.
  std::uint16_t hotspotDebug = 0;
  std::uint32_t wikiLinkWritten = 0;
  std::uint32_t substituteActive = 0;
  std::string substituteText;
  std::string disabledScriptNote;
  // Attachments: their file name as stored and as HTML, the attachment
  // directory made in this run, the count of linked ones.
  std::string attachmentFileName, attachmentFileNameHtml;
  std::uint32_t attachmentDirectoryReady = 0;
  std::uint16_t attachedFileCount = 0;
  // Link icons: the icons directory made in this run.
  std::uint32_t iconsDirectoryReady = 0;
  // A page of a package: the ids of its anchors, read once a link needs
  // them. Any page: the element ids written, for each is written once.
  std::unordered_set<std::string> pageAnchorIds;
  std::uint32_t pageAnchorsRead = 0;
  std::unordered_set<std::string> idsWritten;
  CharsetConverter outputConverter;
  CharsetConverter utf8Converter;
  MarkerState markers;
  std::shared_ptr<TableRunState> tables;  // the table handler's state
};

// The run's work state, made when missing; null when it cannot be made.
RenderWork* RunWork(RenderContext* c);
// Frees the work state and everything on its stacks.
void ReleaseRunWork(KeldoSession* session, RenderContext* c);

}  // namespace vorta
