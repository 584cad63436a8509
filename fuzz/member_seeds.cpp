// Writes seeds of the member-call harness from host scripts (the JSON the
// `vorta` host runs): each script's create, call, get, set, document and
// save steps in the harness's format (fuzz/member_calls.h), with member ids
// taken from the loaded module's classes.
//
//   fuzz_member_seeds OUTPUT_DIR SCRIPT.json...
//
// A seed is named after its script. Steps the format has no place for
// (print, comments, settings) are left out.
#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "fuzz/member_calls.h"
#include "platform/runtime/script_host.h"

using namespace vorta;
namespace fs = std::filesystem;
namespace m = vorta::fuzz::members;

namespace {

// What a script variable stands for: a ring of the harness and the slot in it. The index is
// already reduced modulo kRing, so the seventeenth object of a script is in slot 0 again.
struct Slot {
  bool object = false;
  std::size_t index = 0;
  const ClassInfo* cls = nullptr;  // objects: the class, when known
};

// Turns one script into one seed, and keeps count of results just as the harness does when it runs
// that seed. A step for which the harness keeps a result needs one Bind here, of the same ring and
// in the same order, or the slot numbers written later point at other results. The rings start
// empty with each input, so each seed needs a Writer of its own.
class Writer {
 public:
  // `classes`: the module's five, in the order of the class names.
  explicit Writer(const ClassInfo* const (&classes)[5]) : classes_(classes) {}

  // Takes an object with a "steps" array or the bare array. False means there is no array at all;
  // a step that cannot be written is passed over and does not fail the script. The harness runs at
  // most kMaxSteps (48) steps of an input.
  bool Script(const cJSON* root, std::string* out) {
    const cJSON* steps = cJSON_IsObject(root) ? cJSON_GetObjectItemCaseSensitive(root, "steps") : root;
    if (!cJSON_IsArray(steps)) return false;
    for (const cJSON* step = steps->child; step != nullptr; step = step->next) Step(step, out);
    return true;
  }

 private:
  // A missing key and a value that is no string both read as "", which is how Step tells that a
  // step is of another kind.
  static std::string Text(const cJSON* o, const char* key) {
    const cJSON* v = cJSON_GetObjectItemCaseSensitive(o, key);
    return cJSON_IsString(v) ? v->valuestring : "";
  }

  // Takes the next slot even when the script gives the result no name, since the harness stores it
  // all the same. Binding a name again replaces its old slot.
  void Bind(const std::string& as, bool object, const ClassInfo* cls) {
    Slot s{object, object ? nextObject_++ % m::kRing : nextValue_++ % m::kRing, cls};
    if (!as.empty()) vars_[as] = s;
  }

  // Null for a word that is no object, and for an object of a class outside the five. A variable
  // with a null class can still be passed as an argument, but Object refuses it as a target.
  const ClassInfo* ClassOfWord(std::uint32_t word) const {
    if (RsxWordKind(word) != rsx_word::kObject) return nullptr;
    for (const ClassInfo* c : classes_)
      if (c->number == RsxWordClassNumber(word)) return c;
    return nullptr;
  }

  // Writes the kind byte and what the kind reads. A null `v`, such as a "set" without a value,
  // ends in the last branch as kEmpty, so the step keeps its length.
  void Arg(const cJSON* v, std::string* out) {
    if (const cJSON* t = cJSON_GetObjectItemCaseSensitive(v, "type"); cJSON_IsObject(v) && cJSON_IsNumber(t)) {
      m::PutByte(out, static_cast<std::uint8_t>((m::kByType << 4) | (t->valueint & 15)));
    } else if (cJSON_IsString(v)) {
      const std::string text = v->valuestring;
      // A bound "$name" becomes a slot reference: slot 3 gives 0x13 for a value and 0x23 for an
      // object. A name not bound so far goes out as plain text, with its dollar sign.
      if (text.size() > 1 && text[0] == '$' && text[1] != '$') {
        const auto it = vars_.find(text.substr(1));
        if (it != vars_.end()) {
          m::PutByte(out, static_cast<std::uint8_t>(((it->second.object ? m::kObject : m::kValue) << 4) | it->second.index));
          return;
        }
      }
      m::PutByte(out, m::kText << 4);
      // A doubled dollar sign escapes one: "$$5" is written as "$5".
      m::PutText(out, text.rfind("$$", 0) == 0 ? text.substr(1) : text);
    } else if (cJSON_IsBool(v)) {
      m::PutByte(out, static_cast<std::uint8_t>((m::kBoolean << 4) | (cJSON_IsTrue(v) ? 1 : 0)));
    } else if (cJSON_IsNumber(v) && v->valuedouble == std::floor(v->valuedouble) && std::fabs(v->valuedouble) < 2147483648.0) {
      // Whole numbers strictly between -2^31 and 2^31 go as four bytes, low first: -2 is FE FF FF
      // FF. Both bounds themselves fall through to the double branch.
      m::PutByte(out, m::kLong << 4);
      const auto n = static_cast<std::uint32_t>(static_cast<std::int32_t>(v->valuedouble));
      m::PutWord(out, static_cast<std::uint16_t>(n & 0xFFFF));
      m::PutWord(out, static_cast<std::uint16_t>(n >> 16));
    } else if (cJSON_IsNumber(v)) {
      m::PutByte(out, m::kDouble << 4);
      std::uint64_t bits = 0;
      std::memcpy(&bits, &v->valuedouble, sizeof bits);
      // Low byte first, as the reader puts the two halves together again.
      for (int i = 0; i < 8; ++i) m::PutByte(out, static_cast<std::uint8_t>(bits >> (8 * i)));
    } else {
      m::PutByte(out, m::kEmpty << 4);
    }
  }

