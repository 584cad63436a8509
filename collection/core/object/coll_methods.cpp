// The adding and sorting methods: script values into texts and numbers,
// one engine call, its answer into the result.
#include "collection/core/object/coll_methods.h"

#include <cstring>
#include <string>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_method_args.h"
#include "collection/core/object/coll_sort.h"
#include "foundation/base/logging.h"
#include "foundation/base/member_ids.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {
namespace {

// Carries out the adding and sorting methods that a script calls on a collection.
// FindCollectionMethod maps a member id to a body, which first stores a zero or False result, so
// that an early return leaves a defined answer. It then reads its parameters into argument slots,
// calls one of the engine functions and stores what that returns. The slot texts must last as long
// as the body runs; ReleaseCollectionMethodTexts gives them back afterwards.
constexpr int kLastSlot = 5;

// A Long (or Integer) parameter, by value or by reference.
std::int32_t LongArgument(RsxMethodCall* call, int place) {
  // Element 0 is the result and is counted too: a call with one parameter has count 2, so place 1
  // exists and place 2 reads as 0.
  if (call->count <= place) return 0;
  const RsxValue* v = RsxTarget(call->args[place]);
  // The by-reference flag is masked off so that both ways of passing compare equal. Any type but
  // Long and Integer gives 0.
  const std::uint16_t type = v->type & ~rsx_type::kByRef;
  if (type == rsx_type::kLong) return v->v.longValue;
  if (type == rsx_type::kInteger) return v->v.integer;
  return 0;
}

void SetLongResult(RsxMethodCall* call, std::uint32_t n) { RsxSetLong(call->args[0], static_cast<std::int32_t>(n)); }

using TextEngine = std::uint32_t (*)(KeldoCollection*, const char* server, const char* path, const char* text,
                                     const char* options);

// Server, FilePath, a required text and Properties, handed to the engine.
void AddByText(KeldoCollection* c, RsxMethodCall* call, TextEngine engine) {
  SetLongResult(call, 0);
  const char* server = MethodArgText(c, call, 1);
  const char* path = MethodArgText(c, call, 2);
  const char* text = MethodArgText(c, call, 3);
  const char* properties = MethodArgText(c, call, 4);
  // Server and properties may be null and are handed on as they are; without a path or text the
  // engine is not called and the result stays 0.
  if (!IsEmptyText(path) && !IsEmptyText(text)) SetLongResult(call, engine(c, server, path, text, properties));
}

}  // namespace

void KeldoCollection::AddByFormula(KeldoCollection* c, RsxMethodCall* call) {
  AddByText(c, call, &CollectionAddByFormula);
}

void KeldoCollection::AddByFTSearch(KeldoCollection* c, RsxMethodCall* call) {
  AddByText(c, call, &CollectionAddByFTSearch);
}

void KeldoCollection::AddByView(KeldoCollection* c, RsxMethodCall* call) {
  SetLongResult(call, 0);
  const char* server = MethodArgText(c, call, 1);
  const char* path = MethodArgText(c, call, 2);
  const char* view = MethodArgText(c, call, 3);
  const char* key = MethodArgText(c, call, 4);
  const char* properties = MethodArgText(c, call, 5);
  if (!IsEmptyText(path) && !IsEmptyText(view))
    SetLongResult(call, CollectionAddByViewName(c, server, path, view, key, properties));
}

// Each piece of IdStr between commas, leading blanks skipped, empty ones
// ignored; true when one of them was added.
void KeldoCollection::AddDoc(KeldoCollection* c, RsxMethodCall* call) {
  RsxSetBoolean(call->args[0], false);
  const char* server = MethodArgText(c, call, 1);
  const char* path = MethodArgText(c, call, 2);
  const char* ids = MethodArgText(c, call, 3);
  if (IsEmptyText(path) || IsEmptyText(ids)) return;
  bool added = false;
  const std::string all(ids);
  // For "A1, B2" the first piece ends at 2 and gives "A1"; the next starts at 3, skips the blank
  // and gives "B2"; then at is 7, past the size of 6, and the loop ends.
  for (std::size_t at = 0; at <= all.size();) {
    std::size_t end = all.find(',', at);
    if (end == std::string::npos) end = all.size();
    std::size_t from = at;
    while (from < end && all[from] == ' ') ++from;
    // A piece that cannot be added does not stop the ones after it. Blanks behind an id stay part
    // of it.
    if (from < end && CollectionAddDocumentById(c, server, path, all.substr(from, end - from).c_str()) != 0)
      added = true;
    at = end + 1;
  }
  RsxSetBoolean(call->args[0], added);
}

