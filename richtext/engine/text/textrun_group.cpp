// The text-run group rewrite: the records around one text run (extended
// font, BEGIN, tagged-text marks, the run, its colour, END) are read as one
// unit, looked at, and written again piece by piece when an operation
// changes the font of all or part of the text or replaces parts of it.
//
// The input chain is never changed here: changed fonts and colours live in
// local copies, so a run that fails leaves the item's records as they were.
#include <cstring>
#include <string>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "platform/text/platform_set.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/text/text_cases.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/text/textrun_search.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigTaggedTextEnd = 110;
constexpr std::uint32_t kTextHeaderSize = 8;
constexpr std::uint32_t kShortColorRecord = 8;
constexpr std::uint32_t kLongColorRecord = 14;
constexpr std::uint16_t kColorFlagGradient = kColorGradient;  // 0x10: a second colour follows
constexpr int kMaxKeptRecords = 8;

// Records of a group that the rewrite does not rebuild (tagged-text marks
// and anything else found before the text run): written once, before the
// first piece or after the last, where they stood.
struct KeptRecord {
  const RecordNode* node = nullptr;
  bool afterRun = false;
};

struct TextGroup {
  const RecordNode* fontEx = nullptr;
  const RecordNode* begin = nullptr;
  const RecordNode* run = nullptr;
  const RecordNode* color = nullptr;
  const RecordNode* end = nullptr;
  const RecordNode* last = nullptr;
  KeptRecord kept[kMaxKeptRecords];
  int keptCount = 0;
  // False when the group cannot be rebuilt (a BEGIN without its END, too
  // many other records, a run too short for its header): it is then only
  // looked at and copied as it stands.
  bool rebuildable = true;
};

bool IsTextGroupEnd(const RecordNode* node) {
  return node->signature == SigEnd && GroupSignatureOf(node->data, node->length) == SigTextRun;
}
bool IsTextGroupBegin(const RecordNode* node) {
  return node->signature == SigBegin && GroupSignatureOf(node->data, node->length) == SigTextRun;
}

// False when the group already keeps as many as it can: it then ends
// before the record.
bool Keep(TextGroup& g, const RecordNode* node) {
  if (g.keptCount == kMaxKeptRecords) return false;
  g.kept[g.keptCount++] = KeptRecord{node, g.run != nullptr};
  return true;
}

// Collects the group that starts at `start`. It ends after its END, at the
// text run when no BEGIN came first, or at the end of the chain. Once the
// run is read, a record that cannot belong to the group (another run, a
// record of another kind) ends it before that record, so that a BEGIN
// without its END does not swallow the rest of the item.
TextGroup CollectTextGroup(const RecordNode* start) {
  TextGroup g;
  for (const RecordNode* node = start; node != nullptr; node = node->next) {
    const std::uint16_t sig = node->signature;
    if (g.run != nullptr) {
      if (sig == SigTextColor) {
        g.color = node;
      } else if (sig == SigTaggedTextBegin || sig == SigTaggedTextEnd) {
        if (!Keep(g, node)) break;
      } else if (IsTextGroupEnd(node)) {
        g.end = node;
        g.last = node;
        break;
      } else {
        break;
      }
      g.last = node;
      continue;
    }
    if (sig == SigTextFontEx) {
      g.fontEx = node;
    } else if (IsTextGroupBegin(node) && g.begin == nullptr) {
      g.begin = node;
    } else if (sig == SigTextRun) {
      g.run = node;
      g.last = node;
      if (g.begin == nullptr) break;
      continue;
    } else if (sig == SigTextColor) {
      g.color = node;
    } else if (sig == SigBegin || sig == SigEnd || !Keep(g, node)) {
      break;  // another construct: the group ends before it
    }
    g.last = node;
  }
  if (g.run == nullptr || g.run->length < kTextHeaderSize) g.rebuildable = false;
  if (g.begin != nullptr && g.end == nullptr) g.rebuildable = false;
  return g;
}

// The colour data of a colour record (its bytes after the two-byte
// header), when the record is one of the two sizes.
bool ReadGroupColor(const RecordNode* color, std::uint8_t (&data)[kLongColorRecord - 2], std::uint32_t* length) {
  if (color == nullptr) return false;
  if (color->length != kShortColorRecord && color->length != kLongColorRecord) return false;
  *length = color->length;
  std::memset(data, 0, sizeof data);
  std::memcpy(data, color->data + 2, color->length - 2);
  return true;
}

