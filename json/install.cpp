#include "json/install.h"

#include "export/item/json_hooks.h"
#include "json/delimited_text.h"
#include "json/docs_from_json.h"
#include "json/field_design.h"
#include "json/rpc_request.h"
#include "json/view_from_json.h"
#include "script/session/json_rpc_hook.h"
#include "script/session/json_services.h"

namespace vorta {

void InstallJsonServices() {
  InstallJsonRpcProcessor(&RunJsonRpcRequest);
  JsonServiceTable table;
  table.updateDocsByUnidFromJson = &UpdateDocsByUnidFromJSON;
  table.addDocsFromJson = &AddDocsFromJSON;
  table.replaceDelimitedTextWithJson = &ReplaceDelimitedTextWithJSON;
  table.jsonToView = &JsonToView;
  table.jsonToFieldDesign = &JsonToFieldDesign;
  InstallJsonServiceTable(table);
  DocumentJsonHooks hooks;
  hooks.updateDocumentFromJson = &UpdateDocumentFromJSON;
  InstallDocumentJsonHooks(hooks);
}

}  // namespace vorta
