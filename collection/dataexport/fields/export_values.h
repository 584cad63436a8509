// collection/dataexport/fields/:
// The fields of a data export's records: the repetition loop of one
// document, the field loop over the four item lists, values of every stored
// type, boolean words and numbers, the common value writer (CSV cells, "$$"
// store items, closings), escaping per format with the hand-over of long
// output, and rich-text and MIME fields with the values taken from chunks.
// Declared in engine/export_fields.h beside the run they write into.
//
// One value of a data export's field, converted into the field's value
// text by its source and its stored type. Used by the field loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/dataexport/engine/export_fields.h"

namespace vorta {

// How the entries of a list value are joined for this field.
struct ListJoin {
  std::string_view separator;  // "];[", "^;^" or ";"
  bool seriesBrackets = false; // JSON: a numbered series is an array
};
ListJoin FieldListJoin(const ExportRun& run, bool repeatField);

// The stored value (after its type word) of `type` into run.fields.value;
// false when the value does not fit its type (the field is then missing).
// Rich text and MIME parts are not converted here.
bool ConvertStoredValue(ExportRun& run, std::uint16_t type, const unsigned char* data, std::uint32_t length,
                        bool repeatField);

// Platform text (a name the export reports beside the values) in the
// run's output set, as a value's text is written.
std::string TextInOutputSet(ExportRun& run, std::string_view text);

// A pseudo-field's value; false when it has none.
bool PseudoFieldValue(ExportRun& run, std::string_view name);

// The minimum and maximum check of a Number field, with its log line.
double ClampToLimits(ExportRun& run, ExportItemDef& def, double value);

// "%g" of a number; null in JSON for one without a finite value.
void AppendNumberText(const ExportRun& run, std::string& out, double value);

}  // namespace vorta
