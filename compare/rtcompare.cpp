#include "compare/rtcompare.h"

#include "script/classes/class_ids.h"

namespace vorta {

// Registration in the session's comparison list and the exit from it on
// destroy come with SessionBoundObject.
KeldoRTComparison::KeldoRTComparison(KeldoSession* session, RsxMethodCall*)
    : SessionBoundObject(session, class_number::kComparison) {}

// The members have no behaviour to run: a clear failure, never a value made
// up here.
Status KeldoRTComparison::GetProp(RsxInstanceDescriptor*, RsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoRTComparison::SetProp(RsxInstanceDescriptor*, RsxPropertyAccess*) { return lib::kNotDispatched; }
Status KeldoRTComparison::ExecuteMethod(RsxMethodCall*) { return lib::kNotDispatched; }

}  // namespace vorta
