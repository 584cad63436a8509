// One img and one map with fuzzed attributes, through the image handler
// into a scratch chain: every source row, the linked image's options, the
// copy of an addressed graphic and the map's regions. Nothing is read from
// outside the data directory, and every record lands in the chain.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/tree/html_node.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/record_session.h"

using namespace vorta;

namespace {

// Builds a small element tree on the stack, its attributes pointing straight into texts cut from
// the input, and runs the image handler on its img with a fresh note, item, operation state and
// import context. Each Node holds an HtmlNode and the storage for its attribute list, and Link
// ties nodes together by address, so they must not be moved or copied once linked, and the texts
// must outlive them. Afterwards the records are checked, then chain, state and note are released
// in that order.
struct Node {
  HtmlNode node;
  std::vector<HtmlAttrValue> attributes;
  Node(const char* element, std::initializer_list<std::pair<const char*, const std::string*>> attrs) {
    node.type = element != nullptr ? NodeStartTag : NodeRoot;
    node.element = const_cast<char*>(element);
    // Sized once before any address is taken: growing the vector later would leave the next
    // pointers dangling.
    attributes.resize(attrs.size());
    std::size_t i = 0;
    for (const auto& [name, value] : attrs) {
      attributes[i].name = const_cast<char*>(name);
      attributes[i].value = const_cast<char*>(value->c_str());
      if (i > 0) attributes[i - 1].next = &attributes[i];
      ++i;
    }
    node.attributes = attributes.empty() ? nullptr : &attributes[0];
  }
  // The constructor sets no styles, so this frees those hung on the node during a run. Names and
  // values are borrowed, and the attribute structs belong to the vector.
  ~Node() { FreeStyleProperties(node.styles); }
};

// Chains siblings in list order: for cell and map, content is cell, cell's next is map, map's prev
// is cell and the parent's last is map.
void Link(Node* parent, std::initializer_list<Node*> children) {
  HtmlNode* prev = nullptr;
  for (Node* child : children) {
    child->node.parent = &parent->node;
    child->node.prev = prev;
    if (prev != nullptr) prev->next = &child->node;
    else parent->node.content = &child->node;
    prev = &child->node;
  }
  parent->node.last = prev;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 100000) return 0;
  KeldoSession* session = fuzz::Session();
  static const DbHandle db = fuzz::Database("images.rzd");
  const std::vector<std::string> t = fuzz::Texts(data, size, 13);
  const std::string &src = t[0], &width = t[1], &height = t[2], &alt = t[3], &align = t[4], &hspace = t[5],
                    &border = t[6], &usemap = t[7], &name = t[8], &shape = t[9], &coords = t[10], &href = t[11],
                    &flags = t[12];
  NoteHandle note = 0;
  if (NoteCreate(db, &note) != 0) return 0;
  KeldoRTItem item(session, nullptr);
  ConnectItemToNote(&item, note, "Body", 1);
  OperationState* state = CreateOperationState(session);
  if (state == nullptr) std::abort();
  state->item = &item;
  state->itemDatabase = db;
  state->itemNote = note;
  {
    ImportHtmlContext c;
    c.session = session;
    c.basePtSize = 10;
    // The first byte of the last text sets eight switches, one per bit: 0x21 turns on
    // resolveLocalResources and sets dbResourceName to images.rzd. With no flags text all bits are
    // zero.
    const unsigned char f = flags.empty() ? 0 : static_cast<unsigned char>(flags[0]);
    c.resolveLocalResources = f & 1;
    c.editorMode = (f >> 1) & 1;
    c.hotspotOpen = (f >> 2) & 1;
    c.allowZeroSize = (f >> 3) & 1;
    c.tableLevel = (f >> 4) & 1;
    c.resourceDb = db;
    c.dbResourceName = (f & 0x20) != 0 ? "images.rzd" : "";
    c.localResourcePrefix = (f & 0x40) != 0 ? "/CKeditor/" : "";
    std::snprintf(c.basePath, sizeof c.basePath, "%s", (f & 0x80) != 0 ? "c:/base/" : "images.rzd");
    std::snprintf(c.imageViewName, sizeof c.imageViewName, "%s", "ImageView");
    state->writer.importContext = &c;
    const ImportContextScope builders(&c.builder);

    // <td width><a><img ...></a></td><map name><area ...><area href ...></map>
    Node root(nullptr, {});
    Node cell("td", {{"width", &width}});
    Node anchor("a", {{"href", &href}});
    // hspace also serves as vspace, just as alt serves as onclick in the second area.
    Node img("img", {{"src", &src}, {"width", &width}, {"height", &height}, {"alt", &alt}, {"align", &align},
                     {"hspace", &hspace}, {"vspace", &hspace}, {"border", &border}, {"usemap", &usemap}});
    Node map("map", {{"name", &name}});
    Node area1("area", {{"shape", &shape}, {"coords", &coords}, {"href", &href}});
    Node area2("area", {{"shape", &shape}, {"coords", &coords}, {"onclick", &alt}});
    Link(&root, {&cell, &map});
    Link(&cell, {&anchor});
    Link(&anchor, {&img});
    Link(&map, {&area1, &area2});
    c.tree = &root.node;
    ConvertHtmlImage(state, &c, &img.node, 1);
    for (const RecordNode* r = c.chainHead; r != nullptr; r = r->next)
      if (r->data == nullptr && r->length != 0) std::abort();
    c.tree = nullptr;
    // The nodes and the context end with this block while the state lives past it, so the state
    // lets go of the context here, and the chain is freed while the context still exists.
    state->writer.importContext = nullptr;
    FreeImportChain(&c);
  }
  FreeOperationState(state);
  ReleaseRecordSession(session);
  NoteClose(note);
  return 0;
}