struct GroupFont {
  FontId font;
  bool hasColor = false;
  ColorValue color;
  std::uint8_t colorData[kLongColorRecord - 2] = {};
  std::uint32_t colorLength = 0;  // of the colour record, 8 or 14
};

GroupFont ReadGroupFont(const TextGroup& g) {
  GroupFont f;
  if (g.fontEx != nullptr && g.fontEx->length >= 8)
    f.font = ReadFontId(g.fontEx->data + 4);
  else if (g.run != nullptr && g.run->length >= kTextHeaderSize)
    f.font = ReadFontId(g.run->data + 4);
  f.hasColor = ReadGroupColor(g.color, f.colorData, &f.colorLength);
  if (f.hasColor) f.color = ReadColorValue(f.colorData);
  return f;
}

// The look of changed text: the font, its colour record when it needs one,
// and whether it needs an extended-font record.
struct ChangedLook {
  GroupFont font;
  std::uint32_t wrap = 0;    // write BEGIN, run, colour record, END
  std::uint32_t effect = 0;  // write an extended-font record first
  const ParsedFontSpec* spec = nullptr;  // gives the colour of a new colour record
};

ChangedLook ApplyLook(const GroupFont& base, ParsedFontSpec& spec, const FontSpecMask& mask) {
  ChangedLook look;
  look.font = base;
  ApplyFontSpecEx(look.font.font, look.font.hasColor ? &look.font.color : nullptr, &look.wrap, &look.effect, spec,
                  mask);
  if (look.font.hasColor) WriteColorValue(look.font.colorData, look.font.color);
  look.spec = &spec;
  return look;
}

class GroupWriter {
 public:
  GroupWriter(OperationState* state, const TextGroup& group) : state_(state), g_(group) {
    std::memcpy(header_, g_.run->data, kTextHeaderSize);
  }

  Status status() const { return status_; }

  // The first failed write is the group's status and nothing more is
  // written: a later write that went through would report the group as
  // written, and the run that fails drops the output anyway.
  void Record(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
    if (status_ == 0) status_ = AppendRecord(record, signature, length, &state_->writer);
  }
  void Node(const RecordNode* node) {
    if (node != nullptr) Record(node->data, node->signature, node->length);
  }

  void Kept(bool afterRun) {
    for (int i = 0; i < g_.keptCount; ++i)
      if (g_.kept[i].afterRun == afterRun) Node(g_.kept[i].node);
  }

  // Text in the group's look as it was before the operation.
  void Unchanged(const char* text, std::uint32_t length) {
    if (length == 0) return;
    Node(g_.fontEx);
    Node(g_.begin);
    Run(text, length, header_);
    Node(g_.color);
    Node(g_.end);
  }

  // Text in a changed look; an empty text (a match replaced by nothing)
  // writes nothing but still changes the item.
  void Changed(const char* text, std::uint32_t length, const ChangedLook& look) {
    MarkItemModified(state_);
    if (length == 0) return;
    std::uint8_t header[kTextHeaderSize];
    std::memcpy(header, header_, kTextHeaderSize);
    WriteFontId(header + 4, look.font.font);
    if (look.effect != 0) {
      std::uint8_t fontEx[8] = {};
      PutU16(fontEx, 0, SigTextFontEx);
      PutU16(fontEx, 2, 8);
      WriteFontId(fontEx + 4, look.font.font);
      Record(fontEx, SigTextFontEx, sizeof fontEx);
    }
    if (look.wrap != 0 && status_ == 0) status_ = AppendBeginRecord(SigTextRun, 0, &state_->writer);
    Run(text, length, header);
    if (look.wrap != 0) {
      std::uint8_t color[kLongColorRecord] = {};
      std::uint32_t colorLength = kShortColorRecord;
      if (look.font.hasColor) {
        colorLength = look.font.colorLength;
        std::memcpy(color + 2, look.font.colorData, colorLength - 2);
      } else {
        const ColorValue& v = look.spec->colorValue;
        if ((v.flags & kColorFlagGradient) != 0) colorLength = kLongColorRecord;
        WriteColorValue(color + 2, v);
      }
      color[0] = static_cast<std::uint8_t>(SigTextColor);
      color[1] = static_cast<std::uint8_t>(colorLength);
      Record(color, SigTextColor, colorLength);
      if (status_ == 0) status_ = AppendEndRecord(SigTextRun, 0, &state_->writer);
    }
  }

