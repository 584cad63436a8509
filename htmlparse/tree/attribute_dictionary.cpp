#include <array>

#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/checkers.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

WellKnownAttributes gAttrs;

namespace {

struct AttributeRow {
  const char* name;
  std::uint32_t versions;
  AttributeChecker checker;
};

constexpr std::array<AttributeRow, 150> kAttributeRows = {{
    {"frameborder", 0x10, nullptr},
    {"cols", 0x18, nullptr},
    {"marginheight", 0x18, nullptr},
    {"marginwidth", 0x18, nullptr},
    {"scrolling", 0x18, nullptr},
    {"alink", 0x1A, nullptr},
    {"bgcolor", 0x1A, nullptr},
    {"clear", 0x1A, nullptr},
    {"code", 0x1A, nullptr},
    {"color", 0x1A, nullptr},
    {"face", 0x1A, nullptr},
    {"language", 0x1A, nullptr},
    {"link", 0x1A, nullptr},
    {"prompt", 0x1A, nullptr},
    {"size", 0x1A, nullptr},
    {"text", 0x1A, nullptr},
    {"vlink", 0x1A, nullptr},
    {"vspace", 0x1A, nullptr},
    {"abbr", 0x1C, nullptr},
    {"accept-charset", 0x1C, nullptr},
    {"accesskey", 0x1C, nullptr},
    {"archive", 0x1C, nullptr},
    {"axis", 0x1C, nullptr},
    {"char", 0x1C, nullptr},
    {"charoff", 0x1C, nullptr},
    {"charset", 0x1C, nullptr},
    {"class", 0x1C, nullptr},
    {"codetype", 0x1C, nullptr},
    {"datetime", 0x1C, nullptr},
    {"dir", 0x1C, nullptr},
    {"for", 0x1C, nullptr},
    {"frame", 0x1C, nullptr},
    {"headers", 0x1C, nullptr},
    {"hreflang", 0x1C, nullptr},
    {"label", 0x1C, nullptr},
    {"lang", 0x1C, nullptr},
    {"media", 0x1C, nullptr},
    {"rules", 0x1C, nullptr},
    {"scheme", 0x1C, nullptr},
    {"scope", 0x1C, nullptr},
    {"span", 0x1C, nullptr},
    {"standby", 0x1C, nullptr},
    {"style", 0x1C, nullptr},
    {"summary", 0x1C, nullptr},
    {"tabindex", 0x1C, nullptr},
    {"target", 0x1C, nullptr},
    {"title", 0x1C, nullptr},
    {"valuetype", 0x1C, nullptr},
    {"bgproperties", 0x1C0, nullptr},
    {"framespacing", 0x1C0, nullptr},
    {"gridx", 0x1C0, nullptr},
    {"gridy", 0x1C0, nullptr},
    {"cellpadding", 0x1E, nullptr},
    {"cellspacing", 0x1E, nullptr},
    {"colspan", 0x1E, nullptr},
    {"coords", 0x1E, nullptr},
    {"shape", 0x1E, nullptr},
    {"type", 0x1E, nullptr},
    {"accept", 0x1F, nullptr},
    {"alt", 0x1F, nullptr},
    {"content", 0x1F, nullptr},
    {"enctype", 0x1F, nullptr},
    {"height", 0x1F, nullptr},
    {"hspace", 0x1F, nullptr},
    {"http-equiv", 0x1F, nullptr},
    {"maxlength", 0x1F, nullptr},
    {"method", 0x1F, nullptr},
    {"rel", 0x1F, nullptr},
    {"rev", 0x1F, nullptr},
    {"rows", 0x1F, nullptr},
    {"rowspan", 0x1F, nullptr},
    {"start", 0x1F, nullptr},
    {"value", 0x1F, nullptr},
    {"version", 0x1F, nullptr},
    {"width", 0x1F, nullptr},
    {"xmlns", 0x1F, nullptr},
    {"xml:lang", 0x20, nullptr},
    {"add_date", 0x40, nullptr},
    {"last_modified", 0x40, nullptr},
    {"last_visit", 0x40, nullptr},
    {"wrap", 0x40, nullptr},
    {"object", 0x8, nullptr},
    {"bordercolor", 0x80, nullptr},
    {"bottommargin", 0x80, nullptr},
    {"datafld", 0x80, nullptr},
    {"dataformatas", 0x80, nullptr},
    {"datapagesize", 0x80, nullptr},
    {"leftmargin", 0x80, nullptr},
    {"rightmargin", 0x80, nullptr},
    {"topmargin", 0x80, nullptr},
    {"align", 0x1F, CheckAlign},
    {"noresize", 0x10, CheckBool},
    {"noshade", 0x1A, CheckBool},
    {"nowrap", 0x1A, CheckBool},
    {"declare", 0x1C, CheckBool},
    {"defer", 0x1C, CheckBool},
    {"disabled", 0x1C, CheckBool},
    {"readonly", 0x1C, CheckBool},
    {"showgrid", 0x1C0, CheckBool},
    {"showgridx", 0x1C0, CheckBool},
    {"showgridy", 0x1C0, CheckBool},
    {"nohref", 0x1E, CheckBool},
    {"border", 0x1F, CheckBool},
    {"checked", 0x1F, CheckBool},
    {"compact", 0x1F, CheckBool},
    {"ismap", 0x1F, CheckBool},
    {"multiple", 0x1F, CheckBool},
    {"selected", 0x1F, CheckBool},
    {"usemap", 0x1F, CheckBool},
    {"id", 0x1C, CheckId},
    {"name", 0x1F, CheckName},
    {"onblur", 0x1C, CheckScriptAttr},
    {"onchange", 0x1C, CheckScriptAttr},
    {"onclick", 0x1C, CheckScriptAttr},
    {"ondblclick", 0x1C, CheckScriptAttr},
    {"onkeydown", 0x1C, CheckScriptAttr},
    {"onkeypress", 0x1C, CheckScriptAttr},
    {"onkeyup", 0x1C, CheckScriptAttr},
    {"onload", 0x1C, CheckScriptAttr},
    {"onmousedown", 0x1C, CheckScriptAttr},
    {"onmousemove", 0x1C, CheckScriptAttr},
    {"onmouseout", 0x1C, CheckScriptAttr},
    {"onmouseover", 0x1C, CheckScriptAttr},
    {"onmouseup", 0x1C, CheckScriptAttr},
    {"onsubmit", 0x1C, CheckScriptAttr},
    {"onreset", 0x1C, CheckScriptAttr},
    {"onselect", 0x1C, CheckScriptAttr},
    {"onunload", 0x1C, CheckScriptAttr},
    {"onafterupdate", 0x80, CheckScriptAttr},
    {"onbeforeupdate", 0x80, CheckScriptAttr},
    {"onerrorupdate", 0x80, CheckScriptAttr},
    {"onrowenter", 0x80, CheckScriptAttr},
    {"onrowexit", 0x80, CheckScriptAttr},
    {"onbeforeunload", 0x80, CheckScriptAttr},
    {"ondatasetchanged", 0x80, CheckScriptAttr},
    {"ondataavailable", 0x80, CheckScriptAttr},
    {"ondatasetcomplete", 0x80, CheckScriptAttr},
    {"background", 0x1A, CheckUrl},
    {"cite", 0x1C, CheckUrl},
    {"classid", 0x1C, CheckUrl},
    {"codebase", 0x1C, CheckUrl},
    {"data", 0x1C, CheckUrl},
    {"longdesc", 0x1C, CheckUrl},
    {"profile", 0x1C, CheckUrl},
    {"lowsrc", 0x1C0, CheckUrl},
    {"action", 0x1F, CheckUrl},
    {"href", 0x1F, CheckUrl},
    {"src", 0x1F, CheckUrl},
    {"datasrc", 0x80, CheckUrl},
    {"valign", 0x1E, CheckValign},
}};

}  // namespace