void KeldoCollection::AddDocBackend(KeldoCollection* c, RsxMethodCall* call) {
  RsxSetBoolean(call->args[0], false);
  const auto handle = static_cast<NoteHandle>(LongArgument(call, 1));
  // An absent parameter, one of another type and a real 0 all arrive here as 0 and set the same
  // error code.
  if (handle == 0) {
    c->errorCode = script_error::kBadBackendHandle;
    return;
  }
  RsxSetBoolean(call->args[0], CollectionAddDocument(c, handle) != 0);
}

void KeldoCollection::AddLinked(KeldoCollection* c, RsxMethodCall* call) {
  SetLongResult(call, 0);
  // The options are not checked: when the script gives none, null goes to the engine.
  SetLongResult(call, CollectionAddLinked(c, MethodArgText(c, call, 1)));
}

void KeldoCollection::SortCollection(KeldoCollection* c, RsxMethodCall* call) {
  RsxSetBoolean(call->args[0], false);
  // An empty collection is logged and answered with False, without setting an error code.
  if (c->count == 0) {
    LogMessage("No use sorting an empty collection");
    return;
  }
  const char* title = MethodArgText(c, call, 1);
  const char* category = MethodArgText(c, call, 2);
  const char* category2 = MethodArgText(c, call, 3);
  const char* properties = MethodArgText(c, call, 4);
  // The leading blank keeps the added option apart from the caller's last one. Null properties
  // become an empty text first, as std::string cannot be built from null.
  const std::string options = std::string(properties != nullptr ? properties : "") + " Sort='Yes'";
  RsxSetBoolean(call->args[0], SortCollectionEntries(c, title, category, category2, options.c_str()) != 0);
}

namespace {

struct MethodRow {
  std::uint32_t id;
  CollectionMethodBody body;
};

// A new method body in this layer needs a row here, or its id falls through to the installed
// lookup.
constexpr MethodRow kMethods[] = {
    {collection_member::kAddByFormula, &KeldoCollection::AddByFormula},
    {collection_member::kAddByFTSEarch, &KeldoCollection::AddByFTSearch},
    {collection_member::kAddByView, &KeldoCollection::AddByView},
    {collection_member::kAddDoc, &KeldoCollection::AddDoc},
    {collection_member::kAddDocBackend, &KeldoCollection::AddDocBackend},
    {collection_member::kAddLinked, &KeldoCollection::AddLinked},
    {collection_member::kSortCollection, &KeldoCollection::SortCollection},
};

CollectionMethodLookup gExportMethods = nullptr;

}  // namespace

CollectionMethodBody FindCollectionMethod(std::uint32_t memberId) {
  // The table is searched first, so the installed lookup cannot replace a method listed in it.
  for (const MethodRow& row : kMethods)
    if (row.id == memberId) return row.body;
  return gExportMethods != nullptr ? gExportMethods(memberId) : nullptr;
}

// Keeps one lookup: a second call replaces the first, and null takes it away.
void InstallCollectionExportMethods(CollectionMethodLookup lookup) { gExportMethods = lookup; }

void ReleaseCollectionMethodTexts(KeldoCollection* c) {
  // AddByView fills the highest slot, 5. A method with more text parameters needs a larger
  // kLastSlot, or this loop will not reach its last texts.
  for (int place = 1; place <= kLastSlot; ++place) ReleaseArgumentText(c, place);
}

}  // namespace vorta
