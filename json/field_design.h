// JSON laid out in a chunk as form fields (on the body of a form, subform
// or page) or as their values (on a document): a line per field, a
// vertical table of label and field, or a horizontal table of labels over
// fields with one more row per further record.
#pragma once

struct cJSON;

namespace vorta {

class KeldoRTChunk;

// `properties` holds the options (ChildOf=, AsObjectArray=, AsTable=,
// Items=, TitleFont=, ColumnFont=, Font=) and the table's properties;
// `firstColumn` and `secondColumn` the properties of the label and field
// columns (their TextFont= is the fonts' second choice). An object is one
// record whose members are the fields; an array of objects is a list of
// records with AsObjectArray=Yes, else (like any other array) a list of
// field definitions (names, or objects with "FieldName" and their keys).
// Always answers null: the first failing chunk operation's status stays
// in the chunk's status, and the fields after it are still written.
char* JsonToFieldDesign(KeldoRTChunk* chunk, const cJSON* root, const char* properties, const char* firstColumn,
                        const char* secondColumn);

}  // namespace vorta
