// Words that must not be used as JavaScript names, sorted by byte value.
#pragma once

#include <array>
#include <string_view>

namespace vorta {

inline constexpr std::array<std::string_view, 65> kJavaScriptReservedWords = {
    "Infinity", "NaN",       "abstract",     "arguments",  "boolean", "break",    "byte",
    "case",     "catch",     "char",         "class",      "const",   "continue", "debugger",
    "default",  "delete",    "do",           "double",     "else",    "enum",     "eval",
    "export",   "extends",   "false",        "final",      "finally", "float",    "for",
    "function", "goto",      "if",           "implements", "import",  "in",       "instanceof",
    "int",      "interface", "let",          "long",       "native",  "new",      "null",
    "package",  "private",   "protected",    "public",     "return",  "short",    "static",
    "super",    "switch",    "synchronized", "this",       "throw",   "throws",   "transient",
    "true",     "try",       "typeof",       "var",        "void",    "volatile", "while",
    "with",     "yield",
};

}  // namespace vorta
