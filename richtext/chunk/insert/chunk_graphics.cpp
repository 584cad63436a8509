// The operation-layer entries of layers, hotspots and graphics, and the
// hotspot preparation that the hotspot script methods share with them.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "files/attach/attach_names.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Turns the type, value and option texts of layers, hotspots and graphics into chunk operations.
// Each entry checks its input first, then leaves what the operation needs in shared places, namely
// the session's conversion buffer and the chunk session state, and finally runs the operation,
// whose result is in the chunk's status. Because those places are shared, they are filled or
// cleared anew for each call, directly before the run. The hotspot helpers outside the anonymous
// namespace take the session or chunk as an argument, so other hotspot methods can follow the same
// steps.
constexpr std::uint16_t kKindPopup = 1;
constexpr std::uint16_t kKindSubform = 14;
constexpr std::uint16_t kKindMouseOver = 22;
constexpr std::uint16_t kKindFileUpload = 24;
// Tested as a bit, not as a whole value: both 16 and 0x40010 carry it, so FORMULA and COMPUTEDTEXT
// values are compiled alike.
constexpr std::uint32_t kValueFormulaBit = 0x10;
constexpr std::uint32_t kValueScript = 256;
constexpr std::uint32_t kValueJavaScript = 0x200000;
constexpr std::size_t kAttachmentNameRoom = 2048;

struct KindWord {
  const char* word;
  std::uint32_t value;
  bool scriptOnly;
};

// Table order decides, not the order of words in the text: a type holding both ACTION and BUTTON
// gives 2. These numbers must agree with the kKind constants above.
constexpr KindWord kKindWords[] = {
    {"ACTION", 2, false},        {"BUTTON", 3, false},      {"POPUP", 1, false},
    {"MOUSEOVER", 22, false},    {"COMPUTEDTEXT", 1, false}, {"SUBFORM", 14, false},
    {"VIEW", 19, true},          {"EDITOR", 34, true},      {"FILEUPLOAD", 24, false},
    {"FILE UPLOAD", 24, false},
};

// COMPUTEDTEXT has to stand before TEXT, which it contains. FORMULA and the script words stand
// before SUBFORM, so "Subform Formula" gives 16 while plain "Subform" gives 0.
constexpr KindWord kValueWords[] = {
    {"COMPUTEDTEXT", 0x40010, false}, {"FORMULA", 16, false},      {"RAZIZSCRIPT", 256, false},
    {"RAZISCRIPT", 256, false},       {"JAVASCRIPT", 0x200000, false}, {"FILEUPLOAD", 0, false},
    {"FILE UPLOAD", 0, false},        {"SUBFORM", 0, false},        {"VIEW", 0, true},
    {"EDITOR", 0, true},              {"TEXT", 0, false},
};

// Answers the first table entry whose word occurs in the text, or null. Entries marked scriptOnly
// are passed over unless the caller asks for them.
const KindWord* FirstWord(const char* text, const KindWord* begin, const KindWord* end, bool scriptWords) {
  for (const KindWord* w = begin; w != end; ++w)
    if ((scriptWords || !w->scriptOnly) && StrFindNoCase(text, w->word) != nullptr) return w;
  return nullptr;
}

bool IsScriptValue(std::uint32_t valueKind) { return valueKind == kValueScript || valueKind == kValueJavaScript; }

enum class GraphicSource { None, File, Url, Attachment, Buffer };

// A null or empty kind means a file. A word that is not known gives None, which AppendGraphic
// refuses.
GraphicSource SourceOf(const char* kind) {
  if (kind == nullptr || kind[0] == '\0' || AsciiEqualNoCase(kind, "FILE")) return GraphicSource::File;
  if (AsciiEqualNoCase(kind, "URL")) return GraphicSource::Url;
  if (AsciiEqualNoCase(kind, "ATTACHMENT")) return GraphicSource::Attachment;
  if (AsciiEqualNoCase(kind, "BUFFER")) return GraphicSource::Buffer;
  return GraphicSource::None;
}

// Answers a pointer into the path, not a copy. Both separators count: "pics\logo.gif" gives
// "logo.gif", a path without one is returned whole, and a path ending in one gives an empty name.
const char* FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  return name;
}

