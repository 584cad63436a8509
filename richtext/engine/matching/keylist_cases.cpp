// Key-list matching (LinkMatching and its twins AppendMatching,
// HighlightMatching, InsertMatching, KeywordMatching, PopupMatching and
// ReplaceMatching): every place in a text run where a key of the session's
// match state occurs becomes a link to the key's note, a URL or pop-up
// hotspot, inserted or replacing data, highlighted text or a keyword.
//
// Keys are tried in list order; a key that starts with a letter starts its
// scan at the first word with that letter. A key matches text that differs
// from it only in case, in any script, as the chunk's text searches compare
// characters; positions step by characters. A candidate that fails the
// word-boundary test does not end the key's search: the next position is
// tried.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/matching/match_common.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/records/scan/text_search.h"
#include "script/session/match_state.h"

namespace vorta {

namespace {

using chunk_member::kAppendMatching;
using chunk_member::kHighlightMatching;
using chunk_member::kInsertMatching;
using chunk_member::kKeywordMatching;
using chunk_member::kLinkMatching;
using chunk_member::kPopupMatching;
using chunk_member::kReplaceMatching;
constexpr std::size_t kConnectSettingMax = 132;
constexpr std::uint16_t kTwitterIdMax = 64;
constexpr std::uint32_t kListPrefix = 2;  // the text list's type word

// The entries of one locked key list, read in order.
class KeyList {
 public:
  KeyList(const std::uint8_t* list, std::uint32_t size) : list_(list), size_(size) {
    if (list_ == nullptr || size_ < kListPrefix + 2) return;
    count_ = GetU16(list_, kListPrefix);
    text_ = kListPrefix + 2 + 2u * count_;
    if (text_ > size_) count_ = 0;
  }
  std::uint16_t count() const { return count_; }
  // The next entry; false when it cannot be read (the rest is skipped too).
  bool Next(std::uint16_t index, std::string_view* key) {
    if (broken_) return false;
    const std::uint32_t length = GetU16(list_, kListPrefix + 2 + 2u * index);
    if (text_ + length > size_) {
      broken_ = true;
      return false;
    }
    *key = std::string_view(reinterpret_cast<const char*>(list_ + text_), length);
    text_ += length;
    return true;
  }

 private:
  const std::uint8_t* list_;
  std::uint32_t size_;
  std::uint16_t count_ = 0;
  std::uint32_t text_ = 0;
  bool broken_ = false;
};

struct KeyMatch {
  std::uint32_t index = 0;  // global key index
  std::string key;          // at most 254 characters
  std::string matched;      // the run's own characters
  NoteId note = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

class KeyRun {
 public:
  KeyRun(ProcessorFrame& frame, OperationState* state, MatchState* ms)
      : frame_(frame), state_(state), ms_(ms), run_(FrameRunText(frame)) {
    std::memcpy(header_, frame.record, kRunHeaderSize);
    text_.assign(run_.text, run_.length);
    for (std::uint32_t at = 0; at < run_.length;) {
      starts_.push_back(at);
      letters_.push_back(TextIsWordLetter(std::string_view(text_).substr(at)) ? 1 : 0);
      const std::uint32_t n = TextCharLength(std::string_view(text_).substr(at));
      at += n != 0 ? n : 1;
    }
    starts_.push_back(run_.length);
    initials_ = static_cast<const std::uint8_t*>(ms->keyBuffer);
    matched_ = static_cast<std::uint32_t*>(ms->keyBuffer2);
  }

  Status Match() {
    BuildWordStarts();
    MemLockGuard ids(ms_->lookup);
    noteIds_ = ids.as<const std::uint32_t>();
    std::uint32_t index = 0;
    for (int t = 0; t < kMatchKeyTables && ms_->keyTables[t] != 0 && unwritten_ < length(); ++t) {
      const MemHandle handle = ms_->keyTables[t];
      MemLockGuard lock(handle);
      KeyList list(lock.as<const std::uint8_t>(), lock.get() != nullptr ? MemSize(handle) : 0);
      for (std::uint16_t e = 0; e < list.count(); ++e, ++index) {
        std::string_view key;
        if (!list.Next(e, &key)) break;
        if (Status s = TryKey(index, key); s != 0) return s;
      }
    }
    return Finish();
  }

