// Script wrappers of the table, cell, target-property, HTML attribute and sort
// methods: argument checks, then the operation-layer entry or the executor run. The
// engine's failures stay in Status; only argument faults are raised.
#include <cctype>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_target_kinds.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

using chunk_member::kChangeTable;
using chunk_member::kSetTargetProperties;
constexpr std::uint32_t kMaxPropertiesLength = 65535;

// The reader's text (none: empty) as the String result.
void SetResultString(KeldoRTChunk* chunk, RsxMethodCall* call, const char* text) {
  SetTextResult(chunk, call, text != nullptr ? std::string_view(text) : std::string_view());
}

// A text the records hold (an HTML attribute, a table's properties) is in
// the platform's set, as the renderer reads it: the script gets it in its
// own.
void SetResultFromPlatform(KeldoRTChunk* chunk, RsxMethodCall* call, const char* text) {
  const std::string host =
      TranslatedCopy(chunk->session(), text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0, true);
  SetResultString(chunk, call, host.c_str());
}

// The String at `index` in `slot`; null when absent or not a String.
const char* TextArg(KeldoRTChunk* chunk, RsxMethodCall* call, int index, int slot) {
  const RsxValue* value = ChunkArg(call, index);
  return IsTextArg(value) ? ConvertArgText(chunk, slot, value, nullptr) : nullptr;
}

}  // namespace

bool RefusedWithoutTable(KeldoRTChunk* chunk, const char* member) {
  const auto kind = static_cast<ElementKind>(chunk->targetType);
  if (kind == ElementKind::Table || kind == ElementKind::Row || kind == ElementKind::Column ||
      KeldoRTChunk::GetCount(chunk, "Table") > 0)
    return false;
  NoteFailure(chunk->session(), chunk->definition != nullptr ? chunk->definition : "",
              std::string(member) + " changes a table, and the chunk holds none");
  chunk->errorCode = script_error::kMethodInvalidWithTarget;
  return true;
}

// MergeCells(Top, Left, Bottom, Right): a truth value.
Status WrapMergeCells(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const auto at = [call](int index) { return static_cast<std::uint16_t>(ShortArg(ChunkArg(call, index))); };
  SetTruthResult(call, KeldoRTChunk::MergeCells(chunk, at(1), at(2), at(3), at(4)));
  return chunk->status;
}

Status WrapSplitCells(KeldoRTChunk* chunk, RsxMethodCall*) {
  if (RefusedWithoutTable(chunk, "SplitCells")) return 0;
  KeldoRTChunk::SplitCells(chunk);
  return chunk->status;
}

// SetCellBorders(Top?, Bottom?, Left?, Right?): an absent edge stays as it is.
Status WrapSetCellBorders(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string edges[4];
  const char* texts[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (const char* text = TextArg(chunk, call, i, 1); text != nullptr) {
      edges[i] = text;
      texts[i] = edges[i].c_str();
    }
    ReleaseChunkArgs(chunk, 1, 1);
  }
  KeldoRTChunk::SetCellBorders(chunk, texts[0], texts[1], texts[2], texts[3]);
  return chunk->status;
}

