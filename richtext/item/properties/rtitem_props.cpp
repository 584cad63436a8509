// The item's properties: reading and setting the forty members 1801-1840.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/text.h"
#include "foundation/data/database.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/names/default_form.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/design/formula_items.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/item/properties/font_names.h"
#include "richtext/item/properties/item_props.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

// Answers and changes the item's script properties by member id. GetProp and SetProp share lookup
// functions that map an id to a flag field, a text field with its default, or the name of a
// formula item in the note; ids that none of them knows are handled one by one. Text fields hold
// either a shared default constant or a heap copy owned by the item, and ReplaceFontSpec keeps the
// two apart. Both entry points clear errorToRaise first and raise at the end what was left there.
constexpr std::uint32_t kFirstProperty = item_member::kAutoMergeText;
constexpr std::uint32_t kLastSettable = item_member::kFormName;
constexpr std::uint32_t kLastProperty = item_member::kRTFields;
constexpr std::size_t kThemeMax = 64;
constexpr std::size_t kFieldListMax = 3964 + 256;
constexpr char kDefaultTheme[] = "webstandard";
constexpr std::uint16_t kBaseStatusFailed = 7;  // a text or the theme could not be stored

namespace prop = item_member;

// SetProp asks this before it looks for a flag field. kIsConnected has such a field for reading,
// so without this test a script could overwrite the connection state.
bool IsReadOnly(std::uint32_t id) {
  switch (id) {
    case prop::kContainerType: case prop::kFieldName: case prop::kFilePath: case prop::kFontColors:
    case prop::kFontFaces: case prop::kHandle: case prop::kIsConnected: case prop::kNoteID:
    case prop::kServer: case prop::kTextAttributes: case prop::kDefaultFormName: case prop::kFormName:
      return true;
    default: return false;
  }
}

// Follows one reference and may return null when that reference is empty, so the result needs its
// own null test.
const RsxValue* Deref(const RsxValue* value) {
  return value != nullptr && RsxIsByRef(*value) ? value->v.ref : value;
}

void AnswerText(const KeldoRTItem* item, RsxValue& value, const char* text) {
  RsxContext* context = item->context();
  // Without a context there is nothing to make a string with, and the value stays as the runtime
  // passed it.
  if (context == nullptr || context->services == nullptr) return;
  RsxSetString(value, context->services->makeString(context, text != nullptr ? text : "", kRsxToNul, kRsxModeText));
}

// Clears only the payload; the type the runtime preset on the value is kept.
void AnswerEmpty(RsxValue& value) { value.v.bits = 0; }

// The connected note's server, path or field name; an empty value when not connected.
void AnswerConnectedText(const KeldoRTItem* item, RsxValue& value, const char* text) {
  if (item->isConnected != 0) {
    AnswerText(item, value, text);
  } else {
    AnswerEmpty(value);
  }
}

void AnswerTheme(KeldoRTItem* item, RsxValue& value) {
  // Zeroed at the start, so a missing database, icon note or theme item all end at the default
  // theme below.
  char theme[kThemeMax + 1] = {};
  NoteId icon = 0;
  NoteHandle note = 0;
  if (item->dbHandle != 0 && DbSpecialNote(item->dbHandle, kSpecialIconNote, &icon) == st::kOk &&
      NoteOpen(item->dbHandle, icon, 0, &note) == st::kOk) {
    ItemGetTextJoined(note, "$DBTheme", theme, sizeof theme, ',');
    NoteClose(note);
  }
  AnswerText(item, value, theme[0] != '\0' ? theme : kDefaultTheme);
}

// Answers the default chunk, made or aimed back at the item first.
void AnswerEverything(KeldoRTItem* item, RsxValue& value) {
  // Must run before defaultChunk is read, since it can create the chunk or aim it back at this
  // item.
  EnsureDefaultChunk(item);
  KeldoRTChunk* chunk = item->defaultChunk;
  // A chunk that now belongs to another item, or an item without a connection, is answered as a
  // null object of the chunk class.
  const bool usable = chunk != nullptr && item->isConnected != 0 && ChunkItem(chunk) == item;
  RsxSetObject(value, usable ? ChunkObject(chunk) : nullptr, GetClassDescriptor(class_number::kChunk));
}

