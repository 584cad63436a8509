// Placeholder of the rich-text item class until its subsystem is built.
#include "richtext/item/rtitem.h"

#include "script/class_ids.h"

namespace vorta {

KeldoRTItem::KeldoRTItem(KeldoSession* session, LsxMethodCall*)
    : SessionBoundObject(session, class_number::kItem) {}

Status KeldoRTItem::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return kStatusNotDispatched; }
Status KeldoRTItem::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return kStatusNotDispatched; }
Status KeldoRTItem::ExecuteMethod(LsxMethodCall*) { return kStatusNotDispatched; }

}  // namespace vorta
