/*
 * Runs a rich text chunk method for a JSON-RPC call. JSONDispatchRTChunkMethod checks the chunk,
 * finds the member's entry in a sorted table and calls its face, a small function that reads the
 * parameters and calls the KeldoRTChunk method. The readers share one FaceCall, whose cursor and
 * position move with each read, so a face must read its parameters in their declared order,
 * optional ones included. Faces return nothing: failures are left in the chunk's errorCode and
 * status, which OutcomeCode turns into the reply code afterwards.
 */
#include "json/chunk_faces.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/number_text.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "json/face_call.h"
#include "json/rpc_reply.h"
#include "platform/core/settings.h"
#include "platform/core/status.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "platform/text/xlate.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"

namespace vorta {

namespace {

constexpr std::uint16_t kTargetTable = 1;
constexpr std::uint16_t kTargetRow = 5;
// The first and last member ids bound a quick range test in the dispatcher; ids between them may
// still have no entry in the table.
constexpr std::uint32_t kFirstFaceId = chunk_member::kAppendAnchor;
constexpr std::uint32_t kLastFaceId = chunk_member::kJSONScript;

// Serves both the append and the insert method. The dispatcher sets c.append from the table entry,
// and other faces with two ids work the same way.
void FaceAnchor(FaceCall& c) {
  const std::optional<std::string> text = FaceText(c, Need::kRequired);
  if (!text.has_value()) return;
  if (c.append != 0)
    KeldoRTChunk::AppendAnchor(c.chunk, text->c_str(), Length16(*text));
  else
    KeldoRTChunk::InsertAnchor(c.chunk, text->c_str(), Length16(*text));
}

void FaceNewLines(FaceCall& c) {
  const std::uint16_t count = FaceInteger(c, 0);
  const std::uint32_t paragraph = FaceTruth(c, 0);
  // No lines and no paragraph is a successful call that changes nothing. A refused count also
  // reads as 0, with its error already on the chunk.
  if (count == 0 && paragraph == 0) return;
  KeldoRTChunk::AppendOrInsertNewLines(c.chunk, count, paragraph, c.append);
}

void FaceSubformBody(FaceCall& c) {
  const std::optional<std::string> name = FaceText(c, Need::kNotEmpty);
  if (!name.has_value()) return;
  c.chunk->status = KeldoRTChunk::AppendSubformBody(c.chunk, name->c_str(), 0, c.append);
}

void FaceTabs(FaceCall& c) {
  const std::uint16_t count = FaceInteger(c, 0);
  // After a refused number the count is 0, which would otherwise look like a request for no tabs.
  if (c.chunk->errorCode != 0) return;
  // The reader hands back 16 unsigned bits, so -3 arrives as 65533; the cast makes it -3 again and
  // it is refused rather than taken as a huge count.
  if (static_cast<std::int16_t>(count) < 0) {
    NoteErrorDetail(c.session, "parameter 1: a negative number of tabs");
    c.chunk->errorCode = script_error::kArgumentInvalid;
    return;
  }
  // Zero tabs count as success without calling the chunk method.
  c.chunk->status = count == 0 ? 0 : KeldoRTChunk::AppendOrInsertTabs(c.chunk, count, c.append);
}

void FaceAppendText(FaceCall& c) {
  const std::optional<std::string> text = FaceText(c, Need::kRequired);
  if (!text.has_value()) return;
  // The font is read before the test for empty text, so a font argument that is too long is still
  // reported when there is nothing to append.
  const std::optional<std::string> font = FaceText(c, Need::kOptional);
  if (text->empty()) return;
  // This call takes a 32-bit length, unlike the faces that pass Length16.
  KeldoRTChunk::AppendOrInsertText(c.chunk, text->data(), static_cast<std::uint32_t>(text->size()),
                                   font.has_value() ? OrNull(*font) : nullptr, c.append, 0);
}

void FaceChangeFont(FaceCall& c) {
  const std::optional<std::string> font = FaceText(c, Need::kRequired);
  if (!font.has_value()) return;
  const std::string match = FaceText(c, Need::kOptional).value_or("");
  const std::uint32_t nonText = FaceTruth(c, 0);
  KeldoRTChunk::ChangeFont(c.chunk, OrNull(*font), OrNull(match), nonText);
}

void FaceRemove(FaceCall& c) { KeldoRTChunk::Remove(c.chunk); }

// Only the outcome reaches the reply code; whether the font is in use is not returned from here.
void FaceFontInUse(FaceCall& c) {
  const std::optional<std::string> font = FaceText(c, Need::kRequired);
  if (!font.has_value()) return;
  c.chunk->status = 0;
  KeldoRTChunk::FontInUse(c.chunk, font->c_str());
}

void FaceNextTarget(FaceCall& c) { KeldoRTChunk::GetNextTarget(c.chunk, 0); }
void FacePreviousTarget(FaceCall& c) { KeldoRTChunk::GetPreviousTarget(c.chunk, 0); }
void FaceLastTarget(FaceCall& c) { KeldoRTChunk::GetLastTarget(c.chunk); }

// Shared by two members; the id alone decides whether the unformatted text is asked for.
void FaceTextValue(FaceCall& c) {
  const std::optional<std::string> subDefinition = FaceText(c, Need::kRequired);
  if (!subDefinition.has_value()) return;
  using chunk_member::kGetUnformattedText;
  // The text is not handed back.
  (void)ChunkTextValue(c.chunk, OrNull(*subDefinition), c.id == kGetUnformattedText);
}

void FaceHighlight(FaceCall& c) { KeldoRTChunk::Highlight(c.chunk, FaceTruth(c, 0)); }

void FaceHighlightText(FaceCall& c) {
  std::optional<std::string> text = FaceText(c, Need::kRequired);
  // A missing text is an error set by the reader, while an empty one is a call that succeeds
  // without highlighting anything.
  if (!text.has_value() || text->empty()) return;
  c.chunk->status = KeldoRTChunk::HighlightText(c.chunk, text->data(), Length16(*text));
}

void FaceRemoveHotspots(FaceCall& c) { KeldoRTChunk::RemoveHotspots(c.chunk); }
void FaceRemoveLinks(FaceCall& c) { KeldoRTChunk::RemoveLinks(c.chunk, FaceTruth(c, 0)); }
void FaceRemoveSections(FaceCall& c) { KeldoRTChunk::RemoveSections(c.chunk); }

// Both target and replacement must hold text, so replacing with an empty string is answered as a
// wrong argument.
void FaceReplaceText(FaceCall& c) {
  const std::optional<std::string> target = FaceText(c, Need::kNotEmpty);
  if (!target.has_value()) return;
  const std::optional<std::string> replacement = FaceText(c, Need::kNotEmpty);
  if (!replacement.has_value()) return;
  std::string filter = FaceText(c, Need::kOptional).value_or("");
  // The filter words count in any case, as in the script method.
  for (char& ch : filter) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch);
  // The chunk method's result is not stored in status here, so the field is cleared just before
  // the call.
  c.chunk->status = 0;
  KeldoRTChunk::ReplaceText(c.chunk, target->c_str(), Length16(*target), replacement->c_str(), Length16(*replacement),
                            OrNull(filter));
}

void FaceSetTextValue(FaceCall& c) {
  const std::optional<std::string> subDefinition = FaceText(c, Need::kRequired);
  if (!subDefinition.has_value()) return;
  std::string text = FaceText(c, Need::kOptional).value_or("");
  const std::string font = FaceText(c, Need::kOptional).value_or("");
  c.chunk->status = KeldoRTChunk::SetTextValue(c.chunk, OrNull(*subDefinition), text.data(), Length16(text),
                                               OrNull(font));
}

void FaceSortByRow(FaceCall& c) {
  // Tested before any parameter is read: without a table as target the call fails for that reason,
  // whatever its arguments are.
  if (c.chunk->targetType != kTargetTable) {
    c.chunk->errorCode = script_error::kMethodInvalidWithTarget;
    return;
  }
  const std::uint16_t row = FaceInteger(c, 0);
  const std::uint32_t skipTitle = FaceTruth(c, 0);
  const std::uint32_t numeric = FaceTruth(c, 0);
  const std::uint32_t reverse = FaceTruth(c, 0);
  const std::string options = FaceText(c, Need::kOptional).value_or("");
  // Rows count from 1. A row that was refused as a number also arrives as 0 and gets the same
  // error.
  if (row == 0) {
    c.chunk->errorCode = script_error::kArgumentInvalid;
    return;
  }
  c.chunk->status = KeldoRTChunk::SortByRow(c.chunk, row, skipTitle, numeric, reverse, OrNull(options));
}

void FaceZoomIn(FaceCall& c) {
  const std::optional<std::string> definition = FaceText(c, Need::kNotEmpty);
  if (!definition.has_value()) return;
  // ZoomIn reports failure only as false, which is passed on as a wrong argument.
  if (!KeldoRTChunk::ZoomIn(c.chunk, definition->c_str())) c.chunk->errorCode = script_error::kArgumentInvalid;
}

void FaceZoomOut(FaceCall& c) { KeldoRTChunk::ZoomOut(c.chunk); }
void FaceSplitCells(FaceCall& c) { KeldoRTChunk::SplitCells(c.chunk); }
void FacePageBreak(FaceCall& c) { KeldoRTChunk::AppendOrInsertPageBreak(c.chunk, c.append); }

void FaceChangeTable(FaceCall& c) {
  const std::optional<std::string> properties = FaceText(c, Need::kRequired);
  if (!properties.has_value()) return;
  // ChangeTable takes a writable buffer, so it gets a copy and the text that was read stays const.
  std::string text = *properties;
  KeldoRTChunk::ChangeTable(c.chunk, text.data(), Length16(text));
}

void FaceCount(FaceCall& c) {
  const std::optional<std::string> kind = FaceText(c, Need::kNotEmpty);
  if (!kind.has_value()) return;
  // A kind that names no element is a wrong argument.
  if (KeldoRTChunk::GetCount(c.chunk, kind->c_str()) < 0) c.chunk->errorCode = script_error::kArgumentInvalid;
}

// The letters are optional; leaving them out is not an error.
void FaceConvertBitmaps(FaceCall& c) {
  const std::string letters = FaceText(c, Need::kOptional).value_or("");
  KeldoRTChunk::ConvertBitmaps(c.chunk, OrNull(letters));
}

void FaceFormBody(FaceCall& c) {
  const std::optional<std::string> name = FaceText(c, Need::kNotEmpty);
  if (!name.has_value()) return;
  c.chunk->status = KeldoRTChunk::AppendOrInsertFormBody(c.chunk, name->c_str(), c.append);
}

void FacePageBody(FaceCall& c) {
  const std::optional<std::string> name = FaceText(c, Need::kNotEmpty);
  if (!name.has_value()) return;
  c.chunk->status = KeldoRTChunk::AppendOrInsertPageBody(c.chunk, name->c_str(), c.append);
}

// What the dispatcher does to the chunk's appendMode before the face runs. With kKeep the mode
// left by earlier calls stays in force.
enum class Mode : std::uint8_t { kKeep, kAppend, kInsert };

// One row of the dispatch table. Two ids may share a face and differ only in their mode, as the
// append and insert members do.
struct FaceEntry {
  std::uint16_t id;
  Face face;
  Mode mode;
};

// Every chunk method that runs over JSON-RPC, by member id.
constexpr FaceEntry kFaces[] = {
    {chunk_member::kAppendAnchor, &FaceAnchor, Mode::kAppend},
    {chunk_member::kAppendNewLines, &FaceNewLines, Mode::kAppend},
    {chunk_member::kAppendRow, &FaceRow, Mode::kAppend},
    {chunk_member::kAppendSubformBody, &FaceSubformBody, Mode::kAppend},
    {chunk_member::kAppendTable, &FaceTable, Mode::kAppend},
    {chunk_member::kAppendTabs, &FaceTabs, Mode::kAppend},
    {chunk_member::kAppendText, &FaceAppendText, Mode::kAppend},
    {chunk_member::kChangeFont, &FaceChangeFont, Mode::kKeep},
    {chunk_member::kRemove, &FaceRemove, Mode::kKeep},
    {chunk_member::kFontInUse, &FaceFontInUse, Mode::kKeep},
    {chunk_member::kGetNextTarget, &FaceNextTarget, Mode::kKeep},
    {chunk_member::kGetPreviousTarget, &FacePreviousTarget, Mode::kKeep},
    {chunk_member::kGetText, &FaceTextValue, Mode::kKeep},  // GetTextValue
    {chunk_member::kHighlight, &FaceHighlight, Mode::kKeep},
    {chunk_member::kHighlightText, &FaceHighlightText, Mode::kKeep},
    {chunk_member::kInsertAnchor, &FaceAnchor, Mode::kInsert},
    {chunk_member::kInsertNewLines, &FaceNewLines, Mode::kInsert},
    {chunk_member::kInsertRow, &FaceRow, Mode::kInsert},
    {chunk_member::kInsertSubformBody, &FaceSubformBody, Mode::kInsert},
    {chunk_member::kInsertTable, &FaceTable, Mode::kInsert},
    {chunk_member::kInsertTabs, &FaceTabs, Mode::kInsert},
    {chunk_member::kInsertText, &FaceAppendText, Mode::kInsert},
    {chunk_member::kRemoveHotspots, &FaceRemoveHotspots, Mode::kKeep},
    {chunk_member::kRemoveLinks, &FaceRemoveLinks, Mode::kKeep},
    {chunk_member::kRemoveSections, &FaceRemoveSections, Mode::kKeep},
    {chunk_member::kReplaceText, &FaceReplaceText, Mode::kKeep},
    {chunk_member::kSetText, &FaceSetTextValue, Mode::kKeep},  // SetTextValue
    {chunk_member::kSortByRow, &FaceSortByRow, Mode::kKeep},
    {chunk_member::kZoomIn, &FaceZoomIn, Mode::kKeep},
    {chunk_member::kZoomOut, &FaceZoomOut, Mode::kKeep},
    {chunk_member::kSplitCells, &FaceSplitCells, Mode::kKeep},
    {chunk_member::kAppendPageBreak, &FacePageBreak, Mode::kAppend},
    {chunk_member::kInsertPageBreak, &FacePageBreak, Mode::kInsert},
    {chunk_member::kAppendField, &FaceField, Mode::kAppend},
    {chunk_member::kChangeTable, &FaceChangeTable, Mode::kKeep},
    {chunk_member::kInsertField, &FaceField, Mode::kInsert},
    {chunk_member::kGetUnformattedText, &FaceTextValue, Mode::kKeep},
    {chunk_member::kGenerateXML, &FaceGenerate, Mode::kKeep},
    {chunk_member::kGenerateHTML, &FaceGenerate, Mode::kKeep},
    {chunk_member::kGetLastTarget, &FaceLastTarget, Mode::kKeep},
    {chunk_member::kAppendXML, &FaceXML, Mode::kAppend},
    {chunk_member::kInsertXML, &FaceXML, Mode::kInsert},
    {chunk_member::kGetCount, &FaceCount, Mode::kKeep},
    {chunk_member::kAppendGraphic, &FaceGraphic, Mode::kAppend},
    {chunk_member::kInsertGraphic, &FaceGraphic, Mode::kInsert},
    {chunk_member::kAppendHTML, &FaceHTML, Mode::kAppend},
    {chunk_member::kInsertHTML, &FaceHTML, Mode::kInsert},
    {chunk_member::kConvertBitmaps, &FaceConvertBitmaps, Mode::kKeep},
    {chunk_member::kAppendFormBody, &FaceFormBody, Mode::kAppend},
    {chunk_member::kAppendPageBody, &FacePageBody, Mode::kAppend},
    {chunk_member::kInsertFormBody, &FaceFormBody, Mode::kInsert},
    {chunk_member::kInsertPageBody, &FacePageBody, Mode::kInsert},
    {chunk_member::kGetEncodedValue, &FaceEncodedValue, Mode::kKeep},
};

// Demands strictly rising ids, so a duplicate fails the build just as a wrong order does.
constexpr bool SortedById() {
  for (std::size_t i = 1; i < std::size(kFaces); ++i)
    if (kFaces[i - 1].id >= kFaces[i].id) return false;
  return true;
}
static_assert(SortedById(), "the face table is searched by id");
// A row added or removed has to be matched by a change of this number.
static_assert(std::size(kFaces) == 53, "53 chunk methods have a JSON face");

// lower_bound gives the first entry whose id is not below the one wanted, which may be a different
// member or the end, hence the test for equality.
const FaceEntry* FindFace(std::uint32_t id) {
  const auto* end = std::end(kFaces);
  const auto* it = std::lower_bound(std::begin(kFaces), end, id,
                                    [](const FaceEntry& e, std::uint32_t key) { return e.id < key; });
  return it != end && it->id == id ? it : nullptr;
}

// The reply code of a face's outcome.
std::int32_t OutcomeCode(const KeldoRTChunk* chunk) {
  // Argument errors are tested first, so they win over any status the method left. A chunk with
  // kArgumentInvalid and a nonzero status is answered with kInvalidParams and not with
  // kInternalError.
  if (chunk->errorCode == script_error::kInsufficientParameters || chunk->errorCode == script_error::kArgumentInvalid)
    return rpc::kInvalidParams;
  // A method that reports it is not built looks to the caller like one that does not exist, even
  // if another error code is set beside it.
  if (chunk->status == lib::kNotBuilt) return rpc::kMethodNotFound;
  if (chunk->errorCode != 0 || chunk->status != 0) return rpc::kInternalError;
  return 0;
}

// An internal error says what the member's own failure says: the reason
// it noted, else the text of its error or of its status, never the bare
// code alone.
void NoteOwnFailure(const KeldoRTChunk* chunk) {
  KeldoSession* session = chunk->session();
  // A reason noted during the call is more exact than a general text, so it is kept.
  if (FileErrorNoted(session)) return;
  char text[128];
  // An error code for which no text is found falls through to the text of the status.
  if (chunk->errorCode != 0 && GetErrorText(chunk->errorCode, text, sizeof text) > 0) {
    NoteErrorDetail(session, text);
    return;
  }
  const std::string_view reason = StatusTextView(chunk->status);
  NoteErrorDetail(session, reason.empty() ? "status " + std::to_string(chunk->status) : std::string(reason));
}

// Removes all closing slashes but keeps a lone one: "/data//" becomes "/data", and "/" stays "/".
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Lets paths written with either separator be compared; ClimbsOut and the prefix test look for
// forward slashes only.
std::string Slashed(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// True if any component of the path is exactly two dots. "a/../b" gives true, while "a..b" and
// "a/.../b" give false.
bool ClimbsOut(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    // Without a further slash, find returns npos, and min turns that into the end of the path, so
    // the last component is tested too.
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

// A number the parser could not hold (it reads 1e400 as infinity) is no
// argument any face can take.
bool HoldsNumberOutOfRange(const cJSON* value) {
  // Siblings are followed by the loop and nested arrays or objects by recursion, so a number at
  // any depth of the parameters is found.
  for (; value != nullptr; value = value->next) {
    if (cJSON_IsNumber(value) && !std::isfinite(value->valuedouble)) return true;
    if (HoldsNumberOutOfRange(value->child)) return true;
  }
  return false;
}

}  // namespace

// Argument readers.

std::optional<std::string> FaceText(FaceCall& call, Need need, const char* fallback) {
  // Here the position counts from 0 and moves on even when the argument turns out to be missing,
  // which keeps later parameters matched to their declarations.
  const bool content = IsContentParam(kChunkMembers, call.id, call.position++);
  // One byte over the limit tells a text that would be cut: it is refused,
  // never taken in part.
  std::optional<std::string> text =
      JsonRpcArgString(call.session, call.note, &call.cursor, nullptr, fallback, kJsonRpcTextMax + 1);
  // The limit applies to the bytes as received, before any conversion.
  if (text.has_value() && text->size() > kJsonRpcTextMax) {
    NoteErrorDetail(call.session, "a text argument of more than " + std::to_string(kJsonRpcTextMax) +
                                      " bytes; at most " + std::to_string(kJsonRpcTextMax) + " are taken");
    call.chunk->errorCode = script_error::kArgumentInvalid;
    return std::nullopt;
  }
  // Only parameters marked as content are converted; other texts are passed on as they came.
  if (text.has_value() && content) *text = ToPlatform(*text);
  // A missing argument is an error unless it is optional, in which case the caller gets the
  // fallback or an empty text. So for an optional parameter nullopt can only mean that the text
  // was too long.
  if (!text.has_value()) {
    if (need != Need::kOptional) call.chunk->errorCode = script_error::kInsufficientParameters;
    if (need != Need::kOptional) return std::nullopt;
    return std::string(fallback != nullptr ? fallback : "");
  }
  // This separates kNotEmpty from kRequired, which accepts an empty text that was really given.
  if (need == Need::kNotEmpty && text->empty()) {
    call.chunk->errorCode = script_error::kArgumentInvalid;
    return std::nullopt;
  }
  return text;
}

std::uint16_t FaceInteger(FaceCall& call, std::uint16_t fallback) {
  // Counted from 1 here, because the number appears in the message: the first parameter is
  // "parameter 1".
  const std::uint16_t position = ++call.position;
  // An Integer parameter takes a whole number of its range: 2.7, -40000 or
  // 2^64 is refused naming the parameter, never cut into another count.
  const cJSON* next = cJSON_IsArray(call.cursor) ? call.cursor->child : call.cursor;
  // Only numbers are tested for range; any other kind of value goes to the reader below as it is.
  if (cJSON_IsNumber(next)) {
    const double v = next->valuedouble;
    // 2.7 fails because truncation gives 2, -40000 because it is below the range; 32767 still
    // passes.
    if (v != std::trunc(v) || v < -32768.0 || v > 32767.0) {
      NoteErrorDetail(call.session, "parameter " + std::to_string(position) + ": " + ShortestNumberText(v) +
                                        " is no whole number from -32768 to 32767");
      call.chunk->errorCode = script_error::kArgumentInvalid;
    }
  }
  // Read even after a refusal, so that the cursor moves past the argument and the next parameter
  // is not taken from the same place. A negative value comes back as its 16-bit pattern: -1 is
  // 65535.
  const auto value = static_cast<std::uint16_t>(JsonRpcArgInteger(call.session, call.note, &call.cursor, nullptr, fallback));
  // Any error already on the chunk gives 0, also one set by an earlier parameter.
  return call.chunk->errorCode == 0 ? value : 0;
}

// Moves the position along with the cursor, although it does not use it, so that a later text or
// number is still counted correctly.
std::uint32_t FaceTruth(FaceCall& call, std::uint32_t fallback) {
  ++call.position;
  return static_cast<std::uint32_t>(
      JsonRpcArgBool(call.session, call.note, &call.cursor, nullptr, static_cast<std::int32_t>(fallback)));
}

double FaceNumber(FaceCall& call, double fallback) {
  ++call.position;
  return JsonRpcArgDouble(call.session, call.note, &call.cursor, nullptr, fallback);
}

// Tells whether a path lies below the configured directory, judging by its text alone. The
// comparison is case-sensitive.
bool JsonRpcFileAllowed(std::string_view path) {
  const std::string directory = WithoutTrailingSeparator(Slashed(EnvString(kJsonRpcFileDirectorySetting)));
  // With no directory set, no file is allowed. A zero byte is refused because a C string would end
  // there, and the name used would differ from the one tested.
  if (directory.empty() || path.empty() || path.find('\0') != std::string_view::npos) return false;
  const std::string file = Slashed(path);
  if (ClimbsOut(file)) return false;
  // The closing slash makes the prefix end at a component: with "/data" as directory, "/data/x"
  // passes and "/data2/x" does not. The root already ends in a slash.
  const std::string prefix = directory == "/" ? directory : directory + "/";
  // The path has to be longer than the prefix, so the directory itself, "/data/", is refused.
  return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0;
}

std::int32_t JSONDispatchRTChunkMethod(KeldoSession* session, KeldoRTItem*, KeldoRTChunk* chunk,
                                       std::uint32_t memberId, const cJSON* params) {
  // Without parameters or a chunk there is nothing to run; the result is 0 and a chunk that was
  // given keeps its earlier error fields.
  if (params == nullptr || chunk == nullptr) return 0;
  // Both fields are cleared so that OutcomeCode judges this call and not an earlier one.
  chunk->errorCode = 0;
  chunk->status = 0;
  // Tested before the call is set up, which reads the note handle from the item.
  if (chunk->item == nullptr) {
    chunk->errorCode = script_error::kChunkNotDefined;
    return rpc::kNoItem;
  }
  // A chunk whose side is inside an event is not to be changed from here, so the call ends before
  // the append mode is touched.
  if (chunk->side != nullptr && chunk->side->inEvent != 0) {
    chunk->errorCode = script_error::kInsideEvent;
    return rpc::kInternalError;
  }
  const FaceEntry* entry = memberId >= kFirstFaceId && memberId <= kLastFaceId ? FindFace(memberId) : nullptr;
  // Members without a face (the other classes' members, the chunk's
  // properties) are not available over JSON-RPC.
  if (entry == nullptr) return rpc::kMethodNotFound;
  // Checked once for the whole parameter tree, before any face runs, so a bad number in a later
  // parameter cannot stop a method halfway.
  if (HoldsNumberOutOfRange(params)) {
    chunk->errorCode = script_error::kArgumentInvalid;
    return rpc::kInvalidParams;
  }
  if (ChunkSessionState* state = ChunkSessionOf(session != nullptr ? session : chunk->session()); state != nullptr)
    state->perCallFlag = 0;
  // The mode is stored in the chunk and stays there after the call, whereas call.append below
  // lasts for this call only.
  if (entry->mode == Mode::kAppend) chunk->appendMode = kAppendAfter;
  if (entry->mode == Mode::kInsert) chunk->appendMode = kInsertBefore;
  FaceCall call;
  call.chunk = chunk;
  // The faces work with the chunk's own session, even if the caller passed another one.
  call.session = chunk->session();
  call.note = chunk->item->noteHandle;
  call.cursor = params;
  call.id = memberId;
  // Members with kKeep get 1 as well; only the insert members get 0.
  call.append = entry->mode == Mode::kInsert ? 0 : 1;
  using chunk_member::kAppendRow;
  using chunk_member::kInsertRow;
  // Row methods make sense only with a table or a row as target. Any other target sets an error
  // without running the face, and OutcomeCode answers it as an internal error.
  if ((memberId == kAppendRow || memberId == kInsertRow) && chunk->targetType != kTargetTable &&
      chunk->targetType != kTargetRow) {
    chunk->errorCode = script_error::kMethodInvalidWithTarget;
  } else {
    entry->face(call);
  }
  // Comes before NoteOwnFailure, which adds a general text only when no reason has been noted yet.
  NoteRefusedTarget(chunk);
  const std::int32_t code = OutcomeCode(chunk);
  if (code == rpc::kInternalError) NoteOwnFailure(chunk);
  return code;
}

}  // namespace vorta