bool SetEverything(KeldoRTItem* item, const RsxValue& value) {
  if ((value.type & rsx_type::kObject) == 0) {
    RsxRaiseError(item, script_error::kPropertyTypeInvalid);
    return false;
  }
  KeldoRTChunk* chunk = ObjectChunk(static_cast<RSXBase*>(value.v.object));
  // A chunk working on a different item is refused, because it would become this item's default
  // and be destroyed with the next assignment.
  if (chunk == nullptr || ChunkItem(chunk) != item) {
    RsxRaiseError(item, script_error::kArgumentInvalid);
    return false;
  }
  // Assigning the current default to itself must do nothing: the old chunk is destroyed here, and
  // it would be the very one being stored.
  if (chunk != item->defaultChunk) {
    if (RSXBase* old = ChunkObject(item->defaultChunk); old != nullptr) old->Destroy(1);
    item->defaultChunk = chunk;
  }
  return true;
}

// Writes the theme into the icon note; false when it could not be stored.
bool SetTheme(KeldoRTItem* item, const char* text, std::uint16_t length) {
  NoteId icon = 0;
  // Without a database or an icon note there is nowhere to keep a theme, and the call counts as
  // done. Failures after this point return false, which SetProp turns into status 1.
  if (item->dbHandle == 0 || DbSpecialNote(item->dbHandle, kSpecialIconNote, &icon) != st::kOk) return true;
  NoteHandle note = 0;
  if (NoteOpen(item->dbHandle, icon, 0, &note) != st::kOk) return false;
  bool stored = ItemSetText(note, "$DBTheme", std::string_view(text, length)) == st::kOk;
  // The note is saved only if the item was set, and it is closed either way.
  if (stored) stored = NoteUpdate(note, 1) == st::kOk;
  NoteClose(note);
  return stored;
}

void AddNonStandardFonts(KeldoRTItem* item, const char* text) {
  std::string list(text);
  std::size_t start = 0;
  // Splits at commas without trimming blanks. "A,,B" looks up A and B and skips the empty piece.
  // After the last piece start is one past the size, which ends the loop; a trailing comma gives
  // one more empty piece.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string face = list.substr(start, end - start);
    if (!face.empty()) LookupFontId(item, face.c_str());
    start = end + 1;
  }
}

// A number value of any numeric type; false for other types.
bool NumberOf(const RsxValue& value, double* out) {
  // Compares the exact type, so a by-reference value must be resolved by the caller first.
  switch (value.type) {
    case rsx_type::kInteger: *out = value.v.integer; return true;
    case rsx_type::kLong: *out = value.v.longValue; return true;
    case rsx_type::kSingle: *out = value.v.single; return true;
    case rsx_type::kDouble: *out = value.v.real; return true;
    default: return false;
  }
}

}  // namespace

// Properties that are a 0/1 flag of the item, by id.
std::uint16_t* ItemFlagField(KeldoRTItem* item, std::uint32_t id) {
  switch (id) {
    case prop::kAutoMergeText: return &item->autoMergeText;
    case prop::kAutoSave: return &item->autoSave;
    case prop::kIsConnected: return &item->isConnected;
    case prop::kModified: return &item->modified;
    case prop::kPermanentPen: return &item->permanentPen;
    // This flag lives in the state block. Without one the result is null, and GetProp goes on to
    // its default case and answers zero.
    case prop::kForceToWindow: return item->state != nullptr ? &item->state->forceToWindow : nullptr;
    case prop::kCacheRecords: return &item->cacheRecords;
    case prop::kImportNativeImages: return &item->importNativeImages;
    case prop::kSuppressMessages: return &item->suppressMessages;
    case prop::kCacheLinkMatching: return &item->cacheLinkMatching;
    case prop::kAutoDecrypt: return &item->autoDecrypt;
    default: return nullptr;
  }
}

