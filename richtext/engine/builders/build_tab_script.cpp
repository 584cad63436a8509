// The "$HTMLCode" item of the browser script, and pass-through HTML text.
#include "richtext/engine/builders/build_tab_script.h"

#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "platform/core/memory.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr char kItemName[] = "$HTMLCode";
constexpr std::uint16_t kPageLoadEvent = 15;
constexpr std::uint16_t kLoadedEvent = 13;
constexpr std::uint16_t kEntryKind = 2;
constexpr std::uint16_t SigEventEntry = 0xFF5F;

// The functions that switch web fields between edit and read mode. The
// renderer marks such fields with the class zuzudu-field.
constexpr std::string_view kFieldModeFunctions =
    "function toEditMode()\r{\r"
    "var f=document.getElementsByClassName('zuzudu-field');\r"
    "for(var i=0;i<f.length;i++)\r{\r"
    "if(f[i].hasAttribute('disabled'))f[i].removeAttribute('disabled');\r"
    "if(f[i].hasAttribute('readonly'))f[i].removeAttribute('readonly');\r"
    "}\r}\r"
    "function toReadMode()\r{\r"
    "var f=document.getElementsByClassName('zuzudu-field');\r"
    "for(var i=0;i<f.length;i++)\r{\r"
    "var t=f[i].tagName.toLowerCase();\r"
    "if(t=='input'||t=='option'||t=='select'||t=='fieldset')f[i].setAttribute('disabled','disabled');\r"
    "if(t=='textarea')f[i].setAttribute('readonly','readonly');\r"
    "}\r}\r"
    "function loadMireldaDesign()\r{\r"
    "var forms=document.getElementsByTagName('form');\r"
    "for(var i=0;i<forms.length;i++)\r{\r"
    "var m=forms[i].getAttribute('method');\r"
    "if(m&&m.toLowerCase()=='post')\r{\r"
    "toEditMode();\r"
    "return;\r"
    "}\r}\r"
    "toReadMode();\r"
    "}\r";

// Tabbed tables (rows 'ttbl<table>row<n>', tab links 't<table>link<n>'),
// collapsible sections ('sctn<n>c', marker 'sctnc<n>c', title
// 'sctnt<n>c') and captioned tables (rows 'ctbl<table>row<n>').
constexpr std::string_view kTableSectionFunctions =
    "function switchTab(numberOfTabs,tbl,i)\r{\r"
    "for(var f=1;f<=numberOfTabs;f++)\r{\r"
    "var r=document.getElementById('ttbl'+tbl+'row'+f);\r"
    "if(r)r.style.display='none';\r"
    "var l=document.getElementById('t'+tbl+'link'+f);\r"
    "if(l)\r{\r"
    "l.style.backgroundColor='#e0e0e0';\r"
    "l.style.color='#0e0e0e';\r"
    "}\r}\r"
    "var row=document.getElementById('ttbl'+tbl+'row'+i);\r"
    "if(row)row.style.display='block';\r"
    "var link=document.getElementById('t'+tbl+'link'+i);\r"
    "if(link)\r{\r"
    "link.style.backgroundColor='#f7f7f7';\r"
    "link.style.color='#000000';\r"
    "}\r}\r"
    "function expandCollapseSection(i)\r{\r"
    "var s=document.getElementById('sctn'+i+'c');\r"
    "if(!s)return;\r"
    "var m=document.getElementById('sctnc'+i+'c');\r"
    "var t=document.getElementById('sctnt'+i+'c');\r"
    "if(s.style.display=='none')\r{\r"
    "s.style.display='block';\r"
    "if(m)m.innerHTML='&#x25BC';\r"
    "if(t)t.style.display='none';\r"
    "}\r"
    "else\r{\r"
    "s.style.display='none';\r"
    "if(m)m.innerHTML='&#x25B6';\r"
    "if(t)t.style.display='inline';\r"
    "}\r}\r"
    "function collapseSections()\r{\r"
    "for(var s=1;s<=99;s++)\r{\r"
    "var e=document.getElementById('sctn'+s+'c');\r"
    "if(e&&e.style.display=='none')\r{\r"
    "e.style.display='block';\r"
    "var m=document.getElementById('sctnc'+s+'c');\r"
    "if(m)m.innerHTML='&#x25BC';\r"
    "var t=document.getElementById('sctnt'+s+'c');\r"
    "if(t)t.style.display='inline';\r"
    "}\r}\r}\r"
    "function switchCaption(numberOfCaptions,tbl,i)\r{\r"
    "for(var f=1;f<=numberOfCaptions;f++)\r{\r"
    "var r=document.getElementById('ctbl'+tbl+'row'+f);\r"
    "if(r)\r{\r"
    "r.style.display='none';\r"
    "r.style.backgroundColor='#c0c0c0';\r"
    "}\r}\r"
    "var row=document.getElementById('ctbl'+tbl+'row'+i);\r"
    "if(row)\r{\r"
    "row.style.display='block';\r"
    "row.style.backgroundColor='#f0f0f0';\r"
    "}\r}\r";

