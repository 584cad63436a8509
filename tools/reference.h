// The member reference (docs/reference.md): every class a module registers,
// written from what the runtime stand-in kept of its member tables, with a
// line on what each member does where the tree has one.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vorta {

struct ClassInfo;

// The reference of these classes as Markdown.
std::string ReferenceText(std::span<const ClassInfo* const> classes);

// Loads the module at `modulePath` through the runtime stand-in and writes
// the reference of its classes into `text`; answers why it could not (empty
// when it could), a member without its line or a line for a member the
// module does not register among the reasons.
std::string ModuleReference(std::string_view modulePath, std::string& text);

// One line on what a member does; empty where none is written.
std::string_view MemberNote(std::string_view className, std::string_view member);

// Whether a member's Integer stands for True (-1) or False (0): the member
// tables have no type word of their own for it.
bool MemberIsBoolean(std::string_view className, std::string_view member);

// One line on what a class is for; empty where none is written.
std::string_view ClassNote(std::string_view className);

}  // namespace vorta
