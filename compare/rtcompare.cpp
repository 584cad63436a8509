#include "compare/rtcompare.h"

#include "script/classes/class_ids.h"

namespace vorta {

// Registration in the session's comparison list and the exit from it on
// destroy come with SessionBoundObject.
KeldoRTComparison::KeldoRTComparison(KeldoSession* session, LsxMethodCall*)
    : SessionBoundObject(session, class_number::kComparison) {}

// The members have no behaviour to run: a clear failure, never a value made
// up here.
Status KeldoRTComparison::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoRTComparison::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoRTComparison::ExecuteMethod(LsxMethodCall*) { return lib::kNotDispatched; }

}  // namespace vorta
