// The CSS rule store's growth, each ratio measured within one run: adding
// 1,000 and 10,000 rules (ids, classes and elements, eight rules to a key)
// and finding each one's chain again; 10,000 and 100,000 matches of
// descendant chains; and the heap a store of 100,000 rules holds against
// three times the rules' texts and 256 bytes a rule.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <deque>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Rule i of a sheet of n: its subject keyed by id, class or element name
// (eight rules share a key, each under another parent), one rule in 32
// with a pseudo-element, one in 64 a pseudo-element alone.
CssSelector* SheetChain(int i, int n) {
  const std::string key = std::to_string(i % (n / 8 + 1));
  const std::string parent = "e" + std::to_string(i / (n / 8 + 1));
  CssSelector* s = nullptr;
  switch (i % 3) {
    case 0:
      s = NewCssSelector("", css::kParent);
      AddSelectorCondition(s, "id", "id" + key, css::kId);
      break;
    case 1:
      s = NewCssSelector("li", css::kParent);
      AddSelectorCondition(s, "class", "c" + key, css::kClass);
      break;
    default:
      s = NewCssSelector(i % 64 == 2 ? "" : "t" + key, css::kParent);
      break;
  }
  if (i % 32 == 2) AddSelectorCondition(s, "before", std::nullopt, css::kBefore);
  s->next = NewCssSelector(parent, 0);
  return s;
}

std::size_t TextsOf(const CssRule* r) {
  std::size_t n = r->declarations.size();
  for (const CssSelector* s = r->selector; s != nullptr; s = s->next) {
    n += s->name.size();
    for (const CssCondition* c = s->conditions; c != nullptr; c = c->next) n += c->name.size() + c->value.size();
    for (const CssCondition* c = s->pseudoElements; c != nullptr; c = c->next) n += c->name.size();
  }
  return n;
}

struct Sheet {
  CssRuleStore* store = NewCssRuleStore();
  std::vector<const CssRule*> rules;
  std::size_t texts = 0;
  explicit Sheet(int n) {
    rules.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      CssRule* r = NewCssRule();
      r->selector = SheetChain(i, n);
      SetRuleDeclarations(r, "color: red; margin: 0 0 0 " + std::to_string(i) + "px");
      texts += TextsOf(r);
      AddCssRule(store, r);
      rules.push_back(r);
    }
  }
  ~Sheet() { DeleteCssRuleStore(store, css::kFreeObject); }
};

double AddAndFindSeconds(int n) {
  const double start = CpuSeconds();
  Sheet sheet(n);
  std::size_t found = 0;
  for (const CssRule* r : sheet.rules) found += FindCssRule(sheet.store, r->selector, false) != nullptr ? 1 : 0;
  benchmark::DoNotOptimize(found);
  return CpuSeconds() - start;
}

// A tree ten elements deep and rules of chains one to ten long up it.
struct Chains {
  std::deque<HtmlNode> nodes;
  std::deque<std::string> names;
  std::vector<CssRule*> rules;
  Chains() {
    HtmlNode* parent = nullptr;
    for (int depth = 0; depth < 10; ++depth) {
      HtmlNode& n = nodes.emplace_back();
      n.type = NodeStartTag;
      n.element = names.emplace_back(depth % 2 ? "div" : "section").data();
      n.parent = parent;
      parent = &n;
    }
    for (int length = 1; length <= 10; ++length) {
      CssRule* r = NewCssRule();
      CssSelector** tail = &r->selector;
      for (int k = 0; k < length; ++k) {
        *tail = NewCssSelector((9 - k) % 2 ? "div" : "section", css::kParent);
        tail = &(*tail)->next;
      }
      rules.push_back(r);
    }
  }
  ~Chains() {
    for (CssRule* r : rules) delete r;
  }
};

double MatchSeconds(const Chains& chains, int calls) {
  const HtmlNode* leaf = &chains.nodes.back();
  const double start = CpuSeconds();
  int matched = 0;
  for (int i = 0; i < calls; ++i)
    matched += RuleMatchesNode(chains.rules[static_cast<std::size_t>(i % 10)], leaf, false, false, false);
  benchmark::DoNotOptimize(matched);
  return CpuSeconds() - start;
}

void BM_AddAndFindGrowth(benchmark::State& state) {
  Ratio(
      state, [] { return AddAndFindSeconds(1000); }, [] { return AddAndFindSeconds(10000); });
}
BENCHMARK(BM_AddAndFindGrowth)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_MatchGrowth(benchmark::State& state) {
  const Chains chains;
  Ratio(
      state, [&] { return MatchSeconds(chains, 10000); }, [&] { return MatchSeconds(chains, 100000); });
}
BENCHMARK(BM_MatchGrowth)->Iterations(20)->Unit(benchmark::kMillisecond);

// The store only grows, so the heap it holds at the end is its peak.
void BM_HeapFor100000Rules(benchmark::State& state) {
  double ratio = 0, perRule = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    Sheet sheet(100000);
    const std::size_t held = HeapInUse() - before - sheet.rules.capacity() * sizeof(void*);
    ratio = static_cast<double>(held) / static_cast<double>(3 * sheet.texts + 256 * sheet.rules.size());
    perRule = static_cast<double>(held) / static_cast<double>(sheet.rules.size());
  }
  state.counters["heap_per_allowance"] = ratio;
  state.counters["heap_bytes_per_rule"] = perRule;
}
BENCHMARK(BM_HeapFor100000Rules)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
