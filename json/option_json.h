// Option strings (Name='value' pairs) to and from flat JSON objects. Yes and
// No stand for JSON true and false.
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

// The members of a JSON object (or of the first element of an array, when
// that is an object) as an option string, each entry followed by a space:
// false 'No', true 'Yes', null '', a number '%g', a string between ' (or |,
// ", ~ when the value holds the quote before). A member that does not fit
// the capacity, or a string that holds even the last quote (it would not
// read back), is passed over. Null when the capacity is below 3 or the text
// is no object with members.
char* JsonToOptionString(KeldoSession* session, const char* json, char* out, std::uint16_t capacity);

// The pairs of an option string as a JSON object text, every value a string
// except yes and no (any case), which become true and false; "{}" without
// pairs. Only whole pairs are written, within the capacity less 5; the text
// is always terminated (capacity 0: nothing written).
char* OptionStringToJson(const char* options, char* out, std::uint16_t capacity);

}  // namespace vorta
