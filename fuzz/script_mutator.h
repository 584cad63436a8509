// Mutations of a `vorta` host script as a script: the input is read as the
// host's JSON, one step or argument is changed by the module's member tables
// (a call of another member of the variable's class, an argument of the
// parameter's type, a step added, dropped or moved), every variable a step
// uses is one an earlier step set, and the result is written back as JSON,
// so that what the fuzzer makes stays a script the host reads and runs.
#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vorta::fuzz::scripts {

// A member as a script names it: a method with its parameter and result
// type words, or a property.
struct Member {
  std::string name;
  bool method = false;
  bool readOnly = false;
  std::uint32_t result = 0;            // methods: the result's type word; properties: the type
  std::vector<std::uint32_t> params;   // methods: the parameters' type words
};

struct Class {
  std::string name;
  std::uint16_t number = 0;
  std::vector<Member> members;
};

// The classes of the loaded module, read once; empty when it cannot be loaded.
const std::vector<Class>& Classes();
// Reads them from the module at `path` (loaded and unloaded again).
bool ReadClasses(const char* path);

// One mutation of `script` (a text of at most `maxSize` bytes) in place;
// answers the new size. A text that is not a script becomes a small one.
std::size_t Mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, std::minstd_rand& random);

// Makes every variable a step uses one that an earlier step set: a use of
// a variable no step set before is renamed to one that was (an object
// with the member, a document, any value), and a step that has none to
// take goes. Mutate and CrossOver end with it, so that their scripts run
// past their first steps.
void KeepVariablesSet(cJSON* steps, std::minstd_rand& random);

// Steps of the first script up to a point, then steps of the second.
std::size_t CrossOver(const std::uint8_t* first, std::size_t firstSize, const std::uint8_t* second,
                      std::size_t secondSize, std::uint8_t* out, std::size_t maxSize, std::minstd_rand& random);

}  // namespace vorta::fuzz::scripts
