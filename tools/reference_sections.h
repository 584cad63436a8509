// The sections of the member reference that are no member lines: the
// language of chunk definitions, and examples. Each example is a script in
// a ```json block followed by "It prints:" and what the host prints in a
// ```text block; tools_reference_test runs every one.
#pragma once

#include <string_view>

namespace vorta {

std::string_view ChunkDefinitionSection();
std::string_view ExampleSection();

}  // namespace vorta
