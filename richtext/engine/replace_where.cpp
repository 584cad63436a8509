// The where-flags of ReplaceText and UserReplaceText.
#include "richtext/engine/replace_where.h"

#include <cstring>
#include "foundation/base/status.h"

namespace vorta {

namespace {

struct WhereKeyword {
  const char* word;
  std::uint32_t bits;
};

constexpr WhereKeyword kWhereKeywords[] = {
    {"NONTEXT", kReplaceInNonText},   {"FORMULA", kReplaceInFormulas}, {"HIDEWHEN", kReplaceInHideFormulas},
    {"URL", kReplaceInUrls},          {"EVERYTHING", kReplaceEverywhere},
};

}  // namespace

Status ReplaceWhereFlags(const char* filter, std::uint32_t* flags) {
  std::uint32_t bits = 0;
  Status status = 0;
  if (filter == nullptr || filter[0] == '\0') {
    bits = kReplaceInText;
  } else {
    // Only the first "TEXT" decides, as the members have always read it.
    const char* text = std::strstr(filter, "TEXT");
    if (text != nullptr && (text == filter || text[-1] != 'N')) bits |= kReplaceInText;
    bool named = text != nullptr;
    for (const WhereKeyword& k : kWhereKeywords) {
      if (std::strstr(filter, k.word) != nullptr) {
        bits |= k.bits;
        named = true;
      }
    }
    if (!named) status = lib::kMissing;
  }
  if (flags != nullptr) *flags = bits;
  return status;
}

}  // namespace vorta