 private:
  std::uint32_t length() const { return run_.length; }

  // The index of the character at byte `at`, or of the first one after it.
  std::size_t CharIndex(std::uint32_t at) const {
    return static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), at) - starts_.begin());
  }
  // The character starting at `at` is a letter; the one before `at` is.
  bool LetterAt(std::uint32_t at) const {
    const std::size_t i = CharIndex(at);
    return i < letters_.size() && starts_[i] == at && letters_[i] != 0;
  }
  bool LetterBefore(std::uint32_t at) const {
    const std::size_t i = CharIndex(at);
    return i > 0 && letters_[i - 1] != 0;
  }
  // The start of the character after the one at `at`.
  std::uint32_t NextStart(std::uint32_t at) const {
    const std::size_t i = CharIndex(at);
    return i + 1 < starts_.size() ? starts_[i + 1] : length();
  }

  // Where the first word with each ASCII letter starts, from the unwritten
  // text.
  void BuildWordStarts() {
    const std::uint32_t none = length();
    for (std::uint16_t& w : ms_->firstWordStart) w = static_cast<std::uint16_t>(std::min<std::uint32_t>(none, 0xFFFF));
    const std::uint32_t shortest = ms_->shortestKey;
    for (std::size_t i = CharIndex(unwritten_); i < letters_.size() && starts_[i] + shortest <= length(); ++i) {
      const char c = text_[starts_[i]];
      if (!IsAsciiLetter(c) || (i > 0 && letters_[i - 1] != 0)) continue;
      std::uint16_t& entry = ms_->firstWordStart[AsciiLower(c) - 'a'];
      if (entry == none) entry = static_cast<std::uint16_t>(starts_[i]);
    }
  }

  // The first place at or after `from` where the text equals the key but
  // for case; false when there is none.
  bool FindKey(std::uint32_t from, std::string_view key, TextMatch* found) const {
    TextSearchSettings settings;
    settings.caseSensitive = 0;
    settings.accentSensitive = 1;
    if (!FindTextMatch(std::string_view(text_).substr(from), key, settings, found)) return false;
    found->at += from;
    return true;
  }

  // The boundary test of the match mode, and the growth to the whole word.
  bool Accept(std::uint32_t p, std::uint32_t size, KeyMatch* m) const {
    const bool before = LetterBefore(p);
    const bool after = LetterAt(p + size);
    std::uint32_t start = p;
    std::uint32_t end = p + size;
    switch (ms_->matchMode) {
      case kMatchAnywhere:
        break;
      case kMatchWordStart:
        if (before) return false;
        if (ms_->extendToWord != 0)
          while (end < length() && LetterAt(end)) end = NextStart(end);
        break;
      case kMatchWordEnd:
        if (after) return false;
        if (ms_->extendToWord != 0)
          while (start > unwritten_ && LetterBefore(start)) start = starts_[CharIndex(start) - 1];
        break;
      default:
        if (before || after) return false;
        break;
    }
    m->start = start;
    m->end = end;
    return true;
  }

