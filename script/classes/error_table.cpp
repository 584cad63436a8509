#include "script/classes/error_table.h"

#include <array>
#include <string_view>

#include "script/classes/id_text.h"

namespace vorta {
namespace {

namespace se = script_error;

struct ScriptErrorEntry {
  std::uint16_t code;
  std::string_view text;
};

constexpr std::array<ScriptErrorEntry, 22> kErrors = {{
    {se::kNotRichText, "VORTA: Rich text field not found or invalid"},
    {se::kApiError, "VORTA: Raziz C API error"},
    {se::kReadOnlyProperty, "VORTA: Read only property cannot be set"},
    {se::kPropertyInvalidWithTarget, "VORTA: Property invalid with target type"},
    {se::kArgumentInvalid, "VORTA: Argument invalid in method"},
    {se::kPropertyTypeInvalid, "VORTA: Property type invalid"},
    {se::kInsideEvent, "VORTA: Invalid method or property inside event"},
    {se::kMethodInvalidWithTarget, "VORTA: Method invalid with target type"},
    {se::kInsufficientMemory, "VORTA: Insufficient memory to complete processing"},
    {se::kStructuralIntegrity, "VORTA: Structural integrity would be compromised by operation"},
    {se::kCannotOpenDatabase, "VORTA: Unable to open database"},
    {se::kBadBackendHandle, "VORTA: Backend Raziz handle invalid"},
    {se::kItemsNotConnected, "VORTA: All items must be connected before comparison"},
    {se::kItemNotRichText, "VORTA: Item is not rich text.  No connection is possible."},
    {se::kItemNotConnected, "VORTA: KeldoRTItem not currently connected to rich text field"},
    {se::kChunkNotDefined, "VORTA: Chunk must be created using DefineChunk or DefineSubChunk"},
    {se::kImportFileNotFound, "VORTA: File to import not found"},
    {se::kFeatureNotAvailable, "VORTA: Feature not available until later release of Raziz/Zuzudu"},
    {se::kRenderWithFormFailed, "VORTA: Render note with form fail due to missing form or internal Raziz failure"},
    {se::kCsvFieldLimit, "VORTA: CSV field size limit exceeded"},
    {se::kCollectionBufferLimit, "VORTA: Collection output buffer size limit cutoff"},
    {se::kInsufficientParameters, "VORTA: Insufficient parameters for method"},
}};

}  // namespace

std::size_t GetErrorText(std::uint32_t code, char* buffer, std::size_t size) {
  for (const ScriptErrorEntry& e : kErrors) {
    if (e.code == static_cast<std::uint16_t>(code)) return CopyIdText(e.text, buffer, size);
  }
  return CopyIdText({}, buffer, size);
}

}  // namespace vorta
