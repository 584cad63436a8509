// The script wrappers of the body methods: import files, HTML, form, page
// and subform bodies, other chunks and items, rendered notes, MIME parts,
// and sub-chunks. Each unpacks its arguments (chunk_args.h) and runs the
// operation-layer entry or the executor; the dispatcher has set the mode.
#include <cstring>
#include <string>
#include <utility>

#include "foundation/base/charsets.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/converter.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

using chunk_member::kAppendMIMEPart;
constexpr std::uint16_t kUtf8 = 171;
constexpr std::uint16_t kPlatformToCharset = 0x90;
constexpr std::size_t kMaxConvertible = 0xFFFFFFFFu;

bool IsObjectArg(const RsxValue* value) { return value != nullptr && (value->type & rsx_type::kObject) != 0; }

// The connected item an object argument holds, or null.
KeldoRTItem* ItemArg(const RsxValue* value) {
  if (!IsObjectArg(value) || value->v.object == nullptr) return nullptr;
  auto* object = static_cast<RSXBase*>(value->v.object);
  return object->classNumber() == class_number::kItem ? static_cast<KeldoRTItem*>(object) : nullptr;
}

bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// The character set an inline HTML text is read in: "Charset=", else
// "CharEncoding=", else UTF-8.
std::uint16_t InlineCharset(KeldoSession* session, const char* options) {
  if (!HasText(options)) return kUtf8;
  char* value = session->WorkText;
  value[0] = '\0';
  if (GetOption(options, "Charset=", value) == 0 || value[0] == '\0') {
    value[0] = '\0';
    GetOption(options, "CharEncoding=", value);
  }
  return value[0] != '\0' ? CharsetIdFromName(value, kUtf8) : kUtf8;
}

// The inline source in its character set; false (the source as it is)
// when it cannot be converted whole.
bool ConvertInlineHtml(KeldoSession* session, const std::string& platform, std::uint16_t charset,
                       std::string* out) {
  CharsetConverter converter;
  if (CharsetConverterOpen(charset, &converter) != 0) return false;
  // Room for the whole page: a page cut at a fixed size would fail to
  // convert and be read in the platform's set instead.
  if (platform.size() > (kMaxConvertible - 1024) / 2) return false;
  const auto room = static_cast<std::uint32_t>(platform.size() * 2 + 1024);
  out->assign(room, '\0');
  std::uint32_t length = room;
  const Status status = CharsetConvert(converter, kPlatformToCharset, platform.data(),
                                       static_cast<std::uint32_t>(platform.size()), out->data(), &length);
  CharsetConverterFree(&converter);
  (void)session;
  if (status != 0) return false;
  // The page is held through the whole import: not in twice its room.
  out->resize(length);
  out->shrink_to_fit();
  return true;
}

// A note named by a NoteID text that holds no note id: the call fails
// naming the database and the text.
void RaiseNoNoteId(KeldoRTChunk* chunk, const char* path, const char* idText) {
  NoteFailure(chunk->session(), path, "the NoteID '" + std::string(HasText(idText) ? idText : "") + "' is no note id");
  chunk->errorCode = script_error::kApiError;
}

}  // namespace

std::string HtmlSourceText(KeldoSession* session, const char* kind, std::string_view source, const char* options) {
  if (kind == nullptr || StrFindNoCase(kind, "line") == nullptr) return std::string(source);
  const std::uint16_t charset = InlineCharset(session, options != nullptr ? options : "");
  std::string platform;
  if (PlatformArgText(session, source, &platform) != 0) platform.assign(source);
  std::string converted;
  if (!ConvertInlineHtml(session, platform, charset, &converted)) converted = std::move(platform);
  return converted;
}

// AppendImportFile(Pathname, DocTypeOverride?).
Status WrapAppendOrInsertImportFile(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* path = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const char* format = ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr);
  KeldoRTChunk::AppendImportFile(chunk, path, format);
  ReportUnreadableSource(chunk, path);
  ReleaseChunkArgs(chunk, 1, 2);
  return FinishContentCall(chunk);
}

