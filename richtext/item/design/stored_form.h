// A document's own copy of its form ("$Body", "$Info", "$Fields", the form
// scripts and actions, "$TITLE"), stored into the connected note and
// removed from it again.
#pragma once

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

// Stores the form, page or subform `name` ("FormType=" in the options) of
// the item's database, or with "UseFieldAsForm=Yes" the connected field;
// false when the design note is not found or opened (the note unchanged).
bool StoreForm(KeldoRTItem* item, const char* name, const char* options);
// Removes the stored form ("RemoveFields=Yes": the listed fields too) and
// sets "Form" from "Form=" when the note has none.
void UnstoreForm(KeldoRTItem* item, const char* options);

// Script methods: True when stored; UnstoreForm answers True.
void StoreFormMethod(KeldoRTItem* item, RsxMethodCall* call);
void UnstoreFormMethod(KeldoRTItem* item, RsxMethodCall* call);

}  // namespace vorta
