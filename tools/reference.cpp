#include "tools/reference.h"

#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/runtime/script_host.h"
#include "tools/reference_notes.h"
#include "tools/reference_options.h"
#include "tools/reference_sections.h"

namespace vorta {
namespace {

using ClassNames = std::map<std::uint16_t, std::string>;

// The collection's table marks its read-only properties with this flag and
// refuses their writes itself; the runtime knows only kRsxReadOnly.
constexpr std::uint64_t kModuleReadOnly = 0x1;

bool ReadOnly(const PropertyInfo& p) { return p.readOnly() || (p.flags & kModuleReadOnly) != 0; }

std::string WordName(std::uint32_t word, const ClassNames& names, std::string_view self) {
  switch (RsxWordKind(word)) {
    case rsx_word::kVariant: return "Variant";
    case rsx_word::kInteger: return "Integer";
    case rsx_word::kLong: return "Long";
    case rsx_word::kSingle: return "Single";
    case rsx_word::kDouble: return "Double";
    case rsx_word::kString: return "String";
    case rsx_word::kNone: return "";
    case rsx_word::kObject: {
      const std::uint16_t number = RsxWordClassNumber(word);
      if (number == 0xFFFF) return std::string(self);
      const auto it = names.find(number);
      return it != names.end() ? it->second : "Object";
    }
    default: return "kind " + std::to_string(RsxWordKind(word));
  }
}

// `Name As Type`, in brackets when it may be left out, ByRef when the
// callee may change the caller's variable.
std::string Parameters(const MemberInfo& m, const ClassNames& names, std::string_view self) {
  const auto words = m.paramTypes();
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ", ";
    std::string one;
    if (!m.isEvent && RsxWordByRef(words[i])) one += "ByRef ";
    one += i < m.paramNames.size() && !m.paramNames[i].empty() ? m.paramNames[i] : "Arg" + std::to_string(i + 1);
    one += " As " + WordName(words[i], names, self);
    out += RsxWordOptional(words[i]) ? "[" + one + "]" : one;
  }
  return out;
}

// Boolean for an Integer that stands for True or False.
std::string TypeName(std::uint32_t word, const ClassNames& names, const ClassInfo& c, std::string_view member) {
  if (RsxWordKind(word) == rsx_word::kInteger && MemberIsBoolean(c.name, member)) return "Boolean";
  return WordName(word, names, c.name);
}

// "Class.Member" of every member without its line, and of every line whose
// member the classes do not have.
std::string NotesOutOfStep(std::span<const ClassInfo* const> classes) {
  std::string out;
  auto add = [&](std::string_view cls, std::string_view member, std::string_view why) {
    out += (out.empty() ? "" : ", ") + std::string(cls) + "." + std::string(member) + " " + std::string(why);
  };
  std::set<std::pair<std::string, std::string>> members;
  for (const ClassInfo* c : classes) {
    auto check = [&](const std::string& name) {
      if (name.empty()) return;  // a method without a name cannot be called
      members.emplace(c->name, name);
      if (MemberNote(c->name, name).empty()) add(c->name, name, "has no line");
    };
    for (const PropertyInfo& p : c->properties) check(p.name);
    for (const MemberInfo& m : c->methods) check(m.name);
    for (const MemberInfo& e : c->events) check(e.name);
  }
  for (const std::span<const NoteRow> rows : {MainNoteRows(), ChunkNoteRows()}) {
    for (const NoteRow& n : rows) {
      if (!members.contains({std::string(n.cls), std::string(n.member)})) add(n.cls, n.member, "is not registered");
    }
  }
  return out;
}

void WriteNote(std::ostream& out, std::string_view cls, std::string_view member) {
  const std::string_view note = MemberNote(cls, member);
  if (!note.empty()) out << " — " << note;
  out << "\n";
}

// The options each export reads: a table of the main ones, then the
// names of the others.
void WriteOptions(std::ostream& out) {
  out << "\n## Options of the exports\n\n"
         "An option string is a row of `Name=value` pairs; a value that holds blanks is put in quotes\n"
         "(`FieldTitles='Yes' Separator=tab TOCTitle='The year'`).\n";
  for (const OptionGroup& g : OptionGroups()) {
    out << "\n### " << g.title << "\n\n";
    if (!g.rows.empty()) {
      out << "| Option | Values | Default | What it does |\n|---|---|---|---|\n";
      for (const OptionRow& r : g.rows) {
        out << "| `" << r.name << "` | " << r.values << " | " << r.byDefault << " | " << r.text << " |\n";
      }
      out << "\nAlso read:";
    } else {
      out << "Read:";
    }
    std::string_view rest = g.others;
    bool first = true;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      out << (first ? " `" : ", `") << rest.substr(0, blank) << "`";
      first = false;
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    out << ".\n";
  }
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string ReferenceText(std::span<const ClassInfo* const> classes) {
  ClassNames names;
  for (const ClassInfo* c : classes) names[static_cast<std::uint16_t>(c->number)] = c->name;
  std::ostringstream out;
  out << "# Reference of the script classes\n\n"
         "Generated from the member tables of `libvorta.so` by `vorta_reference`; do not edit it by hand.\n"
         "Regenerate it with `cmake --build build --target reference_doc` (the test\n"
         "`tools_reference_test` fails when it is out of date).\n\n"
         "Arguments in brackets may be left out (trailing ones only). `ByRef` marks an argument\n"
         "the member may change when a variable is passed. A method without `As` returns nothing.\n"
         "`Boolean` is an Integer that stands for True (-1) or False (0); the `vorta` host prints it\n"
         "as True or False.\n"
         "Property and method names compare without regard to case. After the classes come the\n"
         "language of chunk definitions, examples (scripts of the `vorta` host with what they print)\n"
         "and the options the exports read.\n";
  for (const ClassInfo* c : classes) {
    out << "\n## " << c->name << "\n\n";
    if (const std::string_view note = ClassNote(c->name); !note.empty()) out << note << "\n\n";
    out << Counted(c->properties.size(), "property", "properties") << ", "
        << Counted(c->methods.size(), "method", "methods") << ", " << Counted(c->events.size(), "event", "events")
        << ".\n";
    if (!c->properties.empty()) {
      out << "\n### Properties of " << c->name << "\n\n";
      for (const PropertyInfo& p : c->properties) {
        out << "- `" << p.name << " As " << TypeName(p.type, names, *c, p.name) << "`"
            << (ReadOnly(p) ? " (read-only)" : "");
        WriteNote(out, c->name, p.name);
      }
    }
    if (!c->methods.empty()) {
      out << "\n### Methods of " << c->name << "\n\n";
      for (const MemberInfo& m : c->methods) {
        if (m.name.empty()) {
          out << "- (a method without a name, member id " << m.id << "; a script cannot call it)\n";
          continue;
        }
        out << "- `" << m.name << "(" << Parameters(m, names, c->name) << ")";
        if (m.hasResult()) out << " As " << TypeName(m.types[0], names, *c, m.name);
        out << "`";
        WriteNote(out, c->name, m.name);
      }
    }
    if (!c->events.empty()) {
      out << "\n### Events of " << c->name << "\n\n";
      for (const MemberInfo& e : c->events) {
        out << "- `" << e.name << "(" << Parameters(e, names, c->name) << ")`";
        WriteNote(out, c->name, e.name);
      }
    }
  }
  out << ChunkDefinitionSection() << ExampleSection();
  WriteOptions(out);
  return out.str();
}

std::string ModuleReference(std::string_view modulePath, std::string& text) {
  ScriptHost host;
  ScriptError error;
  const Status s = host.Load(modulePath, 0, &error);
  if (s != st::kOk) {
    return "cannot load " + std::string(modulePath) + ": " +
           (error.raised() ? error.Describe() : "status " + std::to_string(s));
  }
  const std::vector<const ClassInfo*> classes = host.Classes();
  if (classes.empty()) return std::string(modulePath) + " registered no class";
  if (const std::string wrong = NotesOutOfStep(classes); !wrong.empty()) {
    return "the member lines in tools/reference_notes*.cpp are out of step: " + wrong;
  }
  text = ReferenceText(classes);
  return {};
}

}  // namespace vorta
