#include "richtext/item/services/batch.h"

#include <cstring>
#include <new>
#include <vector>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/text_search.h"
#include "script/classes/error_table.h"
#include "script/session/session_methods.h"

namespace vorta {
namespace {

constexpr std::uint16_t kNameCap = 33;  // 32 characters and the NUL
constexpr char kDefaultAction[] = "ProcessBackend";

NoteHandle HandleArgument(RsxMethodCall* call) {
  if (call == nullptr || call->args == nullptr || call->count == 0) return 0;
  const RsxValue* v = RsxTarget(call->args[0]);
  if (v == nullptr) return 0;
  if (v->type == rsx_type::kLong) return static_cast<NoteHandle>(v->v.longValue);
  if (v->type == rsx_type::kInteger) return static_cast<NoteHandle>(v->v.integer);
  return 0;
}

// The names of the note's rich-text fields that take part, each once, in
// note order. Answers the walk's status (walk::kEnd counted as 0).
Status CollectNames(KeldoSession* session, NoteHandle note, const char* filter, const char* options,
                    std::vector<std::string>* names) {
  BlockId item;
  std::uint16_t type = 0;
  Status status = ItemInfo(note, nullptr, 0, &item, &type, nullptr, nullptr);
  char previous[kNameCap] = {};
  bool havePrevious = false;
  while (status == 0) {
    if (type == item_type::kComposite) {
      char name[kNameCap] = {};
      std::uint16_t length = 0;
      if (ItemQuery(note, item, name, kNameCap, &length, nullptr, nullptr, nullptr, nullptr) == 0) {
        length = static_cast<std::uint16_t>(std::strlen(name));
        if (names->size() < kBatchNameLimit && (!havePrevious || !AsciiEqualNoCase(name, previous)) &&
            RSXRsiSession::BatchFieldAccepted(session, name, length, filter, options)) {
          names->emplace_back(name, length);
        }
        std::memcpy(previous, name, kNameCap);
        havePrevious = true;
      }
    }
    BlockId next;
    status = ItemInfoNext(note, item, nullptr, 0, &next, &type, nullptr, nullptr);
    item = next;
  }
  return status == walk::kEnd ? 0 : status;
}

}  // namespace

bool RSXRsiSession::BatchFieldAccepted(KeldoSession* session, const char* name, std::uint16_t nameLength,
                                       const char* fieldFilter, const char* options) {
  char value[kOptionShortMax + 1] = {};
  if (GetOptionYesNo(options, "SkipSystemFields=", value, 0) != 0 && nameLength > 0 && name[0] == '$') return false;
  if (fieldFilter == nullptr || *fieldFilter == '\0') return true;
  const XlateHandle* handle = SessionTranslation(session);
  return FindTextWildcard(name, nameLength, fieldFilter, static_cast<std::uint16_t>(std::strlen(fieldFilter)), 1, 0, 0, 0,
                          0, nullptr, handle) >= 0;
}

void RSXRsiSession::BatchBackend(KeldoSession* session, RsxMethodCall* call) {
  SetBatchItem(session, nullptr);
  const NoteHandle note = HandleArgument(call);
  if (note == 0) {
    session->errorCode = script_error::kBadBackendHandle;
    return;
  }
  RsxContext* context = SessionContext(session);
  void* memory = RsxNewWithSession(context, sizeof(KeldoRTItem));
  if (memory == nullptr) return;
  auto* item = new (memory) KeldoRTItem(session, nullptr);
  if (item->constructionStatus() != 0) {
    item->Destroy(1);
    return;
  }
  ScriptArgText filterArg(session, call, 1);
  ScriptArgText propertiesArg(session, call, 2);
  const char* filter = filterArg.present() && *filterArg.get() != '\0' ? filterArg.get() : nullptr;
  const char* properties = propertiesArg.present() && *propertiesArg.get() != '\0' ? propertiesArg.get() : nullptr;

  std::vector<std::string> names;
  Status status = CollectNames(session, note, filter, properties, &names);
  std::uint32_t skipNote = 0;
  std::uint32_t continueRun = 1;
  bool processed = false;
  bool connectFailed = false;
  for (const std::string& name : names) {
    if (status != 0 || skipNote != 0 || continueRun == 0) break;
    status = ConnectItemToNote(item, note, name.c_str(), 0);
    // An item that did not connect is not handed to the script, and the
    // note is then left unsaved.
    if (status != 0 || item->isConnected == 0) {
      connectFailed = true;
      break;
    }
    item->AddRef();
    SetBatchItem(session, item);
    const char* action = kDefaultAction;
    if (properties != nullptr && GetOption(properties, "Action=", session->WorkText) != 0) action = session->WorkText;
    RSXRsiSession::RaiseActOnItem(session, action, static_cast<std::uint32_t>(std::strlen(action)),
                                  properties != nullptr ? properties : "",
                                  properties != nullptr ? static_cast<std::uint32_t>(std::strlen(properties)) : 0,
                                  &skipNote, &continueRun);
    processed = true;
    item->Release();
    SetBatchItem(session, nullptr);
  }
  if (skipNote == 0 && processed && !connectFailed && (status == 0 || status == walk::kEnd)) {
    if (UpdateItemNote(item) != 0) session->errorCode = script_error::kApiError;
  }
  item->Destroy(1);
  SetBatchItem(session, nullptr);
}

}  // namespace vorta
