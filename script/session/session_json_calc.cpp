// CalculateFromJSON's backend: sum, average, maximum and minimum of one
// value over the records of a JSON text.
#include <cjson/cJSON.h>

#include <cstdlib>

#include "foundation/base/json_text.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "script/session/session_json.h"

namespace vorta {
namespace {

// The first record: the elements of a top-level array (of any type), or a
// top-level object on its own. Anything else holds no records.
const cJSON* FirstRecord(const cJSON* root) {
  if (cJSON_IsArray(root)) return root->child;
  if (cJSON_IsObject(root)) return root;
  return nullptr;
}

const cJSON* NextRecord(const cJSON* root, const cJSON* record) {
  return record == root ? nullptr : record->next;
}

// A string counts with its text read as a decimal number (empty: 0), any
// other non-number as 0.
double ValueOf(const cJSON* value) {
  if (cJSON_IsNumber(value)) return value->valuedouble;
  if (cJSON_IsString(value) && value->valuestring != nullptr) return std::strtod(value->valuestring, nullptr);
  return 0.0;
}

void SetIfGiven(double* out, double value) {
  if (out != nullptr) *out = value;
}

}  // namespace

std::uint32_t CalculateFromJSONBackend(KeldoSession* session, const char* sourceType, const char* json,
                                       const char* member, double* sum, double* average, double* maximum,
                                       double* minimum, const char* options) {
  for (double* out : {sum, average, maximum, minimum}) SetIfGiven(out, 0.0);
  std::uint16_t code = 0;
  if (!JsonSourceTypeCode(sourceType, &code)) return lib::kMissing;
  if (json == nullptr) return 0;
  // A text that cannot be read as given sums nothing: the call fails,
  // saying why.
  JsonRefusal refusal;
  const JsonTree tree = ParseJsonText(json, &refusal);
  if (tree == nullptr) {
    NoteFailure(session, refusal.where, refusal.reason);
    return 0;
  }
  const cJSON* root = tree.get();
  char value[kOptionShortMax + 1] = {};
  const bool skipInvalid = options != nullptr && GetOptionYesNo(options, "SkipInvalid=", value, 0) != 0;
  const bool byMember = member != nullptr && *member != '\0';
  std::uint32_t count = 0;
  double total = 0.0;
  double high = 0.0;
  double low = 0.0;
  for (const cJSON* record = FirstRecord(root); record != nullptr; record = NextRecord(root, record)) {
    const cJSON* item = record;
    if (byMember) {
      if (!cJSON_IsObject(record)) continue;
      item = cJSON_GetObjectItem(record, member);  // without regard to case
      if (item == nullptr) continue;
    }
    if (skipInvalid && !cJSON_IsNumber(item)) continue;
    const double v = ValueOf(item);
    // Maximum and minimum start from the first value counted, so that all
    // positive or all negative values give their true bounds.
    if (count == 0 || v > high) high = v;
    if (count == 0 || v < low) low = v;
    total += v;
    ++count;
  }
  SetIfGiven(sum, total);
  if (count > 0) {
    SetIfGiven(average, total / static_cast<double>(count));
    SetIfGiven(maximum, high);
    SetIfGiven(minimum, low);
  }
  return count;
}

}  // namespace vorta
