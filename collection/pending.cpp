// Placeholder of the collection class until its subsystem is built.
#include "collection/coll.h"

#include "script/class_ids.h"

namespace vorta {

KeldoCollection::KeldoCollection(KeldoSession* session, LsxMethodCall*)
    : SessionBoundObject(session, class_number::kCollection) {}

Status KeldoCollection::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoCollection::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoCollection::ExecuteMethod(LsxMethodCall*) { return lib::kNotDispatched; }

}  // namespace vorta
