// The export methods, and embedded views and one-document JSON through
// temporary collections.
#include "collection/dataexport/methods/data_export_hooks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_methods.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/methods/coll_export_methods.h"
#include "export/item/json_hooks.h"
#include "foundation/base/status.h"
#include "render/forms/forms.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace {

// A collection of the session for one call, destroyed with its entries.
class TemporaryCollection {
 public:
  explicit TemporaryCollection(KeldoSession* session) {
    void* memory = session != nullptr ? RsxNewWithSession(SessionContext(session), sizeof(KeldoCollection)) : nullptr;
    if (memory == nullptr) return;
    collection_ = new (memory) KeldoCollection(session, nullptr);
    if (collection_->constructionStatus() != 0) {
      collection_->Destroy(1);
      collection_ = nullptr;
    }
  }
  ~TemporaryCollection() {
    if (collection_ != nullptr) collection_->Destroy(1);
  }
  TemporaryCollection(const TemporaryCollection&) = delete;
  TemporaryCollection& operator=(const TemporaryCollection&) = delete;
  KeldoCollection* get() const { return collection_; }

 private:
  KeldoCollection* collection_ = nullptr;
};

// The run's options follow what the view adds, so the run's own win.
std::string EmbeddedOptions(const EmbeddedViewRequest& request) {
  std::string options = request.extraOptions;
  const RenderContext* c = request.context;
  if (c != nullptr && c->optionCount > 0 && c->optionNames[0] != nullptr) options += c->optionNames[0];
  return options;
}

Status WriteEmbeddedView(const EmbeddedViewRequest& request, std::string* table) {
  table->clear();
  KeldoSession* session = request.context != nullptr ? request.context->run.session : nullptr;
  TemporaryCollection temporary(session);
  KeldoCollection* c = temporary.get();
  if (c == nullptr) return lib::kNoMemory;
  const std::string options = EmbeddedOptions(request);
  const std::string view(request.viewName);
  CollectionAddByViewName(c, request.server, request.databasePath, view.c_str(), nullptr, options.c_str());
  if (c->status != 0) return c->status;
  std::unique_ptr<char[]> output(new (std::nothrow) char[kDataExportOutputSize]);
  if (output == nullptr) return lib::kNoMemory;
  output[0] = '\0';
  const bool xhtml = request.context->dialect == render_dialect::kXhtml;
  RenderEmbeddedViewAsHtml(c, xhtml ? "XHTML" : "HTML", request.database, view.c_str(), nullptr, options.c_str(),
                           0, output.get(), nullptr);
  output[kDataExportOutputSize - 1] = '\0';
  if (c->status == 0) table->assign(output.get());
  return c->status;
}

Status WriteDocumentJson(KeldoSession* session, DbHandle, NoteHandle note, const char* richTextKind,
                         const char* itemList, const char* options, std::uint32_t optionsLength, std::string* json) {
  json->clear();
  TemporaryCollection temporary(session);
  KeldoCollection* c = temporary.get();
  if (c == nullptr) return lib::kNoMemory;
  if (CollectionAddDocument(c, note) != 1) return c->status != 0 ? c->status : lib::kInvalid;
  std::string text;
  GenerateCollectionJson(c, richTextKind, itemList, nullptr, options, static_cast<std::uint16_t>(optionsLength),
                         nullptr, 0, nullptr, &text);
  if (c->status == 0) *json = std::move(text);
  return c->status;
}

}  // namespace

void InstallDataExportHooks() {
  InstallCollectionExportMethods(&FindCollectionExportMethod);
  InstallEmbeddedViewExport(&WriteEmbeddedView);
  DocumentJsonHooks hooks;
  hooks.writeDocumentJson = &WriteDocumentJson;
  InstallDocumentJsonHooks(hooks);
}

}  // namespace vorta
