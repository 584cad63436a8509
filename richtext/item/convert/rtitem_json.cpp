// The item's JSON methods: UpdateWithJSON, GetJSON, JSONScript and
// AppendFieldsWithJSON. Inline JSON is prepared as the session's JSON
// methods prepare it (one rule, one conversion, sized from the text); the
// back end's status stays in lastStatus.
#include <string>

#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "richtext/item/convert/rtitem_export.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"
#include "script/session/session_json.h"

namespace vorta {

namespace {

bool IsString(const RsxValue* value) {
  const RsxValue* v = value != nullptr ? RsxTarget(*const_cast<RsxValue*>(value)) : nullptr;
  return v != nullptr && v->type == rsx_type::kString;
}
const char* TextOrEmpty(KeldoRTItem* item, RsxMethodCall* call, int index, int slot) {
  const char* text = IsString(ItemMethodArg(call, index)) ? FillArgSlot(item, slot, ItemMethodArg(call, index)) : nullptr;
  return text != nullptr ? text : "";
}
void SetJsonResult(KeldoRTItem* item, RsxMethodCall* call, const std::string& text) {
  if (call->args == nullptr || call->count == 0) return;
  RsxContext* context = item->context();
  RsxSetString(call->args[0], context->services->makeString(context, text.c_str(),
                                                            static_cast<std::uint32_t>(text.size()), kRsxModeText));
}

// Line ends and zero bytes between JSON values become blanks; inside a
// string value they become its escapes, so the value keeps them.
std::string OneLine(std::string_view json) {
  std::string out;
  out.reserve(json.size() + 16);
  bool inString = false;
  bool escaped = false;
  for (char ch : json) {
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      if (ch == '\r') out += "\\r";
      else if (ch == '\n') out += "\\n";
      else if (ch == '\0') out += "\\u0000";
      else out += ch;
      continue;
    }
    if (ch == '"') inString = true;
    out += ch == '\r' || ch == '\n' || ch == '\0' ? ' ' : ch;
  }
  return out;
}

}  // namespace

void UpdateWithJsonMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* sourceType = TextOrEmpty(item, call, 0, 1);
  if (!IsString(ItemMethodArg(call, 1))) {
    ReleaseArgStrings(item, 1, 1);
    return;
  }
  const char* source = TextOrEmpty(item, call, 1, 2);
  const char* properties = TextOrEmpty(item, call, 2, 3);
  std::string json;
  if (const std::uint16_t error =
          ReadJsonSource(item->ItemBase::session, "SourceType", sourceType, source, properties, &json);
      error != 0) {
    item->errorToRaise = error;
  } else {
    item->lastStatus = CurrentExportBackends().updateWithJSON(item, sourceType, json.c_str(), properties);
    // A text that could not be read or kept (malformed, too deep, a value
    // no item holds, a save refused) fails the call with the reason the
    // back end noted; a source type it does not know, or a text with
    // nothing for this document, asks for nothing.
    if (item->lastStatus != 0 && item->lastStatus != lib::kMissing && item->errorToRaise == 0)
      item->errorToRaise = script_error::kApiError;
  }
  ReleaseArgStrings(item, 1, 3);
}

void GetJsonMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* itemList = TextOrEmpty(item, call, 1, 1);
  const char* properties = TextOrEmpty(item, call, 2, 2);
  Status status = 0;
  char* text = CurrentExportBackends().getJSON(item, itemList, properties, &status);
  // JSON is written in UTF-8, the script's own set: it is handed on as it is.
  SetJsonResult(item, call, text != nullptr ? std::string(text) : std::string());
  if (text != nullptr) KeldoFree(item->ItemBase::session, __LINE__, __FILE_NAME__, text);
  item->lastStatus = status;
  ReleaseArgStrings(item, 1, 2);
}

void JsonScriptMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* script = TextOrEmpty(item, call, 1, 1);
  const RsxValue* save = ItemMethodArg(call, 2);
  const RsxValue* saveValue = save != nullptr ? RsxTarget(*const_cast<RsxValue*>(save)) : nullptr;
  if (saveValue == nullptr || (saveValue->type & rsx_type::kInteger) == 0 || saveValue->type > rsx_type::kLong) {
    ReleaseArgStrings(item, 1, 1);
    return;
  }
  const std::uint32_t saveFlag = ArgInteger(save, 0) != 0 ? 1 : 0;
  const char* properties = TextOrEmpty(item, call, 3, 3);
  std::string prepared;
  if (properties[0] != '\0') prepared = ConvertInlineJson(item->ItemBase::session, script, properties);
  Status status = 0;
  char* reply = CurrentExportBackends().jsonScript(item, properties[0] != '\0' ? prepared.c_str() : script, saveFlag,
                                                   properties, &status);
  item->lastStatus = status;
  SetJsonResult(item, call, reply != nullptr ? std::string(reply) : std::string());
  if (reply != nullptr) KeldoFree(item->ItemBase::session, __LINE__, __FILE_NAME__, reply);
  ReleaseArgStrings(item, 1, 3);
}

void AppendFieldsWithJsonMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* script = TextOrEmpty(item, call, 1, 1);
  const char* properties = TextOrEmpty(item, call, 2, 2);
  const char* first = TextOrEmpty(item, call, 3, 3);
  const char* second = TextOrEmpty(item, call, 4, 4);
  const std::string json =
      OneLine(properties[0] != '\0' ? ConvertInlineJson(item->ItemBase::session, script, properties) : script);
  // A JSON text that does not parse gives back its error object.
  char* error = CurrentExportBackends().appendFieldsWithJSON(item, json.c_str(), properties, first, second);
  SetJsonResult(item, call, error != nullptr ? std::string(error) : std::string());
  if (error != nullptr) KeldoFree(item->ItemBase::session, __LINE__, __FILE_NAME__, error);
  ReleaseArgStrings(item, 1, 4);
}

}  // namespace vorta