// The file attached to the note under a free name (the engine's naming),
// then the graphic that refers to the attachment.
Status AttachGraphicFile(KeldoRTChunk* chunk, const char* path, const char* options) {
  KeldoRTItem* item = chunk->item;
  if (item == nullptr || item->noteHandle == 0) return lib::kNoItem;
  if (path == nullptr || path[0] == '\0') return lib::kMissing;
  char display[kAttachmentNameRoom];
  std::snprintf(display, sizeof display, "%s", FileNamePart(path));
  const char* dot = std::strrchr(path, '.');
  char stored[kAttachmentNameRoom];
  NoteHandle note = item->noteHandle;
  // The stored name may differ from the file's own name when that is already taken on the note, so
  // everything below has to use `stored`.
  Status status = ChooseAttachmentName(display, dot != nullptr ? dot : "", false, &NoteAttachmentNameTaken, &note,
                                       stored, sizeof stored);
  if (status != 0) {
    chunk->status = status;
    return status;
  }
  // The note changes under the item: its records still match the note.
  const bool matched = item->state != nullptr && NoteChangeStamp(note) == item->state->recordsStamp;
  status = AttachFile(note, "$FILE", 5, path, stored, 0);
  if (matched) MarkRecordsStored(item);
  if (status != 0) {
    chunk->status = status;
    return status;
  }
  chunk->status = 0;
  // The 1 goes with the name of an attachment; AppendGraphic passes 2 with a URL.
  ExecuteChunkOperation(chunk, op::kAppendGraphic, 1, 0, 0, 0, stored, options, nullptr, nullptr);
  return chunk->status;
}

}  // namespace

// Looks the text up in both tables independently. "Button" gives kind 3 and keeps the default
// value kind 16, a formula; "Action JavaScript" gives kind 2 and value kind 0x200000. A null type
// keeps both defaults, so kind 0 tells the caller that nothing was named.
HotspotKinds HotspotKindsOf(const char* type, bool scriptWords) {
  HotspotKinds kinds;
  if (type == nullptr) return kinds;
  if (const KindWord* w = FirstWord(type, std::begin(kKindWords), std::end(kKindWords), scriptWords))
    kinds.kind = static_cast<std::uint16_t>(w->value);
  if (const KindWord* w = FirstWord(type, std::begin(kValueWords), std::end(kValueWords), scriptWords))
    kinds.valueKind = w->value;
  return kinds;
}

bool HotspotRefused(const KeldoRTChunk* chunk, HotspotKinds kinds, const char** message) {
  *message = nullptr;
  // A chunk without an item or item state counts as a data document, so subforms and file uploads
  // are refused there.
  const bool design = chunk->item != nullptr && chunk->item->state != nullptr && chunk->item->state->designItem != 0;
  // Refuses while leaving the message null, so callers must go by the return value and not by the
  // message.
  if ((kinds.kind == kKindPopup || kinds.kind == kKindMouseOver) && IsScriptValue(kinds.valueKind)) return true;
  // The document check comes before the value check: a scripted subform in a data document is
  // reported for the document, not for the script.
  if (kinds.kind == kKindSubform && !design) {
    *message = "Vorta: Attempt to add subform to data document failed";
  } else if (kinds.kind == kKindFileUpload && !design) {
    *message = "Vorta: Attempt to add file upload to data document failed";
  } else if (kinds.kind == kKindSubform && IsScriptValue(kinds.valueKind)) {
    *message = "Vorta: Subform specified by other than simple name or formula";
  }
  return *message != nullptr;
}

void NoteHotspotRefusal(KeldoSession* session, const char* type, HotspotKinds kinds, const char* message) {
  constexpr std::string_view kPrefix = "Vorta: ";
  std::string reason;
  if (kinds.kind == 0) {
    reason = "the type names no kind of hotspot (Action, Button, Popup, MouseOver, ComputedText, Subform, FileUpload)";
  } else if (message != nullptr) {
    reason = message;
    // The detail text goes without the product prefix that the logged message carries.
    if (reason.starts_with(kPrefix)) reason.erase(0, kPrefix.size());
  } else {
    reason = "a pop-up or mouse-over hotspot takes a formula or text, not a script";
  }
  NoteFailure(session, FromPlatform(type != nullptr ? type : ""), reason);
}

