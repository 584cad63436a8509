// The operation-layer entries that sort a target's elements or a table's
// rows, replace text (also from a JSON object), keep attachments and
// graphics up to date, and set up and retype fields.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_target_kinds.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "script/session/json_services.h"

#include <cjson/cJSON.h>

namespace vorta {

namespace {

// Options SecondaryCol1= to SecondaryCol5= (or SecondaryRow1= to SecondaryRow5=) are read; higher
// numbers are ignored.
constexpr int kSecondaryKeys = 5;
using chunk_member::kRefreshAttachmentIcon;
using chunk_member::kRenameAttachment;
using chunk_member::kResetGraphicDimensions;

// The words that tell the sort operation its manner; null, not an empty text, when neither flag is
// set.
const char* SortWords(bool numeric, bool reverse) {
  if (numeric) return reverse ? "Reverse Numeric" : "Numeric";
  return reverse ? "Reverse" : nullptr;
}

// TEXT must match as a whole, while the other kinds need only begin the text, so that what follows
// the word is handed on too. The caller's own pointer may come back, and must stay valid until the
// keys are collected.
const char* SortKeyKind(const KeldoRTChunk* chunk, const char* kind) {
  if (kind != nullptr && (AsciiEqualNoCase(kind, "TEXT") || AsciiStartsWithNoCase(kind, "SECTION") ||
                          AsciiStartsWithNoCase(kind, "OLEFileName") || AsciiStartsWithNoCase(kind, "BUTTON")))
    return kind;
  // A missing or unknown kind is no error: the key then follows from the type of the chunk's
  // target.
  switch (chunk->targetType) {
    case target_kind::kSection: return "SECTION";
    case target_kind::kOle: return "OLEFILENAME";
    case target_kind::kButton: return "BUTTON";
    default: return "TEXT";
  }
}

// One pass of a row sort: the keys of column (or row) `index`, then the
// sort of the rows by them.
void SortRowsBy(KeldoRTChunk* chunk, std::uint32_t index, std::uint32_t skipTitle, std::uint32_t titleRows,
                const char* keySource, bool numeric, bool reverse, const char* options) {
  // The first operation gathers the keys and the second sorts by them, so a failure while
  // gathering must keep the sort from running.
  ExecuteChunkOperation(chunk, op::kCollectRowSortKeys, index, skipTitle, titleRows, 0, nullptr, keySource, nullptr,
                        nullptr);
  if (chunk->status == 0)
    ExecuteChunkOperation(chunk, op::kSort, 0, 0, 0, 0, SortWords(numeric, reverse), options, "Row *", chunk);
}

bool OptionYes(KeldoSession* session, const char* options, const char* name) {
  return OptionIsYes(session, options, name);
}

// The options reach the operation through the session, so handOver has to live until the operation
// has run. When it cannot be set up, the answer is lib::kNoMemory while chunk->status stays 0;
// callers must go by the returned value.
Status RunUpkeep(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t a2, const char* a7, const char* options) {
  chunk->status = 0;
  const OptionHandOver handOver(chunk->session(), options);
  if (!handOver.ok()) return lib::kNoMemory;
  ExecuteChunkOperation(chunk, op, a2, 0, 0, 0, nullptr, a7, nullptr, nullptr);
  return chunk->status;
}

}  // namespace

// The bits are 1 for text, 2 for non-text, 4 for formulas, 8 for hide-when and 16 for URLs. Words
// are searched for anywhere in the filter, so "FORMULA,URL" gives 4 + 16 = 20. No filter means
// text alone, and a filter without a known word gives 0. Unless anyCase is set the words must be
// in capitals.
std::uint32_t ReplaceFilterBits(const char* filter, bool anyCase) {
  if (filter == nullptr || filter[0] == '\0') return 1;
  std::string text(filter);
  if (anyCase)
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // All five bits together: 1 + 2 + 4 + 8 + 16.
  if (text.find("EVERYTHING") != std::string::npos) return 31;
  std::uint32_t bits = 0;
  if (text.find("NONTEXT") != std::string::npos) bits |= 2;
  if (text.find("FORMULA") != std::string::npos) bits |= 4;
  if (text.find("HIDEWHEN") != std::string::npos) bits |= 8;
  if (text.find("URL") != std::string::npos) bits |= 16;
  const std::size_t at = text.find("TEXT");
  if (at != std::string::npos && (at == 0 || text[at - 1] != 'N')) bits |= 1;
  return bits;
}

// Collects the keys of the elements, then sorts by them if that left no status. Unlike SortByRow,
// it hands lib::kNothingToSort on to the caller.
Status KeldoRTChunk::Sort(KeldoRTChunk* chunk, const char* keyKind, std::uint32_t numeric, std::uint32_t reverse) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kCollectSortKeys, 0, 0, 0, 0, nullptr, SortKeyKind(chunk, keyKind), nullptr,
                        nullptr);
  if (chunk->status == 0)
    ExecuteChunkOperation(chunk, op::kSort, 0, 0, 0, 0, SortWords(numeric != 0, reverse != 0), nullptr, nullptr,
                          chunk);
  return chunk->status;
}

