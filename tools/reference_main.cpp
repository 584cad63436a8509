// vorta_reference MODULE [OUTPUT]: writes the member reference of the
// module's classes to OUTPUT (docs/reference.md) or to standard output.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/reference.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::string_view(argv[1]) == "--help") {
    std::cerr << "usage: vorta_reference MODULE [OUTPUT]\n"
                 "  writes the reference of the classes MODULE (libvorta.so) registers,\n"
                 "  to OUTPUT or to standard output\n";
    return argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
  }
  std::string text;
  const std::string error = vorta::ModuleReference(argv[1], text);
  if (!error.empty()) {
    std::cerr << "vorta_reference: " << error << "\n";
    return 1;
  }
  if (argc == 2) {
    std::cout << text << std::flush;
    return std::cout ? 0 : 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "vorta_reference: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