// Picks the form by value kind: formulas are compiled, value kind 256 is wrapped as a module, and
// the rest, JavaScript included, is stored as plain bytes. The formula test comes first and works
// on a bit, the script test on the whole value.
Status FillHotspotValue(KeldoSession* session, std::uint32_t valueKind, const char* value, std::uint16_t length) {
  // No value is an empty one: what an earlier operation left in the buffer
  // is never taken for this hotspot's value.
  if (value == nullptr) {
    ClearConversionBytes(session);
    return 0;
  }
  if ((valueKind & kValueFormulaBit) != 0) {
    const Status status = CompileIntoConversion(session, value, length);
    if (status != 0) return status;
    // A compile can succeed and still yield nothing. AppendHotspot treats this result more quietly
    // than a compiler error: no log entry and no script error.
    return session->resultLength == 0 ? lib::kMissing : 0;
  }
  if (valueKind == kValueScript) {
    const std::string module = ClickButtonModule(std::string_view(value, length));
    return SetConversionBytes(session, module.data(), module.size()) ? 0 : lib::kInvalid;
  }
  std::string bytes(value, length);
  // Two zero bytes are stored, but the result length counts only one: "abc" puts 5 bytes in the
  // buffer with a length of 4.
  bytes.append(2, '\0');
  if (!SetConversionBytes(session, bytes.data(), bytes.size())) return lib::kInvalid;
  session->resultLength = static_cast<std::uint16_t>(length + 1);
  return 0;
}

// A null text passes, since the caller then uses its default. Session, log and failure note are
// touched only on a refusal; setting the script error is left to the caller.
bool LayerPositionRefused(KeldoSession* session, const char* text, const char* name) {
  if (text == nullptr || std::strpbrk(text, " ;") == nullptr) return false;
  // The session's option text serves as the message buffer here, so an option value held in it is
  // lost.
  std::snprintf(session->OptionText, kSessionTextSize, "VORTA: Invalid '%s' for AppendLayer. No spaces or semicolons!",
                name);
  LogMessage(session->OptionText);
  NoteFailure(session, text, std::string("a layer's ") + name + " holds no blank or semicolon");
  return true;
}

Status KeldoRTChunk::AppendLayer(KeldoRTChunk* chunk, const char* top, const char* left, const char* height,
                                 const char* width, std::uint16_t zIndex, const char* options,
                                 const char* paragraphStyle, const char* hideFormula,
                                 std::uint16_t formulaLength) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  struct Position {
    const char* text;
    const char* name;
    const char* fallback;
  };
  const Position positions[] = {
      {top, "top", "auto"}, {left, "left", "auto"}, {height, "height", "150px"}, {width, "width", "250px"}};
  // All four positions are checked before anything is changed, so a refused call adds no layer and
  // leaves the conversion buffer alone.
  for (const Position& p : positions) {
    if (LayerPositionRefused(session, p.text, p.name)) {
      chunk->errorCode = script_error::kArgumentInvalid;
      return script_error::kArgumentInvalid;
    }
  }
  // Without this, bytes from an earlier operation could be taken for this layer's hide formula.
  ClearConversionBytes(session);
  chunk->status = 0;
  Status compiled = 0;
  if (hideFormula != nullptr && formulaLength > 0) {
    compiled = CompileIntoConversion(session, hideFormula, formulaLength);
    if (compiled != 0) {
      // A formula that fails to compile does not stop the call. The layer is added without it, the
      // script error is set, and the compile status is returned at the end.
      ClearConversionBytes(session);
      chunk->errorCode = script_error::kArgumentInvalid;
    }
  }
  // Position in the text gives each part its meaning, in the order top, left, width, height,
  // style; width comes before height, unlike in the parameters. With nothing given the text is
  // "auto;auto;250px;150px;".
  const std::string layer = std::string(TextOrDefault(top, "auto")) + ';' + TextOrDefault(left, "auto") + ';' +
                            TextOrDefault(width, "250px") + ';' + TextOrDefault(height, "150px") + ';' +
                            (paragraphStyle != nullptr ? paragraphStyle : "");
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kAppendLayer, zIndex, 0, 0, 0, options, layer.c_str(), nullptr, nullptr);
  // This is the result of the formula only. Whether the layer itself was added has to be read from
  // the chunk's status.
  return compiled;
}