struct AttributeBuckets {
  std::array<AttributeDef*, kAttributeBuckets> heads{};
};
AttributeBuckets gAttributeBuckets;

namespace {

AttributeDef* InstallAttribute(const char* name, std::uint32_t versions, AttributeChecker checker) {
  AttributeDef*& head = gAttributeBuckets.heads[AttrHash(name)];
  AttributeDef* entry = nullptr;
  for (AttributeDef* d = head; d != nullptr; d = d->next)
    if (std::string_view(name) == d->name) entry = d;
  if (entry == nullptr) {
    entry = static_cast<AttributeDef*>(CleanerAlloc(sizeof(AttributeDef)));
    if (entry == nullptr) return nullptr;
    new (entry) AttributeDef();
    entry->name = name;
    entry->next = head;
    head = entry;
  }
  entry->versions = versions;
  entry->checker = checker;
  entry->noWrap = 0;
  entry->literal = 0;
  return entry;
}

}  // namespace

std::uint32_t AttrHash(std::string_view name) {
  std::uint32_t h = 0;
  for (char c : name) h = 31 * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return h % kAttributeBuckets;
}

void BuildAttributeTable() {
  gAttributeBuckets.heads.fill(nullptr);
  for (const AttributeRow& row : kAttributeRows) InstallAttribute(row.name, row.versions, row.checker);
  gAttrs.href = FindAttributeByName("href");
  gAttrs.src = FindAttributeByName("src");
  gAttrs.id = FindAttributeByName("id");
  gAttrs.name = FindAttributeByName("name");
  gAttrs.summary = FindAttributeByName("summary");
  gAttrs.alt = FindAttributeByName("alt");
  gAttrs.longdesc = FindAttributeByName("longdesc");
  gAttrs.usemap = FindAttributeByName("usemap");
  gAttrs.ismap = FindAttributeByName("ismap");
  gAttrs.language = FindAttributeByName("language");
  gAttrs.type = FindAttributeByName("type");
  gAttrs.title = FindAttributeByName("title");
  gAttrs.xmlns = FindAttributeByName("xmlns");
  gAttrs.datafld = FindAttributeByName("datafld");
  gAttrs.value = FindAttributeByName("value");
  gAttrs.content = FindAttributeByName("content");
  gAttrs.width = FindAttributeByName("width");
  gAttrs.height = FindAttributeByName("height");
  for (const AttributeDef* d : {gAttrs.alt, gAttrs.value, gAttrs.content})
    if (d != nullptr) SetNoWrap(const_cast<AttributeDef*>(d));
}