  void Args(const cJSON* args, std::string* out) {
    // Without "args" the size is 0 and the count byte is still written, because the harness reads
    // one for every create and call.
    m::PutByte(out, static_cast<std::uint8_t>(cJSON_GetArraySize(args)));
    for (const cJSON* a = args != nullptr ? args->child : nullptr; a != nullptr; a = a->next) Arg(a, out);
  }

  // "name.Member": the object's slot and class.
  const Slot* Object(const std::string& target, std::string* member) {
    // Splits at the first dot. Text without one, including the "" of an absent key, gives null, so
    // the tests in Step move on to the next kind.
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos) return nullptr;
    *member = target.substr(dot + 1);
    const auto it = vars_.find(target.substr(0, dot));
    return it != vars_.end() && it->second.object && it->second.cls != nullptr ? &it->second : nullptr;
  }

  // The first key that resolves decides the kind of step. Classes and members are looked up before
  // the first byte goes out, so a step that names an unknown one leaves nothing half-written in
  // the seed.
  void Step(const cJSON* step, std::string* out) {
    const std::string as = Text(step, "as");
    const cJSON* args = cJSON_GetObjectItemCaseSensitive(step, "args");
    std::string member;
    if (const std::string name = Text(step, "create"); !name.empty()) {
      for (std::uint8_t i = 0; i < 5; ++i) {
        if (m::kClassNames[i] != name) continue;
        m::PutByte(out, m::kCreate);
        m::PutByte(out, i);
        Args(args, out);
        Bind(as, true, classes_[i]);
      }
    } else if (const Slot* s = Object(Text(step, "call"), &member)) {
      const MemberInfo* x = s->cls->FindMethod(member);
      if (x == nullptr) return;
      m::PutByte(out, m::kCall);
      m::PutByte(out, static_cast<std::uint8_t>(s->index));
      m::PutWord(out, static_cast<std::uint16_t>(x->id));
      Args(args, out);
      // The harness keeps a result only for methods that have one, hence the same condition here;
      // types[0] is the result's type word.
      if (x->hasResult()) Bind(as, RsxWordKind(x->types[0]) == rsx_word::kObject, ClassOfWord(x->types[0]));
    } else if (const Slot* g = Object(Text(step, "get"), &member)) {
      const PropertyInfo* p = g->cls->FindProperty(member);
      if (p == nullptr) return;
      m::PutByte(out, m::kGet);
      m::PutByte(out, static_cast<std::uint8_t>(g->index));
      m::PutWord(out, static_cast<std::uint16_t>(p->id));
      Bind(as, RsxWordKind(p->type) == rsx_word::kObject, ClassOfWord(p->type));
    } else if (const Slot* t = Object(Text(step, "set"), &member)) {
      const PropertyInfo* p = t->cls->FindProperty(member);
      if (p == nullptr) return;
      m::PutByte(out, m::kSet);
      m::PutByte(out, static_cast<std::uint8_t>(t->index));
      m::PutWord(out, static_cast<std::uint16_t>(p->id));
      Arg(cJSON_GetObjectItemCaseSensitive(step, "value"), out);
    } else if (const cJSON* d = cJSON_GetObjectItemCaseSensitive(step, "document"); cJSON_IsObject(d)) {
      Document(d, as, out);
    } else if (const std::string saved = Text(step, "save"); !saved.empty()) {
      const auto it = vars_.find(saved);
      // Only a value can be a document's handle. The slot is written before Bind gives the note id
      // a slot of its own, so the handle's variable stays usable.
      if (it == vars_.end() || it->second.object) return;
      m::PutByte(out, m::kSave);
      m::PutByte(out, static_cast<std::uint8_t>(it->second.index));
      Bind(as, false, nullptr);
    }
  }

