// The rich-text comparison class `KeldoRTComparison` (script class 4): its script object.
//
// Scripts can create the object; it stays in its session's comparison list
// from construction to destruction. It keeps no report settings and compares
// nothing, so every property and method answers "not dispatched", which
// the dispatcher raises as error 20030 naming the member.
#pragma once

#include "script/session/rsxsess.h"

namespace vorta {

class KeldoRTComparison : public SessionBoundObject {
 public:
  // New has no parameters: the creation parameter is taken and not read.
  KeldoRTComparison(KeldoSession* session, RsxMethodCall* parameter);

  Status GetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status SetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status ExecuteMethod(RsxMethodCall* call) override;
};

}  // namespace vorta
