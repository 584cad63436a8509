// The rich-text chunk class `KeldoRTChunk` (script class 3): its script object.
//
// Until the rich-text chunk subsystem is built, the object is a placeholder:
// scripts can create it, it stays in its session's list for the class, and
// every property and method answers "not dispatched".
#pragma once

#include "script/lsxsess.h"

namespace vorta {

class KeldoRTChunk : public SessionBoundObject {
 public:
  KeldoRTChunk(KeldoSession* session, LsxMethodCall* parameter);

  Status GetProperty(LsxInstanceDescriptor* descriptor, LsxPropertyAccess* access) override;
  Status SetProperty(LsxInstanceDescriptor* descriptor, LsxPropertyAccess* access) override;
  Status ExecuteMethod(LsxMethodCall* call) override;
};

}  // namespace vorta
