// The CSS rule store that the HTML import and the renderer share: rules of
// a selector chain held in three sorted lists (by id, by class, by element
// name), the lookup of a rule with an equal chain, and the matching of a
// rule against a node of the parsed tree.
//
// Each list keeps its documented order; beside it an index finds the place
// of a newcomer and the first rule of an equal chain without walking the
// list, so a large style sheet is not quadratic.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
struct HtmlNode;
struct StyleProp;
class CssSheetIndex;

namespace css {
// Condition kinds.
constexpr std::uint16_t kId = 2;      // the whole value
constexpr std::uint16_t kClass = 3;   // one word of a blank-separated list
constexpr std::uint16_t kBefore = 5;  // pseudo-elements: no value
constexpr std::uint16_t kAfter = 6;
// Selector kind: the next selector must match the element's parent.
constexpr std::uint32_t kParent = 1;
// Longest declaration piece a rule takes.
constexpr std::size_t kMaxDeclarationPiece = 4096;
// Bit of the free flags: the object itself is freed too.
constexpr std::uint32_t kFreeObject = 1;
}  // namespace css

struct CssCondition {
  std::string name;   // "id", "class", "before", "after"
  std::string value;  // meaningful only with hasValue
  bool hasValue = false;
  std::uint16_t kind = 0;
  CssCondition* next = nullptr;
};

struct CssSelector {
  std::string name;  // element name; empty for any element
  std::uint32_t kind = 0;
  CssCondition* conditions = nullptr;      // id and class, the last added first
  CssCondition* pseudoElements = nullptr;  // before and after, the last added first
  CssSelector* next = nullptr;             // the enclosing element's selector
  ~CssSelector();
};

// An owned text that grows by appending; a rule's declarations. Kept to a
// pointer and two counts, since a store holds one per rule.
class CssText {
 public:
  CssText() = default;
  CssText(const CssText&) = delete;
  CssText& operator=(const CssText&) = delete;
  ~CssText();
  std::string_view view() const { return {data_ != nullptr ? data_ : "", size_}; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // False (the text unchanged) when there is no memory.
  bool assign(std::string_view text);
  // Appends the separator (when the text is not empty) and the piece.
  bool append(char separator, std::string_view piece);
  void clear();

 private:
  bool reserve(std::size_t size);
  char* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

struct CssRule {
  CssSelector* selector = nullptr;  // owned chain; the first is the subject
  StyleProp* properties = nullptr;  // owned; parsed from the declarations on first use
  CssText declarations;             // empty: none
  CssRule* next = nullptr;          // next rule of the store list holding it
  // The store's index: the next rule of the same chain bucket, and the
  // position label by which rules of one list compare in list order.
  CssRule* sameBucket = nullptr;
  std::uint64_t order = 0;
  // The renderer's named-style fields.
  std::uint16_t pabId = 0;
  std::uint8_t font[4] = {};
  std::uint32_t colour = 0;
  ~CssRule();
};

// One sorted list with its index. The index holds the rules that take
// newcomers (those sorting after every rule before them in the run that
// follows the head, each with the rule before it), and every rule in a
// bucket by the hash of its chain.
struct CssRuleList {
  struct Place {
    CssRule* rule;
    CssRule* before;
  };
  struct KeyLess {
    bool ignoreCase = false;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  explicit CssRuleList(bool byName) : byName(byName), places(KeyLess{byName}) {}
  bool byName;  // the element list: keys ignore case, rules without a name lie after the head
  CssRule* head = nullptr;
  std::size_t count = 0;
  std::map<std::string_view, Place, KeyLess> places;
  CssRule* runEnd = nullptr;           // the rule a newcomer sorting after the whole run follows
  bool placesStale = false;            // set by an insertion of another order; rebuilt on the next
  std::vector<CssRule*> chainBuckets;  // a power of two long, at least the count
};

struct CssRuleStore {
  CssRuleList byId{false};
  CssRuleList byClass{false};
  CssRuleList byElement{true};
  std::uint64_t changes = 0;  // rules added or extended: what was looked up before may differ
  struct SheetIndexFree {
    void operator()(CssSheetIndex* index) const;
  };
  std::unique_ptr<CssSheetIndex, SheetIndexFree> sheetIndex;  // the rules by key for lookups, made on the first
  ~CssRuleStore();
};

// Selectors and conditions.
CssSelector* NewCssSelector(std::string_view name, std::uint32_t kind);
void InitCssSelector(CssSelector* selector, std::string_view name, std::uint32_t kind);
// 1 when the condition was added, 0 when refused (the selector unchanged).
int AddSelectorCondition(CssSelector* selector, std::string_view name, std::optional<std::string_view> value,
                         std::uint16_t kind);
// Frees the selector's texts and conditions, not its next selector.
void DeleteCssSelector(CssSelector* selector, std::uint32_t freeFlag);

// Rules.
CssRule* NewCssRule();
void InitCssRule(CssRule* rule);
void SetRuleDeclarations(CssRule* rule, std::string_view text);
void AppendRuleDeclarations(CssRule* rule, std::string_view text);
// The caller unlinks the rule from a store list first.
void DeleteCssRule(CssRule* rule, std::uint32_t freeFlag);

// The store. A rule added belongs to the store; its selector chain is not
// changed afterwards.
CssRuleStore* NewCssRuleStore();
void InitCssRuleStore(CssRuleStore* store);
void AddCssRule(CssRuleStore* store, CssRule* rule);
const CssRule* FindCssRule(const CssRuleStore* store, const CssSelector* chain, bool ignorePseudo);
void DeleteCssRuleStore(CssRuleStore* store, std::uint32_t freeFlag);

// Matching.
int SelectorsEqual(const CssSelector* a, const CssSelector* b, bool ignorePseudo);
int MatchSelector(const CssSelector* selector, const HtmlNode* node, bool noId, bool noClass, bool wantPseudo);
int RuleMatchesNode(const CssRule* rule, const HtmlNode* node, bool noId, bool noClass, bool wantPseudo);

// The renderer's named styles: a rule of one selector (an element name with
// an optional class condition) that carries a paragraph-definition id, a
// font id and a colour.
struct CssRuleSpec {
  std::string_view element;    // empty: no element name
  std::string_view className;  // empty: no class condition
  std::uint16_t pabId = 0;
  std::uint8_t font[4] = {};
  std::uint32_t colour = 0;
};

// Makes the store when *store is null and inserts the rule into its
// element-name list, sorted by element name, equal names in insertion order.
Status InsertCssRuleByElement(KeldoSession* session, CssRuleStore** store, const CssRuleSpec& rule);
// Links a selector of the element (empty: any) of `kind` with the class
// condition (empty: none) in front of the rule's selectors; nothing when
// both are empty, or when only a class was given and it was refused.
void AddStyleSelector(CssRule* rule, std::string_view element, std::string_view className, std::uint32_t kind);

// Installs the store's release into the script layer's render contexts.
void InstallCssRuleStore();

}  // namespace vorta