  Status TryKey(std::uint32_t index, std::string_view key) {
    // Only a match that starts a word can start at a word start: the
    // word-end and anywhere modes scan from the unwritten text.
    const std::uint8_t initial = initials_ != nullptr ? initials_[index] : 0;
    const bool wordStart = ms_->matchMode != kMatchWordEnd && ms_->matchMode != kMatchAnywhere;
    const bool letter = wordStart && initial >= 'a' && initial <= 'z';
    if (letter && ms_->firstWordStart[initial - 'a'] >= length()) return 0;
    if (matched_ != nullptr && matched_[index] != 0 && ms_->singleMatch != 0) return 0;
    if (key.size() >= kMaxMatchText + 1) key = key.substr(0, kMaxMatchText);
    std::uint32_t chars = 0;
    if (TextCharCount(key.data(), static_cast<std::uint32_t>(key.size()), &chars) != 0 || chars < 2) return 0;
    std::uint32_t p = letter ? ms_->firstWordStart[initial - 'a'] : unwritten_;
    TextMatch found;
    while (p < length() && FindKey(p, key, &found)) {
      const auto at = static_cast<std::uint32_t>(found.at);
      KeyMatch m;
      // A failed action may have written the text up to here already.
      if (at < unwritten_ || !Accept(at, static_cast<std::uint32_t>(found.length), &m) || m.start < unwritten_) {
        p = NextStart(at);  // the next place may still be a whole word
        continue;
      }
      m.index = index;
      m.key.assign(key);
      m.matched = text_.substr(m.start, m.end - m.start);
      m.note = noteIds_ != nullptr ? noteIds_[index] : 0;
      bool acted = false;
      if (Status s = Act(m, &acted); s != 0) return s;
      if (!acted) {
        p = NextStart(at);
        continue;
      }
      p = unwritten_ = m.end;
      BuildWordStarts();
      if (ms_->singleMatch != 0) return 0;
    }
    return 0;
  }

  // Step 7 of a match: the text before it, then the method's action. A
  // failed action leaves what was written; the search goes on.
  Status Act(const KeyMatch& m, bool* acted) {
    const DbHandle db = BuilderLinkMatch() != nullptr ? BuilderLinkMatch()->db : 0;
    const std::uint32_t options = OptionsComputation(state_);
    const std::uint32_t linkData = LinkDataComputation(state_);
    NoteHandle note = 0;
    if ((options != 0 || linkData != 0) && db != 0 && NoteOpen(db, m.note, 0, &note) != 0) note = 0;
    std::string optionText;
    if (options != 0) optionText = ComputationText(options, note);
    MatchOptionsScope optionsScope(state_, options != 0 ? &optionText : nullptr);
    std::string data = linkData != 0 ? ComputationText(linkData, note) : m.matched;
    if (data.size() > kMatchDataMax) data.resize(kMatchDataMax);

    Status status = 0;
    // A link to script or inline content is not made: the text stays.
    if (!UrlRefused(linkData, data)) {
      if (m.start > unwritten_) {
        status = WriteRunPiece(state_, header_, std::string_view(text_).substr(unwritten_, m.start - unwritten_));
        if (status != 0) {
          if (note != 0) NoteClose(note);
          return status;
        }
        written_ = true;
        unwritten_ = m.start;
      }
      Status action = 0;
      bool matchedOut = false;
      {
        MatchedMarkScope mark(state_);
        action = RunAction(m, data, note, &matchedOut);
      }
      // The matched text went out before the action failed: not again.
      if (action != 0 && matchedOut) {
        unwritten_ = m.end;
        written_ = true;
      }
      if (action == 0) {
        MarkItemModified(state_);
        if (matched_ != nullptr) matched_[m.index] = 1;
        *acted = true;
        matchedRun_ = true;
        if (state_->chunk != nullptr && state_->chunk->side != nullptr) state_->chunk->side->repeatPass = 1;
      }
    }
    if (note != 0) NoteClose(note);
    return status;
  }

  bool UrlRefused(std::uint32_t linkData, const std::string& data) const {
    if (linkData == 0 || state_->arg1 != kLinkMatching) return false;
    return HotspotKindIsUrl(MatchOptions(state_)) && IsScriptingUrl(data);
  }

  // The data of AppendMatching, InsertMatching and ReplaceMatching: the
  // computed text, or the key note's body.
  Status WriteData(const std::string& data) {
    const char* source = LinkDataSource(state_);
    if (LinkDataComputation(state_) != 0 && source != nullptr && std::strpbrk(source, " @\"+") != nullptr)
      return WriteRunPiece(state_, header_, data);
    RecordNode* current = state_->current;
    const std::uint32_t number = state_->recordNumber;
    const Status status = InsertBodyFromNote(state_->chunk, state_, state_->arg1);
    state_->current = current;
    state_->recordNumber = number;
    return status;
  }

