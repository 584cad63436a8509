// The session's property read and write, its method dispatch, its event
// ActOnItem and the method bodies that need nothing above this layer.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/elements/names/default_form.h"
#include "foundation/elements/fonts/font_table.h"
#include "foundation/base/options.h"
#include "platform/core/log.h"
#include "script/classes/class_ids.h"
#include "script/session/design_create.h"
#include "script/classes/error_table.h"
#include "script/session/rsxapplx.h"
#include "script/session/rsxsess.h"
#include "script/classes/member_tables.h"
#include "script/session/session_json.h"
#include "script/session/session_methods.h"

namespace vorta {
namespace {

namespace prop {
using session_member::kBatchRTItem;
using session_member::kCompiledVersion;
using session_member::kSystemDefinedFaces;
using session_member::kVersion;
}  // namespace prop

namespace method {
using session_member::kAddDocsWithJSON;
using session_member::kAddViewWithJSON;
using session_member::kBatchBackend;
using session_member::kCalculateFromJSON;
using session_member::kCreateFileResource;
using session_member::kCreateForm;
using session_member::kCreateImageResource;
using session_member::kCreateODLFile;
using session_member::kCreatePage;
using session_member::kCreateSharedField;
using session_member::kCreateSubform;
using session_member::kGetDefaultForm;
using session_member::kGetProperty;
using session_member::kJSONScript;
using session_member::kRenderingImproved;
using session_member::kUpdateWithJSON;
}  // namespace method

SessionMethodBody gBatchBackend = nullptr;
SessionMethodBody gRenderingImproved = nullptr;

// The kind text of each create method.
struct CreateMethod {
  std::uint32_t id;
  const char* kind;
};
constexpr CreateMethod kCreateMethods[] = {
    {method::kCreateForm, "Form"},           {method::kCreateImageResource, "Image Resource"},
    {method::kCreatePage, "Page"},           {method::kCreateSharedField, "Shared Field"},
    {method::kCreateSubform, "Subform"},     {method::kCreateFileResource, "File Resource"},
};

const char* CreateKindOf(std::uint32_t id) {
  for (const CreateMethod& m : kCreateMethods) {
    if (m.id == id) return m.kind;
  }
  return nullptr;
}

struct JsonMethod {
  std::uint32_t id;
  SessionMethodBody body;
};
constexpr JsonMethod kJsonMethods[] = {
    {method::kUpdateWithJSON, &RSXRsiSession::UpdateWithJSON},
    {method::kJSONScript, &RSXRsiSession::JSONScript},
    {method::kAddDocsWithJSON, &RSXRsiSession::AddDocsWithJSON},
    {method::kAddViewWithJSON, &RSXRsiSession::AddViewWithJSON},
    {method::kCalculateFromJSON, &RSXRsiSession::CalculateFromJSON},
};

SessionMethodBody JsonBodyOf(std::uint32_t id) {
  for (const JsonMethod& m : kJsonMethods) {
    if (m.id == id) return m.body;
  }
  return nullptr;
}

RsxContext* ContextOf(const KeldoSession* session) { return SessionContext(session); }

// The names of the standard faces, joined by ", ".
void StandardFaceNames(char* out, std::size_t size) {
  FontTable table;
  InitStandardFaces(table);
  std::size_t used = 0;
  out[0] = '\0';
  for (std::uint16_t i = 0; i < table.count; ++i) {
    const int n = std::snprintf(out + used, size - used, "%s%s", i == 0 ? "" : ", ", table.faces[i].name.data());
    if (n < 0 || static_cast<std::size_t>(n) >= size - used) break;
    used += static_cast<std::size_t>(n);
  }
}

}  // namespace

void RSXRsiSession::GetProperty(KeldoSession* session, RsxMethodCall* call) {
  ScriptArgText properties(session, call, 1);
  ScriptArgText name(session, call, 2);
  if (!properties.present() || !name.present()) return;
  session->ConvertText[0] = '\0';
  GetOption(properties.get(), name.get(), session->ConvertText);
  SetStringResult(session, call, session->ConvertText, static_cast<std::uint32_t>(std::strlen(session->ConvertText)));
}

namespace {
// Shows the registered name of every session method in table order.
void LogSessionMethodNames(KeldoSession* session) {
  char name[80];
  for (std::uint32_t id : kSessionMembers.methodIds) {
    GetIdName(id, name, sizeof name);
    LogMessage(0, "%s: %s", session->productName, name);
  }
}
}  // namespace

void RSXRsiSession::CreateODLFile(KeldoSession* session, RsxMethodCall* call) {
  ScriptArgText fileName(session, call, 1);
  ScriptArgText properties(session, call, 2);
  if (!fileName.present() || !properties.present()) return;
  LogSessionMethodNames(session);
  LogMessage(0, "%s: %s", session->productName, fileName.get());
  LogMessage(0, "%s: %s", session->productName, properties.get());
  session->ConvertText[0] = '\0';
  SetStringResult(session, call, session->ConvertText, 0);
}

void RSXRsiSession::GetDefaultForm(KeldoSession* session, RsxMethodCall* call) {
  ScriptArgText server(session, call, 1);
  ScriptArgText path(session, call, 2);
  if (!path.present()) return;
  std::memset(session->ConvertText, 0, kDefaultFormNameSize);
  if (GetDefaultFormNameByPath(session, server.get(), path.get(), session->ConvertText) != 0) return;
  SetStringResult(session, call, session->ConvertText, static_cast<std::uint32_t>(std::strlen(session->ConvertText)));
}

// Server, FilePath, the element name and the optional Properties; the
// result is the item connected to the new element's body.
void RSXRsiSession::CreateDesignElementMethod(KeldoSession* session, const char* kind, RsxMethodCall* call) {
  ScriptArgText server(session, call, 1);
  ScriptArgText path(session, call, 2);
  ScriptArgText name(session, call, 3);
  ScriptArgText properties(session, call, 4);
  if (!path.present()) {
    session->errorCode = script_error::kNotRichText;
    return;
  }
  std::string elementName = name.present() ? name.get() : "";
  Status status = 0;
  RSXBase* item = CreateDesignElement(session, kind, server.present() ? server.get() : "", path.get(), elementName,
                                      properties.present() ? properties.get() : "", &status);
  // An image or file whose content could not be loaded is an error, not an
  // empty element handed over as if it were whole.
  // So is a file resource whose source could not be read (the store noted
  // the file and the reason).
  const bool fileNoted = session->state != nullptr && !session->state->errorDetail.empty();
  if (status == lib::kGraphicNotLoaded || (item == nullptr && fileNoted))
    session->errorCode = script_error::kImportFileNotFound;
  if (item == nullptr || call->count == 0) return;
  RsxSetObject(call->args[0], item, GetClassDescriptor(class_number::kItem));
}

ScriptArgText::ScriptArgText(KeldoSession* session, RsxMethodCall* call, std::uint16_t index) {
  context_ = ContextOf(session);
  if (context_ == nullptr || call == nullptr || call->args == nullptr || index >= call->count) return;
  const RsxValue* value = RsxTarget(call->args[index]);
  if (value == nullptr || value->type != rsx_type::kString) return;
  text_ = context_->services->textOfString(context_, value->v.string, kRsxToNul, kRsxModeText);
}

ScriptArgText::~ScriptArgText() {
  if (text_ != nullptr) context_->services->release(context_, text_);
}

void SetStringResult(KeldoSession* session, RsxMethodCall* call, const char* text, std::uint32_t length) {
  RsxContext* context = ContextOf(session);
  if (context == nullptr || call == nullptr || call->args == nullptr || call->count == 0) return;
  RsxSetString(call->args[0], context->services->makeString(context, text, length, kRsxModeText));
}

void RSXRsiSession::RaiseActOnItem(KeldoSession* session, const char* action, std::uint32_t actionLength,
                                   const char* properties, std::uint32_t propertiesLength, std::uint32_t* skipNote,
                                   std::uint32_t* continueRun) {
  RSXRsiSession* object = SessionObjectOf(session);
  RsxContext* context = ContextOf(session);
  if (object == nullptr || context == nullptr) return;
  // The texts come from the script already in its own set: no translation.
  RsxValue skip{}, more{};
  RsxSetInteger(skip, *skipNote != 0 ? -1 : 0);
  RsxSetInteger(more, *continueRun != 0 ? -1 : 0);
  RsxValue args[4]{};
  RsxSetString(args[0], context->services->makeString(context, action, actionLength, kRsxModeText));
  RsxSetString(args[1], context->services->makeString(context, properties, propertiesLength, kRsxModeText));
  args[2].v.ref = &skip;
  args[2].type = rsx_type::kByRef | rsx_type::kInteger;
  args[3].v.ref = &more;
  args[3].type = rsx_type::kByRef | rsx_type::kInteger;
  object->RaiseEvent(session_member::kActOnItem, 4, args);
  *skipNote = skip.type == rsx_type::kInteger && skip.v.integer != 0 ? 1 : 0;
  *continueRun = more.type == rsx_type::kInteger && more.v.integer != 0 ? 1 : 0;
  // Event arguments stay ours.
  for (RsxValue& a : args) {
    if (a.type == rsx_type::kString) context->services->release(context, a.v.string);
  }
}

void SetBatchItem(KeldoSession* session, RSXBase* item) {
  if (RSXRsiSession* s = SessionObjectOf(session)) s->batchItem = item;
}

void InstallBatchBackend(SessionMethodBody body) { gBatchBackend = body; }

void InstallRenderingImproved(SessionMethodBody body) { gRenderingImproved = body; }

double GetCompiledVersion() { return static_cast<double>(CompiledVersion()) / 1000.0; }

double GetLibraryVersion() { return static_cast<double>(kLibraryVersion); }

namespace {
// One per layer that keeps per-session state; a handful at most.
constexpr std::size_t kSessionEndHooks = 8;
std::array<SessionEndHook, kSessionEndHooks> gSessionEndHooks{};
std::size_t gSessionEndHookCount = 0;
}  // namespace

void InstallSessionEndHook(SessionEndHook hook) {
  if (hook == nullptr) return;
  for (std::size_t i = 0; i < gSessionEndHookCount; ++i) {
    if (gSessionEndHooks[i] == hook) return;
  }
  if (gSessionEndHookCount == kSessionEndHooks) {
    LogMessage(0, "VORTA: Too many session end hooks; one was not installed");
    return;
  }
  gSessionEndHooks[gSessionEndHookCount++] = hook;
}

void RunSessionEndHook(KeldoSession* session) {
  for (std::size_t i = gSessionEndHookCount; i > 0; --i) gSessionEndHooks[i - 1](session);
}

Status RSXRsiSession::GetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  if (access == nullptr || access->value == nullptr) return 0;
  RsxValue& value = *access->value;
  switch (access->memberId) {
    case prop::kSystemDefinedFaces: {
      StandardFaceNames(data_.ConvertText, sizeof data_.ConvertText);
      RsxContext* c = context();
      if (c != nullptr) RsxSetString(value, c->services->makeString(c, data_.ConvertText, kRsxToNul, kRsxModeText));
      break;
    }
    case prop::kVersion: RsxSetSingle(value, static_cast<float>(GetLibraryVersion())); break;
    case prop::kCompiledVersion: RsxSetSingle(value, static_cast<float>(GetCompiledVersion())); break;
    case prop::kBatchRTItem: RsxSetObject(value, batchItem, GetClassDescriptor(class_number::kItem)); break;
    default: break;
  }
  return 0;
}

