// Sub-chunks, removal and the change operations of the chunk's target,
// with the script wrappers of the change, convert, remove, export and
// extract methods.
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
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
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

using chunk_member::kChangeTable;
using chunk_member::kConvertBitmaps;
using chunk_member::kExportGraphic;
using chunk_member::kExtractOLEFile;
constexpr char kFileItem[] = "$FILE";

bool NoteHasFiles(const KeldoRTChunk* chunk) {
  if (chunk->item == nullptr || chunk->item->noteHandle == 0) return false;
  return ItemInfo(chunk->item->noteHandle, kFileItem, sizeof kFileItem - 1, nullptr, nullptr, nullptr, nullptr) == 0;
}

// A copy of the chain that names the same target by position only.
ElementSpecClause* CopyByPosition(KeldoSession* session, const ElementSpecClause* chain) {
  ElementSpecClause* head = nullptr;
  ElementSpecClause** tail = &head;
  for (const ElementSpecClause* c = chain; c != nullptr; c = c->next) {
    auto* copy = static_cast<ElementSpecClause*>(KeldoAllocate(session, __LINE__, "rtchunk", sizeof(ElementSpecClause), 1));
    if (copy == nullptr) {
      FreeElementSpecList(session, head);
      return nullptr;
    }
    new (copy) ElementSpecClause();
    copy->relation = c->relation;
    copy->kind = c->kind;
    copy->rangeCount = c->rangeCount;
    for (std::uint32_t i = 0; i < c->rangeCount && i < kMaxClauseRanges; ++i) {
      copy->rangeStart[i] = c->rangeStart[i];
      copy->rangeEnd[i] = c->rangeEnd[i];
    }
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

}  // namespace

KeldoRTChunk* NewChunkFromDefinition(KeldoRTChunk* chunk, const char* definition) {
  if (chunk == nullptr || chunk->item == nullptr || chunk->side == nullptr) return nullptr;
  KeldoSession* session = chunk->session();
  void* memory = RsxNewWithSession(chunk->context(), sizeof(KeldoRTChunk));
  if (memory == nullptr) return nullptr;
  auto* made = new (memory) KeldoRTChunk(session, nullptr);
  if (made->side == nullptr) {
    made->Destroy(1);
    return nullptr;
  }
  made->item = chunk->item;
  ElementSpecClause* chain = CopyByPosition(session, chunk->side->compiledDefinition);
  made->side->compiledDefinition = chain;
  std::uint32_t single = 0;
  ElementSpecClause* added =
      chain != nullptr ? ParseElementSpec(session, LastClause(chain), definition != nullptr ? definition : "", &single)
                       : nullptr;
  if (added == nullptr) {
    made->Destroy(1);
    return nullptr;
  }
  LastClause(chain)->next = added;
  made->side->singleTarget = (single != 0 && chunk->side->singleTarget != 0) ? 1 : 0;
  if (!ReprintChunkDefinition(made)) {
    made->Destroy(1);
    return nullptr;
  }
  return made;
}

Status KeldoRTChunk::Remove(KeldoRTChunk* chunk) {
  chunk->status = 0;
  ClearFoundTargets(chunk);
  // Attachments removed with the target need its last record known first.
  if (NoteHasFiles(chunk)) RunPropertyOperation(chunk, op::kLocate, op::kLastRecord);
  RunPropertyOperation(chunk, op::kRemove, 0);
  return chunk->status;
}

Status KeldoRTChunk::ChangeFont(KeldoRTChunk* chunk, const char* fontSpec, const char* matchFontSpec,
                                std::uint32_t includeNonText) {
  if (fontSpec == nullptr) return 0;
  chunk->status = 0;
  RunPropertyOperation(chunk, op::kChangeFont, includeNonText, 0, fontSpec, matchFontSpec);
  return chunk->status;
}

Status KeldoRTChunk::ChangeParagraph(KeldoRTChunk* chunk, const char* paragraphSpec, const char* matchSpec,
                                     std::uint32_t force) {
  if (paragraphSpec == nullptr) return 0;
  chunk->status = 0;
  RunPropertyOperation(chunk, op::kChangeParagraph, force, 0, paragraphSpec, matchSpec);
  return chunk->status;
}

Status KeldoRTChunk::ChangeTable(KeldoRTChunk* chunk, char* tableProperties, std::uint16_t length) {
  if (tableProperties == nullptr || length == 0) return 0;
  if (tableProperties[length] != '\0') tableProperties[length] = '\0';
  chunk->status = 0;
  RunPropertyOperation(chunk, kChangeTable, 0, 0, tableProperties);
  return chunk->status;
}

void KeldoRTChunk::ConvertBitmaps(KeldoRTChunk* chunk, const char* letters) {
  const bool all = letters == nullptr || letters[0] == '\0';
  chunk->status = 0;
  if (all || std::strchr(letters, 'S') != nullptr) {
    if (NoteHasFiles(chunk)) RunPropertyOperation(chunk, op::kGraphicStorageSet, kExportGraphic, 0, "inline");
    KeepItemRecordsRead(chunk);
  }
  if (!all && std::strchr(letters, 'B') == nullptr) return;
  chunk->status = 0;
  RunPropertyOperation(chunk, kConvertBitmaps, 0, 0, letters);
  KeepItemRecordsRead(chunk);
}

const char* KeldoRTChunk::ExportGraphic(KeldoRTChunk* chunk, const char* path, const char* formatOverride) {
  if (path == nullptr) {
    chunk->status = lib::kMissing;
    return nullptr;
  }
  chunk->status = 0;
  RunPropertyOperation(chunk, op::kGraphicStorageSet, kExportGraphic, 0, "inline");
  ConvertBitmaps(chunk, "");
  // A failed preparation is the export's failure. A chunk without a
  // picture answers an empty name, not what earlier work left.
  ResultText1(chunk->session())[0] = '\0';
  if (chunk->status == 0) RunPropertyOperation(chunk, kExportGraphic, 0, 0, path, formatOverride);
  return chunk->status == 0 ? ResultText1(chunk->session()) : nullptr;
}

Status KeldoRTChunk::ExtractOLEFile(KeldoRTChunk* chunk, const char* path, const char* properties) {
  if (path == nullptr) return lib::kMissing;
  chunk->status = 0;
  RunPropertyOperation(chunk, kExtractOLEFile, 0, 0, path, properties);
  return chunk->status;
}

// ---------------------------------------------------------------------------
// Script wrappers. Texts go on as the runtime converted them.

namespace {

// The optional text at `index` when the call reaches it and it is a String.
const char* OptionalText(KeldoRTChunk* chunk, RsxMethodCall* call, int index, int slot) {
  const RsxValue* value = ChunkArg(call, index);
  return IsTextArg(value) ? ConvertArgText(chunk, slot, value, nullptr) : nullptr;
}

void SetChangedResultText(KeldoRTChunk* chunk, RsxMethodCall* call, const char* text) {
  if (call->count == 0 || call->args == nullptr) return;
  RsxContext* context = chunk->context();
  RsxSetString(call->args[0], context->services->makeString(context, text, kRsxToNul, kRsxModeText));
}

}  // namespace

// ChangeFont(FontSpecs, MatchFontSpecs?, IncludeNonTextFlag?)
Status WrapChangeFont(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* spec = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const char* match = OptionalText(chunk, call, 1, 2);
  const std::uint32_t nonText = ShortArg(ChunkArg(call, 2)) != 0 ? 1 : 0;
  KeldoRTChunk::ChangeFont(chunk, spec, match, nonText);
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// ChangeLanguage(ISOLanguage, LanguageStyleName?, MatchISOLanguage?,
// MatchLanguageStyleName?): refused, as the language properties are.
Status WrapChangeLanguage(KeldoRTChunk* chunk, RsxMethodCall*) {
  RefuseLanguageChange(chunk, "ChangeLanguage");
  return 0;
}

// ChangeParagraph(ParagraphSpecs, MatchParagraphSpecs?, ForceSetFlag?)
Status WrapChangeParagraph(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* spec = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const char* match = OptionalText(chunk, call, 1, 2);
  const auto force = static_cast<std::uint16_t>(ShortArg(ChunkArg(call, 2)));
  KeldoRTChunk::ChangeParagraph(chunk, spec, match, force);
  ReleaseChunkArgs(chunk, 1, 2);
  return FinishElementCall(chunk);
}

// ChangeTable(TableProperties)
Status WrapChangeTable(KeldoRTChunk* chunk, RsxMethodCall* call) {
  if (RefusedWithoutTable(chunk, "ChangeTable")) return 0;
  std::uint32_t length = 0;
  char* text = ConvertArgText(chunk, 1, ChunkArg(call, 0), &length);
  if (length <= 65535) {
    KeldoRTChunk::ChangeTable(chunk, text, static_cast<std::uint16_t>(length));
  } else {
    chunk->errorCode = script_error::kArgumentInvalid;  // a longer text is refused, never cut
  }
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// ConvertBitmaps(Properties?)
Status WrapConvertBitmaps(KeldoRTChunk* chunk, RsxMethodCall* call) {
  KeldoRTChunk::ConvertBitmaps(chunk, OptionalText(chunk, call, 0, 1));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

Status WrapRemove(KeldoRTChunk* chunk, RsxMethodCall*) {
  KeldoRTChunk::Remove(chunk);
  return chunk->status;
}

// ChangeProperty names no change this library can make: it changes
// nothing and says so in the status rather than report a success.
Status WrapChangeProperty(KeldoRTChunk* chunk, RsxMethodCall*) {
  chunk->status = lib::kNotBuilt;
  return chunk->status;
}

// ChangeResource(ResourceType, ResourceName, Properties?). The engine has
// no step that rewrites a resource reference: the run changed nothing and
// answered as if it had, so the call fails naming the resource instead.
Status WrapChangeResource(KeldoRTChunk* chunk, RsxMethodCall* call) {
  for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(chunk, slot);
  const char* type = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const RsxValue* nameValue = ChunkArg(call, 1);
  if ((type == nullptr || type[0] == '\0' || AsciiEqualNoCase(type, "IMAGE")) && IsTextArg(nameValue)) {
    const char* name = ConvertArgText(chunk, 2, nameValue, nullptr);
    NoteFailure(chunk->session(), name != nullptr ? name : "",
                "a resource reference is not changed by this library: Remove the picture and AppendResource this one");
    chunk->status = lib::kNotBuilt;
    chunk->errorCode = script_error::kFeatureNotAvailable;
  }
  ReleaseChunkArgs(chunk, 1, 3);
  return chunk->status;
}

// ExportGraphic(Pathname, FormatOverride?) As String
Status WrapExportGraphic(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* path = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  const char* format = OptionalText(chunk, call, 2, 2);
  const char* written = KeldoRTChunk::ExportGraphic(chunk, path, format);
  if (written != nullptr) {
    SetChangedResultText(chunk, call, written);
  } else if (path != nullptr) {
    // A picture that could not be written is the script's error, naming
    // the file and the platform's reason.
    chunk->errorCode = script_error::kApiError;
    NoteFileError(chunk->session(), path, chunk->status);
  }
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// ExtractOLEFile(Pathname, Properties?) As String
Status WrapExtractOLEFile(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* path = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  const char* properties = OptionalText(chunk, call, 2, 2);
  KeldoSession* session = chunk->session();
  // The answer is the name the run leaves; what an earlier call left in the
  // buffer is no file written.
  ResultText1(session)[0] = '\0';
  chunk->status = KeldoRTChunk::ExtractOLEFile(chunk, path, properties);
  if (ResultText1(session)[0] == '\0' && chunk->errorCode == 0) {
    NoteFailure(session, path != nullptr ? path : "", "no embedded object of the chunk can be written to a file");
    chunk->errorCode = script_error::kFeatureNotAvailable;
  }
  SetChangedResultText(chunk, call, ResultText1(session));
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

}  // namespace vorta