// Sorts a table by several keys through one full sort per key, the least important first and the
// main key `row` last. This relies on each sort keeping rows with equal keys in the order of the
// pass before. With row 2, SecondaryCol1=3 and SecondaryCol2=4, the passes use the indexes 3, 2
// and 1.
Status KeldoRTChunk::SortByRow(KeldoRTChunk* chunk, std::uint16_t row, std::uint32_t skipTitle,
                               std::uint32_t numeric, std::uint32_t reverse, const char* options) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  chunk->status = 0;
  // The refusal shows only in the returned value, as chunk->status has just been cleared.
  if (chunk->targetType != target_kind::kTable) return script_error::kMethodInvalidWithTarget;
  // WorkText is shared scratch space that each option lookup through value overwrites, so a value
  // has to be used or copied before the next lookup.
  char* value = session->WorkText;
  const char* keySource = "TEXT";
  if (options != nullptr && GetOption(options, "SortBy=", value) != 0 &&
      (AsciiEqualNoCase(value, "TabLabel") || AsciiEqualNoCase(value, "RowLabel")))
    keySource = "TabLabel";
  std::uint32_t titleRows = 1;
  if (options != nullptr && GetOption(options, "TitleRows=", value) != 0) {
    // One title row is assumed without the option. TitleRows=0, or a value that is no number,
    // leaves no title to skip and so overrides skipTitle.
    titleRows = static_cast<std::uint16_t>(std::strtol(value, nullptr, 10));
    if (titleRows == 0) skipTitle = 0;
  }
  char* name = session->OptionText;
  for (int k = kSecondaryKeys; k >= 1 && chunk->status == 0 && options != nullptr; --k) {
    std::snprintf(name, kSessionTextSize, "SecondaryCol%d=", k);
    // The column option wins over the row option of the same number. If both are missing only this
    // key is left out, so the numbers may have gaps.
    if (GetOption(options, name, value) == 0) {
      std::snprintf(name, kSessionTextSize, "SecondaryRow%d=", k);
      if (GetOption(options, name, value) == 0) continue;
    }
    // Taken out of WorkText before the lookups for reverse and numeric can overwrite it.
    const long column = std::strtol(value, nullptr, 10);
    std::snprintf(name, kSessionTextSize, "SecondaryReverse%d=", k);
    const bool keyReverse = OptionYes(session, options, name);
    std::snprintf(name, kSessionTextSize, "SecondaryNumeric%d=", k);
    const bool keyNumeric = OptionYes(session, options, name);
    // The options count from 1 and the operation from 0: SecondaryCol1=3 sorts by index 2.
    SortRowsBy(chunk, static_cast<std::uint32_t>(column - 1), skipTitle, titleRows, keySource, keyNumeric,
               keyReverse, options);
  }
  if (chunk->status == 0)
    SortRowsBy(chunk, static_cast<std::uint32_t>(row) - 1, skipTitle, titleRows, keySource, numeric != 0,
               reverse != 0, options);
  // Having nothing to sort counts as success; other failures are passed on.
  if (chunk->status == lib::kNothingToSort) chunk->status = 0;
  return chunk->status;
}

// An empty replacement is accepted, a null one is not. The operation takes the replacement before
// the target, the reverse of the parameters here, so lengths and texts must be swapped together.
// The filter words must be in capitals.
Status KeldoRTChunk::ReplaceText(KeldoRTChunk* chunk, const char* target, std::uint16_t targetLength,
                                 const char* replacement, std::uint16_t replacementLength, const char* filter) {
  if (chunk == nullptr) return lib::kMissing;
  if (target == nullptr || replacement == nullptr) return script_error::kArgumentInvalid;
  const std::uint32_t bits = ReplaceFilterBits(filter, false);
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kReplaceText, replacementLength, targetLength, bits, 0, replacement, target,
                        nullptr, nullptr);
  return chunk->status;
}

