// The operation-layer entries that bring whole bodies to the chunk's
// target: imported files, HTML, the bodies of forms, pages and subforms,
// other items, other chunks and rendered notes. Most prepare with the
// engine's operation 37, which leaves the item's highest paragraph id as
// the base the insertion numbers its paragraphs after.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/data/database.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/connect/mime_reading.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/error_table.h"
#include "script/session/session_json.h"

namespace vorta {

namespace {

using chunk_member::kAppendRenderedNote;
constexpr std::uint32_t kPrepareBody = 2;
constexpr std::uint32_t kPrepareContent = 3;
constexpr std::uint32_t kPrepareNote = 5;
constexpr std::uint16_t kDefaultFormClass = 0x8004;
// The limit counts the name without its terminator, so a buffer for it needs one byte more.
constexpr std::uint16_t kFormNameLimit = 131;

// The examination leaves its answer in the session state and not in a return value; without a
// session state the base is 0. Callers clear chunk->status afterwards, so that the status they go
// on to read is the insertion's and not this step's.
std::uint16_t Prepare(KeldoRTChunk* chunk, std::uint32_t a2) {
  ExecuteChunkOperation(chunk, op::kExamineTarget, a2, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  const ChunkSessionState* state = ChunkSessionOf(chunk->session());
  return state != nullptr ? state->paragraphIdBase : 0;
}

// The shared path of form, page and subform bodies, and the first half of AppendRenderedNote. A
// null or empty name is a success that does nothing: it returns before the mode, the base or the
// status is touched.
Status RunBodyOperation(KeldoRTChunk* chunk, std::uint16_t op, const char* name, std::uint32_t computed, std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  if (name == nullptr || name[0] == '\0') return 0;
  // The mode is kept on the chunk and not passed to the operation, so it is set before both the
  // prepare and the insertion, and put back afterwards. A mode left at kInsertBefore would turn
  // the chunk's next append into an insert.
  chunk->appendMode = append;
  const std::uint16_t base = Prepare(chunk, kPrepareBody);
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op, base, 0, 0, computed, name, nullptr, nullptr, chunk);
  chunk->appendMode = kAppendAfter;
  // A design the database does not hold fails naming it: nothing came in.
  if (chunk->status != 0 && chunk->errorCode == 0) {
    // The parameter op does not get in the way of op::kAppendFormBody: a name in front of :: is
    // looked up among namespaces and types only.
    const char* kind = op == op::kAppendFormBody ? "form" : op == op::kAppendPageBody ? "page" : "subform";
    NoteFailure(chunk->session(), FromPlatform(name),
                std::string("no ") + kind + " of the database can be read by this name: " +
                    std::string(StatusTextView(chunk->status)));
    // Set only where no error code was there before, so a more exact code from the operation
    // stays.
    chunk->errorCode = script_error::kArgumentInvalid;
  }
  return chunk->status;
}

// The code of a source type, which AppendHTML hands on to the import. A missing or empty type
// counts as FILE, and -1 marks a type that is not known, to be told apart from the valid 0 of
// NONE.
int HtmlKind(const char* kind) {
  if (kind == nullptr || kind[0] == '\0') return 1;
  if (AsciiEqualNoCase(kind, "URL")) return 2;
  if (AsciiEqualNoCase(kind, "FILE")) return 1;
  if (AsciiEqualNoCase(kind, "BodyContext")) return 4;
  // Matched by its first two letters, in either case: "Inline", "INLINE" and a bare "in" all give
  // 3.
  if (AsciiStartsWithNoCase(kind, "IN")) return 3;
  if (AsciiEqualNoCase(kind, "NONE")) return 0;
  return -1;
}

// The form a note names, else the database's default form; empty when
// neither is found.
void FindRenderForm(NoteHandle note, DbHandle db, char* out) {
  // Emptied first, so that each early return below leaves an empty name, which the caller takes as
  // no form found.
  out[0] = '\0';
  if (ItemGetText(note, "Form", out, kFormNameLimit) > 0 && out[0] != '\0') return;
  // Emptied once more, so that nothing from a read that gave no usable name can pass for one.
  out[0] = '\0';
  NoteId formId = 0;
  if (DesignLookup(db, "", kDefaultFormClass, nullptr, &formId) != 0) return;
  NoteHandle form = 0;
  if (NoteOpen(db, formId, 0, &form) != 0) return;
  ItemGetText(form, "$TITLE", out, kFormNameLimit);
  // A title can carry aliases after a bar, and only the part before the first bar is the name:
  // "Order|ord" becomes "Order".
  if (char* bar = std::strchr(out, '|'); bar != nullptr) *bar = '\0';
  NoteClose(form);
}

// The source chunk's target copied to this chunk's target (546 in the
// status when the source has none).
void CopyChunkTarget(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase) {
  chunk->eventRetShort1 = 0;
  ClearFoundTargets(chunk);
  // With keepBase set no examination is run, and the append below numbers from whatever base the
  // session state already holds.
  if (keepBase == 0) Prepare(chunk, kPrepareContent);
  // The prepare may itself record found targets, so they are cleared again. The locate below runs
  // on the source but its result is read through this chunk, and a leftover target would pass for
  // the source's own.
  ClearFoundTargets(chunk);
  // A source of another item connected in MIME form is read as rich text
  // for the whole copy, and is stored afterwards as it was.
  std::optional<MimeAsRichText> reading;
  if (source->item != chunk->item) reading.emplace(source->item);
  ExecuteChunkOperation(source, op::kLocate, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  chunk->status = 0;
  const ChunkSessionState* state = ChunkSessionOf(chunk->session());
  // Both conditions matter: without a session state there is no base to number from, and that case
  // too ends as kNoItem.
  if (FoundTarget(chunk, 0) != 0 && state != nullptr) {
    ExecuteChunkOperation(chunk, op::kAppendRTChunk, state->paragraphIdBase, keepBase, 0, 0, nullptr, nullptr, nullptr,
                          source);
  } else {
    chunk->status = lib::kNoItem;
  }
}

// The click code the import's ReplaceHTMLScripting handler let through,
// each made an image hotspot of the chunk now that the import's records
// are in the item; the import's own status stays unless it was clean.
void MakeClickHotspots(KeldoRTChunk* chunk, ChunkSessionState* state) {
  // The list is taken out of the session state before the loop, because SetImageHotspot works on
  // the same session and must not be able to change a list that is being walked.
  const std::vector<ChunkSessionState::ClickCode> codes = std::move(state->clickCodes);
  // A moved-from vector is valid but its content is not specified, so it is emptied outright;
  // otherwise a later call could meet these codes again.
  state->clickCodes.clear();
  // Kept aside because each hotspot call can overwrite chunk->status.
  const Status imported = chunk->status;
  const auto length = [](const std::string& text) {
    // Lengths travel in 16 bits. A text of 70000 bytes is given as 65535, where a plain cast would
    // wrap it to 4464.
    return static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
  };
  for (const ChunkSessionState::ClickCode& c : codes) {
    const Status made = KeldoRTChunk::SetImageHotspot(chunk, c.type.c_str(), c.code.c_str(), length(c.code),
                                                      c.properties.c_str(), c.coordinates.c_str(),
                                                      length(c.coordinates));
    // After a failed import its status is put back following each hotspot. After a clean one, a
    // failure that a hotspot call only returned is written to the chunk, so that it is not lost.
    if (imported != 0) {
      chunk->status = imported;
    } else if (made != 0 && chunk->status == 0) {
      chunk->status = made;
    }
  }
}

}  // namespace

// Reads a field of a note that is opened just for this call. The steps run from the outside in:
// the name is stored in the session state, the note opened, the field checked, and only then is
// the target prepared. A wrong name therefore fails before the chunk's item is worked on. The
// chunk must not be null; callers check that.
Status BringInFromNote(KeldoRTChunk* chunk, const char* server, const char* path, NoteId noteId,
                       const char* itemName, std::uint16_t opCode) {
  ChunkSessionState* state = ChunkSessionOf(chunk->session());
  if (state == nullptr || !SetSourceItemName(state, itemName)) {
    chunk->status = lib::kNoMemory;
    return chunk->status;
  }
  // A local of the whole function, so that it outlives the operation at the end, which reads from
  // the note it opened.
  SourceNoteOpen source(chunk);
  chunk->status = source.Open(server != nullptr ? server : "", path, noteId);
  // A note that is not there fails naming it: nothing was brought in.
  if (chunk->status != 0) {
    // Two letters, eight hex digits and the terminator take 11 of the 16 bytes: id 0x8FA prints as
    // NT000008FA.
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", static_cast<unsigned>(noteId));
    NoteFailure(chunk->session(), path != nullptr ? path : "",
                "note " + std::string(id) + " cannot be opened: " + std::string(StatusTextView(chunk->status)));
    if (chunk->errorCode == 0) chunk->errorCode = script_error::kApiError;
    return chunk->status;
  }
  // A field the note does not hold fails naming it: nothing came in.
  if (!ItemExists(source.note(), itemName)) {
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", static_cast<unsigned>(noteId));
    NoteFailure(chunk->session(), itemName != nullptr ? itemName : "",
                "no field of that name in note " + std::string(id) + " of " + std::string(path != nullptr ? path : ""));
    if (chunk->errorCode == 0) chunk->errorCode = script_error::kArgumentInvalid;
    chunk->status = lib::kMissing;
    return chunk->status;
  }
  // Refused only after the note and the field were found, so that a wrong path, id or field name
  // is reported as such and not hidden behind this answer.
  if (opCode == chunk_member::kAppendMIMEPart) {
    // No step of the engine reads MIME parts: the call would answer as if
    // it had brought them in.
    NoteFailure(chunk->session(), itemName,
                "a MIME field's parts are not brought into rich text by this library");
    chunk->errorCode = script_error::kFeatureNotAvailable;
    chunk->status = lib::kNotBuilt;
    return chunk->status;
  }
  const std::uint16_t base = Prepare(chunk, kPrepareNote);
  chunk->status = 0;
  ExecuteChunkOperation(chunk, opCode, base, 0, 0, 0, state->sourceItemName, nullptr, nullptr, nullptr);
  if (chunk->status != 0 && chunk->errorCode == 0) chunk->errorCode = script_error::kApiError;
  return chunk->status;
}

// Also true for a null or empty type, which HtmlKind counts as FILE. The script wrapper asks this
// to decide whether the source text is a path it can report as unreadable.
bool HtmlSourceIsFile(const char* kind) { return HtmlKind(kind) == 1; }

// Works in whatever mode the chunk is in, which lets InsertImportFile and the script wrapper
// choose between append and insert beforehand.
Status KeldoRTChunk::AppendImportFile(KeldoRTChunk* chunk, const char* path, const char* format) {
  if (chunk == nullptr) return lib::kMissing;
  const std::uint16_t base = Prepare(chunk, kPrepareContent);
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kAppendImportFile, base, 0, 0, 0, path, format, nullptr, nullptr);
  return chunk->status;
}

Status KeldoRTChunk::InsertImportFile(KeldoRTChunk* chunk, const char* path, const char* format) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = kInsertBefore;
  // The result can be dropped here, since with a chunk that is not null it is the same
  // chunk->status that is returned below.
  AppendImportFile(chunk, path, format);
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

// An unknown type is refused first, then the options are applied to the session, and only then is
// a source read. The type therefore decides nothing about the package: with NONE the options still
// take effect although no HTML comes in.
Status KeldoRTChunk::AppendHTML(KeldoRTChunk* chunk, const char* kind, const char* source, const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  const int code = HtmlKind(kind);
  if (code < 0) return RefuseUnknownKind(chunk, kind, "FILE, URL, BodyContext, Inline or NONE");
  chunk->status = 0;
  ChunkSessionState* state = ChunkSessionOf(chunk->session());
  // This failure is in the return value only, with chunk->status still 0; the script wrapper
  // copies it into the status.
  if (state == nullptr) return lib::kNoMemory;
  // A package that does not load is not kept, and the call says so.
  if (const Status package = UpdateSessionPackage(chunk->session(), options); package != 0) {
    chunk->status = package;
    chunk->errorCode = script_error::kImportFileNotFound;
    return package;
  }
  // Code 0, for NONE, matches neither branch and ends with status 0.
  if (code == 1 || code == 3 || code == 4) {
    // No prepare is run for HTML. The operation's first number carries the source type here, where
    // the other insertions pass the paragraph base, so the base is reset in the session state
    // instead.
    state->paragraphIdBase = 0;
    // Click codes gathered before this import would otherwise be made into hotspots of this one.
    state->clickCodes.clear();
    ExecuteChunkOperation(chunk, op::kAppendHTML, static_cast<std::uint32_t>(code), 0, 0, 0, source, options, nullptr,
                          nullptr);
    MakeClickHotspots(chunk, state);
  } else if (code == 2) {
    // An address is refused: the HTML import reads no addresses.
    RefuseUnbuiltKind(chunk, kind);
  }
  return chunk->status;
}

// Takes the mode as an argument because the script wrapper passes the one the dispatcher set on
// the chunk, while AppendFormBody and InsertFormBody each fix their own.
Status KeldoRTChunk::AppendOrInsertFormBody(KeldoRTChunk* chunk, const char* name, std::uint32_t append) {
  return RunBodyOperation(chunk, op::kAppendFormBody, name, 0, append);
}
Status KeldoRTChunk::AppendFormBody(KeldoRTChunk* chunk, const char* name) {
  return AppendOrInsertFormBody(chunk, name, kAppendAfter);
}
Status KeldoRTChunk::InsertFormBody(KeldoRTChunk* chunk, const char* name) {
  return AppendOrInsertFormBody(chunk, name, kInsertBefore);
}
Status KeldoRTChunk::AppendOrInsertPageBody(KeldoRTChunk* chunk, const char* name, std::uint32_t append) {
  return RunBodyOperation(chunk, op::kAppendPageBody, name, 0, append);
}
Status KeldoRTChunk::AppendPageBody(KeldoRTChunk* chunk, const char* name) {
  return AppendOrInsertPageBody(chunk, name, kAppendAfter);
}
Status KeldoRTChunk::InsertPageBody(KeldoRTChunk* chunk, const char* name) {
  return AppendOrInsertPageBody(chunk, name, kInsertBefore);
}
// Unlike the form and page entries, this one lets its caller choose the computed flag;
// AppendSubform and InsertSubform pass 0.
Status KeldoRTChunk::AppendSubformBody(KeldoRTChunk* chunk, const char* name, std::uint32_t computed,
                                       std::uint32_t append) {
  return RunBodyOperation(chunk, op::kAppendSubformBody, name, computed, append);
}
Status KeldoRTChunk::AppendSubform(KeldoRTChunk* chunk, const char* name) {
  return AppendSubformBody(chunk, name, 0, kAppendAfter);
}
Status KeldoRTChunk::InsertSubform(KeldoRTChunk* chunk, const char* name) {
  return AppendSubformBody(chunk, name, 0, kInsertBefore);
}

// The source must be connected and hold both a database and a note handle. Refusals are given by
// the return value alone and leave chunk->status as it was. A paragraphBase of 0 asks for the base
// to be worked out here; any other value is used as it stands.
Status KeldoRTChunk::AppendOrInsertRTItem(KeldoRTChunk* chunk, KeldoRTItem* source, std::uint32_t append,
                                          std::uint16_t paragraphBase) {
  if (chunk == nullptr) return lib::kMissing;
  if (source == nullptr || source->isConnected == 0 || source->dbHandle == 0 || source->noteHandle == 0)
    return script_error::kArgumentInvalid;
  ChunkSessionState* state = ChunkSessionOf(chunk->session());
  if (state == nullptr || !SetSourceItemName(state, source->fieldName)) return lib::kNoMemory;
  // The operation is passed the item's name but not its note, so the database and note handles go
  // through the session state and must be there before it runs.
  state->sourceDatabase = source->dbHandle;
  state->sourceNote = source->noteHandle;
  std::uint16_t base = paragraphBase;
  if (base == 0) {
    // The base belongs to the item as a whole, so it is taken through the item's default chunk
    // where there is one. The insertion itself still runs on this chunk, and only this chunk's
    // status is cleared and returned.
    KeldoRTChunk* prepareOn = chunk->item != nullptr && chunk->item->defaultChunk != nullptr
                                  ? chunk->item->defaultChunk
                                  : chunk;
    base = Prepare(prepareOn, kPrepareContent);
  }
  chunk->appendMode = append;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kAppendRTItem, base, 1, 0, 0, state->sourceItemName, nullptr, nullptr, nullptr);
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendRTItem(KeldoRTChunk* chunk, KeldoRTItem* source) {
  return AppendOrInsertRTItem(chunk, source, kAppendAfter, 0);
}

Status KeldoRTChunk::InsertRTItem(KeldoRTChunk* chunk, KeldoRTItem* source) {
  return AppendOrInsertRTItem(chunk, source, kInsertBefore, 0);
}

Status KeldoRTChunk::AppendRTItemByNoteIdText(KeldoRTChunk* chunk, const char* server, const char* path,
                                              const char* noteIdText, const char* itemName) {
  // Text that reads as some other kind of id is turned down just like empty text, before the chunk
  // is looked at.
  NoteId id = 0;
  if (noteIdText == nullptr || noteIdText[0] == '\0' || ReadIdText(noteIdText, &id, nullptr) != IdTextKind::NoteId)
    return lib::kNoItem;
  return AppendRTItemFromNote(chunk, server, path, id, itemName);
}

Status KeldoRTChunk::AppendRTItemFromNote(KeldoRTChunk* chunk, const char* server, const char* path, NoteId noteId,
                                          const char* itemName) {
  if (chunk == nullptr) return lib::kMissing;
  // The server is not checked, since a null one is read as an empty name further on.
  if (path == nullptr || path[0] == '\0' || itemName == nullptr || itemName[0] == '\0')
    return script_error::kArgumentInvalid;
  return BringInFromNote(chunk, server, path, noteId, itemName, op::kAppendRTItem);
}

// The mode covers the whole copy, its prepare included. A source without a target gives kNoItem,
// which the script wrapper turns into a success.
Status KeldoRTChunk::AppendOrInsertRTChunk(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase,
                                           std::uint32_t append) {
  if (chunk == nullptr || source == nullptr) return lib::kMissing;
  chunk->appendMode = append;
  CopyChunkTarget(chunk, source, keepBase);
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

Status KeldoRTChunk::AppendRTChunk(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase) {
  return AppendOrInsertRTChunk(chunk, source, keepBase, kAppendAfter);
}

Status KeldoRTChunk::InsertRTChunk(KeldoRTChunk* chunk, KeldoRTChunk* source, std::uint32_t keepBase) {
  return AppendOrInsertRTChunk(chunk, source, keepBase, kInsertBefore);
}

// Works in two passes: the form's body is brought in first, and then its fields are filled from
// the note. A note of 0 gets past the start only with a form name, as there is nothing to look a
// form up in. The last argument is not used.
Status KeldoRTChunk::AppendRenderedNote(KeldoRTChunk* chunk, NoteHandle note, const char* formName, void*) {
  if (chunk == nullptr) return lib::kMissing;
  ChunkSessionState* state = ChunkSessionOf(chunk->session());
  if (state == nullptr) return lib::kNoMemory;
  chunk->eventRetShort1 = 0;
  // Set before the form is looked for, because the search for a default form takes its database
  // from here.
  state->sourceDatabase = note != 0 ? NoteGetDb(note) : 0;
  // Zero filled and one byte longer than the limit: strncpy writes no terminator when the name has
  // 131 characters or more, and the last byte then still ends the text. A longer name is cut.
  char form[kFormNameLimit + 1] = {};
  if (formName != nullptr && formName[0] != '\0') {
    std::strncpy(form, formName, kFormNameLimit);
  } else if (note != 0) {
    FindRenderForm(note, state->sourceDatabase, form);
  }
  // Without a form nothing would be rendered, and the call would answer as
  // if it had been.
  if (form[0] == '\0') {
    NoteFailure(chunk->session(), "RenderWithForm",
                "not given, the document names no form and its database has no default form");
    chunk->errorCode = script_error::kRenderWithFormFailed;
    return lib::kNoItem;
  }
  // The fields come in under their own names (a5: raw), even where this
  // note has an item of the name: the rendering looks each one up in the
  // rendered note by the name its form gave it. A form body that failed
  // is the call's outcome: the rendering would fill a body that is not
  // there.
  if (RunBodyOperation(chunk, op::kAppendFormBody, form, 1, chunk->appendMode) != 0) return chunk->status;
  state->sourceNote = note;
  if (!SetSourceItemName(state, form)) return lib::kNoMemory;
  // The body's outcome is already dealt with, so the status read after the rendering is the
  // rendering's own.
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kRenderNote, kAppendRenderedNote, note, 0, 0, form, nullptr, nullptr, nullptr);
  if (chunk->status == walk::kNothingMatched) chunk->status = 0;  // a form without fields
  if (chunk->status != 0 && chunk->errorCode == 0) {
    NoteFailure(chunk->session(), form,
                "the document cannot be rendered with this form: " + std::string(StatusTextView(chunk->status)));
    chunk->errorCode = script_error::kRenderWithFormFailed;
  }
  return chunk->status;
}

// Copies from a note that no item object stands for yet: a temporary item is connected to it, a
// temporary chunk is defined over that item, and its target is copied as in AppendRTChunk.
// Failures before the copy reach the caller by the return value only.
Status KeldoRTChunk::AppendNoteChunk(KeldoRTChunk* chunk, const char* server, const char* path, NoteId noteId,
                                     const char* itemName, const char* definition, std::uint32_t keepBase) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  // The item is built in memory of the session's allocator by placement new, so it is given up
  // through Destroy and not by delete.
  void* memory = RsxNewWithSession(chunk->context(), sizeof(KeldoRTItem));
  if (memory == nullptr) return lib::kNoMemory;
  auto* item = new (memory) KeldoRTItem(chunk->session(), nullptr);
  // A constructor returns nothing, so its failure is asked for separately. Every outcome from here
  // on runs down to the same two Destroy calls; an early return would leak the item.
  Status status = item->constructionStatus() != 0 ? lib::kNoMemory
                                                  : ConnectToNoteById(item, server, path, noteId, itemName, 0);
  KeldoRTChunk* source = status == 0 ? CreateItemChunk(item, definition) : nullptr;
  if (status == 0 && source == nullptr) status = lib::kNoMemory;
  if (status == 0) {
    CopyChunkTarget(chunk, source, keepBase);
    status = chunk->status;
  }
  // The chunk goes before the item it was created over. It is null when the connection or the
  // definition failed.
  if (source != nullptr) source->Destroy(1);
  item->Destroy(1);
  return status;
}

