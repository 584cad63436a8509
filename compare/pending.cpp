// Placeholder of the rich-text comparison class until its subsystem is built.
#include "compare/rtcompare.h"

#include "script/class_ids.h"

namespace vorta {

KeldoRTComparison::KeldoRTComparison(KeldoSession* session, LsxMethodCall*)
    : SessionBoundObject(session, class_number::kComparison) {}

Status KeldoRTComparison::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoRTComparison::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoRTComparison::ExecuteMethod(LsxMethodCall*) { return lib::kNotDispatched; }

}  // namespace vorta