Status RSXRsiSession::SetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  if (access == nullptr) return 0;
  if (access->memberId >= prop::kSystemDefinedFaces && access->memberId <= prop::kBatchRTItem) {
    RsxRaiseReadOnly(this, data(), access->memberId);
  }
  return 0;
}

Status RSXRsiSession::ExecuteMethod(RsxMethodCall* call) {
  if (call == nullptr) return 0;
  data_.errorCode = 0;
  TakeErrorDetail(&data_);  // a detail no earlier error raised is stale
  const std::uint32_t id = call->memberId;
  if (id == method::kBatchBackend) {
    if (gBatchBackend == nullptr) return lib::kNotDispatched;
    gBatchBackend(&data_, call);
  } else if (id == method::kGetProperty) {
    GetProperty(&data_, call);
  } else if (id == method::kCreateODLFile) {
    CreateODLFile(&data_, call);
  } else if (id == method::kGetDefaultForm) {
    GetDefaultForm(&data_, call);
  } else if (const char* kind = CreateKindOf(id)) {
    CreateDesignElementMethod(&data_, kind, call);
  } else if (SessionMethodBody json = JsonBodyOf(id)) {
    json(&data_, call);
  } else if (id == method::kRenderingImproved) {
    if (gRenderingImproved == nullptr) return lib::kNotDispatched;
    gRenderingImproved(&data_, call);
  }
  if (data_.errorCode != 0) RsxRaiseError(this, data_.errorCode, &data_);
  return 0;
}

std::uint32_t RSXRsiSession::EventBit(std::uint32_t eventId) {
  return eventId == session_member::kActOnItem ? session_member::kActOnItem : 0;
}

Status RSXRsiSession::RaiseEvent(std::uint32_t eventId, std::uint16_t count, RsxValue* args) {
  if (eventId != session_member::kActOnItem) return static_cast<Status>(eventId);
  const Status status = RSXBase::RaiseEvent(eventId, count, args);
  if (status != 0) {
    std::snprintf(data_.OptionText, sizeof data_.OptionText, "Vorta: Event failed with error %ld",
                  static_cast<long>(status));
    LogMessage(0, "%s", data_.OptionText);
  }
  return status;
}

}  // namespace vorta
