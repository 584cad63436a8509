// The pictures of the EPUB export: the graphics of each page written as
// image entries, the image resources its records name, and the manifest
// items and files of both.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "collection/docexport/coll_epub.h"
#include "collection/core/object/coll_slots.h"
#include "export/epub/epub_pictures.h"
#include "export/item/item_ready.h"
#include "platform/formula/formula.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/images/resource_reference.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/fields/formula_eval.h"
#include "richtext/item/services/resource_zip.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/unid_text.h"
#include "files/codecs/escape.h"
#include "files/codecs/url_text.h"

namespace vorta {

namespace {

constexpr std::size_t kResourceNameMax = 131;
constexpr std::size_t kFormulaResultMax = 512;

bool IsCompiled(const std::string_view formula) {
  ComputeHandle compute = 0;
  if (FormulaStart(formula.data(), static_cast<std::uint16_t>(formula.size()), &compute) != 0) return false;
  FormulaEnd(compute);
  return true;
}

// A resource name that stays one file inside its folder of the package.
bool SafeResourceName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
         name.size() <= kResourceNameMax;
}

void AddResource(std::vector<EpubImageRecord>& images, std::string name, std::uint16_t slot) {
  if (!SafeResourceName(name)) return;
  for (const EpubImageRecord& r : images)
    if (r.isImageResource && r.databaseSlot == slot && r.name == name) return;
  images.push_back(EpubImageRecord{true, std::move(name), slot});
}

// An image resource is written only from a slot with a stored database.
bool ResourceWritten(const EpubExportRun& run, const EpubImageRecord& r) {
  return r.databaseSlot < kSlotPlaces && !run.collection->databases.slots[r.databaseSlot].path.empty();
}

// The media subtype by the text from the name's last ".".
std::string Subtype(std::string_view extension) {
  if (AsciiEqualNoCase(extension, ".gif")) return "gif";
  if (AsciiStartsWithNoCase(extension, ".jp")) return "jpeg";
  // Media types are matched in lower case.
  std::string subtype(extension.substr(1));
  for (char& ch : subtype) ch = AsciiLower(ch);
  return XmlEscaped(subtype);
}

}  // namespace

void WriteEpubGraphics(EpubExportRun& run, KeldoRTItem* item, NoteHandle document) {
  std::vector<std::string> written;
  WritePackageGraphics(item, document, run.zip, "EPUB/images/", &written);
  for (std::string& name : written)
    run.images.push_back(EpubImageRecord{false, std::move(name), run.collection->databases.currentSlot});
}

Status EvaluateRecordFormulas(KeldoRTItem* item, std::vector<EpubImageRecord>& images, std::uint16_t slot,
                              NoteHandle document) {
  if (ReadyRecords(item) != 0 || item->state == nullptr || item->state->records == nullptr) return 0;
  Status result = 0;
  for (const RecordNode* r = item->state->records->firstRecord; r != nullptr; r = r->next) {
    if (!IsImageResourceReference(r)) continue;
    const ResourceReference ref = ReadResourceReference(r);
    if ((ref.flags & kReferenceNameIsFormula) == 0) {
      // A named resource is shown from the package too.
      AddResource(images, std::string(ref.name.substr(0, ref.name.find('|'))), slot);
      continue;
    }
    char value[kFormulaResultMax] = {};
    const std::string formula(ref.name);
    const Status s = EvaluateFormula(static_cast<ItemBase*>(item)->session, document, formula.data(), static_cast<std::uint16_t>(formula.size()),
                                     0, nullptr, value, sizeof value, 0, 0, IsCompiled(formula) ? 1 : 0);
    if (s != 0) {
      result = s;
      continue;
    }
    AddResource(images, value, slot);
  }
  return result;
}

void WriteEpubImageItems(EpubTextWriter& w, const EpubExportRun& run) {
  std::size_t number = 0;
  for (const EpubImageRecord& r : run.images) {
    ++number;
    if (r.isImageResource && !ResourceWritten(run, r)) continue;
    const std::size_t dot = r.name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : r.name.substr(dot);
    // A resource's name is in the platform's set: the manifest holds its
    // characters percent-encoded, as the pages refer to it.
    const std::string href = r.isImageResource
                                 ? "imageres/db" + std::to_string(r.databaseSlot + 1) + "/" + UrlSegmentText(r.name)
                                 : r.name.substr(5);
    const std::string id = (r.isImageResource ? "imgres" : "imgemb") + std::to_string(number);
    // A name without an extension keeps it: the file and the page's
    // reference carry the name as it is.
    w.Line("    <item href=\"" + XmlEscaped(href) + "\" id=\"" + id + "\" media-type=\"image/" +
           (extension.size() > 1 ? Subtype(extension) : "gif") + "\"/>");
  }
}

void WriteEpubImageResources(EpubExportRun& run) {
  KeldoSession* session = run.collection->session();
  for (const EpubImageRecord& r : run.images) {
    if (!r.isImageResource || !ResourceWritten(run, r)) continue;
    const CollectionDatabaseSlot& slot = run.collection->databases.slots[r.databaseSlot];
    // The entry's name is in the platform's set, as the package writer
    // takes it; the connect takes the name as a script gives it.
    const std::string entry = "EPUB/imageres/db" + std::to_string(r.databaseSlot + 1) + "/" + r.name;
    ZipAddImageResource(session, run.zip, entry.c_str(), slot.server.c_str(), slot.path.c_str(),
                        FromPlatform(r.name).c_str());
  }
}

}  // namespace vorta