void FreeAttributeTable() {
  for (AttributeDef*& head : gAttributeBuckets.heads) {
    while (head != nullptr) {
      AttributeDef* next = head->next;
      CleanerFree(head);
      head = next;
    }
  }
  gAttrs = WellKnownAttributes{};
}

const AttributeDef* FindAttributeByName(std::string_view name) {
  for (const AttributeDef* d = gAttributeBuckets.heads[AttrHash(name)]; d != nullptr; d = d->next)
    if (name == d->name) return d;
  return nullptr;
}

const AttributeDef* FindAttributeDef(const HtmlAttrValue* attribute) {
  if (attribute == nullptr || attribute->name == nullptr) return nullptr;
  return FindAttributeByName(attribute->name);
}

AttributeDef* DeclareLiteralAttribute(const char* name) {
  AttributeDef* d = const_cast<AttributeDef*>(FindAttributeByName(name));
  if (d == nullptr) d = InstallAttribute(name, kVersionProprietary, nullptr);
  if (d != nullptr) d->literal = 1;
  return d;
}

void SetNoWrap(AttributeDef* definition) { definition->noWrap = 1; }

bool IsUrlAttribute(std::string_view name) {
  const AttributeDef* d = FindAttributeByName(name);
  return d != nullptr && d->checker == CheckUrl;
}

bool IsScriptAttribute(std::string_view name) {
  const AttributeDef* d = FindAttributeByName(name);
  return d != nullptr && d->checker == CheckScriptAttr;
}

bool IsLiteralAttribute(std::string_view name) {
  const AttributeDef* d = FindAttributeByName(name);
  return d != nullptr && d->literal != 0;
}

bool IsBoolAttribute(const HtmlAttrValue* attribute) {
  const AttributeDef* d = FindAttributeDef(attribute);
  return d != nullptr && d->checker == CheckBool;
}

}  // namespace vorta