// Gives an existing chunk a new definition and, where an item is passed, moves it to that item.
// Null from the first three checks leaves the chunk as it was; null from a later step comes after
// the old definition is gone.
KeldoRTChunk* KeldoRTChunk::DefineChunk(KeldoRTChunk* chunk, KeldoRTItem* item, const char* definition) {
  if (chunk == nullptr || chunk->side == nullptr) return nullptr;
  // An unconnected item is refused outright and does not fall back to the chunk's own item, which
  // only a null argument selects.
  if (item != nullptr && item->isConnected == 0) return nullptr;
  KeldoRTItem* over = item != nullptr ? item : chunk->item;
  if (over == nullptr || over->isConnected == 0) return nullptr;
  KeldoSession* session = chunk->session();
  FreeElementSpecList(session, chunk->side->compiledDefinition);
  // Cleared at once, so that a definition that fails to parse leaves the chunk with none and not
  // with a pointer to the freed list.
  chunk->side->compiledDefinition = nullptr;
  std::uint32_t single = 0;
  ElementSpecClause* chain = ParseElementSpec(session, nullptr, definition != nullptr ? definition : "", &single);
  if (chain == nullptr) return nullptr;
  // From here the chunk's side data owns the list, and the next DefineChunk frees it. The
  // single-target flag and the item change only now that the parse has succeeded.
  chunk->side->compiledDefinition = chain;
  chunk->side->singleTarget = single;
  chunk->item = over;
  if (!ReprintChunkDefinition(chunk)) return nullptr;
  return chunk;
}

}  // namespace vorta