Status KeldoRTChunk::ReplaceTextWithJSON(KeldoRTChunk* chunk, const char* json, const char* options,
                                         const char* filter) {
  if (chunk == nullptr || chunk->item == nullptr || chunk->item->state == nullptr) return lib::kInvalid;
  if (json == nullptr || json[0] == '\0') return script_error::kArgumentInvalid;
  if (RefuseJsonNul(chunk, json)) return lib::kInvalid;
  const std::uint32_t bits = ReplaceFilterBits(filter, false);
  chunk->status = 0;
  char* errorReply = nullptr;
  cJSON* root = ParseJsonOrErrorReply(chunk->session(), json, &errorReply);
  if (root == nullptr) {
    // Nothing can be replaced: the call fails, saying why the text is not read.
    KeldoFree(chunk->session(), __LINE__, "chunksort", errorReply);
    // The parser's reply has been released unread; the script learns of the bad text through this
    // error code, and the caller through lib::kInvalid.
    chunk->errorCode = script_error::kArgumentInvalid;
    return lib::kInvalid;
  }
  const Status status =
      CurrentJsonServices().replaceDelimitedTextWithJson(chunk, root, options, static_cast<std::uint16_t>(bits));
  // The parsed tree belongs to this method and is freed whatever the replacement answered. That
  // answer is returned without being copied into chunk->status here.
  cJSON_Delete(root);
  return status;
}

Status KeldoRTChunk::RefreshAttachmentIcon(KeldoRTChunk* chunk, std::uint32_t iconFlag, const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  return RunUpkeep(chunk, kRefreshAttachmentIcon, iconFlag, nullptr, options);
}

Status KeldoRTChunk::ResetGraphicDims(KeldoRTChunk* chunk, std::uint32_t useImageData, const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  return RunUpkeep(chunk, kResetGraphicDimensions, useImageData, nullptr, options);
}

Status KeldoRTChunk::RenameAttachment(KeldoRTChunk* chunk, const char* displayName, const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  // The records hold the platform's set, and so the name the icon shows
  // and OriginalFileName read back.
  const std::string name = displayName != nullptr
                               ? TranslatedCopy(chunk->session(), displayName, std::strlen(displayName), false)
                               : std::string();
  // A null name is passed on as null and not as an empty text, so the operation can tell the two
  // apart. The translated copy lives until the call is over.
  return RenameAttachmentWithFlag(chunk, displayName != nullptr ? name.c_str() : nullptr,
                                  AttachmentIconFlag(chunk->session(), options), options);
}

// The name must already be in the platform's set, for nothing is translated here; RenameAttachment
// does that before it calls.
Status KeldoRTChunk::RenameAttachmentWithFlag(KeldoRTChunk* chunk, const char* displayName, std::uint32_t iconFlag,
                                              const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  return RunUpkeep(chunk, kRenameAttachment, iconFlag, displayName, options);
}

Status KeldoRTChunk::SetWebEditorField(KeldoRTChunk* chunk, std::uint32_t flag, const char* options, char* output,
                                       std::size_t outputSize) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  // The operation's answer is read from the session's OptionText. It is copied to output whatever
  // the status, cut to the room given and zero-terminated, so the status must be checked before
  // output is used.
  const Status status = RunUpkeep(chunk, op::kWebEditorField, flag, nullptr, options);
  // The caller's room, never more: the answer is a field name.
  if (output != nullptr && outputSize > 0) std::snprintf(output, outputSize, "%s", chunk->session()->OptionText);
  return status;
}

// Only the name and its length go to the operation. A null or empty name is refused before
// chunk->status is touched.
Status KeldoRTChunk::ChangeNamedFieldType(KeldoRTChunk* chunk, const char* fieldName) {
  if (chunk == nullptr) return lib::kMissing;
  if (fieldName == nullptr || fieldName[0] == '\0') return lib::kMissing;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kFieldMark, static_cast<std::uint32_t>(std::strlen(fieldName)), 0, 0, 0, fieldName,
                        nullptr, nullptr, nullptr);
  return chunk->status;
}

}  // namespace vorta
