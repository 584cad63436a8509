// DefineChunk, DefineFont and DefineProperty.
#include "richtext/item/properties/rtitem_define.h"

#include <cstdlib>
#include <cstring>

#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/runtime/rsx.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "script/session/arg_slots.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Runs three script methods against a connected item, and an unconnected one is left alone with no
// error set. Each method fills the item's argument slots, hands the texts to a helper that makes a
// chunk, registers a font face or parses a property definition, and releases the slots afterwards.
// Wrong font or property arguments are noted in errorToRaise, while a chunk that cannot be made
// just leaves the script's result unset.
struct FontWord {
  const char* word;
  std::uint8_t value;
};
// Family values are multiples of 16 and pitch values stay below 16, so their sum fits one byte and
// neither disturbs the other.
constexpr FontWord kFamilies[] = {{"ROMAN", 16}, {"SWISS", 32}, {"MODERN", 48}, {"SCRIPT", 64}, {"DECORATIVE", 80}};
constexpr FontWord kPitches[] = {{"FIXED", 1}, {"VARIABLE", 2}};

template <std::size_t N>
bool LookUpWord(const FontWord (&table)[N], const char* word, std::uint8_t* out) {
  if (word == nullptr || word[0] == '\0') {
    *out = 0;
    return true;
  }
  for (const FontWord& entry : table) {
    if (AsciiEqualNoCase(entry.word, word)) {
      *out = entry.value;
      return true;
    }
  }
  return false;
}

// An argument the script left out comes back as null, which the callers pass on or test instead of
// reading past the end of args.
const RsxValue* DefineArg(const RsxMethodCall* call, int index) {
  return index < call->count ? &call->args[index] : nullptr;
}

bool IsText(const RsxValue* value) {
  if (value == nullptr) return false;
  // A by-reference value is followed one step, so the type tested is that of the variable; an
  // empty reference counts as no text.
  if (RsxIsByRef(*value)) value = value->v.ref;
  return value != nullptr && (value->type & rsx_type::kString) != 0;
}

}  // namespace

// SWISS with VARIABLE gives 32 + 2 = 34. The output is written only when both words are accepted,
// so a failed call leaves the caller's byte as it was.
bool FontFamilyPitch(const char* family, const char* pitch, std::uint8_t* out) {
  std::uint8_t f = 0;
  std::uint8_t p = 0;
  if (!LookUpWord(kFamilies, family, &f) || !LookUpWord(kPitches, pitch, &p)) return false;
  *out = static_cast<std::uint8_t>(f + p);
  return true;
}

void DefineChunkMethod(KeldoRTItem* item, RsxMethodCall* call) {
  if (item->isConnected == 0) return;
  // Element 0 is the result; Definition follows.
  const char* definition = FillArgSlot(item, 1, DefineArg(call, 1));
  KeldoRTChunk* chunk = CreateItemChunk(item, definition != nullptr ? definition : "");
  // Released before the null test below, so the early return leaves no slot filled.
  ReleaseArgString(item, 1);
  // A definition that does not parse (or no memory) gives no chunk and no error.
  if (chunk == nullptr) return;
  if (IsText(DefineArg(call, 2))) {
    const char* namedType = FillArgSlot(item, 2, DefineArg(call, 2));
    if (namedType != nullptr && namedType[0] != '\0') SetChunkNamedType(chunk, namedType);
    ReleaseArgString(item, 2);
  }
  if (call->count < 1) return;
  RsxValue* result = RsxTarget(call->args[0]);
  if (result != nullptr) {
    RsxSetObject(*result, ChunkObject(chunk), GetClassDescriptor(class_number::kChunk));
  }
}

void DefineFontMethod(KeldoRTItem* item, RsxMethodCall* call) {
  if (item->isConnected == 0) return;
  // An argument that is not text is treated as absent: for the face that is an error, for family
  // or pitch it counts as 0.
  const char* face = IsText(DefineArg(call, 0)) ? FillArgSlot(item, 1, DefineArg(call, 0)) : nullptr;
  const char* family = IsText(DefineArg(call, 1)) ? FillArgSlot(item, 2, DefineArg(call, 1)) : nullptr;
  const char* pitch = IsText(DefineArg(call, 2)) ? FillArgSlot(item, 3, DefineArg(call, 2)) : nullptr;
  std::uint8_t familyPitch = 0;
  if (face == nullptr || !FontFamilyPitch(family, pitch, &familyPitch)) {
    item->errorToRaise = script_error::kArgumentInvalid;
  } else {
    (void)FontIdForFace(item, face, familyPitch);
  }
  ReleaseArgStrings(item, 1, 3);
}

void DefinePropertyMethod(KeldoRTItem* item, RsxMethodCall* call) {
  if (item->isConnected == 0) return;
  const char* name = FillArgSlot(item, 1, DefineArg(call, 0));
  const char* definition = FillArgSlot(item, 2, DefineArg(call, 1));
  if (name == nullptr || name[0] == '\0' || definition == nullptr || definition[0] == '\0') {
    // A missing argument, not a platform failure.
    item->errorToRaise = script_error::kArgumentInvalid;
    item->lastStatus = lib::kMissing;
  } else {
    ElementSpecClause* list = ParseElementSpec(item->ItemBase::session, nullptr, definition, nullptr);
    if (list != nullptr) {
      // The pointer walks the links rather than the nodes, so an empty list needs no case of its
      // own. New clauses go behind the earlier ones, which keeps them in the order they were
      // defined.
      ElementSpecClause** end = &item->state->definedProperties;
      while (*end != nullptr) end = &(*end)->next;
      *end = list;
    } else {
      // Kept as nothing, the call would look done.
      NoteFailure(item->ItemBase::session, definition, "the definition does not parse");
      item->errorToRaise = script_error::kArgumentInvalid;
    }
  }
  ReleaseArgStrings(item, 1, 5);
}

}  // namespace vorta