// Binds the click handlers to the classes the renderer writes:
// switchTab_<n>_<table>_<i> links, expandCollapse_<i> sections and, in a
// section with an autoCollapse span, switchCaption_<n>_<table>_<i> rows.
constexpr std::string_view kElementLoader =
    "function loadActiveElements()\r{\r"
    "var a=document.getElementsByTagName('a');\r"
    "for(var k=0;k<a.length;k++)\r{\r"
    "var c=a[k].className;\r"
    "if(c&&c.indexOf('switchTab_')==0)\r{\r"
    "var p=c.split(' ')[0].split('_');\r"
    "a[k].onclick=(function(n,t,i){return function(){switchTab(n,t,i);return false;};})"
    "(parseInt(p[1]),p[2],parseInt(p[3]));\r"
    "}\r}\r"
    "var d=document.getElementsByTagName('div');\r"
    "for(var k=0;k<d.length;k++)\r{\r"
    "var c=d[k].className;\r"
    "if(c&&c.indexOf('expandCollapse')==0)\r{\r"
    "var p=c.split(' ')[0].split('_');\r"
    "d[k].onclick=(function(i){return function(){expandCollapseSection(i);};})(p[1]);\r"
    "var s=d[k].getElementsByTagName('span');\r"
    "for(var j=0;j<s.length;j++)\r{\r"
    "if(s[j].className!='autoCollapse')continue;\r"
    "var r=document.getElementsByTagName('tr');\r"
    "for(var q=0;q<r.length;q++)\r{\r"
    "var rc=r[q].className;\r"
    "if(rc&&rc.indexOf('switchCaption_')==0)\r{\r"
    "var w=rc.split(' ')[0].split('_');\r"
    "r[q].onclick=(function(n,t,i){return function(){switchCaption(n,t,i);};})"
    "(parseInt(w[1]),w[2],parseInt(w[3]));\r"
    "}\r}\r}\r}\r}\r}\r";

constexpr std::string_view kLoadedScript = "{loadMireldaDesign();loadActiveElements();}";

std::uint32_t EvenSize(std::size_t n) { return static_cast<std::uint32_t>((n + 1) & ~std::size_t{1}); }

// One event with its data part and its script, in stored form.
Status WriteEvent(std::span<std::uint8_t>& out, std::uint16_t event, std::string_view script) {
  const auto n = static_cast<std::uint32_t>(script.size());
  std::uint8_t record[32] = {};
  PutU16(record, 0, SigEvent);
  PutU16(record, 2, OdsLength(ods::kEvent));
  PutU16(record, 8, event);
  PutU16(record, 10, kJavaScriptAction);
  PutU32(record, 12, n);
  if (Status s = OdsWriteBounded(ods::kEvent, out, record, 1); s != 0) return s;
  std::uint8_t part[kBlobFixed] = {};
  PutU16(part, 0, SigBlobPart);
  PutU16(part, 2, static_cast<std::uint16_t>(n + kBlobFixed + (n & 1u)));
  PutU16(part, 4, SigEvent);
  PutU16(part, 6, static_cast<std::uint16_t>(EvenSize(n)));
  PutU16(part, 8, static_cast<std::uint16_t>(kScriptPartMaximum));
  if (Status s = OdsWriteBounded(ods::kBlobPart, out, part, 1); s != 0) return s;
  if (out.size() < EvenSize(n)) return lib::kRefused;
  std::memcpy(out.data(), script.data(), n);
  if ((n & 1u) != 0) out[n] = 0;
  out = out.subspan(EvenSize(n));
  return 0;
}

