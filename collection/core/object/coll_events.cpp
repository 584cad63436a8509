// The collection's events and the hooks through which the layers below
// raise them.
#include "collection/core/object/coll_events.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "files/attach/named_text_out.h"
#include "render/events/collection_link_events.h"
#include "render/text/bracketed_html.h"
#include "richtext/chunk/object/chunk_props.h"
#include "script/classes/class_ids.h"
#include "script/session/event_args.h"

namespace vorta {
namespace {

// Turns calls from the rendering and text layers into script events and carries the handlers'
// answers back. The hooks cast an untyped collection pointer and call the Raise functions further
// down. The link and export-name events leave their answers in the collection's shared fields,
// from which the hooks copy them, so a caller must read them before the next such event replaces
// them. The list of run notes kept here answers the renderer's question whether a note handle
// belongs to the current run.
constexpr char kDefaultPopup[] = "Click here to view...";
constexpr std::uint16_t kLinkTypeWithTexts = 4;  // below it a link without a pop-up text gets the default

void ReleaseEventTexts(KeldoCollection* c) {
  for (int place = 1; place <= kEventTextCount; ++place) ReleaseCollectionEventText(c, place);
}

// The answer of argument `i` becomes event text `place`.
void KeepEventText(KeldoCollection* c, ScriptEventArguments& args, std::size_t i, int place) {
  // Places count from 1 and the array from 0: place 4 is eventTexts[3]. A null answer leaves the
  // slot as it was, so the raising functions release the old texts first.
  if (char* text = args.TakeText(i); text != nullptr) c->eventTexts[place - 1] = text;
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text here.
std::string OwnedText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// The renderer's view of the link events.
Status LinkDataHook(void* collection, const LinkQuery& q, LinkAnswer* a) {
  auto* c = static_cast<KeldoCollection*>(collection);
  *a = LinkAnswer{};
  // The event takes a 16-bit length, so a longer text is cut to 65535; a bare cast would turn
  // 65536 into 0. A missing view or note is passed as null, which keeps it apart from an empty
  // UNID.
  const Status s = RaiseCollectionQueryLinkData(
      c, q.text.c_str(), static_cast<std::uint16_t>(std::min<std::size_t>(q.text.size(), 65535)), q.linkType,
      q.repIdOrUrl.c_str(), q.hasView ? q.viewUnid.c_str() : nullptr, q.hasNote ? q.noteUnid.c_str() : nullptr,
      q.popupOrNull(), q.serverOrNull(), q.anchor.c_str());
  a->linkType = c->linkType;
  // Kept as a flag because OwnedText makes a null answer and an empty one look the same.
  a->hasRepIdOrUrl = c->eventTexts[0] != nullptr;
  a->repIdOrUrl = OwnedText(c->eventTexts[0]);
  a->viewUnid = OwnedText(c->eventTexts[1]);
  a->noteUnid = OwnedText(c->eventTexts[2]);
  return s;
}

Status ExportNamesHook(void* collection, const char* type, std::string* path, std::string* url) {
  auto* c = static_cast<KeldoCollection*>(collection);
  const Status s = RaiseCollectionQueryExportNames(c, type, path->c_str(), url->c_str());
  // Both strings are input and output: a null slot leaves the caller's own value standing.
  if (c->eventTexts[0] != nullptr) *path = c->eventTexts[0];
  if (c->eventTexts[1] != nullptr) *url = c->eventTexts[1];
  return s;
}

std::uint32_t DocumentPlaceHook(void* collection, const Unid& note) {
  auto* c = static_cast<KeldoCollection*>(collection);
  std::uint32_t place = 0;
  for (const CollectionEntry* e = c->entries.first; e != nullptr; e = e->next) {
    // View ranges take up a place but never match. With a range first and a document second, that
    // document's place is 2; 0 means not found.
    ++place;
    if ((e->kind & entry_kind::kDocument) != 0 && e->identity.note == note) return place;
  }
  return 0;
}

Status TextHook(void* collection, const char* text, std::uint32_t length) {
  return RaiseCollectionActOnText(static_cast<KeldoCollection*>(collection), text, length);
}

bool HoldsDatabase(void* collection, DbHandle db) {
  return CollectionHoldsDatabase(static_cast<const KeldoCollection*>(collection), db);
}

bool HoldsNote(void* collection, NoteHandle note) {
  const auto* c = static_cast<const KeldoCollection*>(collection);
  // Handle 0 is never held, even if the list is empty or the caller passes it by mistake.
  return c != nullptr && note != 0 && std::find(c->runNotes.begin(), c->runNotes.end(), note) != c->runNotes.end();
}

}  // namespace

Status RaiseCollectionActOnText(KeldoCollection* c, const char* text, std::uint32_t length) {
  if (c == nullptr) return lib::kInvalid;
  // A null text still reaches the callback or the event, as an empty one.
  if (text == nullptr) length = 0;
  // With a callback set the script event is not raised, and the callback's own result is the
  // status.
  if (c->textCallback != nullptr) return static_cast<Status>(c->textCallback(c, text, length));
  // The caller's text is left as it is: the translation may be longer.
  const std::string native = TranslatedCopy(c->session(), text != nullptr ? text : "", length, true);
  ScriptEventArguments args(c, 1);
  args.Value(0, native.data(), static_cast<std::uint32_t>(native.size()));
  return c->RaiseEvent(coll_event::kActOnText, args.count(), args.data());
}

Status RaiseCollectionQueryLinkData(KeldoCollection* c, const char* hyperlinkText, std::uint16_t length,
                                    std::uint16_t linkType, const char* repIdOrUrl, const char* viewUnid,
                                    const char* noteUnid, const char* popupText, const char* serverHint,
                                    const char* extraText) {
  if (c == nullptr) return lib::kInvalid;
  ScriptEventArguments args(c, 7);
  args.Value(0, hyperlinkText, hyperlinkText != nullptr ? length : 0);
  args.IntegerReference(1, static_cast<std::int16_t>(linkType));
  const char* texts[5] = {repIdOrUrl, viewUnid, noteUnid, popupText, serverHint};
  // Arguments 2 to 6 go by reference so that the handler can replace them.
  for (std::size_t i = 0; i < 5; ++i) args.TextReference(i + 2, texts[i], kRsxToNul);
  ReleaseEventTexts(c);
  // Borrowed, not copied: the slot points at the caller's text just while the handler runs, and is
  // set back to null before that text can go away.
  if (extraText != nullptr && extraText[0] != '\0') c->eventTexts[5] = extraText;
  // What a failing handler left is read as after a normal one.
  c->RaiseEvent(coll_event::kQueryLinkData, args.count(), args.data());
  c->eventTexts[5] = nullptr;
  // The type crosses as a signed 16-bit number and is cast back: 40000 goes in as -25536 and is
  // 40000 again here.
  c->linkType = static_cast<std::uint16_t>(args.Integer(1));
  // Arguments 2, 3 and 4 become places 1, 2 and 3.
  for (int place = 1; place <= 3; ++place) KeepEventText(c, args, static_cast<std::size_t>(place + 1), place);
  // Tests the type the handler left, not the one passed in: a link changed from 2 to 4 gets no
  // default. This must come before argument 5 is taken below.
  if (!args.HasAnswer(5) && c->linkType < kLinkTypeWithTexts)
    args.TextReference(5, kDefaultPopup, sizeof kDefaultPopup - 1);
  KeepEventText(c, args, 5, 4);
  KeepEventText(c, args, 6, 5);
  return 0;
}

Status RaiseCollectionQueryExportNames(KeldoCollection* c, const char* exportType, const char* pathname,
                                       const char* url) {
  if (c == nullptr) return lib::kInvalid;
  ScriptEventArguments args(c, 3);
  args.Value(0, exportType, kRsxToNul);
  args.TextReference(1, pathname, kRsxToNul);
  args.TextReference(2, url, kRsxToNul);
  // The link event uses the same slots, so its text answers are gone from here on.
  ReleaseEventTexts(c);
  c->RaiseEvent(coll_event::kQueryExportNames, args.count(), args.data());
  KeepEventText(c, args, 1, 1);
  KeepEventText(c, args, 2, 2);
  return 0;
}

void RaiseCollectionActOnResult(KeldoCollection* c, RSXBase* item) {
  if (c == nullptr || item == nullptr) return;
  RsxContext* context = item->context();
  const RsxClassId* itemClass = GetClassDescriptor(class_number::kItem);
  // The plain class descriptor serves when the item has no context; otherwise the context's
  // services choose the class that the handler's argument is declared with.
  if (context != nullptr) itemClass = context->services->resolveClass(context, itemClass);
  ScriptEventArguments args(c, 1);
  args.ObjectValue(0, item, itemClass);
  c->RaiseEvent(coll_event::kActOnResult, args.count(), args.data());
}

KeldoCollection* SetCollectionTextCallback(KeldoCollection* c, CollectionTextCallback callback,
                                           std::uintptr_t value) {
  if (c == nullptr) return nullptr;
  c->textCallback = callback;
  // Clearing the callback clears its value too, so no stale value outlives it.
  c->textCallbackValue = callback != nullptr ? value : 0;
  return c;
}

void AddCollectionRunNote(KeldoCollection* c, NoteHandle note) {
  if (c != nullptr && note != 0) c->runNotes.push_back(note);
}

void RemoveCollectionRunNote(KeldoCollection* c, NoteHandle note) {
  if (c == nullptr) return;
  std::vector<NoteHandle>& notes = c->runNotes;
  // Searches from the back and removes one match: taking 5 out of 5, 7, 5 leaves 5, 7. The index
  // runs one ahead because an unsigned counter cannot drop below 0.
  for (std::size_t i = notes.size(); i > 0; --i) {
    if (notes[i - 1] != note) continue;
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(i - 1));
    return;
  }
}

void ClearCollectionRunNotes(KeldoCollection* c) {
  // Forgets the handles without closing the notes.
  if (c != nullptr) c->runNotes.clear();
}

void InstallCollectionHooks() {
  InstallCollectionTextHook(&TextHook);
  // The functions are matched to their fields by position, so their order here must follow the
  // struct's.
  InstallCollectionLinkEvents({&LinkDataHook, &ExportNamesHook, &DocumentPlaceHook});
  InstallCollectionHandleCheck({&HoldsDatabase, &HoldsNote});
}

}  // namespace vorta
