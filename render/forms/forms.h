// Form content of rich text as disabled HTML controls: fields and keyword
// fields (called by the record loop and the layout regions), and buttons,
// embedded controls and embedded views (called by the hotspot handler with
// the cursor on their records).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/scan/scan_signatures.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The records of a form field (SigField itself is shared).
constexpr std::uint16_t SigFieldExtension = 0xFFB0;
constexpr std::uint16_t SigFieldExtension2 = 0xFFFE;
constexpr std::uint16_t SigFieldHint = 0xFFE9;

// A field record (0xFF8A) with its companion records, or a BEGIN group of a
// field or an embedded control. Leaves the cursor on the last record of an
// ungrouped field's run (the loop steps past it) or after a group's END.
// 257 with an empty cursor; the status of the value reader, of the pending
// output's delivery or of the record copy (passthrough mode 2) otherwise.
Status RenderFieldRecord(RenderContext* c, std::uint16_t nestedKind);

namespace keyword_container {
constexpr std::uint16_t kNone = 0, kDropDown = 1, kListBox = 2;
}
// A keyword record (`keyword`, or the cursor when null) as radio buttons or
// check boxes, inputs named by position, or the options of a select. The
// cursor is not moved. 257 without a record.
Status RenderKeywordField(RenderContext* c, const RecordNode* keyword, std::uint16_t containerMode,
                          std::uint16_t optionMode);

// A button record (0xFFAB) at the cursor as a disabled button, or as
// "[label]" with TextButtons=. 0; nothing when the cursor is not on one.
Status ProcessXMLButton(RenderContext* c, std::uint16_t signature);

// The embedded control of a hotspot begin (0xFFAD, types 28 and 35) at the
// cursor. 257 when its records give no form; the cursor is not moved.
Status ProcessXMLEmbeddedCtl(RenderContext* c, std::uint16_t signature);

// The embedded view of a hotspot begin (0xFFAD, type 19) at the cursor: a
// div holding the view's rows as a table, which the collection layer
// writes through the hook below. The div is always closed; the status of
// the hook (or 263) is returned.
Status ProcessXMLEmbeddedView(RenderContext* c, std::uint16_t signature);

// What the collection layer receives to fill a temporary collection from a
// view and write it as an HTML table. The run's own options stay as they
// are (read them through the context's option index); `extraOptions` holds
// what the view adds to them, its category quoted as one value.
struct EmbeddedViewRequest {
  const RenderContext* context = nullptr;
  const char* server = "";
  const char* databasePath = "";
  DbHandle database = 0;
  std::string_view viewName;
  std::string_view category;  // empty: no restriction
  std::string extraOptions;
};
using EmbeddedViewExport = Status (*)(const EmbeddedViewRequest& request, std::string* table);
// Installs the collection layer's writer; null restores the failing
// default, which answers lib::kNotBuilt and writes no table.
void InstallEmbeddedViewExport(EmbeddedViewExport exporter);

}  // namespace vorta