 private:
  void Run(const char* text, std::uint32_t length, const std::uint8_t* header) {
    if (status_ != 0) return;
    if (length > kMaxTextRunText) {
      status_ = st::kTooLarge;
      return;
    }
    status_ = AppendTextRun(text, length, header, &state_->writer);
  }

  OperationState* state_;
  const TextGroup& g_;
  std::uint8_t header_[kTextHeaderSize];
  Status status_ = 0;
};

const FontTable* ItemFonts(const OperationState* state) {
  const ItemBase* item = StateItem(state);
  return item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
}

std::uint32_t RunTextLength(const RecordNode* run) {
  std::uint32_t length = run->length;
  const std::uint32_t word = GetU16(run->data, 2);
  if (word >= kTextHeaderSize && word < length) length = word;
  return length - kTextHeaderSize;
}

// Operation 13: the first group's font, in words, into the third channel.
Status DescribeGroupFont(const GroupFont& f, OperationState* state) {
  std::string words;
  const Status status =
      DescribeFontAttributes(f.font, f.hasColor ? &f.color : nullptr, ItemFonts(state), words,
                             static_cast<std::uint16_t>(state->arg1));
  if (!words.empty() && words.back() == ' ') words.pop_back();
  char* out = ResultText3(state->session);
  const std::size_t n = words.size() < kResultTextSize ? words.size() : kResultTextSize - 1;
  std::memcpy(out, words.data(), n);
  out[n] = '\0';
  state->targetDone = 1;
  return status;
}

// chunk_member::kChangeFont and chunk_member::kHighlight: the whole run in the
// new font when its font passes the filter. False when nothing was written.
bool ChangeGroupFont(const TextGroup& g, const GroupFont& f, OperationState* state, Status* status) {
  if (!g.rebuildable || FontMatchesSpecEx(f.font, f.hasColor ? &f.color : nullptr, state->fontSpec[1],
                                          state->fontExtra[1]) == 0)
    return false;
  const ChangedLook look = ApplyLook(f, state->fontSpec[0], state->fontExtra[0]);
  GroupWriter out(state, g);
  out.Kept(false);
  out.Changed(reinterpret_cast<const char*>(g.run->data + kTextHeaderSize), RunTextLength(g.run), look);
  out.Kept(true);
  *status = out.status();
  return true;
}

// The replacement of one match of chunk_member::kReplaceText and
// chunk_member::kUserReplaceText, and for the latter the font the script asked
// for.
Status MatchReplacement(OperationState* state, const ReplacementEntry* entry, const char* match,
                        std::uint16_t matchLength, std::string& out, const ChangedLook& look, ChangedLook& matchLook,
                        ParsedFontSpec& eventSpec) {
  matchLook = look;
  // The matched text goes to the first channel, for the handlers.
  if (matchLength >= kResultTextSize) return st::kTooLarge;
  char* channel = ResultText1(state->session);
  std::memcpy(channel, match, matchLength);
  channel[matchLength] = '\0';

  if (entry != nullptr) {
    out.assign(entry->replacement);
    return 0;
  }
  if (state->opCode != kUserReplaceText) {
    const char* text = state->text1 != nullptr ? state->text1 : "";
    out.assign(text, state->arg1 != 0 ? state->arg1 : std::strlen(text));
    return 0;
  }
  KeldoRTChunk* chunk = state->chunk;
  if (chunk == nullptr || chunk->eventRetShort2 != 0) {
    out.assign(match, matchLength);  // the script asked to stop replacing
    return 0;
  }
  const char* answer = nullptr;
  std::uint16_t answerLength = 0;
  const Status status = RaiseActOnReplaceText(chunk, match, matchLength, &answer, &answerLength);
  if (status != 0) return status;
  if (answer != nullptr)
    out.assign(answer, answerLength);
  else
    out.assign(match, matchLength);
  const char* fontText = chunk->eventRetStrings[1];
  if (fontText != nullptr && fontText[0] != '\0') {
    FontSpecPair specs{};
    FontSpecMaskPair masks{};
    if (ParseFontSpec(fontText, nullptr, ItemFonts(state), specs, masks) == 0) {
      eventSpec = specs[0];
      matchLook = ApplyLook(look.font, eventSpec, masks[0]);
    }
  }
  return 0;
}

