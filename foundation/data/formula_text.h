// Preparing a compiled formula for evaluation outside the editor: the
// @functions that ask about the editing situation (new document, being
// loaded, saved, ...; the client type; the field the formula belongs to)
// become constants chosen by the caller's flag word.
#pragma once

#include <cstdint>

namespace vorta {

namespace formula_flag {
constexpr std::uint32_t kPrepare = 0x1;  // preparation wanted, nothing of its own
constexpr std::uint32_t kNewDoc = 0x2;
constexpr std::uint32_t kBeingLoaded = 0x4;
constexpr std::uint32_t kBeingRecalculated = 0x8;
constexpr std::uint32_t kBeingMailed = 0x10;
constexpr std::uint32_t kBeingSaved = 0x20;
constexpr std::uint32_t kBeingEdited = 0x40;
constexpr std::uint32_t kPrepareToo = 0x80;  // the same, but it starts nothing alone
constexpr std::uint32_t kThisField = 0x100;  // @ThisName / @ThisValue name the field
constexpr std::uint32_t kClientRaziz = 0x200;
constexpr std::uint32_t kClientWeb = 0x400;  // only when kClientRaziz is clear
// Bits that start a preparation (the client bits alone do not).
constexpr std::uint32_t kStarting = 0x17F;
}  // namespace formula_flag

// True when the text can stand in a formula as a field reference: a letter,
// "_", "$" or a byte above 0x7F, then those or digits, and no keyword of the
// formula language.
bool IsFormulaFieldName(const char* name);

// Rewrites the compiled formula in `formula` (`length` bytes, `capacity`
// bytes of room) and returns the length of the formula now there. Outside
// string constants: @IsNewDoc ... @IsDocBeingEdited become @Yes or @No by
// their bits; with kThisField and a usable field name @ThisName becomes the
// name as a string constant and @ThisValue the field itself; @ClientType
// becomes "Raziz" or "Web". A field name that is not a usable field name
// leaves @ThisName and @ThisValue alone, as an empty one does. Nothing to
// replace, any failure, or a result longer than `capacity` leaves the
// buffer as it was and returns `length`. `textOption` is the option of the
// platform's decompile call (0).
std::uint16_t PrepareFormulaText(const char* fieldName, std::uint32_t flags,
                                 std::uint32_t textOption, void* formula, std::uint16_t length,
                                 std::uint16_t capacity);

}  // namespace vorta
