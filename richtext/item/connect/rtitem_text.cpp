// The item's plain text: GetAsText, SetAsText and the item checksum.
#include "richtext/item/connect/rtitem_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/data/database.h"
#include "foundation/base/options.h"
#include "platform/runtime/rsx.h"
#include "platform/text/ascii_case.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/connect/mime_reading.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/para/item_checksum.h"
#include "script/session/arg_slots.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr char kFileDataName[] = "$FileData";

struct TextOptions {
  std::uint32_t textPart = 1;
  std::uint32_t spaceForParagraphs = 0;
  std::uint32_t removeWhitespace = 1;
};

TextOptions ReadTextOptions(const char* options, bool fileData) {
  char value[kOptionShortMax + 1];
  TextOptions o;
  o.textPart = GetOptionYesNo(options, "TextPart=", value, 1);
  o.spaceForParagraphs = GetOptionYesNo(options, "SpaceForParagraphs=", value, fileData ? 1 : 0);
  o.removeWhitespace = GetOptionYesNo(options, "RemoveWhitespace=", value, 1);
  return o;
}

}  // namespace

Status ReadItemPlainText(KeldoRTItem* item, const char* options, char** text, std::uint32_t* length) {
  if (text == nullptr || length == nullptr) return lib::kInvalid;
  *text = nullptr;
  *length = 0;
  if (item == nullptr || item->state == nullptr || item->noteHandle == 0 || item->fieldName == nullptr) {
    return lib::kInvalid;
  }
  const bool fileData = AsciiEqualNoCase(item->fieldName, kFileDataName);
  const TextOptions o = ReadTextOptions(options, fileData);
  char* buffer = nullptr;
  std::uint32_t read = 0;
  Status status = 0;
  if (item->state->containerType == kContainerMime) {
    if (o.textPart == 0) return 0;
    // Remote images allowed, the plain text as it stands.
    status = CurrentItemHooks().readMimeTextPart(item->noteHandle, item->fieldName, "text/plain", 1, 0, &buffer,
                                                 &read);
    // A message of HTML alone is read as the rich text made from it, in a
    // copy of the note; one whose HTML the import refuses has no empty
    // text: the refusal is the answer.
    if (status == lib::kMissing) {
      const MimeAsRichText converted(item);
      if (converted.status() == 0) return ReadItemPlainText(item, options, text, length);
      if (converted.status() == lib::kMimeRefused) return converted.status();
    }
  } else if (item->state->containerType == kContainerRichText) {
    const std::uint32_t paragraphs = fileData ? 0 : o.spaceForParagraphs;
    const std::uint32_t fileMode = fileData ? o.spaceForParagraphs : 0;
    status = ReadCompositeItemContent(item->noteHandle, item->fieldName, &buffer, &read, paragraphs, fileMode,
                                      o.removeWhitespace, 0);
    // The reader gives the measured length; the cleaned text ends at its NUL.
    if (status == 0 && buffer != nullptr) read = static_cast<std::uint32_t>(strnlen(buffer, read));
  } else {
    return 0;
  }
  if (status != 0 || buffer == nullptr) {
    std::free(buffer);
    return status;
  }
  // Plain bytes read the same in both sets: such a text stands as it is,
  // as does a message's text, which its reader made UTF-8 from its own set.
  if (item->state->containerType == kContainerMime || PlainPrefixLength(std::string_view(buffer, read)) == read) {
    *text = buffer;
    *length = read;
    return 0;
  }
  // Platform set to host set; the host text may be longer, so it gets its
  // own block. Without memory the untranslated text stands.
  const std::string host = FromPlatform(std::string_view(buffer, read));
  char* translated = static_cast<char*>(std::malloc(host.size() + 1));
  if (translated != nullptr) {
    std::memcpy(translated, host.data(), host.size());
    translated[host.size()] = '\0';
    std::free(buffer);
    buffer = translated;
    read = static_cast<std::uint32_t>(host.size());
  }
  *text = buffer;
  *length = read;
  return 0;
}

void GetAsTextMethod(KeldoRTItem* item, RsxMethodCall* call) {
  // Element 0 is the result; Properties follows.
  const char* options = call->count > 1 ? FillArgSlot(item, 1, &call->args[1]) : nullptr;
  char* text = nullptr;
  std::uint32_t length = 0;
  const Status status = ReadItemPlainText(item, options, &text, &length);
  if (status != 0) item->lastStatus = status;
  if (status == lib::kMimeRefused) item->errorToRaise = lib::kMimeRefused;
  if (status == 0 && text != nullptr) {
    RsxContext* context = item->context();
    if (call->count > 0 && context != nullptr && context->services != nullptr) {
      RsxValue* result = RsxTarget(call->args[0]);
      if (result != nullptr) {
        RsxSetString(*result, context->services->makeString(context, text, length, kRsxModeText));
      }
    }
    std::free(text);
  }
  ReleaseArgString(item, 1);
}

void SetAsTextMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const RsxValue* textArg = call->count > 0 ? &call->args[0] : nullptr;
  const char* text = FillArgSlot(item, 1, textArg);
  if (call->count > 1) (void)FillArgSlot(item, 2, &call->args[1]);  // Delimiter: accepted, not used
  // An image resource holds no text, and a MIME item is not rewritten here.
  if (item->state == nullptr || item->state->imageDataItem != 0 || item->state->containerType == kContainerMime) {
    item->errorToRaise = script_error::kMethodInvalidWithTarget;
  } else {
    // The whole content becomes one paragraph of the text (the boundary
    // gives it in the platform set). Cached records would be written over
    // it by the next commit, so they are dropped: the new text replaces
    // them too.
    const std::string platform = text != nullptr ? std::string(text) : std::string();
    if (platform.size() > kConvertedTextLimit) {
      item->errorToRaise = script_error::kArgumentInvalid;
    } else {
      const Status status =
          CreateRichTextItemWithText(item, platform.data(), static_cast<std::uint32_t>(platform.size()));
      if (status != 0) {
        item->lastStatus = status;
        item->errorToRaise = script_error::kApiError;
      } else {
        DropCachedRecords(item);
        item->modified = 1;
      }
    }
  }
  ReleaseArgStrings(item, 1, 2);
}

Status ItemChecksumText(KeldoRTItem* item, char* out, std::uint16_t lengthDigits, std::uint16_t sumDigits) {
  if (out == nullptr) return lib::kInvalid;
  out[0] = '\0';
  if (item == nullptr || item->isConnected == 0 || item->noteHandle == 0 || item->fieldName == nullptr) return 0;
  return FormatItemChecksum(item->noteHandle, item->fieldName, out, lengthDigits, sumDigits);
}

}  // namespace vorta