  // The fields go out in the order the harness's Document reads them: database, class, the slot of
  // an existing note if any, items, file.
  void Document(const cJSON* d, const std::string& as, std::string* out) {
    m::PutByte(out, m::kDocument);
    m::PutText(out, Text(d, "db"));
    // A class that is missing or unknown stays 0, a plain document.
    std::uint8_t cls = 0;
    for (std::uint8_t i = 0; i < 4; ++i)
      if (m::kNoteClasses[i] == Text(d, "class")) cls = i;
    const cJSON* note = cJSON_GetObjectItemCaseSensitive(d, "note");
    if (note != nullptr) {
      // An existing note: its id is a value the script kept.
      const std::string var = cJSON_IsString(note) && note->valuestring[0] == '$' ? note->valuestring + 1 : "";
      const auto it = vars_.find(var);
      // Bit 128 announces the slot byte that follows, and the class stays in the low bits: an
      // existing note with class "view" gives 130, and 130 % 4 is 2 again.
      m::PutByte(out, static_cast<std::uint8_t>(cls | 128));
      m::PutByte(out, static_cast<std::uint8_t>(it != vars_.end() ? it->second.index : 0));
    } else {
      m::PutByte(out, cls);
    }
    const cJSON* items = cJSON_GetObjectItemCaseSensitive(d, "items");
    m::PutByte(out, static_cast<std::uint8_t>(cJSON_GetArraySize(items)));
    for (const cJSON* it = items != nullptr ? items->child : nullptr; it != nullptr; it = it->next) {
      m::PutText(out, it->string);
      // A list keeps its first entry.
      Arg(cJSON_IsArray(it) ? it->child : it, out);
    }
    m::PutText(out, Text(d, "file"));
    Bind(as, false, nullptr);
  }

  public:
  // After the set-up, every member of the object `target` holds: methods
  // called with arguments by type (the variant chosen by the parameter's
  // name), properties read and, when writable, written.
  void EveryMember(const std::string& target, std::size_t from, std::size_t count, std::string* out) {
    const auto it = vars_.find(target);
    if (it == vars_.end() || !it->second.object || it->second.cls == nullptr) return;
    const Slot s = it->second;
    const ClassInfo& c = *s.cls;
    const std::size_t members = c.methods.size() + c.properties.size();
    // One index runs over the methods and then the properties. With 10 methods and 5 properties,
    // from 8 and count 6 cover methods 8 and 9 and properties 0 to 3.
    for (std::size_t i = from; i < from + count && i < members; ++i) {
      if (i < c.methods.size()) {
        const MemberInfo& x = c.methods[i];
        // The create step of the set-up already runs the constructor.
        if (x.name == "New") continue;
        m::PutByte(out, m::kCall);
        m::PutByte(out, static_cast<std::uint8_t>(s.index));
        m::PutWord(out, static_cast<std::uint16_t>(x.id));
        const std::span<const std::uint32_t> params = x.paramTypes();
        // Every parameter gets an argument, the optional ones too.
        m::PutByte(out, static_cast<std::uint8_t>(params.size()));
        for (std::size_t p = 0; p < params.size(); ++p)
          m::PutByte(out, static_cast<std::uint8_t>((m::kByType << 4) |
                                                    VariantFor(p < x.paramNames.size() ? x.paramNames[p] : "", params[p])));
        if (x.hasResult()) Bind("", RsxWordKind(x.types[0]) == rsx_word::kObject, ClassOfWord(x.types[0]));
      } else {
        const PropertyInfo& p = c.properties[i - c.methods.size()];
        m::PutByte(out, m::kGet);
        m::PutByte(out, static_cast<std::uint8_t>(s.index));
        m::PutWord(out, static_cast<std::uint16_t>(p.id));
        Bind("", RsxWordKind(p.type) == rsx_word::kObject, ClassOfWord(p.type));
        // The read comes before the write, so it sees the value the set-up left.
        if (p.readOnly()) continue;
        m::PutByte(out, m::kSet);
        m::PutByte(out, static_cast<std::uint8_t>(s.index));
        m::PutWord(out, static_cast<std::uint16_t>(p.id));
        m::PutByte(out, static_cast<std::uint8_t>((m::kByType << 4) | VariantFor(p.name, p.type)));
      }
    }
  }

