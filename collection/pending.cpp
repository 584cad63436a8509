// Placeholder of the collection class until its subsystem is built.
#include "collection/coll.h"

#include "script/class_ids.h"

namespace vorta {

KeldoCollection::KeldoCollection(KeldoSession* session, LsxMethodCall*)
    : SessionBoundObject(session, class_number::kCollection) {}

Status KeldoCollection::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return kStatusNotDispatched; }
Status KeldoCollection::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return kStatusNotDispatched; }
Status KeldoCollection::ExecuteMethod(LsxMethodCall*) { return kStatusNotDispatched; }

}  // namespace vorta
