/*
 * Passes the writer's records on to one process-wide sink, which is NoImport until another is
 * installed and is never null, so HandRecordToImport calls it unchecked.
 */
#include "richtext/records/chain/hooks/import_sink.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

// The record's bytes are not read; the signature alone identifies the loss in the log.
Status NoImport(const std::uint8_t*, std::uint16_t signature, std::uint32_t, void*) {
  LogMessage(lib::kNotBuilt, "Record %u dropped: the HTML import is not installed", signature);
  return lib::kNotBuilt;
}

ImportRecordSinkFn gSink = &NoImport;

}  // namespace

void InstallImportRecordSink(ImportRecordSinkFn sink) { gSink = sink != nullptr ? sink : &NoImport; }

Status HandRecordToImport(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                          void* importContext) {
  return gSink(record, signature, length, importContext);
}

}  // namespace vorta
