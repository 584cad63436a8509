// The script wrappers of the element methods: line breaks, tabs, page
// breaks, paragraphs, image resources, rows, anchors, graphics, layers,
// hotspots, links and file attachments. Each unpacks its arguments (the
// wrapper convention of chunk_args.h) and runs the operation-layer entry or
// the executor; the dispatcher has set the append mode.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "script/session/design_create.h"

namespace vorta {

namespace {

// A null value or another type tag answers false, and the callers then pass the optional argument
// on as null or empty instead of converting whatever was given.
bool IsExactlyString(const RsxValue* value) { return value != nullptr && value->type == rsx_type::kString; }

// A text argument copied out of its slot; false when it is not a String.
bool CopiedText(KeldoRTChunk* chunk, int slot, const RsxValue* value, std::string* out) {
  // The length comes from the conversion, so a zero byte inside the text is copied too. On false
  // `out` keeps what it held; the callers hand in fresh strings, so for them a failed copy reads
  // as an empty text.
  std::uint32_t length = 0;
  const char* text = ConvertArgText(chunk, slot, value, &length);
  if (text == nullptr) return false;
  out->assign(text, length);
  return true;
}

// Texts the operations take with 16-bit lengths: a longer one is refused
// with a script error, never cut (TextLength16 is then only used on texts that
// fit).
bool TooLong16(KeldoRTChunk* chunk, std::initializer_list<std::size_t> lengths) {
  // One text over the limit refuses the whole call: 65535 passes, 65536 does not. An empty text
  // counts as 0, so callers may list optional texts without asking first whether they were given.
  for (const std::size_t n : lengths) {
    if (n > 65535) {
      // Only errorCode is set here. The callers still have to release their argument slots, and
      // they return chunk->status as it stands.
      chunk->errorCode = script_error::kArgumentInvalid;
      return true;
    }
  }
  return false;
}

// The cast keeps the low 16 bits, so a text of 65536 bytes would come out as length 0. Every text
// measured here has to go through TooLong16 first.
std::uint16_t TextLength16(const std::string& text) { return static_cast<std::uint16_t>(text.size()); }

// The first argument as a count; a negative one is refused with a script
// error rather than read as a count near 65,536.
bool CountArg(KeldoRTChunk* chunk, RsxMethodCall* call, std::uint16_t* count) {
  // ShortArg gives a signed value: -1 would turn into 65535 in the cast below, which would ask the
  // engine for that many elements. Zero is let through, and on refusal `count` is not written.
  const std::int16_t value = ShortArg(ChunkArg(call, 0));
  if (value < 0) {
    chunk->errorCode = script_error::kArgumentInvalid;
    return false;
  }
  *count = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

Status WrapAppendOrInsertNewLines(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::uint16_t count = 0;
  // The refusal is carried by errorCode; no slot has been converted yet, so there is nothing to
  // release.
  if (!CountArg(chunk, call, &count)) return chunk->status;
  // Any nonzero value, 1 or -1 alike, becomes exactly 1, the form in which the operation takes the
  // flag.
  const std::uint32_t paragraph = ShortArg(ChunkArg(call, 1)) != 0 ? 1 : 0;
  // The entry stores the mode it is given, so the chunk's own mode is handed back to it. What it
  // returns is chunk->status, which is why the result can be dropped.
  KeldoRTChunk::AppendOrInsertNewLines(chunk, count, paragraph, chunk->appendMode);
  return FinishContentCall(chunk);
}

Status WrapAppendOrInsertTabs(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::uint16_t count = 0;
  if (!CountArg(chunk, call, &count)) return chunk->status;
  // The mode is read here as an argument before the entry overwrites it; by the time the entry
  // returns, appendMode is kAppendAfter again.
  KeldoRTChunk::AppendOrInsertTabs(chunk, count, chunk->appendMode);
  return FinishContentCall(chunk);
}

// The method takes no arguments, so the call is left unnamed and no slot is used.
Status WrapAppendOrInsertPageBreak(KeldoRTChunk* chunk, RsxMethodCall*) {
  KeldoRTChunk::AppendOrInsertPageBreak(chunk, chunk->appendMode);
  return FinishContentCall(chunk);
}

// AppendParagraph(ParagraphStyle, FontSpecs?, HideFormula?): a truth value.
Status WrapAppendOrInsertParagraph(KeldoRTChunk* chunk, RsxMethodCall* call) {
  // This wrapper and the row's, the two that answer through SetTruthResult, read their arguments
  // from index 1 on; the others start at 0.
  const char* style = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  const RsxValue* font = ChunkArg(call, 2);
  const char* fontSpec = IsExactlyString(font) ? ConvertArgText(chunk, 2, font, nullptr) : nullptr;
  std::string formula;
  const RsxValue* hide = ChunkArg(call, 3);
  // The formula is copied because the entry wants its length as well as its text. Anything but a
  // String leaves it empty, which means no formula.
  if (IsExactlyString(hide)) CopiedText(chunk, 3, hide, &formula);
  if (TooLong16(chunk, {formula.size()})) {
    // Slots 1 to 3 are released together, whether or not the font and the formula were given.
    ReleaseChunkArgs(chunk, 1, 3);
    return chunk->status;
  }
  // The hide formula reaches the engine through the session's conversion bytes, not as an
  // argument, so bytes left by an earlier call must not be there when the paragraph is built.
  ClearConversionBytes(chunk->session());
  chunk->status = 0;
  // An empty formula is passed as null, so that the entry skips compiling. A formula that does not
  // compile gives false here and lib::kInvalid in chunk->status.
  const bool added = KeldoRTChunk::AppendOrInsertParagraph(chunk, style, fontSpec,
                                                           formula.empty() ? nullptr : formula.c_str(),
                                                           TextLength16(formula), chunk->appendMode);
  SetTruthResult(call, added);
  ReleaseChunkArgs(chunk, 1, 3);
  return FinishElementCall(chunk);
}

namespace {

// The image resource a reference names is there: in the database of
// FilePath=, else in the chunk's own. A reference by replica id alone is
// not looked up. `name` is in the platform's set the store's titles are
// in; what follows its last "?" (or "!") is no part of the name, as the
// reference is built.
bool ImageResourceThere(KeldoRTChunk* chunk, std::string name, const char* options, std::string* where) {
  // The "!" is looked for only when there is no "?": "a!b?c" becomes "a!b", while "a!b" becomes
  // "a". `name` is a copy, so the caller's title keeps its tail.
  if (const std::size_t q = name.rfind('?'); q != std::string::npos) name.resize(q);
  else if (const std::size_t b = name.rfind('!'); b != std::string::npos) name.resize(b);
  const DesignKindInfo* kind = FindDesignKind("Image Resource");
  char path[kOptionValueMax + 1] = {};
  // An empty FilePath= counts as none given, and the search then falls back to the chunk's own
  // database.
  const bool elsewhere = options != nullptr && GetOption(options, "FilePath=", path) != 0 && path[0] != '\0';
  // Reached only without a usable FilePath=, so FilePath= wins when both options are given. True
  // here means the name was not checked, not that it was found. `path` merely serves as scratch
  // space.
  if (!elsewhere && options != nullptr && GetOption(options, "ReplicaID=", path) != 0) return true;
  // The item's handle is borrowed, and 0 stands for no item. With FilePath= it is overwritten by
  // the handle opened below.
  DbHandle db = chunk->item != nullptr ? chunk->item->dbHandle : 0;
  if (elsewhere) {
    *where = path;
    // A database that cannot be opened counts as one without the resource. `where` is filled
    // before the attempt, so the caller's message can still name the path.
    if (OpenDatabaseByName(chunk->session(), "", path, &db) != 0) return false;
  } else {
    char own[kOptionValueMax + 1] = {};
    if (db == 0 || DbPath(db, own, sizeof own) != 0) return true;  // nothing to look in: the engine decides
    *where = own;
  }
  NoteId id = 0;
  // A lookup status of 0 means found; every other status, an error included, is answered as not
  // there. The class and pattern of the design kind keep a design note of another kind with the
  // same name from matching.
  const bool found = DesignLookup(db, name, kind->noteClass, kind->pattern, &id) == 0;
  // Only a handle opened here is closed; closing the item's own would take the database away from
  // the rest of the session.
  if (elsewhere) DbClose(db);
  return found;
}

}  // namespace

// AppendResource(ResourceType, ResourceName, Properties?): a name no image
// resource bears fails naming it, never a reference to nothing.
Status WrapAppendOrInsertResource(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  const char* type = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const RsxValue* name = ChunkArg(call, 1);
  // An omitted or empty type stands for IMAGE, and letter case does not matter. The name has to be
  // a text, since there is no default for it.
  if ((type != nullptr && type[0] != '\0' && !AsciiEqualNoCase(type, "IMAGE")) || !IsTextArg(name)) {
    // Only slot 1 has been converted at this point.
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  const char* resource = ConvertArgText(chunk, 2, name, nullptr);
  const RsxValue* properties = ChunkArg(call, 2);
  const char* options = IsTextArg(properties) ? ConvertArgText(chunk, 3, properties, nullptr) : nullptr;
  const std::string given = resource != nullptr ? resource : "";
  // The reference names the resource by its title, in the platform's set.
  const std::string title = ToPlatform(given);
  std::string where;
  if (!ImageResourceThere(chunk, title, options, &where)) {
    // The message shows the name as the script gave it, not the converted title, so that the
    // script's author recognises it.
    NoteFailure(chunk->session(), resource != nullptr ? resource : "",
                "no image resource of that name in '" + where + "'");
    chunk->errorCode = script_error::kArgumentInvalid;
    ReleaseChunkArgs(chunk, 1, 3);
    return chunk->status;
  }
  // The full title goes to the engine, with the tail the check cut off its own copy. The entry's 0
  // says only that the type was accepted; how the run went is in chunk->status, which
  // FinishContentCall goes on from.
  KeldoRTChunk::AppendOrInsertResource(chunk, type, title.c_str(), options, 0, chunk->appendMode);
  ReleaseChunkArgs(chunk, 1, 3);
  return FinishContentCall(chunk);
}

// AppendRow(CopyContents?, RowToCopy?, Col1? ... Col20?): a truth value.
Status WrapAppendOrInsertRow(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const std::uint32_t copyContents = ShortArg(ChunkArg(call, 1)) != 0 ? 1 : 0;
  const std::int16_t rowToCopy = ShortArg(ChunkArg(call, 2));
  // Without this test -1 would be cast to row 65535 below. Zero is allowed: for a table target the
  // entry takes it as row 1.
  if (rowToCopy < 0) {
    // No row has a negative number.
    NoteFailure(chunk->session(), "RowToCopy " + std::to_string(rowToCopy), "no row has a negative number");
    chunk->errorCode = script_error::kArgumentInvalid;
    SetTruthResult(call, false);
    return chunk->status;
  }
  // The runtime's texts stay in the slots until the entry has copied them.
  std::string texts[kTableArgumentColumns];
  // A column that is omitted or empty stays null, and the entry then stores no text for it.
  const char* columns[kTableArgumentColumns] = {};
  // With CopyContents set the loop does not run at all, so column texts given along with it are
  // ignored.
  for (int i = 0; copyContents == 0 && i < kTableArgumentColumns; ++i) {
    std::uint32_t length = 0;
    // All columns take turns in slot 1, which is why each text is copied and the slot released
    // before the next round. Column i is argument 3 + i: the first is argument 3, the twentieth
    // argument 22.
    const char* text = ConvertArgText(chunk, 1, ChunkArg(call, 3 + i), &length);
    if (text != nullptr && length > 0) {
      texts[i].assign(text, length);
      // The pointer stays valid because `texts` is a fixed array whose strings are not changed
      // again before the entry has run.
      columns[i] = texts[i].c_str();
    }
    ReleaseChunkArgs(chunk, 1, 1);
  }
  const Status status = KeldoRTChunk::AppendRow(chunk, copyContents, static_cast<std::uint16_t>(rowToCopy),
                                                columns, chunk->appendMode);
  // The entry can return kNoMemory without writing chunk->status, so it is stored here. The call
  // then ends without a truth value.
  if (status == lib::kNoMemory) {
    chunk->status = status;
    return chunk->status;
  }
  // Both are needed: a target of the wrong kind comes back as a script error code while
  // chunk->status is untouched, so the status alone could answer true for a row that was never
  // added.
  SetTruthResult(call, chunk->status == 0 && status == 0);
  return FinishElementCall(chunk);
}

// AppendAnchor(AnchorText).
Status WrapAppendOrInsertAnchor(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string name;
  // The answer is not used: an argument that yields no text leaves the name empty, and the
  // operation runs with length 0.
  CopiedText(chunk, 1, ChunkArg(call, 0), &name);
  if (TooLong16(chunk, {name.size()})) {
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  // The two anchor entries take no mode argument; each sets the chunk's mode itself, so the mode
  // the dispatcher set has to be turned into a choice of entry.
  if (chunk->appendMode == kInsertBefore)
    KeldoRTChunk::InsertAnchor(chunk, name.c_str(), TextLength16(name));
  else
    KeldoRTChunk::AppendAnchor(chunk, name.c_str(), TextLength16(name));
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

// AppendGraphic(ImageType, Value, Properties?).
Status WrapAppendOrInsertGraphic(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  const char* type = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const RsxValue* value = ChunkArg(call, 1);
  if (!IsTextArg(value)) {
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  const char* source = ConvertArgText(chunk, 2, value, nullptr);
  const RsxValue* properties = ChunkArg(call, 2);
  // Properties= is optional: the argument is looked at only when the call carries a third one and
  // it is a text.
  const char* options = call->count > 2 && IsTextArg(properties) ? ConvertArgText(chunk, 3, properties, nullptr)
                                                                 : nullptr;
  KeldoRTChunk::AppendGraphic(chunk, type, source, options);
  // For the other types the value is no path, and testing it as one would report a file nobody
  // named. The test needs `source`, so it comes before the slots are released.
  if (GraphicSourceIsFile(type)) ReportUnreadableSource(chunk, source);
  ReleaseChunkArgs(chunk, 1, 3);
  return FinishContentCall(chunk);
}

// AppendLayer(Top, Left, Height, Width, ZIndex, Properties?, ParagraphStyle?, HideFormula?).
Status WrapAppendOrInsertLayer(KeldoRTChunk* chunk, RsxMethodCall* call) {
  // In the order of the arguments, so that index i names the same side in the argument, in
  // `positions` and in the refusal.
  static constexpr const char* kNames[] = {"top", "left", "height", "width"};
  const char* positions[4] = {};
  for (int i = 0; i < 4; ++i) {
    const RsxValue* value = ChunkArg(call, i);
    // A side that is not a String stays null, meaning no position was given for it.
    if (!IsExactlyString(value)) continue;
    positions[i] = ConvertArgText(chunk, 1 + i, value, nullptr);
    // Positions are checked one at a time, so the first bad one ends the call before any element
    // is made: with a bad Left, Height and Width are not converted.
    if (LayerPositionRefused(chunk->session(), positions[i], kNames[i])) {
      RsxRaiseError(chunk, script_error::kArgumentInvalid, chunk->session());
      ReleaseChunkArgs(chunk, 1, 4);
      return chunk->status;
    }
  }
  const auto zIndex = static_cast<std::uint16_t>(ShortArg(ChunkArg(call, 4)));
  const RsxValue* properties = ChunkArg(call, 5);
  // From here the slot number equals the argument number. The four positions fill slots 1 to 4,
  // and ZIndex is a number that needs no slot, so nothing overlaps.
  const char* options = IsExactlyString(properties) ? ConvertArgText(chunk, 5, properties, nullptr) : nullptr;
  const RsxValue* styleArg = ChunkArg(call, 6);
  const char* style = IsExactlyString(styleArg) ? ConvertArgText(chunk, 6, styleArg, nullptr) : nullptr;
  ClearConversionBytes(chunk->session());
  // Cleared so that the test after the run sees only what this run left in it.
  chunk->status = 0;
  std::string formula;
  const RsxValue* hide = ChunkArg(call, 7);
  if (IsExactlyString(hide)) CopiedText(chunk, 7, hide, &formula);
  if (TooLong16(chunk, {formula.size()})) {
    ReleaseChunkArgs(chunk, 1, 7);
    return chunk->status;
  }
  const Status compiled =
      KeldoRTChunk::AppendLayer(chunk, positions[0], positions[1], positions[2], positions[3], zIndex, options,
                                style != nullptr ? style : "", formula.empty() ? nullptr : formula.c_str(),
                                TextLength16(formula));
  // A failure already recorded during the run is kept; the returned status only fills in when
  // nothing was recorded.
  if (compiled != 0 && chunk->status == 0) chunk->status = compiled;
  ReleaseChunkArgs(chunk, 1, 7);
  return FinishContentCall(chunk);
}

// AppendHotspot(HotspotType, Value, Properties?, Title?).
Status WrapAppendOrInsertHotspot(KeldoRTChunk* chunk, RsxMethodCall* call) {
  KeldoSession* session = chunk->session();
  ChunkSessionState* state = ChunkSessionOf(session);
  // The kinds of the hotspot are handed over in this state, so without it no hotspot can be built.
  if (state == nullptr) {
    chunk->status = lib::kNoMemory;
    return chunk->status;
  }
  ReleaseResultSlots(chunk);
  // The link entries leave their kind of link in this field; zero keeps an earlier link's kind out
  // of the hotspot's run.
  chunk->eventRetShort1 = 0;
  const char* type = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const HotspotKinds kinds = HotspotKindsOf(type, true);
  // The executor call at the end has no word for either kind, so both are left in the session
  // state before anything is run.
  state->hotspotValueKind = kinds.valueKind;
  state->hotspotKind = kinds.kind;
  const char* message = nullptr;
  // A type that names no kind of hotspot would add nothing: it is refused.
  if (kinds.kind == 0 || HotspotRefused(chunk, kinds, &message)) {
    LogMessage(kHotspotArgumentMessage);
    if (message != nullptr) LogMessage(message);
    NoteHotspotRefusal(session, type, kinds, message);
    chunk->errorCode = script_error::kArgumentInvalid;
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  std::string value;
  const RsxValue* valueArg = ChunkArg(call, 1);
  // hasValue keeps an empty String apart from no String: the first is passed on as "", the second
  // as null.
  const bool hasValue = IsExactlyString(valueArg) && CopiedText(chunk, 2, valueArg, &value);
  if (TooLong16(chunk, {value.size()})) {
    ReleaseChunkArgs(chunk, 1, 2);
    return chunk->status;
  }
  // This puts the value in the session ahead of the run; the executor is then told only its
  // length.
  const Status filled = FillHotspotValue(session, kinds.valueKind, hasValue ? value.c_str() : nullptr,
                                         TextLength16(value));
  if (filled != 0) {
    // lib::kMissing ends the call with no log line and no script error; any other failure is
    // logged and refused as a bad argument.
    if (filled != lib::kMissing) {
      LogPlatformStatus(session, filled);
      chunk->errorCode = script_error::kArgumentInvalid;
    }
    ReleaseChunkArgs(chunk, 1, 2);
    return chunk->status;
  }
  const RsxValue* properties = ChunkArg(call, 2);
  std::uint32_t optionsLength = 0;
  const char* options = IsExactlyString(properties) ? ConvertArgText(chunk, 3, properties, &optionsLength) : nullptr;
  // An empty Properties text is treated as an omitted one.
  if (optionsLength == 0) options = nullptr;
  std::string title;
  const RsxValue* titleArg = ChunkArg(call, 3);
  if (IsExactlyString(titleArg)) CopiedText(chunk, 4, titleArg, &title);
  // The default goes in before the title is measured, so that the length passed on belongs to the
  // label really used.
  if (title.empty()) title = kDefaultHotspotLabel;
  if (TooLong16(chunk, {title.size()})) {
    ReleaseChunkArgs(chunk, 1, 4);
    return chunk->status;
  }
  // This wrapper calls the executor directly, so it has to clear the status itself, as Run does
  // for the operation-layer entries.
  chunk->status = 0;
  // The builder reads the value's length where the value is: a4 is that
  // length, as for the operation-layer entry.
  ExecuteChunkOperation(chunk, op::kAppendHotspot, 0, 0, TextLength16(value), TextLength16(title), options, title.c_str(),
                        nullptr, nullptr);
  ReleaseChunkArgs(chunk, 1, 4);
  return FinishContentCall(chunk);
}

// AppendLink(HyperlinkText, RepIdOrURL, ViewUNID?, NoteUNID?, PopupText?, ServerHint?, AnchorText?).
Status WrapAppendOrInsertLink(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  // The state is shared by the whole session: properties left there by another operation would
  // otherwise be applied to this link.
  if (ChunkSessionState* state = ChunkSessionOf(chunk->session()); state != nullptr) state->matchProperties = nullptr;
  std::string text;
  CopiedText(chunk, 1, ChunkArg(call, 0), &text);
  const RsxValue* targetArg = ChunkArg(call, 1);
  if (!IsTextArg(targetArg)) {
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  std::string targetText;
  CopiedText(chunk, 2, targetArg, &targetText);
  const char* target = targetText.c_str();
  const char* view = call->count > 2 ? ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr) : nullptr;
  const char* note = call->count > 3 ? ConvertArgText(chunk, 4, ChunkArg(call, 3), nullptr) : nullptr;
  std::string popup, hint, anchor;
  // The three flags keep a text given as "" apart from one not given. The entry stores a slot for
  // the first and gets null for the second.
  const bool hasPopup = call->count > 4 && CopiedText(chunk, 5, ChunkArg(call, 4), &popup);
  const bool hasHint = call->count > 5 && CopiedText(chunk, 6, ChunkArg(call, 5), &hint);
  const bool hasAnchor = call->count > 6 && CopiedText(chunk, 7, ChunkArg(call, 6), &anchor);
  // The target is not in this list because it is passed without a 16-bit length; the entry
  // measures it itself, in 32 bits.
  if (TooLong16(chunk, {text.size(), popup.size(), hint.size(), anchor.size()})) {
    ReleaseChunkArgs(chunk, 1, 7);
    return chunk->status;
  }
  const Status status = KeldoRTChunk::AppendOrInsertLink(
      chunk, text.c_str(), TextLength16(text), target, view, note, hasPopup ? popup.c_str() : nullptr, TextLength16(popup),
      hasHint ? hint.c_str() : nullptr, TextLength16(hint), hasAnchor ? anchor.c_str() : nullptr, TextLength16(anchor),
      chunk->appendMode);
  // The entry returns kMissing for an empty target and kNoMemory for a failed copy without writing
  // chunk->status, so the answer is carried over here.
  if (status != 0 && chunk->status == 0) chunk->status = status;
  ReleaseChunkArgs(chunk, 1, 7);
  // A target no link holds whole is refused (20022), never cut or dropped.
  return FinishElementCall(chunk);
}

// AppendFileAttachment(Pathname, DisplayFileName?, Properties?).
Status WrapAppendOrInsertFileAttachment(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* path = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  std::string displayText;
  // An empty display name counts as none, and the entry gets null.
  const bool hasDisplay = CopiedText(chunk, 2, ChunkArg(call, 1), &displayText) && !displayText.empty();
  const char* options = ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr);
  const Status status = KeldoRTChunk::AppendOrInsertFileAttachment(
      chunk, path, hasDisplay ? displayText.c_str() : nullptr, AttachmentIconFlag(chunk->session(), options), options, chunk->appendMode);
  // Needed when the options could not be handed over: the entry then returns kNoMemory before
  // anything has run. Otherwise the value equals chunk->status already.
  if (status != 0) chunk->status = status;
  // `path` still points at the converted argument, so this has to come before the release.
  ReportUnreadableSource(chunk, path);
  ReleaseChunkArgs(chunk, 1, 3);
  return FinishContentCall(chunk);
}

// MakeSection(Title, FontSpecs?, FontColor?): the defaults and the border
// colours are the chunk method's.
Status WrapMakeSection(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string titleText;
  // A missing title goes on as null and an empty one as ""; the entry gives both its default
  // title.
  const bool hasTitle = CopiedText(chunk, 1, ChunkArg(call, 0), &titleText);
  const char* fontSpec = call->count > 1 ? ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr) : nullptr;
  // The third argument is either a bare colour or a list of options; the entry tells them apart by
  // an "=" in the text.
  const char* border = call->count > 2 ? ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr) : nullptr;
  const Status status = KeldoRTChunk::MakeSection(chunk, hasTitle ? titleText.c_str() : nullptr, fontSpec, border);
  if (status != 0 && chunk->status == 0) chunk->status = status;
  ReleaseChunkArgs(chunk, 1, 3);
  return FinishElementCall(chunk);
}

// RefreshAttachmentIcon(Properties?).
Status WrapRefreshAttachmentIcon(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* options = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  // The options serve twice: the icon flag is worked out from them here, and the entry gets the
  // whole text as well.
  chunk->status = KeldoRTChunk::RefreshAttachmentIcon(chunk, AttachmentIconFlag(chunk->session(), options), options);
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

// ResetGraphicDims(Properties?).
Status WrapResetGraphicDims(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* options = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  // Only a yes in UseImageData= gives 1; with no options or another value the flag is 0.
  chunk->status = KeldoRTChunk::ResetGraphicDims(
      chunk, OptionIsYes(chunk->session(), options, "UseImageData=") ? 1 : 0, options);
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

// RenameAttachment(DisplayFileName?, Properties?).
Status WrapRenameAttachment(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* display = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const char* options = ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr);
  // Both texts go on as converted, so either may be null, and the slots are released only after
  // the entry has returned.
  chunk->status = KeldoRTChunk::RenameAttachment(chunk, display, options);
  ReleaseChunkArgs(chunk, 1, 2);
  return FinishContentCall(chunk);
}

}  // namespace vorta
