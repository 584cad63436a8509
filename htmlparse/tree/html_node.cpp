// Nodes, attributes and declaration lists: made and freed; the nodes of a
// parse in blocks of its store, their names in its name pool.
#include "htmlparse/tree/html_node.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/runtime/name_pool.h"
#include "richtext/records/chain/core/record_chain.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORTA_NODE_STORE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORTA_NODE_STORE_HEAP 1
#endif
#endif

namespace vorta {

// Nodes cut from the arena blocks of a record chain of its own (blocks of
// the pool the import's records take theirs from), counted while they live:
// a slab whose nodes are all freed gives its blocks back at once.
struct NodeSlab {
  NodeStore* store = nullptr;
  ParsedItem blocks;  // only its arena is used
  std::uint32_t cut = 0;
  std::uint32_t live = 0;
  NodeSlab* older = nullptr;
};

struct NodeStore {
  NodeSlab* newest = nullptr;  // nodes are cut from it; the older ones only drain
  HtmlNode* freed = nullptr;   // the newest slab's freed nodes, linked through next
  NamePool names;
  std::size_t live = 0;
  bool released = false;
};

namespace {

constexpr std::uint32_t kSlabNodes = 8192;

void GiveSlabBlocks(NodeSlab* slab) { FreeRecordChain(nullptr, &slab->blocks); }

void FreeStore(NodeStore* store) {
  for (NodeSlab* slab = store->newest; slab != nullptr;) {
    NodeSlab* older = slab->older;
    GiveSlabBlocks(slab);
    slab->~NodeSlab();
    CleanerFree(slab);
    slab = older;
  }
  FreeNamePool(&store->names);
  store->~NodeStore();
  CleanerFree(store);
}

// A new newest slab; the older one's freed nodes stay out of use, so that
// it drains.
NodeSlab* OpenSlab(NodeStore* store) {
  void* memory = CleanerAlloc(sizeof(NodeSlab));
  if (memory == nullptr) return nullptr;
  auto* slab = new (memory) NodeSlab();
  slab->store = store;
  slab->older = store->newest;
  store->newest = slab;
  store->freed = nullptr;
  if (slab->older != nullptr && slab->older->live == 0) GiveSlabBlocks(slab->older);
  return slab;
}

// `bytes` cut from the newest slab, or from a new one, counted live. The
// address sanitizer sees each as a heap block of its own.
void* SlabRoom(NodeStore* store, std::size_t bytes) {
  NodeSlab* slab = store->newest;
  if (slab == nullptr || slab->cut == kSlabNodes) slab = OpenSlab(store);
  if (slab == nullptr) return nullptr;
#if defined(VORTA_NODE_STORE_HEAP)
  void* memory = CleanerAlloc(bytes);
#else
  void* memory = ArenaAllocate(&slab->blocks, bytes);
  if (memory == nullptr) CleanerFatalError("Out of memory!");
#endif
  if (memory == nullptr) return nullptr;
  ++slab->cut;
  ++slab->live;
  ++store->live;
  return memory;
}

// Room for one more node: a freed one of the newest slab, else new room.
void* NodeRoom(NodeStore* store) {
  HtmlNode* node = store->freed;
  if (node == nullptr) return SlabRoom(store, sizeof(HtmlNode));
  store->freed = node->next;
  ++store->newest->live;
  ++store->live;
  return node;
}

// A node or attribute of `slab` is gone; `reuse` puts a node of the newest
// slab on its list of freed nodes, else its memory waits for its slab.
void GiveSlabRoom(NodeSlab* slab, void* memory, HtmlNode* reuse) {
  NodeStore* store = slab->store;
  --slab->live;
  --store->live;
#if defined(VORTA_NODE_STORE_HEAP)
  (void)reuse;
  CleanerFree(memory);
#else
  (void)memory;
  if (reuse != nullptr && slab == store->newest) {
    reuse->next = store->freed;
    store->freed = reuse;
  } else if (slab->live == 0 && slab != store->newest) {
    GiveSlabBlocks(slab);
  }
#endif
  if (store->live == 0 && store->released) FreeStore(store);
}

}  // namespace

NodeStore* NewNodeStore() {
  void* memory = CleanerAlloc(sizeof(NodeStore));
  return memory != nullptr ? new (memory) NodeStore() : nullptr;
}

void ReleaseNodeStore(NodeStore* store) {
  if (store == nullptr) return;
  store->released = true;
  if (store->live == 0) FreeStore(store);
}

NodeStore* StoreOf(const HtmlNode* node) { return node->slab->store; }

const char* StoreName(NodeStore* store, std::string_view name) {
  return store != nullptr ? PoolName(&store->names, name) : nullptr;
}

HtmlNode* NewNode(NodeStore* store) {
  void* memory = store != nullptr ? NodeRoom(store) : nullptr;
  if (memory == nullptr) return nullptr;
  auto* node = new (memory) HtmlNode();
  node->slab = store->newest;
  return node;
}

namespace {
// Where an attribute keeps the value it was made with: right behind it.
char* KeptValue(HtmlAttrValue* attribute) { return reinterpret_cast<char*>(attribute + 1); }
}  // namespace

HtmlAttrValue* NewAttribute(NodeStore* store, const char* name, const char* value) {
  if (store == nullptr) return nullptr;
  const char* kept = name != nullptr ? StoreName(store, name) : nullptr;
  if (name != nullptr && kept == nullptr) return nullptr;
  const std::size_t length = value != nullptr ? std::strlen(value) : 0;
  void* memory = SlabRoom(store, sizeof(HtmlAttrValue) + (value != nullptr ? length + 1 : 0));
  if (memory == nullptr) return nullptr;
  auto* a = new (memory) HtmlAttrValue();
  a->slab = store->newest;
  a->name = kept;
  if (value != nullptr) a->value = static_cast<char*>(std::memcpy(KeptValue(a), value, length + 1));
  return a;
}

void SetAttributeValue(HtmlAttrValue* attribute, char* value) {
  if (attribute->value != KeptValue(attribute)) CleanerFree(attribute->value);
  attribute->value = value;
}

HtmlNode* NewTextNodeAt(NodeStore* store, std::uint32_t type, std::uint32_t start, std::uint32_t end) {
  HtmlNode* node = NewNode(store);
  if (node == nullptr) return nullptr;
  node->type = type;
  node->start = start;
  node->end = end;
  return node;
}

void FreeAttribute(HtmlAttrValue* attribute) {
  if (attribute == nullptr) return;
  SetAttributeValue(attribute, nullptr);
  GiveSlabRoom(attribute->slab, attribute, nullptr);
}

void FreeAttributes(HtmlNode* node) {
  HtmlAttrValue* a = node->attributes;
  while (a != nullptr) {
    HtmlAttrValue* next = a->next;
    // A server block among the attributes belongs to its attribute.
    if (a->aspBlock != nullptr) FreeNode(a->aspBlock);
    if (a->phpBlock != nullptr) FreeNode(a->phpBlock);
    FreeAttribute(a);
    a = next;
  }
  node->attributes = nullptr;
}

void RemoveAttribute(HtmlNode* node, HtmlAttrValue* attribute) {
  for (HtmlAttrValue** at = &node->attributes; *at != nullptr; at = &(*at)->next)
    if (*at == attribute) {
      *at = attribute->next;
      break;
    }
  FreeAttribute(attribute);
}

void FreeNode(HtmlNode* node) {
  // The children of each node are spliced in front of its followers, so
  // the whole forest is freed in one loop without recursion.
  while (node != nullptr) {
    if (node->content != nullptr) {
      HtmlNode* last = node->content;
      while (last->next != nullptr) last = last->next;
      last->next = node->next;
      node->next = node->content;
      node->content = node->last = nullptr;
    }
    HtmlNode* next = node->next;
    FreeAttributes(node);
    FreeStyleProperties(node->styles);
    GiveSlabRoom(node->slab, node, node);
    node = next;
  }
}

void FreeStyleProperties(StyleProp* list) {
  while (list != nullptr) {
    StyleProp* next = list->next;
    CleanerFree(list->name);
    CleanerFree(list->value);
    CleanerFree(list);
    list = next;
  }
}

std::string_view NodeSpan(const HtmlLexer* lexer, const HtmlNode* node) {
  if (lexer->buffer == nullptr || node->end <= node->start || node->end > lexer->bufferSize) return {};
  return std::string_view(lexer->buffer + node->start, node->end - node->start);
}

std::uint32_t FoldNameCase(std::uint32_t c, bool toUpper) {
  if (gCleanerOptions.inputXml != 0) return c;
  if (toUpper) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

}  // namespace vorta
