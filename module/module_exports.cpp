// The two entries libvorta.so exports to the script runtime. This is the one
// place that sees every class subsystem: it installs their factory entries
// for the instance factory before the runtime's first message.
#include <cstdint>

#include "collection/core/object/coll.h"
#include "collection/core/object/view_selection.h"
#include "collection/dataexport/methods/data_export_hooks.h"
#include "compare/rtcompare.h"
#include "export/install/install.h"
#include "foundation/base/entry_guard.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/print/tree_printers.h"
#include "json/rpc_request.h"
#include "render/install.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/services/batch.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "script/classes/class_factory.h"
#include "script/classes/class_ids.h"
#include "script/session/rsxapplx.h"
#include "script/session/session_methods.h"

// C linkage keeps the names unmangled, so they can be looked up as written, and default visibility
// exports them even when the library is built with hidden symbols.
#define VORTA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Ties each class number to the type built for it; a further class made through the instance
// factory needs its row here. The table has static storage, so it stays valid after MainEntryPoint
// returns.
constexpr vorta::ScriptClassFactory kClassFactories[] = {
    vorta::ClassFactoryOf<vorta::KeldoRTItem>(vorta::class_number::kItem),
    vorta::ClassFactoryOf<vorta::KeldoRTChunk>(vorta::class_number::kChunk),
    vorta::ClassFactoryOf<vorta::KeldoRTComparison>(vorta::class_number::kComparison),
    vorta::ClassFactoryOf<vorta::KeldoCollection>(vorta::class_number::kCollection),
};

}  // namespace

// The class-control entry and the module procedure guard their own work.
VORTA_EXPORT vorta::RsxEntryRecord* MainEntryPoint(vorta::RsxEntryRecord* record) {
  // The installs run again on each call of this entry, so they must bear repetition. The second
  // lambda supplies the null record as the answer when memory runs out.
  return vorta::AnswerNoMemory([record] {
    vorta::InstallClassFactories(kClassFactories);
    vorta::InstallBatchBackend(&vorta::RSXRsiSession::BatchBackend);
    vorta::InstallSessionEndHook(&vorta::ReleaseRecordSession);
    vorta::InstallChunkClass();
    vorta::InstallOperationEngine();
    vorta::InstallItemSessionServices();
    vorta::InstallCssRuleStore();
    vorta::InstallHtmlPrinter();
    vorta::InstallHtmlImport();
    vorta::InstallRenderer();
    vorta::InstallDocumentExport();
    vorta::InstallCollectionServices();
    vorta::InstallDataExportHooks();
    vorta::InstallJsonServices();
    // Kept last, so that whatever the record asks for finds the factories, hooks and services
    // above in place.
    return vorta::ModuleMainEntry(record);
  }, [] { return static_cast<vorta::RsxEntryRecord*>(nullptr); });
}

VORTA_EXPORT std::int32_t VortaRSXClassControl(vorta::RsxContext* context, std::uint32_t message,
                                               vorta::RsxInstanceDescriptor* instance, void* parameter) {
  // Installs nothing itself: it relies on MainEntryPoint having run earlier, and hands the four
  // arguments and the result through unchanged.
  return vorta::ClassControl(context, message, instance, parameter);
}

#undef VORTA_EXPORT
