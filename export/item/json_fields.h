// Labelled editable text fields appended to an item from a JSON list of
// field descriptions, one after the other or laid out in a table.
#pragma once

namespace vorta {

class KeldoRTItem;

// Each child of the root (array elements or object members) in order: a
// string names a field (its label the name made readable: "homePhone_2"
// reads "home Phone 2"); an object gives "FieldName" and an optional
// "Text" label (names looked up ignoring case); anything else is skipped.
// Labels and names are at most 63 characters. "AsTable=" in `properties`
// lays an array out as a table: "horiz..." one column per field (at most
// 10) over two rows, any other value but "No" two columns and a row per
// field (at most 254); the column properties go to the label column, the
// field properties to the fields. The item is committed after each field.
// Null, or on a JSON syntax error the error object
// {"@parser":{"@error":"<the unread rest>"}} as a tracked text the caller
// frees.
char* AppendFieldsWithJSONBackend(KeldoRTItem* item, const char* json, const char* properties,
                                  const char* columnProperties, const char* fieldProperties);

}  // namespace vorta
