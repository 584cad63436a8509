// Labels made from JSON member names: "firstName" reads "First Name",
// "first_name" "First name", "$Ref" "Ref", "Account__c" "Account".
#pragma once

#include <string>
#include <string_view>

namespace vorta {

constexpr std::size_t kLabelMax = 63;

// The label of a name (platform text): a first lower-case letter not
// followed by an upper-case one raised, a first character that is no
// letter or digit dropped, "_" and "$" as blanks, a blank before an
// upper-case letter after a lower-case one; at most `maximum` characters
// out of at most as many read, and a trailing "  c" dropped from a label
// longer than 4 characters.
std::string MakeFieldLabel(std::string_view name, std::size_t maximum = kLabelMax);

}  // namespace vorta