  // A by-type variant that suits a parameter of this name (the harness's
  // tables: 4 a chunk definition, 8 the plain text file, 9 markup, 10 a
  // font text, 11 options, 12 the picture; numbers 1 and 2).
  static std::uint8_t VariantFor(const std::string& name, std::uint32_t word) {
    // The search is case-sensitive and the first test that fits wins, so the order matters:
    // "ImagePath" gives 8 and not 12, "FontFile" gives 10.
    const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (RsxWordKind(word) != rsx_word::kString && RsxWordKind(word) != rsx_word::kVariant) return 1;
    if (has("Def") || has("Chunk")) return 4;
    if (has("Font")) return 10;
    if (has("Option") || has("Specs") || has("Props") || has("Properties")) return 11;
    if (has("HTML") || has("Html") || has("XML")) return 9;
    if (has("Path") || has("File")) return 8;
    if (has("Image") || has("Graphic")) return 12;
    if (has("Text") || has("Value")) return 2;
    return 7;
  }

 private:
  // Refers to the caller's array, which must outlive the writer.
  const ClassInfo* const (&classes_)[5];
  std::map<std::string, Slot> vars_;
  std::size_t nextObject_ = 0;
  std::size_t nextValue_ = 0;
};

}  // namespace

// Returns 2 for wrong usage and 1 when the module cannot be used or some script failed. A failed
// script is reported and the rest are still written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fuzz_member_seeds OUTPUT_DIR SCRIPT.json...\n";
    return 2;
  }
  ScriptHost host;
  ScriptError error;
  if (host.Load(VORTA_FUZZ_MODULE, 0, &error) != 0) {
    std::cerr << "fuzz_member_seeds: cannot load " << VORTA_FUZZ_MODULE << ": " << error.Describe() << "\n";
    return 1;
  }
  const ClassInfo* classes[5] = {};
  if (!m::KnownClasses(host, classes)) {
    std::cerr << "fuzz_member_seeds: " << VORTA_FUZZ_MODULE << " lacks one of the five classes\n";
    return 1;
  }
  // --every DIR SETUP.json...: per set-up, seeds of every member of its
  // "target" object, a few members a seed.
  const bool every = std::string_view(argv[1]) == "--every";
  const fs::path dir(argv[every ? 2 : 1]);
  fs::create_directories(dir);
  int failed = 0;
  for (int i = every ? 3 : 2; i < argc; ++i) {
    if (every) {
      std::ifstream in(argv[i]);
      std::stringstream text;
      text << in.rdbuf();
      cJSON* root = cJSON_Parse(text.str().c_str());
      const cJSON* target = cJSON_GetObjectItemCaseSensitive(root, "target");
      const cJSON* per = cJSON_GetObjectItemCaseSensitive(root, "perSeed");
      // A member adds at most one result, so a window of 6 moves a ring on by at most 6 of its 16
      // slots. That keeps the target's slot from being reused after a short set-up.
      const std::size_t step = cJSON_IsNumber(per) ? static_cast<std::size_t>(per->valueint) : 6;
      if (!cJSON_IsString(target)) {
        std::cerr << "fuzz_member_seeds: " << argv[i] << ": no target\n";
        ++failed;
      } else {
        for (std::size_t from = 0; from < 400; from += step) {
          // Each window is an input of its own, so the set-up is written again in front of it.
          Writer writer(classes);
          std::string seed;
          writer.Script(root, &seed);
          const std::size_t before = seed.size();
          writer.EveryMember(target->valuestring, from, step, &seed);
          // A window that adds no bytes ends this set-up, as happens past the last member or when
          // the target is not a bound object of a known class. With 20 members and 6 a seed, the
          // files start at 0, 6, 12 and 18.
          if (seed.size() == before) break;
          std::ofstream(dir / ("every-" + fs::path(argv[i]).stem().string() + "-" + std::to_string(from)),
                        std::ios::binary) << seed;
        }
      }
      // Only now, since `target` points into this tree.
      cJSON_Delete(root);
      continue;
    }
    std::ifstream in(argv[i]);
    std::stringstream text;
    text << in.rdbuf();
    cJSON* root = cJSON_Parse(text.str().c_str());
    Writer writer(classes);
    std::string seed;
    if (root == nullptr || !writer.Script(root, &seed)) {
      std::cerr << "fuzz_member_seeds: " << argv[i] << ": not a host script\n";
      ++failed;
    } else {
      // Binary mode keeps the bytes as written; a seed may hold any byte value.
      std::ofstream(dir / ("seed-" + fs::path(argv[i]).stem().string()), std::ios::binary) << seed;
    }
    cJSON_Delete(root);
  }
  return failed == 0 ? 0 : 1;
}