Status KeldoRTChunk::AppendHotspot(KeldoRTChunk* chunk, const char* type, const char* value,
                                   std::uint16_t valueLength, const char* options, const char* label,
                                   std::uint16_t labelLength) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  ChunkSessionState* state = ChunkSessionOf(session);
  if (state == nullptr) return lib::kNoMemory;
  chunk->eventRetShort1 = 0;
  const HotspotKinds kinds = HotspotKindsOf(type, false);
  state->hotspotValueKind = kinds.valueKind;
  // The type named no kind, and this is told by the return value alone. The value kind in the
  // state has already been replaced, the hotspot kind has not. VIEW and EDITOR end here too, since
  // this entry looks up without the script words.
  if (kinds.kind == 0) return lib::kMissing;
  state->hotspotKind = kinds.kind;
  const char* message = nullptr;
  if (HotspotRefused(chunk, kinds, &message)) {
    chunk->errorCode = script_error::kArgumentInvalid;
    // The message is null for a script in a pop-up or mouse-over, so the general argument message
    // stands in for the log.
    LogMessage(message != nullptr ? message : kHotspotArgumentMessage);
    NoteHotspotRefusal(session, type, kinds, message);
    return lib::kMissing;
  }
  const Status filled = FillHotspotValue(session, kinds.valueKind, value, valueLength);
  if (filled != 0) {
    // Both failures are returned as lib::kMissing; only the script error and the log tell a
    // compiler or buffer failure from an empty formula.
    if (filled != lib::kMissing) {
      LogPlatformStatus(session, filled);
      chunk->errorCode = script_error::kArgumentInvalid;
    }
    return lib::kMissing;
  }
  // Text and length are replaced together, so a length never goes with the wrong label. The
  // default has 14 characters, its terminator not counted.
  if (labelLength == 0 || label == nullptr) {
    label = kDefaultHotspotLabel;
    labelLength = sizeof kDefaultHotspotLabel - 1;
  }
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kAppendHotspot, 0, 0, valueLength, labelLength, options, label, nullptr,
                        nullptr);
  return chunk->status;
}

Status KeldoRTChunk::InsertHotspot(KeldoRTChunk* chunk, const char* type, const char* value,
                                   std::uint16_t valueLength, const char* options, const char* label,
                                   std::uint16_t labelLength) {
  if (chunk == nullptr) return lib::kMissing;
  // AppendHotspot has several early returns. Setting and resetting the mode around the whole call
  // covers them all, so insert mode does not leak into the next append.
  chunk->appendMode = kInsertBefore;
  const Status status = AppendHotspot(chunk, type, value, valueLength, options, label, labelLength);
  chunk->appendMode = kAppendAfter;
  return status;
}

// Uses the same lookup as AppendGraphic, so a caller asking beforehand gets the answer the append
// will act on, including true for a null or empty kind.
bool GraphicSourceIsFile(const char* kind) { return SourceOf(kind) == GraphicSource::File; }
bool GraphicSourceIsUrl(const char* kind) { return SourceOf(kind) == GraphicSource::Url; }

Status KeldoRTChunk::AppendGraphic(KeldoRTChunk* chunk, const char* kind, const char* value, const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  ChunkSessionState* state = ChunkSessionOf(chunk->session());
  if (state == nullptr) return lib::kNoMemory;
  const GraphicSource source = SourceOf(kind);
  // An unknown word is refused before the chunk's status is cleared and before any operation runs.
  if (source == GraphicSource::None) return RefuseUnknownKind(chunk, kind, "FILE, URL, ATTACHMENT or BUFFER");
  chunk->status = 0;
  switch (source) {
    case GraphicSource::File:
      // Any value other than "no" attaches the file: "Attach=yes" does, while "Attach=No" or a
      // missing option imports it directly. The option's value is written to the session's work
      // text, replacing what was there.
      if (options != nullptr && chunk->session() != nullptr &&
          GetOption(options, "Attach=", chunk->session()->WorkText) != 0 &&
          !AsciiEqualNoCase(chunk->session()->WorkText, "no")) {
        // Returned directly because a missing item or an empty path is told only by the return
        // value and not by the chunk's status.
        return AttachGraphicFile(chunk, value, options);
      }
      state->paragraphIdBase = 0;
      // The state borrows the caller's pointer for the run only. It is cleared straight after, as
      // the text need not outlive this call.
      state->matchProperties = options;
      ExecuteChunkOperation(chunk, op::kAppendImportFile, 1, 0, 0, 1, value, nullptr, nullptr, nullptr);
      state->matchProperties = nullptr;
      break;
    case GraphicSource::Url:
      ExecuteChunkOperation(chunk, op::kAppendGraphic, 2, 0, 0, 0, value, options, nullptr, nullptr);
      break;
    default:
      // A graphic from an attachment or a buffer is not made: say so.
      RefuseUnbuiltKind(chunk, kind);
      break;
  }
  return chunk->status;
}

}  // namespace vorta