// AppendHTML(SourceType, Source, Properties?).
Status WrapAppendOrInsertHTML(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  KeldoSession* session = chunk->session();
  const char* kind = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  const RsxValue* sourceArg = ChunkArg(call, 1);
  if (!IsTextArg(sourceArg)) {
    ReleaseChunkArgs(chunk, 1, 1);
    return chunk->status;
  }
  std::uint32_t length = 0;
  const char* source = ConvertArgText(chunk, 2, sourceArg, &length);
  const RsxValue* properties = ChunkArg(call, 2);
  const char* options = call->count > 2 && IsTextArg(properties) ? ConvertArgText(chunk, 3, properties, nullptr)
                                                                 : "";
  if (options == nullptr) options = "";
  std::string converted;
  if (source != nullptr) {
    converted = HtmlSourceText(session, kind, std::string_view(source, length), options);
    source = converted.c_str();
    ReleaseChunkArgs(chunk, 2, 2);  // the argument's own copy is not needed through the import
  }
  // A failed import is the call's failure, never a success that did nothing.
  if (const Status s = KeldoRTChunk::AppendHTML(chunk, kind, source, options); s != 0 && chunk->status == 0)
    chunk->status = s;
  if (source != nullptr && HtmlSourceIsFile(kind)) ReportUnreadableSource(chunk, source);
  ReleaseChunkArgs(chunk, 1, 3);
  return FinishContentCall(chunk);
}

