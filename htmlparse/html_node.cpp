// Nodes, attributes and declaration lists: made and freed; the nodes of a
// parse in blocks of its store.
#include "htmlparse/html_node.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_runtime.h"

#if defined(__SANITIZE_ADDRESS__)
// With the sanitizer on, nodes come from the heap singly, so that use of a freed node is caught
// instead of hidden by reuse within a block.
#define VORTA_NODE_STORE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORTA_NODE_STORE_HEAP 1
#endif
#endif

namespace vorta {

// A block's header, then its nodes.
struct NodeBlock {
  NodeBlock* next = nullptr;
};

// Owns the nodes of one parse. It goes away only when it has been released and its last live node
// has been given back, in whichever order that happens, so nodes may outlive the release.
struct NodeStore {
  NodeBlock* blocks = nullptr;
  std::size_t usedInFirst = 0;  // nodes cut from the newest block
  HtmlNode* freed = nullptr;    // linked through next
  std::size_t live = 0;
  bool released = false;
};

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kNodeAlign = alignof(HtmlNode);
// The header's size is rounded up to the node alignment, so that the first node after it is
// aligned: 8 bytes with an alignment of 16 take 16.
constexpr std::size_t kBlockHeader = (sizeof(NodeBlock) + kNodeAlign - 1) / kNodeAlign * kNodeAlign;
constexpr std::size_t kNodesPerBlock = (kBlockBytes - kBlockHeader) / sizeof(HtmlNode);

void FreeStore(NodeStore* store) {
  for (NodeBlock* block = store->blocks; block != nullptr;) {
    NodeBlock* next = block->next;
    CleanerFree(block);
    block = next;
  }
  // The store was built by placement new in cleaner memory, so it is destroyed by hand before that
  // memory is returned.
  store->~NodeStore();
  CleanerFree(store);
}

// Room for one more node: a freed one, else the newest block's, else a new
// block's. The address sanitizer sees each node as a heap block of its own.
void* StoreRoom(NodeStore* store) {
#if defined(VORTA_NODE_STORE_HEAP)
  (void)store;
  return CleanerAlloc(sizeof(HtmlNode));
#else
  if (HtmlNode* node = store->freed; node != nullptr) {
    // The link is read now, because NewNode constructs a fresh node over this memory.
    store->freed = node->next;
    return node;
  }
  // One counter is enough for all blocks: a new one is added only when the newest is full, so the
  // older ones have no uncut room.
  if (store->blocks == nullptr || store->usedInFirst == kNodesPerBlock) {
    void* memory = CleanerAlloc(kBlockBytes);
    if (memory == nullptr) return nullptr;
    // The new block goes to the front with the old chain behind it. A failed allocation returned
    // earlier, leaving the store as it was.
    store->blocks = new (memory) NodeBlock{store->blocks};
    store->usedInFirst = 0;
  }
  auto* at = reinterpret_cast<std::uint8_t*>(store->blocks) + kBlockHeader + store->usedInFirst * sizeof(HtmlNode);
  ++store->usedInFirst;
  return at;
#endif
}

void GiveStoreNode(HtmlNode* node) {
  NodeStore* store = node->store;
#if defined(VORTA_NODE_STORE_HEAP)
  CleanerFree(node);
#else
  // The node's own next field serves as the free-list link, so its former follower is lost here.
  node->next = store->freed;
  store->freed = node;
#endif
  // This may free the store together with the node's memory, so neither may be touched afterwards.
  if (--store->live == 0 && store->released) FreeStore(store);
}

}  // namespace

NodeStore* NewNodeStore() {
  void* memory = CleanerAlloc(sizeof(NodeStore));
  return memory != nullptr ? new (memory) NodeStore() : nullptr;
}

// Frees the store at once when no node is live; otherwise the last GiveStoreNode does it.
void ReleaseNodeStore(NodeStore* store) {
  if (store == nullptr) return;
  store->released = true;
  if (store->live == 0) FreeStore(store);
}

// With a null store the node gets its own allocation. FreeNode tells the two kinds apart by the
// store field, which is set here only for nodes of a store.
HtmlNode* NewNode(NodeStore* store) {
  void* memory = store != nullptr ? StoreRoom(store) : CleanerAlloc(sizeof(HtmlNode));
  if (memory == nullptr) return nullptr;
  auto* node = new (memory) HtmlNode();
  if (store != nullptr) {
    node->store = store;
    ++store->live;
  }
  return node;
}

HtmlAttrValue* NewAttribute() {
  auto* a = static_cast<HtmlAttrValue*>(CleanerAlloc(sizeof(HtmlAttrValue)));
  if (a != nullptr) new (a) HtmlAttrValue();
  return a;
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
  CleanerFree(attribute->name);
  CleanerFree(attribute->value);
  CleanerFree(attribute);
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

// Walks the links rather than the attributes, so removing the first needs no special case. The
// attribute is freed even if it is not in the node's list.
void RemoveAttribute(HtmlNode* node, HtmlAttrValue* attribute) {
  for (HtmlAttrValue** at = &node->attributes; *at != nullptr; at = &(*at)->next)
    if (*at == attribute) {
      *at = attribute->next;
      break;
    }
  FreeAttribute(attribute);
}

// Frees the node, the siblings after it and everything below them. To free a single node, unlink
// it first so that its next is null.
void FreeNode(HtmlNode* node) {
  // The children of each node are spliced in front of its followers, so
  // the whole forest is freed in one loop without recursion.
  while (node != nullptr) {
    if (node->content != nullptr) {
      // For A with children B and C, followed by D, the chain becomes A, B, C, D.
      HtmlNode* last = node->content;
      while (last->next != nullptr) last = last->next;
      last->next = node->next;
      node->next = node->content;
      node->content = node->last = nullptr;
    }
    // Must be read before the node is given back, which overwrites its next field.
    HtmlNode* next = node->next;
    FreeAttributes(node);
    CleanerFree(node->element);
    FreeStyleProperties(node->styles);
    if (node->store != nullptr) GiveStoreNode(node);
    else CleanerFree(node);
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

// The result points into the lexer's buffer. An empty or reversed range, or one past the buffer's
// size, gives an empty view.
std::string_view NodeSpan(const HtmlLexer* lexer, const HtmlNode* node) {
  if (lexer->buffer == nullptr || node->end <= node->start || node->end > lexer->bufferSize) return {};
  return std::string_view(lexer->buffer + node->start, node->end - node->start);
}

std::uint32_t FoldNameCase(std::uint32_t c, bool toUpper) {
  // Names are case-sensitive in XML, so they are kept as written; otherwise only ASCII letters are
  // folded.
  if (gCleanerOptions.inputXml != 0) return c;
  if (toUpper) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

}  // namespace vorta