// Returns the address of the field so that reading and replacing use the same table. The fallback
// is set only for an id that matches; the import/export file is no font but follows the same
// default and ownership rules.
const char** ItemFontSpecField(KeldoRTItem* item, std::uint32_t id, const char** fallback) {
  switch (id) {
    case prop::kHighlightFont: *fallback = kDefaultHighlightFont; return &item->highlightFont;
    case prop::kHyperlinkFont:
      *fallback = kDefaultLinkFont;
      return &item->hyperLinkFont;
    case prop::kPermanentPenFont: *fallback = kDefaultPermanentPenFont; return &item->permanentPenFont;
    case prop::kURLFont: *fallback = kDefaultLinkFont; return &item->urlFont;
    case prop::kImportExportFile: *fallback = kDefaultImportExportFile; return &item->importExportFile;
    case prop::kActionHotspotFont: *fallback = kDefaultActionHotspotFont; return &item->actionHotspotFont;
    case prop::kPopupFont:
      *fallback = kDefaultPopUpFont;
      return &item->popUpFont;
    default: return nullptr;
  }
}

const char* WebFormulaItemName(std::uint32_t id) {
  switch (id) {
    case prop::kWebQueryOpen: return "$WEBQueryOpen";
    case prop::kWebQuerySave: return "$WEBQuerySave";
    case prop::kWindowTitle: return "$WindowTitle";
    case prop::kHTMLHeadContent: return "$HTMLHeadTag";
    case prop::kHTMLBodyAttributes: return "$HTMLBodyTag";
    default: return nullptr;
  }
}

// Compares addresses, not letters. A heap copy that happens to spell a default still belongs to
// the item and must be freed, while a shared constant must never reach free.
bool IsSharedDefaultText(const char* text) {
  static constexpr const char* kShared[] = {kDefaultActionHotspotFont, kDefaultLinkFont,   kDefaultHighlightFont,
                                            kDefaultPermanentPenFont,  kDefaultPopUpFont, kDefaultImportExportFile};
  for (const char* shared : kShared) {
    if (text == shared) return true;
  }
  return false;
}

