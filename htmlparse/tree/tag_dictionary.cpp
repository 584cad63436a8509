/*
 * Fills a hash table of element definitions from a static table and answers name lookups for the
 * parser. InitTags enters the rows first and only then points gTags at the finished entries, so
 * that elements can be compared by pointer. During a run, user declarations add or change entries,
 * and each leaves a DeclaredTag record on a list kept newest first. ForgetDeclaredTags walks that
 * list to bring the dictionary back to its state before the run, and FreeTags does the same before
 * it releases the entries. All of this works on two globals, gTags and gTagDictionary, with no
 * locking here.
 */
#include "htmlparse/tree/checkers.h"
#include "htmlparse/tree/tag_dictionary.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/parsers.h"

namespace vorta {

// Null pointers until InitTags and again after FreeTags. IsTag answers false for a null tag, so
// tests against these places fail quietly outside that span.
WellKnownTags gTags;

namespace {

// One row of the static table, handed field by field to DefineTag. A null parser or checker means
// that the element has none.
struct TagRow {
  const char* name;
  std::uint32_t versions;
  // Content-model bits, which Set adds to those already in the entry. The two button rows carry
  // 0x10011 and 0x10, so the entry ends with 0x10011, while versions, parser and checker are those
  // of the later row.
  std::uint32_t model;
  ElementParser parser;
  ElementChecker checker;
};

// Entered in this order; a name in two rows is entered once, the later row
// adding its model bits.
constexpr std::array<TagRow, 117> kTagRows = {{
    {"html", 0x1F, 0x208002, ParseHtmlElement, CheckHtml},
    {"head", 0x1F, 0x208002, ParseHeadElement, nullptr},
    {"title", 0x1F, 0x4, ParseTitleElement, nullptr},
    {"base", 0x1F, 0x5, nullptr, nullptr},
    {"link", 0x1F, 0x5, nullptr, CheckLink},
    {"meta", 0x1F, 0x5, nullptr, nullptr},
    {"style", 0x1E, 0x4, ParseScriptContent, CheckStyle},
    {"script", 0x1E, 0x2001C, ParseScriptContent, CheckScript},
    {"server", 0x40, 0x2001C, ParseScriptContent, nullptr},
    {"body", 0x1F, 0x208002, ParseBodyElement, nullptr},
    {"frameset", 0x10, 0x2002, ParseFramesetElement, nullptr},
    {"p", 0x1F, 0x408008, ParseInlineElement, nullptr},
    {"h1", 0x1F, 0x404008, ParseInlineElement, nullptr},
    {"h2", 0x1F, 0x404008, ParseInlineElement, nullptr},
    {"h3", 0x1F, 0x404008, ParseInlineElement, nullptr},
    {"h4", 0x1F, 0x404008, ParseInlineElement, nullptr},
    {"h5", 0x1F, 0x404008, ParseInlineElement, nullptr},
    {"h6", 0x1F, 0x404008, ParseInlineElement, nullptr},
    {"ul", 0x1F, 0x400008, ParseListElement, nullptr},
    {"ol", 0x1F, 0x400008, ParseListElement, nullptr},
    {"dl", 0x1F, 0x8, ParseDefinitionList, nullptr},
    {"dir", 0x1A, 0x80008, ParseListElement, nullptr},
    {"menu", 0x1A, 0x80008, ParseListElement, nullptr},
    {"pre", 0x1F, 0x400008, ParsePreformatted, nullptr},
    {"listing", 0x1F, 0x80008, ParsePreformatted, nullptr},
    {"xmp", 0x1F, 0x80008, ParsePreformatted, nullptr},
    {"plaintext", 0x1F, 0x80008, ParsePreformatted, nullptr},
    {"address", 0x1F, 0x8, ParseBlockElement, nullptr},
    {"blockquote", 0x1F, 0x400008, ParseBlockElement, nullptr},
    {"form", 0x1F, 0x8, ParseBlockElement, nullptr},
    {"isindex", 0x1A, 0x9, nullptr, nullptr},
    {"fieldset", 0x1C, 0x8, ParseBlockElement, nullptr},
    {"table", 0x1E, 0x8, ParseTableElement, CheckTable},
    {"hr", 0x1F, 0x9, nullptr, CheckHr},
    {"div", 0x1E, 0x400008, ParseBlockElement, nullptr},
    {"multicol", 0x40, 0x8, ParseBlockElement, nullptr},
    {"nosave", 0x40, 0x8, ParseBlockElement, nullptr},
    {"layer", 0x40, 0x8, ParseBlockElement, nullptr},
    {"ilayer", 0x40, 0x10, ParseInlineElement, nullptr},
    {"nolayer", 0x40, 0x20018, ParseBlockElement, nullptr},
    {"align", 0x40, 0x400008, ParseBlockElement, nullptr},
    {"center", 0x1A, 0x400008, ParseBlockElement, nullptr},
    {"ins", 0x1C, 0x20018, ParseInlineElement, nullptr},
    {"del", 0x1C, 0x20018, ParseInlineElement, nullptr},
    {"li", 0x1F, 0x48020, ParseBlockElement, nullptr},
    {"dt", 0x1F, 0x48040, ParseInlineElement, nullptr},
    {"dd", 0x1F, 0x48040, ParseBlockElement, nullptr},
    {"caption", 0x1E, 0x80, ParseInlineElement, CheckCaption},
    {"colgroup", 0x1C, 0x8080, ParseColumnGroup, nullptr},
    {"col", 0x1C, 0x81, nullptr, nullptr},
    {"thead", 0x1C, 0x8180, ParseRowGroupElement, nullptr},
    {"tfoot", 0x1C, 0x8180, ParseRowGroupElement, nullptr},
    {"tbody", 0x1C, 0x8180, ParseRowGroupElement, nullptr},
    {"tr", 0x1E, 0x8080, ParseRowElement, nullptr},
    {"td", 0x1E, 0x48200, ParseBlockElement, CheckTableCell},
    {"th", 0x1E, 0x48200, ParseBlockElement, CheckTableCell},
    {"q", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"a", 0x1F, 0x10, ParseInlineElement, CheckAnchor},
    {"br", 0x1F, 0x11, nullptr, nullptr},
    {"img", 0x1F, 0x10011, nullptr, CheckImage},
    {"object", 0x1C, 0x11814, ParseBlockElement, nullptr},
    {"applet", 0x1A, 0x11810, ParseBlockElement, nullptr},
    {"servlet", 0x100, 0x11810, ParseBlockElement, nullptr},
    {"param", 0x1E, 0x11, nullptr, nullptr},
    {"embed", 0x40, 0x10011, nullptr, nullptr},
    {"noembed", 0x40, 0x10, ParseInlineElement, nullptr},
    {"iframe", 0x8, 0x10, ParseBlockElement, nullptr},
    {"frame", 0x10, 0x2001, nullptr, nullptr},
    {"noframes", 0x18, 0x2008, ParseNoFramesElement, nullptr},
    {"noscript", 0x1C, 0x20018, ParseBlockElement, nullptr},
    {"b", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"i", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"u", 0x1A, 0x10, ParseInlineElement, nullptr},
    {"tt", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"s", 0x1A, 0x10, ParseInlineElement, nullptr},
    {"strike", 0x1A, 0x10, ParseInlineElement, nullptr},
    {"big", 0x1E, 0x10, ParseInlineElement, nullptr},
    {"small", 0x1E, 0x10, ParseInlineElement, nullptr},
    {"sub", 0x1E, 0x10, ParseInlineElement, nullptr},
    {"sup", 0x1E, 0x10, ParseInlineElement, nullptr},
    {"em", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"strong", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"dfn", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"code", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"samp", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"kbd", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"var", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"cite", 0x1F, 0x10, ParseInlineElement, nullptr},
    {"abbr", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"acronym", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"span", 0x1E, 0x10, ParseInlineElement, nullptr},
    {"blink", 0x1C0, 0x10, ParseInlineElement, nullptr},
    {"nobr", 0x1C0, 0x10, ParseInlineElement, nullptr},
    {"wbr", 0x1C0, 0x11, nullptr, nullptr},
    {"marquee", 0x80, 0x8010, ParseInlineElement, nullptr},
    {"bgsound", 0x80, 0x5, nullptr, nullptr},
    {"comment", 0x80, 0x10, ParseInlineElement, nullptr},
    {"spacer", 0x40, 0x11, nullptr, nullptr},
    {"keygen", 0x40, 0x11, nullptr, nullptr},
    {"nolayer", 0x40, 0x20018, ParseBlockElement, nullptr},
    {"ilayer", 0x40, 0x10, ParseInlineElement, nullptr},
    {"map", 0x1E, 0x10, ParseBlockElement, CheckMap},
    {"area", 0x1F, 0x9, nullptr, CheckArea},
    {"input", 0x1F, 0x10011, nullptr, nullptr},
    {"button", 0x1F, 0x10011, nullptr, nullptr},
    {"select", 0x1F, 0x410, ParseSelectElement, nullptr},
    {"option", 0x1F, 0x8400, ParseTextContent, nullptr},
    {"optgroup", 0x1C, 0x8400, ParseOptionGroup, nullptr},
    {"textarea", 0x1F, 0x410, ParseTextContent, nullptr},
    {"label", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"legend", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"button", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"basefont", 0x1A, 0x11, nullptr, nullptr},
    {"font", 0x1A, 0x10, ParseInlineElement, nullptr},
    {"bdo", 0x1C, 0x10, ParseInlineElement, nullptr},
    {"v:imagedata", 0x1F, 0x810011, nullptr, nullptr},
    {"w:wrap", 0x1F, 0x810011, nullptr, nullptr},
}};

}  // namespace

// What one declaration of a run did: added a tag, whose entry it holds
// with the copy of its name right after the record (one allocation for
// all of it), or changed an entry, whose values before it keeps.
struct DeclaredTag {
  // Next older declaration; the list is undone from its head.
  DeclaredTag* next = nullptr;
  // The tag's place in the dictionary: this record's own entry when added is true, otherwise an
  // entry that existed before and is not owned here.
  TagDef* tag = nullptr;
  bool added = false;
  bool unknown = false;  // declared for an element the page used that no table knows
  TagDef before;
  TagDef entry;  // an added tag's
};

// Chains of entries by TagHash, linked through TagDef::next. DefineTag looks a name up before
// adding it, so a name has one entry in its chain.
struct TagDictionary {
  std::array<TagDef*, kTagBuckets> buckets{};
  // The nameless tag used for input-xml. It is in no bucket, so a lookup by name cannot return it
  // and FreeTags has to release it separately.
  TagDef* xml = nullptr;
  DeclaredTag* declared = nullptr;  // the run's declarations, newest first
  bool takeUnknown = false;          // the run declares the elements it does not know
};
TagDictionary gTagDictionary;

namespace {

// Changes an entry in place, so pointers to it, such as those in gTags or in nodes, stay valid.
// The model bits are added while the other values are replaced; taking bits away again needs a
// plain assignment, as in ForgetDeclaredTags.
TagDef* Set(TagDef* entry, std::uint32_t versions, std::uint32_t model, ElementParser parser, ElementChecker checker) {
  entry->versions = versions;
  entry->model |= model;
  entry->parser = parser;
  entry->attributeChecker = checker;
  return entry;
}

// A new entry (its name set) into its bucket, before the others.
TagDef* Define(TagDef* entry, std::uint32_t versions, std::uint32_t model, ElementParser parser,
               ElementChecker checker) {
  // The name has to be set by now, because it chooses the bucket. The reference to the bucket head
  // lets the last assignment store straight into the table.
  TagDef*& head = gTagDictionary.buckets[TagHash(entry->name)];
  entry->next = head;
  head = entry;
  return Set(entry, versions, model, parser, checker);
}

// Runs once the rows are entered, since a name looked up earlier would give null. The pointers
// stay right when a declaration changes one of these elements, because that rewrites the same
// entry.
void SetWellKnown() {
  gTags.html = FindTagDef("html");
  gTags.head = FindTagDef("head");
  gTags.body = FindTagDef("body");
  gTags.frameset = FindTagDef("frameset");
  gTags.frame = FindTagDef("frame");
  gTags.noframes = FindTagDef("noframes");
  gTags.meta = FindTagDef("meta");
  gTags.title = FindTagDef("title");
  gTags.base = FindTagDef("base");
  gTags.hr = FindTagDef("hr");
  gTags.pre = FindTagDef("pre");
  gTags.listing = FindTagDef("listing");
  gTags.h1 = FindTagDef("h1");
  gTags.h2 = FindTagDef("h2");
  gTags.h3 = FindTagDef("h3");
  gTags.h4 = FindTagDef("h4");
  gTags.h5 = FindTagDef("h5");
  gTags.h6 = FindTagDef("h6");
  gTags.p = FindTagDef("p");
  gTags.ul = FindTagDef("ul");
  gTags.ol = FindTagDef("ol");
  gTags.dir = FindTagDef("dir");
  gTags.li = FindTagDef("li");
  gTags.dl = FindTagDef("dl");
  gTags.dt = FindTagDef("dt");
  gTags.dd = FindTagDef("dd");
  gTags.td = FindTagDef("td");
  gTags.th = FindTagDef("th");
  gTags.tr = FindTagDef("tr");
  gTags.col = FindTagDef("col");
  gTags.br = FindTagDef("br");
  gTags.a = FindTagDef("a");
  gTags.abbr = FindTagDef("abbr");
  gTags.acronym = FindTagDef("acronym");
  gTags.link = FindTagDef("link");
  gTags.button = FindTagDef("button");
  gTags.b = FindTagDef("b");
  gTags.i = FindTagDef("i");
  gTags.strong = FindTagDef("strong");
  gTags.em = FindTagDef("em");
  gTags.var = FindTagDef("var");
  gTags.dfn = FindTagDef("dfn");
  gTags.big = FindTagDef("big");
  gTags.small = FindTagDef("small");
  gTags.param = FindTagDef("param");
  gTags.option = FindTagDef("option");
  gTags.optgroup = FindTagDef("optgroup");
  gTags.img = FindTagDef("img");
  gTags.map = FindTagDef("map");
  gTags.area = FindTagDef("area");
  gTags.input = FindTagDef("input");
  gTags.nobr = FindTagDef("nobr");
  gTags.wbr = FindTagDef("wbr");
  gTags.font = FindTagDef("font");
  gTags.tt = FindTagDef("tt");
  gTags.samp = FindTagDef("samp");
  gTags.code = FindTagDef("code");
  gTags.kbd = FindTagDef("kbd");
  gTags.spacer = FindTagDef("spacer");
  gTags.layer = FindTagDef("layer");
  gTags.center = FindTagDef("center");
  gTags.style = FindTagDef("style");
  gTags.script = FindTagDef("script");
  gTags.noscript = FindTagDef("noscript");
  gTags.table = FindTagDef("table");
  gTags.caption = FindTagDef("caption");
  gTags.form = FindTagDef("form");
  gTags.textarea = FindTagDef("textarea");
  gTags.blockquote = FindTagDef("blockquote");
  gTags.applet = FindTagDef("applet");
  gTags.object = FindTagDef("object");
  gTags.div = FindTagDef("div");
  gTags.span = FindTagDef("span");
  gTags.tbody = FindTagDef("tbody");
  gTags.thead = FindTagDef("thead");
  gTags.tfoot = FindTagDef("tfoot");
  gTags.colgroup = FindTagDef("colgroup");
  gTags.vImageData = FindTagDef("v:imagedata");
  gTags.wWrap = FindTagDef("w:wrap");
}

// Defines the tag and keeps what that did, so that the run's end can undo it.
TagDef* DefineUserTag(const char* name, std::uint32_t model, ElementParser parser) {
  // A null or empty name declares nothing and leaves no record.
  if (name == nullptr || *name == 0) return nullptr;
  const TagDef* found = FindTagDef(name);
  // A known name needs no copy, as its entry already has one. For a new name the length includes
  // the closing zero: "foo" asks for 4 bytes after the record.
  const std::size_t length = found == nullptr ? std::strlen(name) + 1 : 0;
  auto* change = static_cast<DeclaredTag*>(CleanerAlloc(sizeof(DeclaredTag) + length));
  if (change == nullptr) return nullptr;
  new (change) DeclaredTag();
  // The old values are saved before DefineTag overwrites them. It is given the entry's own name,
  // so it finds that same entry and allocates nothing. The null checker means a redeclared element
  // goes without its attribute checker until the declaration is undone.
  if (found != nullptr) {
    change->before = *found;
    change->tag = DefineTag(found->name, kVersionProprietary, model, parser, nullptr);
  } else {
    // The name goes into the bytes just after the record, so the caller's string may go away once
    // this returns, and one CleanerFree releases record, entry and name together.
    char* copy = reinterpret_cast<char*>(change + 1);
    std::memcpy(copy, name, length);
    change->entry.name = copy;
    change->added = true;
    change->tag = Define(&change->entry, kVersionProprietary, model, parser, nullptr);
  }
  // The record becomes the list head only when the definition is in place. DeclareUnknownTag
  // relies on the newest declaration being at the head.
  change->next = gTagDictionary.declared;
  gTagDictionary.declared = change;
  return change->tag;
}

// Takes the entry out of its chain without freeing it. The name must still be readable, because it
// leads to the bucket.
void Unlink(const TagDef* tag) {
  // Walks the links rather than the entries, so removing the first of a chain needs no special
  // case: the link is then the bucket head itself.
  for (TagDef** link = &gTagDictionary.buckets[TagHash(tag->name)]; *link != nullptr; link = &(*link)->next) {
    if (*link == tag) {
      *link = tag->next;
      return;
    }
  }
}

}  // namespace

// Multiplies by 31 and adds each byte, wrapping at 32 bits, then reduces to a bucket index below
// 397. For "hr" that is 31 * 104 + 114 = 3338, which gives bucket 162. An empty name gives 0.
std::uint32_t TagHash(std::string_view name) {
  std::uint32_t h = 0;
  // The cast through signed char fixes the sign of bytes above 0x7F, so a name gets the same
  // bucket whether the platform's plain char is signed or not.
  for (char c : name) h = 31 * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return h % kTagBuckets;
}

// Exact, case-sensitive lookup: "BR" does not find "br". Returns null for a name that is not in
// the dictionary.
const TagDef* FindTagDef(std::string_view name) {
  for (const TagDef* t = gTagDictionary.buckets[TagHash(name)]; t != nullptr; t = t->next)
    if (name == t->name) return t;
  return nullptr;
}

// Changes the entry of that name or adds a new one. A new entry keeps the pointer it is given and
// makes no copy, so the name must outlive the entry; the table's string literals do, and
// DefineUserTag makes its own copy for this reason.
TagDef* DefineTag(const char* name, std::uint32_t versions, std::uint32_t model, ElementParser parser,
                  ElementChecker checker) {
  TagDef* entry = nullptr;
  for (TagDef* t = gTagDictionary.buckets[TagHash(name)]; t != nullptr; t = t->next)
    if (std::string_view(name) == t->name) entry = t;
  if (entry != nullptr) return Set(entry, versions, model, parser, checker);
  entry = static_cast<TagDef*>(CleanerAlloc(sizeof(TagDef)));
  // Without memory the dictionary stays as it was and the caller gets null.
  if (entry == nullptr) return nullptr;
  new (entry) TagDef();
  entry->name = name;
  return Define(entry, versions, model, parser, checker);
}

void InitTags() {
  // Clears the chains without freeing them, so entries of an earlier start must have gone through
  // FreeTags first.
  gTagDictionary.buckets.fill(nullptr);
  for (const TagRow& row : kTagRows) DefineTag(row.name, row.versions, row.model, row.parser, row.checker);
  SetWellKnown();
  // Input-xml gives this one tag to all nodes. If the allocation fails it stays null, and FindTag
  // then looks names up even for XML input.
  auto* xml = static_cast<TagDef*>(CleanerAlloc(sizeof(TagDef)));
  if (xml != nullptr) {
    new (xml) TagDef();
    xml->versions = kVersionAll;
    xml->model = ModelBlock;
  }
  gTagDictionary.xml = xml;
  gTags.xml = xml;
}

// Newest first matters when a name is declared twice in a run. The second record's tag then points
// into the first record, so its values must be put back before the first is unlinked and freed.
// For a changed entry the reverse order would also leave the values of the middle declaration.
void ForgetDeclaredTags() {
  while (DeclaredTag* change = gTagDictionary.declared) {
    // Moves the head on before the record is freed, because the link is stored in the record.
    gTagDictionary.declared = change->next;
    TagDef* tag = change->tag;
    // An added entry lies inside the record, so it has to leave its bucket before CleanerFree, or
    // the chain would lead into freed memory.
    if (change->added) {
      Unlink(tag);
    } else {
      // Name and link are not restored, because a redeclaration does not touch them. The model is
      // assigned and not merged, which drops the bits the declaration added.
      tag->versions = change->before.versions;
      tag->model = change->before.model;
      tag->parser = change->before.parser;
      tag->attributeChecker = change->before.attributeChecker;
    }
    CleanerFree(change);
  }
}

void FreeTags() {
  // Has to come first: declared entries are parts of their records and cannot be freed by
  // themselves. Afterwards each entry left in a bucket is an allocation of its own from DefineTag,
  // which the loop below can release.
  ForgetDeclaredTags();
  CleanerFree(gTagDictionary.xml);
  gTagDictionary.xml = nullptr;
  for (TagDef*& head : gTagDictionary.buckets) {
    while (head != nullptr) {
      TagDef* next = head->next;
      CleanerFree(head);
      head = next;
    }
  }
  // The well-known pointers would otherwise still refer to the freed entries.
  gTags = WellKnownTags{};
}

// Sets the node's tag and tells whether one was found. On false the node's tag is left as it was.
bool FindTag(HtmlNode* node) {
  // For XML input the names are not looked up: each node gets the shared tag, even one without a
  // name.
  if (gCleanerOptions.inputXml != 0 && gTags.xml != nullptr) {
    node->tag = gTags.xml;
    return true;
  }
  if (node->element == nullptr) return false;
  const TagDef* tag = FindTagDef(node->element);
  if (tag == nullptr) return false;
  node->tag = tag;
  return true;
}

// Null has two meanings here: the name is unknown, or the element has no parser, as with "br".
// Unlike FindTag, this does not look at input-xml.
ElementParser FindTagParser(const HtmlNode* node) {
  if (node->element == nullptr) return nullptr;
  const TagDef* tag = FindTagDef(node->element);
  return tag != nullptr ? tag->parser : nullptr;
}

// The four declarations share ModelNew and ModelNoIndent (0x140000) and differ in ModelEmpty,
// ModelInline or ModelBlock, or in the parser. For a known element the bits are added: declaring
// "span" as a block tag makes its model 0x10 | 0x140008 = 0x140018, both inline and block.
TagDef* DefineNewEmptyTag(const char* name) { return DefineUserTag(name, 0x140001, ParseBlockElement); }
TagDef* DefineNewInlineTag(const char* name) { return DefineUserTag(name, 0x140010, ParseBlockElement); }
TagDef* DefineNewBlockTag(const char* name) { return DefineUserTag(name, 0x140008, ParseBlockElement); }
TagDef* DefineNewPreTag(const char* name) { return DefineUserTag(name, 0x140008, ParsePreformatted); }

// The setting holds until the next call; neither ForgetDeclaredTags nor FreeTags resets it.
void TakeUnknownTags(bool take) { gTagDictionary.takeUnknown = take; }
bool TakesUnknownTags() { return gTagDictionary.takeUnknown; }

const TagDef* DeclareUnknownTag(const char* name) {
  // With input-xml FindTag does not go by names, so a declaration would have no use there.
  if (!gTagDictionary.takeUnknown || gCleanerOptions.inputXml != 0) return nullptr;
  TagDef* tag = DefineNewInlineTag(name);
  // A tag that is not null means DefineUserTag has just put its record at the head, so the mark
  // lands on the right declaration.
  if (tag != nullptr) gTagDictionary.declared->unknown = true;
  return tag;
}

// The views point at names stored in the dictionary or in the declaration records, so they must be
// used or copied before ForgetDeclaredTags runs.
std::vector<std::string_view> UnknownTagsDeclared() {
  std::vector<std::string_view> names;
  for (const DeclaredTag* change = gTagDictionary.declared; change != nullptr; change = change->next)
    if (change->unknown) names.emplace_back(change->tag->name);
  // The list is newest first; reversing it gives the order in which the elements were declared.
  std::reverse(names.begin(), names.end());
  return names;
}

// Searches the static rows and not the dictionary, so elements declared in a run are not reported
// as known.
bool IsKnownTagName(std::string_view name) {
  for (const TagRow& row : kTagRows)
    if (name == row.name) return true;
  return false;
}

}  // namespace vorta