  Status RunAction(const KeyMatch& m, const std::string& data, NoteHandle note, bool* matchedOut) {
    switch (state_->arg1) {
      case kAppendMatching:
        if (Status s = WriteRunPiece(state_, header_, m.matched); s != 0) return s;
        *matchedOut = true;
        return WriteData(data);
      case kInsertMatching:
        if (Status s = WriteData(data); s != 0) return s;
        return WriteRunPiece(state_, header_, m.matched);
      case kReplaceMatching:
        return WriteData(data);
      case kHighlightMatching:
        return WriteHighlightPiece(state_, header_, data);
      case kKeywordMatching:
        AddMatchKeyword(state_, data);
        return 0;
      case kLinkMatching:
      case kPopupMatching:
        return Link(m, data, note);
      default:
        return 0;
    }
  }

  Status Link(const KeyMatch& m, const std::string& data, NoteHandle note) {
    // The link shows the document's text; the key is its pop-up.
    if (LinkDataComputation(state_) == 0)
      return AddHypertextLink(m.matched.c_str(), m.key.c_str(), m.note, nullptr, state_);
    const bool popup = state_->arg1 == kPopupMatching;
    if (popup || !HotspotKindIsUrl(MatchOptions(state_))) return WriteMatchHotspot(state_, m.matched, data, true);
    std::string twitter;
    const bool special = MatchOptions(state_) == nullptr && note != 0 && TwitterOptions(note, &twitter);
    MatchOptionsScope scope(state_, special ? &twitter : nullptr);
    return WriteMatchHotspot(state_, m.matched, data, false);
  }

  // The options of a link to a user of the connected service, from the
  // note's "TwitterID" (quoted: a note's data adds no option).
  static bool TwitterOptions(NoteHandle note, std::string* options) {
    char connect[kConnectSettingMax + 1] = {};
    if (!EnvText("PlimConnect", connect, sizeof connect) || std::strncmp(connect, "Twitter", 7) != 0) return false;
    char id[kTwitterIdMax + 1] = {};
    if (ItemGetTextJoined(note, "TwitterID", id, kTwitterIdMax + 1, ',') == 0 || id[0] == '\0') return false;
    *options = "HTMLClass='twitter-anywhere-user' HTMLName=" + QuoteOptionValue(id);
    return true;
  }

  Status Finish() {
    if (!matchedRun_ && !written_) return KeepCandidateRun(frame_, state_);
    // Pieces went out (also when every action failed): the rest follows
    // once, and the run itself is dropped.
    if (unwritten_ < length()) {
      if (Status s = WriteRunPiece(state_, header_, std::string_view(text_).substr(unwritten_)); s != 0) return s;
    }
    EndMatchedRun(frame_, state_);
    return 0;
  }

  ProcessorFrame& frame_;
  OperationState* state_;
  MatchState* ms_;
  RunText run_;
  std::string text_;
  std::vector<std::uint32_t> starts_;  // the byte offset of each character, then the length
  std::vector<std::uint8_t> letters_;  // per character: 1 a letter that parts words
  std::uint8_t header_[kRunHeaderSize];
  const std::uint8_t* initials_ = nullptr;
  std::uint32_t* matched_ = nullptr;
  const std::uint32_t* noteIds_ = nullptr;
  std::uint32_t unwritten_ = 0;
  bool written_ = false;
  bool matchedRun_ = false;
};

bool IsCandidate(const ProcessorFrame& frame, const OperationState* state, const MatchState* ms) {
  if (frame.signature != SigTextRun || ms == nullptr || CurrentMatched(state) || OutputHotspotOpen(state)) return false;
  const RunText run = FrameRunText(frame);
  if (run.length == 0 || run.length < ms->shortestKey) return false;
  return FontMatchesSpec(ReadFontId(frame.record + 4), state->fontSpec[1], state->fontExtra[1]) != 0;
}

}  // namespace

Status CaseLinkMatching(ProcessorFrame& frame, OperationState* state) {
  auto* ms = static_cast<MatchState*>(state->matchState);
  if (!IsCandidate(frame, state, ms)) return MatchGroupRecord(frame, state);
  KeyRun run(frame, state, ms);
  return run.Match();
}

}  // namespace vorta