// SetCellColor(Color): a colour that does not parse runs nothing and
// raises nothing.
Status WrapSetCellColor(KeldoRTChunk* chunk, RsxMethodCall* call) {
  if (RefusedWithoutTable(chunk, "SetCellColor")) return 0;
  const char* text = TextArg(chunk, call, 0, 1);
  if (text != nullptr) {
    std::string color(text);
    for (char& c : color) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    KeldoRTChunk::SetCellColor(chunk, color.c_str());
  }
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// SetTargetProperties(TargetType, Properties): a table goes through the
// table change, any other kind through the target change.
Status WrapSetTargetProperties(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* type = TextArg(chunk, call, 0, 1);
  const auto kind = static_cast<std::uint16_t>(ElementKindFromPrefix(type != nullptr ? type : ""));
  std::uint32_t length = 0;
  const RsxValue* value = ChunkArg(call, 1);
  const char* given = IsTextArg(value) ? ConvertArgText(chunk, 2, value, &length) : nullptr;
  const std::string properties(given != nullptr ? given : "", given != nullptr ? length : 0);
  if (!IsTextArg(value) || properties.size() > kMaxPropertiesLength) {
    chunk->errorCode = script_error::kArgumentInvalid;  // never run on a cut or missing text
    ReleaseChunkArgs(chunk, 1, 2);
    return 0;
  }
  chunk->status = 0;
  ExecuteChunkOperation(chunk, kind == target_kind::kTable ? kChangeTable : kSetTargetProperties, kind,
                        static_cast<std::uint32_t>(properties.size()), 0, 0, properties.c_str(), nullptr, nullptr,
                        nullptr);
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// Sort(SortBy?, NumericSort?, ReverseSort?)
Status WrapSort(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* keyKind = TextArg(chunk, call, 0, 1);
  const std::uint32_t numeric = ShortArg(ChunkArg(call, 1)) != 0 ? 1 : 0;
  const std::uint32_t reverse = ShortArg(ChunkArg(call, 2)) != 0 ? 1 : 0;
  chunk->status = KeldoRTChunk::Sort(chunk, keyKind, numeric, reverse);
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// SortByRow(Row, SkipTitle?, NumericSort?, ReverseSort?, Properties?):
// Row 0 is refused, and so is a target that is not a table.
Status WrapSortByRow(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const std::int16_t row = ShortArg(ChunkArg(call, 0));
  if (row == 0) {
    NoteErrorDetail(chunk->session(), "Row is 0; it counts from 1");
    chunk->errorCode = script_error::kArgumentInvalid;
    return 0;
  }
  if (chunk->targetType != target_kind::kTable) {
    chunk->errorCode = script_error::kMethodInvalidWithTarget;
    return 0;
  }
  const std::uint32_t skipTitle = ShortArg(ChunkArg(call, 1)) != 0 ? 1 : 0;
  const std::uint32_t numeric = ShortArg(ChunkArg(call, 2)) != 0 ? 1 : 0;
  const std::uint32_t reverse = ShortArg(ChunkArg(call, 3)) != 0 ? 1 : 0;
  const char* options = TextArg(chunk, call, 4, 1);
  chunk->status =
      KeldoRTChunk::SortByRow(chunk, static_cast<std::uint16_t>(row), skipTitle, numeric, reverse, options);
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// GetCellBorder(BorderEdge) As String: no result for an edge that is not a String.
Status WrapGetCellBorder(KeldoRTChunk* chunk, RsxMethodCall* call) {
  if (const char* edge = TextArg(chunk, call, 1, 1); edge != nullptr)
    SetResultString(chunk, call, KeldoRTChunk::GetCellBorder(chunk, edge));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// GetTargetProperties(TargetType, PropertyName?) As String
Status WrapGetTargetProperties(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* type = TextArg(chunk, call, 1, 1);
  const char* name = TextArg(chunk, call, 2, 2);
  SetResultFromPlatform(chunk, call, KeldoRTChunk::GetTargetProperties(chunk, type, name));
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// GetTableProperties(PropertyName?) As String
Status WrapGetTableProperties(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* name = TextArg(chunk, call, 1, 1);
  SetResultFromPlatform(chunk, call, KeldoRTChunk::GetTablePropertyByName(chunk, name));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// GetHTMLValue(Tagname, TargetType?) As String: no result for a tag name
// that is not a String.
Status WrapGetHTMLValue(KeldoRTChunk* chunk, RsxMethodCall* call) {
  if (const char* tag = TextArg(chunk, call, 1, 1); tag != nullptr)
    SetResultFromPlatform(chunk, call, KeldoRTChunk::GetHTMLValue(chunk, tag, TextArg(chunk, call, 2, 2)));
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// SetHTMLValue(Tagname, Value, TargetType?): an unknown tag name runs
// nothing. The value goes into the record in the platform's set.
Status WrapSetHTMLValue(KeldoRTChunk* chunk, RsxMethodCall* call) {
  if (const char* tag = TextArg(chunk, call, 0, 1); tag != nullptr) {
    const char* value = TextArg(chunk, call, 1, 2);
    const std::string platform = TranslatedCopy(chunk->session(), value != nullptr ? value : "",
                                                value != nullptr ? std::strlen(value) : 0, false);
    KeldoRTChunk::SetHTMLValue(chunk, tag, platform.c_str(), TextArg(chunk, call, 2, 3));
    // A table made without HTML attributes, a border or tabs has no
    // extension group that a table attribute's record could stand in.
    if (chunk->status == lib::kNotSupported && chunk->errorCode == 0) {
      NoteFailure(chunk->session(), chunk->definition != nullptr ? chunk->definition : "",
                  "SetHTMLValue: the table has no place for a table attribute; a table gets one when "
                  "AppendTable's TableProperties give it an HTML attribute (TableHTMLID='...', say)");
      chunk->errorCode = script_error::kMethodInvalidWithTarget;
    }
  }
  ReleaseChunkArgs(chunk, 1, 3);
  return chunk->status;
}

}  // namespace vorta