// Returns the pointer the field must hold from now on. The caller has to store it, because the
// current text may already have been freed. The given text is measured by length and copied, so it
// can be released afterwards.
const char* ReplaceFontSpec(const char* text, std::uint16_t length, const char* current, const char* fallback) {
  if (AsciiEqualNoCase(std::string_view(text, length), fallback)) {
    if (current == nullptr || current == fallback) return current;
    if (!IsSharedDefaultText(current)) std::free(const_cast<char*>(current));
    return fallback;
  }
  // A text that differs only in case keeps the stored pointer and its old spelling, with no new
  // allocation.
  if (current != nullptr && AsciiEqualNoCase(current, std::string_view(text, length))) return current;
  if (current != nullptr && !IsSharedDefaultText(current)) std::free(const_cast<char*>(current));
  auto* copy = static_cast<char*>(std::malloc(length + 1u));
  // The old text is already gone here, so storing this null keeps the field from pointing at freed
  // memory; GetProp then answers the default.
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// Truncates to whole twips and clamps to 16 bits. At 1440 twips to the inch, 6.5 gives 9360, while
// 45.6 gives 65664 and is held at 65535. The comparison below is written as a negation so that a
// value that is not a number also ends at 0.
std::uint16_t TableWidthTwips(double inches) {
  const double twips = std::trunc(inches * kTwipsPerInch);
  if (!(twips > -1.0)) return 0;  // -1 or less, and not a number
  return twips >= 65535.0 ? 65535 : static_cast<std::uint16_t>(twips);
}

void SetClientPreference(KeldoRTItem* item, std::uint32_t value) {
  // The item's copy needs a state block, but the shared color name setting is changed with or
  // without one.
  if (item->state != nullptr) item->state->clientPreference = value;
  SetUseClientColorNames(value);
}

std::uint16_t GetContainerType(const KeldoRTItem* item) {
  return item != nullptr && item->state != nullptr ? item->state->containerType : 0;
}

// Tries the lookups in order: flag, text field, formula item, then the switch. Status 1 is
// returned only when an error was raised at the end; an access without a value is ignored with 0.
Status KeldoRTItem::GetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  errorToRaise = 0;
  if (access == nullptr || access->value == nullptr) return 0;
  RsxValue& value = *RsxTarget(*access->value);
  const std::uint32_t id = access->memberId;
  KeldoSession* owner = ItemBase::session;
  const char* fallback = nullptr;
  if (std::uint16_t* flag = ItemFlagField(this, id)) {
    RsxSetBoolean(value, *flag != 0);
    // Reading this property also publishes the item's setting to the global, as setting it does.
    if (id == prop::kSuppressMessages) MessageSuppression = suppressMessages;
  } else if (const char** field = ItemFontSpecField(this, id, &fallback)) {
    AnswerText(this, value, *field != nullptr ? *field : fallback);
  } else if (const char* name = WebFormulaItemName(id)) {
    char* buffer = owner != nullptr && owner->state != nullptr ? owner->state->textBuffer : nullptr;
    if (buffer != nullptr) {
      // The size is taken from the array member, since buffer is only a pointer and would give the
      // size of a pointer.
      ReadFormulaItemText(this, name, buffer, sizeof owner->state->textBuffer);
      AnswerText(this, value, buffer);
    } else {
      AnswerText(this, value, "");
    }
  } else {
    switch (id) {
      case prop::kContainerType:
        // An Integer whatever type the runtime preset: a value left Empty reads as nothing at all.
        RsxSetInteger(value, static_cast<std::int16_t>(GetContainerType(this)));
        break;
      case prop::kFieldName: AnswerConnectedText(this, value, fieldName); break;
      case prop::kFilePath: AnswerConnectedText(this, value, filePath); break;
      case prop::kServer: AnswerConnectedText(this, value, server); break;
      case prop::kFontColors:
      case prop::kTextAttributes: AnswerEmpty(value); break;
      case prop::kFontFaces: AnswerText(this, value, FontFaceList(this).c_str()); break;
      case prop::kHandle: RsxSetLong(value, static_cast<std::int32_t>(noteHandle)); break;
      case prop::kNoteID: {
        char text[16];
        // Lowercase hex without a prefix, so note id 2294 reads "8f6". The text is formed even
        // without a connection; the call below then answers an empty value instead.
        std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(noteId));
        AnswerConnectedText(this, value, text);
        break;
      }
      case prop::kDefaultTableWidth:
        // Reverses TableWidthTwips: 9360 twips read as 6.5 inches. A fraction of a twip dropped
        // when setting does not come back.
        RsxSetSingle(value, static_cast<float>(defaultTableWidth) / static_cast<float>(kTwipsPerInch));
        break;
      case prop::kEverything: AnswerEverything(this, value); break;
      case prop::kClientPreference:
        // "Web" needs a state block with preference 0; an item without a state block gives the
        // other word.
        AnswerText(this, value, state != nullptr && state->clientPreference == 0 ? "Web" : "Raziz");
        break;
      // The names go into the font lookup when set and are not kept as a list, so there is nothing
      // to read back.
      case prop::kNonStandardFonts: AnswerText(this, value, ""); break;
      case prop::kTheme: AnswerTheme(this, value); break;
      case prop::kDefaultFormName: {
        char name[kDefaultFormNameSize] = {};
        if (isConnected != 0) GetDefaultFormName(dbHandle, name);
        AnswerText(this, value, name);
        break;
      }
      case prop::kFormName: {
        char name[kDefaultFormNameSize] = {};
        if (isConnected != 0) {
          // The hook's status is kept in lastStatus and raises nothing by itself. Without a
          // connection the zeroed name is answered as an empty text.
          lastStatus = CurrentItemHooks().getFormName(this, name, nullptr);
        }
        AnswerText(this, value, name);
        break;
      }
      case prop::kRTFields: {
        // Filled with zeros so that an unconnected item gives an empty text. The answer is taken
        // through c_str, which stops at the first zero rather than returning all 4220 characters.
        std::string names(kFieldListMax, '\0');
        if (isConnected != 0) {
          lastStatus = CurrentItemHooks().listRichTextFieldNames(owner, noteHandle, 1, 1, names.data(), names.size());
        }
        AnswerText(this, value, names.c_str());
        break;
      }
      default:
        // Not a property of the item.
        value.v.longValue = 0;
        break;
    }
  }
  if (errorToRaise != 0) {
    RsxRaiseError(this, errorToRaise);
    return 1;
  }
  return 0;
}

