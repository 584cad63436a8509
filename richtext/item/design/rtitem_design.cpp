// The nine script methods that connect the item to the body of a design
// element.

#include <cstring>
#include <string>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

bool DesignOptionYes(const char* options, const char* name) { return GetOptionYesNo(options, name, nullptr, 0) == 1; }

// DesignToHTML= present with a value other than "No".
bool WantsHtml(const char* options) {
  char value[kOptionShortMax + 1] = {};
  if (GetOptionValue(options, "DesignToHTML=", value, kOptionShortMax) == 0) return false;
  return !AsciiEqualNoCase(value, "No");
}

}  // namespace

void KeldoRTItem::ConnectDesignElement(KeldoRTItem* item, RsxMethodCall* call) {
  const DesignKindRow* kind = DesignKindOfMethod(call->memberId);
  if (kind == nullptr || item->state == nullptr) {
    item->errorToRaise = script_error::kNotRichText;
    return;
  }
  const char* server = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  const char* path = FillArgSlot(item, 2, ItemMethodArg(call, 1));
  const char* name = FillArgSlot(item, 3, ItemMethodArg(call, 2));
  const char* copyName = FillArgSlot(item, 4, ItemMethodArg(call, 3));
  const char* options = FillArgSlot(item, 5, ItemMethodArg(call, 4));
  if (NoItemText(path) || NoItemText(name)) {
    item->errorToRaise = script_error::kNotRichText;
    ReleaseArgStrings(item, 1, 5);
    return;
  }
  std::string pattern = kind->pattern;
  if (options != nullptr) {
    if (DesignOptionYes(options, "HideFromWeb=")) {
      pattern += "-w";
    } else if (DesignOptionYes(options, "HideFromNotes=")) {
      pattern += "-n";
    }
  }
  const std::string elementName = kind->xsp ? XspDesignName(name) : std::string(name);
  KeldoSession* session = item->ItemBase::session;
  SetDesignOptions(session, options);
  const Status status = ConnectDesignItem(item, server != nullptr ? server : "", path, elementName.c_str(),
                                          copyName, pattern.c_str(), kind->itemName);
  SetDesignOptions(session, nullptr);
  // A design element that is not there fails by name: the item stays
  // unconnected, and the call says so rather than the next one.
  if (status != 0) {
    NoteFailure(session, elementName,
                "no " + std::string(kind->kindName) + " of that name in '" + std::string(path) + "' (" +
                    std::string(StatusTextView(status)) + ")");
    item->errorToRaise = script_error::kApiError;
  }
  if (status == 0 && options != nullptr && WantsHtml(options)) {
    EnsureDefaultChunk(item);
    if (item->defaultChunk != nullptr) {
      const Status rendered = CurrentItemHooks().generateChunkHTMLBuffer(
          item->defaultChunk, options, static_cast<std::uint32_t>(std::strlen(options)));
      if (rendered != 0) item->lastStatus = rendered;
    }
  }
  ReleaseArgStrings(item, 1, 5);
}

}  // namespace vorta