// chunk_member::kHighlightText, kReplaceText and kUserReplaceText: every match
// of the search text in the changed look (for replacement: its replacement),
// the text around them as it was. False when nothing matched (nothing written).
bool RewriteMatches(const TextGroup& g, const GroupFont& f, OperationState* state, Status* status) {
  if (!g.rebuildable || !HasReplaceSearch(state)) return false;
  const bool replacing = state->opCode != op::kHighlightText;
  if (state->opCode == kUserReplaceText && (state->chunk == nullptr || state->chunk->eventRetShort2 != 0))
    return false;

  // Unchanged pieces keep the run's header as it was; the item keeps a
  // copy as the font of rewritten text.
  ItemBase* item = StateItem(state);
  if (item != nullptr && item->state != nullptr)
    std::memcpy(item->state->lastTextRun, g.run->data, kTextHeaderSize);
  const ChangedLook look = ApplyLook(f, state->fontSpec[0], state->fontExtra[0]);

  const char* text = reinterpret_cast<const char*>(g.run->data + kTextHeaderSize);
  const std::uint32_t length = RunTextLength(g.run);
  const TextReplaceRequest request = MakeReplaceRequest(state);
  const XlateHandle* handle = SessionTranslation(state->session);
  GroupWriter out(state, g);
  std::string replacement;
  ParsedFontSpec eventSpec;
  bool matched = false;
  std::uint32_t pending = 0;  // start of the text not yet written
  std::uint32_t at = 0;
  while (at < length && out.status() == 0) {
    const ReplaceMatch match = FindReplaceMatch(text + at, static_cast<std::uint16_t>(length - at), request, handle);
    if (match.offset < 0) break;
    const std::uint16_t matchLength = match.length;
    const std::uint32_t start = at + static_cast<std::uint32_t>(match.offset);
    if (matchLength == 0) {  // an empty match: step over one character
      at = start + TextCharLength(std::string_view(text + start, length - start));
      continue;
    }
    ChangedLook matchLook = look;
    if (replacing) {
      const Status r =
          MatchReplacement(state, match.entry, text + start, matchLength, replacement, look, matchLook, eventSpec);
      if (r != 0) {
        *status = r;
        return true;
      }
    }
    if (!matched) out.Kept(false);
    matched = true;
    out.Unchanged(text + pending, start - pending);
    if (replacing)
      out.Changed(replacement.data(), static_cast<std::uint32_t>(replacement.size()), matchLook);
    else
      out.Changed(text + start, matchLength, matchLook);
    at = pending = start + matchLength;
  }
  if (!matched) return false;  // copied as it stands
  out.Unchanged(text + pending, length - pending);
  out.Kept(true);
  *status = out.status();
  return true;
}

}  // namespace

// The processor has dropped the head record (length 0); everything of the
// group is written here.
Status RewriteTextRunGroup(ProcessorFrame&, OperationState* state) {
  if (state == nullptr || state->current == nullptr) return lib::kInvalid;
  const TextGroup g = CollectTextGroup(state->current);
  if (g.run == nullptr) return lib::kInvalid;
  const GroupFont f = ReadGroupFont(g);

  Status status = 0;
  bool written = false;
  switch (state->opCode) {
    case op::kFontRead:
      status = DescribeGroupFont(f, state);
      break;
    case op::kFontInUse:
      if (FontMatchesSpecEx(f.font, f.hasColor ? &f.color : nullptr, state->fontSpec[1], state->fontExtra[1]) !=
          0) {
        std::memcpy(ResultText1(state->session), "1", 2);
        state->targetDone = 1;
      }
      break;
    case op::kChangeFont:
    case op::kHighlight:
      written = ChangeGroupFont(g, f, state, &status);
      break;
    case op::kHighlightText:
    case op::kReplaceText:
    case kUserReplaceText:
      written = RewriteMatches(g, f, state, &status);
      break;
    default:
      break;
  }
  if (status != 0) return status;

  // What was not rewritten goes out as it stands.
  if (!written && state->modifies != 0) {
    for (const RecordNode* node = state->current; node != nullptr; node = node->next) {
      status = AppendRecord(node->data, node->signature, node->length, &state->writer);
      if (status != 0) return status;
      if (node == g.last) break;
    }
  }
  state->skipThrough = g.last->recordNumber;
  return status;
}

}  // namespace vorta