Status KeldoRTItem::SetProp(RsxInstanceDescriptor*, RsxPropertyAccess* access) {
  errorToRaise = 0;
  if (access == nullptr || access->value == nullptr) return 0;
  const std::uint32_t id = access->memberId;
  // Ids outside the settable range are ignored with status 0 and no error.
  if (id < kFirstProperty || id > kLastSettable) return 0;
  if (IsReadOnly(id)) {
    RsxRaiseReadOnly(this, ItemBase::session, id);
    return 0;
  }
  const RsxValue* given = Deref(access->value);
  if (given == nullptr) return 0;
  if (std::uint16_t* flag = ItemFlagField(this, id)) {
    // Only an Integer is accepted. Flags are reduced to 0 or 1, so -1 is stored as 1, but
    // kSuppressMessages keeps the number itself, so 5 stays 5.
    if (given->type != rsx_type::kInteger) {
      RsxRaiseError(this, script_error::kPropertyTypeInvalid);
    } else {
      *flag = id == prop::kSuppressMessages ? static_cast<std::uint16_t>(given->v.integer)
                                            : static_cast<std::uint16_t>(given->v.integer != 0 ? 1 : 0);
    }
    // Runs after a refused type too, and then publishes the unchanged setting.
    if (id == prop::kSuppressMessages) MessageSuppression = suppressMessages;
    return 0;
  }
  // SetEverything has already raised its error, so only the status is passed on.
  if (id == prop::kEverything) return SetEverything(this, *given) ? 0 : 1;
  if (id == prop::kDefaultTableWidth) {
    // Whole inches as an Integer count as well as fractions.
    double inches = 0;
    if (!NumberOf(*given, &inches)) {
      RsxRaiseError(this, script_error::kPropertyTypeInvalid);
      return 0;
    }
    defaultTableWidth = TableWidthTwips(inches);
    return 0;
  }
  // The rest take a text.
  const char* text = FillArgSlot(this, 1, given);
  if (text == nullptr) {
    RsxRaiseError(this, script_error::kPropertyTypeInvalid);
    return 0;
  }
  const auto length = static_cast<std::uint16_t>(std::strlen(text));
  std::uint16_t baseStatus = 0;
  const char* fallback = nullptr;
  if (const char** field = ItemFontSpecField(this, id, &fallback)) {
    *field = ReplaceFontSpec(text, length, *field, fallback);
    if (*field == nullptr) baseStatus = kBaseStatusFailed;
  } else if (const char* name = WebFormulaItemName(id)) {
    WriteFormulaItem(this, name, text, length);
  } else if (id == prop::kClientPreference) {
    // An empty text changes nothing. "Web" may stand anywhere in the text and in any case, so "my
    // web client" sets 0 and a text without it sets 1.
    if (length != 0) SetClientPreference(this, StrFindNoCase(text, "Web") != nullptr ? 0 : 1);
  } else if (id == prop::kNonStandardFonts) {
    if (length != 0) AddNonStandardFonts(this, text);
  } else if (id == prop::kTheme) {
    if (!SetTheme(this, text, length)) baseStatus = kBaseStatusFailed;
  }
  ReleaseArgString(this, 1);
  // A failed store is reported by the status alone, whereas an error left in errorToRaise is
  // raised as well.
  if (baseStatus == kBaseStatusFailed) return 1;
  if (errorToRaise != 0) {
    RsxRaiseError(this, errorToRaise);
    return 1;
  }
  return 0;
}

}  // namespace vorta
