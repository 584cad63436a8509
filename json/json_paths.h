// Helpers the JSON imports share: the "ChildOf=" path from the root to the
// part that holds the data, and numbers as item or cell text.
#pragma once

#include <string>

struct cJSON;

namespace vorta {

// Follows the parts of ChildOf= (separated by ".", "/" or "\"), looking
// each up without regard to case and passing over parts not found. With
// `intoRecords`, an array whose first element is an object is stepped
// into before each part.
const cJSON* FollowChildOf(const cJSON* root, const char* options, bool intoRecords);

// An integral number as "%ld", any other as "%g".
std::string JsonNumberText(double value);

}  // namespace vorta
