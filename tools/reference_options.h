// The option words of the exports, as the member reference lists them.
#pragma once

#include <span>
#include <string_view>

namespace vorta {

struct OptionRow {
  std::string_view name;  // with its "="
  std::string_view values;
  std::string_view byDefault;
  std::string_view text;
};

struct OptionGroup {
  std::string_view title;
  std::string_view sources;  // the folders and files of the tree whose code reads these words, blank-separated
  std::span<const OptionRow> rows;
  std::string_view others;   // the other option words they read, blank-separated
  std::string_view notOptions;  // words of the form "name=" they use for something else
};

std::span<const OptionGroup> OptionGroups();

}  // namespace vorta