Status WriteEntry(std::span<std::uint8_t>& out, std::uint16_t event) {
  std::uint8_t entry[32] = {};
  PutU16(entry, 0, SigEventEntry);
  PutU16(entry, 2, OdsLength(ods::kEventEntry));
  PutU16(entry, 4, kEntryKind);
  PutU16(entry, 6, event);
  PutU16(entry, 8, kJavaScriptAction);
  return OdsWriteBounded(ods::kEventEntry, out, entry, 1);
}

}  // namespace

Status WriteTabSwitchScriptItem(NoteHandle note, const char* extraScript) {
  std::string script;
  script.reserve(kFieldModeFunctions.size() + kTableSectionFunctions.size() + kElementLoader.size() +
                 (extraScript != nullptr ? std::strlen(extraScript) : 0));
  script.append(kFieldModeFunctions).append(kTableSectionFunctions).append(kElementLoader);
  if (extraScript != nullptr) script.append(extraScript);
  // One data part holds the script: a longer extra text changes nothing.
  if (script.size() > kScriptPartMaximum) return lib::kRefused;
  for (char& c : script)
    if (c == '\r') c = '\0';

  ItemDelete(note, kItemName, static_cast<std::uint16_t>(std::strlen(kItemName)));
  const std::uint32_t size = 2 + 2 * (OdsLength(ods::kEvent) + OdsLength(ods::kBlobPart) + OdsLength(ods::kEventEntry)) +
                             EvenSize(script.size()) + EvenSize(kLoadedScript.size());
  MemHandle handle = 0;
  if (Status s = MemAlloc(0, size, &handle); s != 0) return s;
  auto* base = static_cast<std::uint8_t*>(MemLock(handle));
  if (base == nullptr) {
    MemFree(handle);
    return lib::kNoMemory;
  }
  std::span<std::uint8_t> out(base, size);
  PutU16(out.data(), 0, item_type::kComposite);
  out = out.subspan(2);
  Status status = WriteEvent(out, kPageLoadEvent, script);
  if (status == 0) status = WriteEvent(out, kLoadedEvent, kLoadedScript);
  if (status == 0) status = WriteEntry(out, kPageLoadEvent);
  if (status == 0) status = WriteEntry(out, kLoadedEvent);
  MemUnlock(handle);
  if (status != 0) {
    MemFree(handle);
    return status;
  }
  return ItemAppendHandle(note, 0, kItemName, static_cast<std::uint16_t>(std::strlen(kItemName)), handle, size);
}

Status AppendPassthruHtmlText(const char* text, std::uint16_t length, OperationState* state) {
  if (state == nullptr || text == nullptr) return lib::kMissing;
  const std::uint32_t n = length != 0 ? length : static_cast<std::uint32_t>(std::strlen(text));
  std::uint32_t& open = state->writer.passThroughHtmlOpen;
  const bool opened = open == 0;
  if (opened) {
    if (Status s = WritePassThroughMarker(state, SigHtmlBegin); s != 0) return s;
    open = 1;
  }
  const KeldoRTItem* item = BuilderItem(state);
  const std::uint8_t* font = item != nullptr && item->state != nullptr ? item->state->defaultText : nullptr;
  if (Status s = AppendTextRun(text, n, font, &state->writer); s != 0) return s;
  if (!opened) return 0;
  open = 0;
  return WritePassThroughMarker(state, SigHtmlEnd);
}

}  // namespace vorta
