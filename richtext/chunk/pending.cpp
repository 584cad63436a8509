// Placeholder of the rich-text chunk class until its subsystem is built.
#include "richtext/chunk/rtchunk.h"

#include "script/class_ids.h"

namespace vorta {

KeldoRTChunk::KeldoRTChunk(KeldoSession* session, LsxMethodCall*)
    : SessionBoundObject(session, class_number::kChunk) {}

Status KeldoRTChunk::GetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return kStatusNotDispatched; }
Status KeldoRTChunk::SetProperty(LsxInstanceDescriptor*, LsxPropertyAccess*) { return kStatusNotDispatched; }
Status KeldoRTChunk::ExecuteMethod(LsxMethodCall*) { return kStatusNotDispatched; }

}  // namespace vorta
