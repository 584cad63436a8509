// What a design element depends on: its XPage source (walked by XPage
// import, item_hooks.h), the database's theme and the style sheets that the
// theme names. FindDependencies lists them; CopyWithDependencies copies the
// element into another database and then what it depends on.
#pragma once

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

// Lists the dependencies in messages; the first failing status.
Status FindDependenciesBackend(KeldoRTItem* item, const char* options);
// Copies the element (ElementName, else the first "$TITLE" value) into the
// database at server and path. An existing copy of the same kind is
// replaced only with "Overwrite=Yes" in the options; a style sheet the
// destination lacks is copied. lib::kInvalid when the item is no design element or
// the path is empty, 1283 when the destination is the source or a replica
// of it, else the last failing status.
Status CopyWithDependencies(KeldoRTItem* item, const char* server, const char* path, const char* elementName,
                            const char* options);

// Script methods: a non-zero status stays in lastStatus and raises 20014;
// CopyWithDependencies without FilePath raises 20017.
void FindDependenciesMethod(KeldoRTItem* item, RsxMethodCall* call);
void CopyWithDependenciesMethod(KeldoRTItem* item, RsxMethodCall* call);

}  // namespace vorta
