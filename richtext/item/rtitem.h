// The rich-text item class `KeldoRTItem` (script class 2): its script object.
//
// Until the rich-text item subsystem is built, the object is a placeholder:
// scripts can create it, it stays in its session's list for the class, and
// every property and method answers "not dispatched".
#pragma once

#include "script/lsxsess.h"

namespace vorta {

class KeldoRTItem : public SessionBoundObject {
 public:
  KeldoRTItem(KeldoSession* session, LsxMethodCall* parameter);

  Status GetProperty(LsxInstanceDescriptor* descriptor, LsxPropertyAccess* access) override;
  Status SetProperty(LsxInstanceDescriptor* descriptor, LsxPropertyAccess* access) override;
  Status ExecuteMethod(LsxMethodCall* call) override;
};

}  // namespace vorta