Status WrapAppendOrInsertFormBody(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* name = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  chunk->status = KeldoRTChunk::AppendOrInsertFormBody(chunk, name, chunk->appendMode);
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

Status WrapAppendOrInsertPageBody(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* name = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  chunk->status = KeldoRTChunk::AppendOrInsertPageBody(chunk, name, chunk->appendMode);
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

Status WrapAppendOrInsertSubformBody(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* name = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  chunk->status = KeldoRTChunk::AppendSubformBody(chunk, name, 0, chunk->appendMode);
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

// AppendRTChunk(Chunk, RespectParagraphStyles?).
Status WrapAppendOrInsertRTChunk(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 0;
  const RsxValue* sourceArg = ChunkArg(call, 0);
  KeldoRTChunk* source =
      IsObjectArg(sourceArg) ? ObjectChunk(static_cast<RSXBase*>(sourceArg->v.object)) : nullptr;
  if (source == nullptr || source->item == nullptr) {
    RsxRaiseError(chunk, script_error::kArgumentInvalid);
    return chunk->status;
  }
  const std::uint32_t respect = ShortArg(ChunkArg(call, 1)) != 0 ? 1 : 0;
  // A source without a target copies nothing and is no failure here.
  if (KeldoRTChunk::AppendOrInsertRTChunk(chunk, source, respect, chunk->appendMode) == lib::kNoItem) chunk->status = 0;
  return FinishContentCall(chunk);
}

// AppendRTItem(ServerOrRTItem, FilePath?, NoteID?, Fieldname?).
Status WrapAppendOrInsertRTItem(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 0;
  const RsxValue* first = ChunkArg(call, 0);
  if (IsObjectArg(first)) {
    KeldoRTItem* source = ItemArg(first);
    if (source == nullptr || source->isConnected == 0 || source->dbHandle == 0 || source->noteHandle == 0) {
      RsxRaiseError(chunk, script_error::kArgumentInvalid);
      return chunk->status;
    }
    ChunkSessionState* state = ChunkSessionOf(chunk->session());
    if (state == nullptr || !SetSourceItemName(state, source->fieldName)) {
      chunk->status = lib::kNoMemory;
      return chunk->status;
    }
    state->sourceDatabase = source->dbHandle;
    state->sourceNote = source->noteHandle;
    chunk->status = 0;
    ExecuteChunkOperation(chunk, op::kAppendRTItem, 0, 0, 0, 0, state->sourceItemName, nullptr, nullptr, nullptr);
    return chunk->status;
  }
  const char* server = ConvertArgText(chunk, 1, first, nullptr);
  const char* path = ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr);
  const char* idText = ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr);
  const char* field = ConvertArgText(chunk, 4, ChunkArg(call, 3), nullptr);
  NoteId id = 0;
  if (!HasText(path)) {
    // Nothing named: nothing run.
  } else if (!HasText(idText) || ReadIdText(idText, &id, nullptr) != IdTextKind::NoteId) {
    RaiseNoNoteId(chunk, path, idText);
  } else if (HasText(field)) {
    BringInFromNote(chunk, server, path, id, field, op::kAppendRTItem);
  }
  ReleaseChunkArgs(chunk, 1, 4);
  return FinishContentCall(chunk);
}

// AppendRenderedNote(Handle, RenderWithForm?, Properties?).
Status WrapAppendRenderedNote(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 0;
  const RsxValue* handle = ChunkArg(call, 0);
  if (handle == nullptr || handle->type != rsx_type::kLong || handle->v.longValue == 0 ||
      NoteGetDb(static_cast<NoteHandle>(handle->v.longValue)) == 0) {
    NoteFailure(chunk->session(), "Handle", "not the handle of an open document (a Long, as a document's Handle)");
    chunk->errorCode = script_error::kArgumentInvalid;
    return chunk->status;
  }
  const char* form = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  KeldoRTChunk::AppendRenderedNote(chunk, static_cast<NoteHandle>(handle->v.longValue), form, nullptr);
  ReleaseChunkArgs(chunk, 1, 1);
  return FinishContentCall(chunk);
}

// AppendMimePart(ServerOrRTItem, FilePath?, NoteID?, Fieldname?, HeaderFragment?).
Status WrapAppendOrInsertMimePart(KeldoRTChunk* chunk, RsxMethodCall* call) {
  ReleaseResultSlots(chunk);
  chunk->eventRetShort1 = 0;
  const RsxValue* first = ChunkArg(call, 0);
  if (IsObjectArg(first)) {
    // Only a document named by its database and note id is read here.
    NoteFailure(chunk->session(), "ServerOrRTItem",
                "an item is not taken: name the document by FilePath, NoteID and Fieldname");
    chunk->errorCode = script_error::kArgumentInvalid;
    return chunk->status;
  }
  const char* server = ConvertArgText(chunk, 1, first, nullptr);
  const char* path = ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr);
  const char* idText = path != nullptr ? ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr) : nullptr;
  NoteId id = 0;
  if (path == nullptr) {
    NoteFailure(chunk->session(), "FilePath", "required, and not given");
    chunk->errorCode = script_error::kArgumentInvalid;
  } else if (!HasText(idText) || ReadIdText(idText, &id, nullptr) != IdTextKind::NoteId) {
    RaiseNoNoteId(chunk, path, idText);
  } else {
    const char* field = ConvertArgText(chunk, 4, ChunkArg(call, 3), nullptr);
    const char* header = ConvertArgText(chunk, 5, ChunkArg(call, 4), nullptr);
    // The header fragment must be given; what it adds is not settled.
    if (field != nullptr && header != nullptr) {
      BringInFromNote(chunk, server, path, id, field, kAppendMIMEPart);
    } else {
      NoteFailure(chunk->session(), field == nullptr ? "Fieldname" : "HeaderFragment", "required, and not given");
      chunk->errorCode = script_error::kArgumentInvalid;
    }
  }
  ReleaseChunkArgs(chunk, 1, 5);
  return FinishContentCall(chunk);
}

// DefineSubChunk(Definition, NamedType?): a new chunk inside this one's target.
Status WrapDefineSubChunk(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* definition = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  KeldoRTChunk* made = definition != nullptr ? NewChunkFromDefinition(chunk, definition) : nullptr;
  ReleaseChunkArgs(chunk, 1, 1);
  if (made == nullptr) return chunk->status;
  const char* namedType = ConvertArgText(chunk, 2, ChunkArg(call, 2), nullptr);
  if (HasText(namedType)) SetChunkNamedType(made, namedType);
  ReleaseChunkArgs(chunk, 2, 2);
  ElementSpecClause* chain = made->side->compiledDefinition;
  if (chain != nullptr && chain->relation == ClauseRelation::Everything && chain->next != nullptr) {
    made->side->compiledDefinition = chain->next;
    chain->next = nullptr;
    FreeElementSpecList(made->session(), chain);
    ReprintChunkDefinition(made);
  }
  if (call->count > 0 && call->args != nullptr)
    RsxSetObject(call->args[0], ChunkObject(made), GetClassDescriptor(class_number::kChunk));
  return FinishContentCall(chunk);
}

}  // namespace vorta
