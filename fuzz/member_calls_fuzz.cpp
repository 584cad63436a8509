// Sequences of member calls of the five script classes, as a script makes
// them: each input loads the library through the runtime stand-in, creates
// objects, calls methods, reads and writes properties and makes documents
// by the module's own member tables, with arguments chosen by each
// parameter's type (empty, huge, negative, non-ASCII texts and numbers) or
// given by the input (fuzz/member_calls.h has the format), and unloads the
// library again, so that what the library's session keeps from one call to
// the next ends with the input. The objects and documents of an input end
// with it; a platform memory handle left live after the unload is a
// finding. The library stays mapped between inputs (a reference of the
// harness's own), so that the fuzzer can read its coverage after each one.
//
// With VORTA_FUZZ_MEMBER_LOG naming a file, the harness writes every member
// of the five classes to it once, then one line per call the module ran,
// with the code of the error it raised, if any; scripts/fuzz-coverage
// counts them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "fuzz/fuzz_support.h"
#include "fuzz/member_calls.h"
#include "platform/runtime/script_host.h"
#include "tools/host_documents.h"

using namespace vorta;
namespace fs = std::filesystem;
namespace m = vorta::fuzz::members;

namespace {

struct Classes {
  const ClassInfo* info[5] = {};
};

ScriptHost& Host() {
  static ScriptHost* host = new ScriptHost();
  return *host;
}

Classes& Known() {
  static Classes c;
  return c;
}

std::FILE* MemberLog() {
  static std::FILE* log = [] {
    const char* path = std::getenv("VORTA_FUZZ_MEMBER_LOG");
    return path != nullptr && *path != '\0' ? std::fopen(path, "a") : nullptr;
  }();
  return log;
}

const std::string& Huge() {
  static const std::string* text = new std::string(70000, 'x');
  return *text;
}

// Texts for a text parameter, by variant: the edges, then texts the
// members take (chunk definitions, font and option texts, markup, the
// fixture files of the data directory).
std::string TextOf(std::uint8_t variant) {
  switch (variant % 16) {
    case 0: return "";
    case 1: return Huge();
    case 2: return "Gr\xC3\xBC\xC3\x9F" "e \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xD0\xA0\xD1\x83\xD1\x81\xD1\x8C "
                   "\xE4\xB8\xAD\xE6\x96\x87 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x98\x80";
    case 3: return "-1";
    case 4: return "Everything";
    case 5: return "Text 1";
    case 6: return "Table 1";
    case 7: return "Body";
    case 8: return "plain.txt";
    case 9: return "<p>Hi <b>there</b></p><table><tr><td>1</td><td>2</td></tr></table>";
    case 10: return "Arial 12 bold #FF0000";
    case 11: return "SupportRoundtrip='Yes'";
    case 12: return "picture.gif";
    case 13: return "members.rzd";
    case 14: return "Graphic 1";
    default: return "Section 1";
  }
}

constexpr std::int32_t kNumbers[] = {0, 1, -1, 2, 3, 10, INT32_MIN, INT32_MAX, 32767, -32768, 65535, 100000, -5, 7, 255, 4};

// A value of the parameter's type word.
ScriptValue ByType(std::uint32_t word, std::uint8_t variant, const std::vector<ObjectRef>& objects) {
  switch (RsxWordKind(word)) {
    case rsx_word::kString: return ScriptValue(TextOf(variant));
    case rsx_word::kInteger: {
      const std::int32_t n = kNumbers[variant % 16];
      return ScriptValue::Integer(static_cast<std::int16_t>(n < -32768 ? -32768 : n > 32767 ? 32767 : n));
    }
    case rsx_word::kLong: return ScriptValue::Long(kNumbers[variant % 16]);
    case rsx_word::kSingle: return ScriptValue::Single(static_cast<float>(kNumbers[variant % 16]) / 3);
    case rsx_word::kDouble: return ScriptValue::Double(static_cast<double>(kNumbers[variant % 16]) * 1.5);
    case rsx_word::kObject: {
      // A live object of the parameter's class, counting from the variant.
      const std::uint16_t wanted = RsxWordClassNumber(word);
      for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectRef& o = objects[(variant + i) % objects.size()];
        if (o.alive() && o.classInfo() != nullptr && (wanted == 0xFFFF || o.classInfo()->number == wanted)) return ScriptValue(o);
      }
      return ScriptValue(ObjectRef());
    }
    default: return variant < 8 ? ScriptValue(TextOf(variant)) : ScriptValue::Long(kNumbers[variant % 16]);
  }
}

// One input's state: the rings and the documents it made.
struct Run {
  std::vector<ObjectRef> objects = std::vector<ObjectRef>(m::kRing);
  std::vector<ScriptValue> values = std::vector<ScriptValue>(m::kRing);
  std::size_t nextObject = 0;
  std::size_t nextValue = 0;
  HostDocuments docs;

  // A result goes to the ring of its declared kind, also when the call
  // failed, so that the slots of later steps do not depend on it.
  void Keep(bool object, const ScriptValue& v) {
    if (object) {
      objects[nextObject++ % m::kRing] = v.kind() == ValueKind::Object ? v.object() : ObjectRef();
    } else {
      values[nextValue++ % m::kRing] = v;
    }
  }
  ~Run() {
    // The objects end before the documents they work on, as at a script's
    // end; the documents close while the library's hooks may still run, and
    // the library is unloaded before the files go.
    objects.clear();
    values.clear();
    docs.CloseAll();
    Host().Unload();
    DbCloseAll();
    RemoveWhatTheInputMade();
  }
  // The data directory goes back to its fixtures, databases and exported
  // files of the input gone, so that each input starts from the same store
  // (else the store grows with every input, and so does what a collection
  // of all its documents costs).
  static void RemoveWhatTheInputMade();
};

ScriptValue ReadArg(m::Reader& in, std::uint32_t word, const Run& run) {
  const std::uint8_t k = in.Byte();
  const std::uint8_t variant = k & 15;
  switch (k >> 4) {
    case m::kValue: return run.values[variant];
    case m::kObject: return ScriptValue(run.objects[variant]);
    case m::kText: return ScriptValue(in.Text());
    case m::kLong: return ScriptValue::Long(static_cast<std::int32_t>(in.Long()));
    case m::kDouble: {
      const std::uint64_t bits = in.Long() | (static_cast<std::uint64_t>(in.Long()) << 32);
      double d = 0;
      std::memcpy(&d, &bits, sizeof d);
      return ScriptValue::Double(d);
    }
    case m::kEmpty: return ScriptValue();
    case m::kBoolean: return ScriptValue::Boolean(variant == 1);
    default: return ByType(word, variant, run.objects);
  }
}

// The arguments of a method: as many as the input gives (at most the
// parameters), then one by type for each parameter that may not be left out.
std::vector<ScriptValue> ReadArgs(m::Reader& in, const MemberInfo& member, const Run& run) {
  const std::span<const std::uint32_t> params = member.paramTypes();
  const std::size_t given = in.Byte();
  std::vector<ScriptValue> args;
  for (std::size_t i = 0; i < given; ++i) {
    const std::uint32_t word = i < params.size() ? params[i] : 0;
    ScriptValue v = ReadArg(in, word, run);
    if (i < params.size()) args.push_back(std::move(v));
  }
  for (std::size_t i = args.size(); i < params.size() && !RsxWordOptional(params[i]); ++i)
    args.push_back(ByType(params[i], 0, run.objects));
  return args;
}

template <typename Member>
const Member* Pick(const std::vector<Member>& members, std::uint16_t id) {
  if (members.empty()) return nullptr;
  for (const Member& x : members)
    if (x.id == id) return &x;
  return &members[id % members.size()];
}

// A member as the log names it: its name, or its id when it has none.
template <typename Member>
std::string LogName(const Member& x) {
  return x.name.empty() ? "#" + std::to_string(x.id) : x.name;
}

// A call the module ran: it answered, or raised an error of its own (not
// the runtime's refusal of the arguments), with the error's code.
template <typename Member>
void LogHit(const ClassInfo& c, const Member& member, const CallResult& r) {
  if (MemberLog() == nullptr || r.error.source == ScriptError::Source::Host) return;
  if (r.ok()) {
    std::fprintf(MemberLog(), "hit %s %s ok\n", c.name.c_str(), LogName(member).c_str());
  } else {
    std::fprintf(MemberLog(), "hit %s %s error %d\n", c.name.c_str(), LogName(member).c_str(),
                 static_cast<int>(r.error.code));
  }
}

void Create(m::Reader& in, Run& run) {
  const ClassInfo* c = Known().info[in.Byte() % 5];
  const MemberInfo* ctor = c->FindMethod("New");
  std::vector<ScriptValue> args;
  if (ctor != nullptr) args = ReadArgs(in, *ctor, run);
  else in.Byte();
  CallResult r = Host().Create(c->name, std::move(args));
  if (ctor != nullptr) LogHit(*c, *ctor, r);
  run.Keep(true, r.value);
}

const ObjectRef* Target(m::Reader& in, Run& run) {
  const ObjectRef& o = run.objects[in.Byte() % m::kRing];
  return o.alive() && o.classInfo() != nullptr ? &o : nullptr;
}

// The arguments of a call on no object are read past, so that the steps
// after it read as they were written.
void SkipArgs(m::Reader& in, const Run& run) {
  for (std::size_t n = in.Byte(); n > 0; --n) ReadArg(in, 0, run);
}

void Call(m::Reader& in, Run& run) {
  const ObjectRef* o = Target(in, run);
  const std::uint16_t id = in.Word();
  if (o == nullptr) return SkipArgs(in, run);
  const ObjectRef object = *o;  // the call may replace the ring's slot
  const ClassInfo& c = *object.classInfo();
  const MemberInfo* member = Pick(c.methods, id);
  if (member == nullptr) return;
  std::vector<ScriptValue> args = ReadArgs(in, *member, run);
  CallResult r = Host().CallById(object, member->id, args);
  LogHit(c, *member, r);
  if (member->hasResult()) run.Keep(RsxWordKind(member->types[0]) == rsx_word::kObject, r.value);
}

void Get(m::Reader& in, Run& run) {
  const ObjectRef* o = Target(in, run);
  const std::uint16_t id = in.Word();
  if (o == nullptr) return;
  const ObjectRef object = *o;
  const ClassInfo& c = *object.classInfo();
  const PropertyInfo* p = Pick(c.properties, id);
  if (p == nullptr) return;
  CallResult r = Host().GetById(object, p->id);
  LogHit(c, *p, r);
  run.Keep(RsxWordKind(p->type) == rsx_word::kObject, r.value);
}

void Set(m::Reader& in, Run& run) {
  const ObjectRef* o = Target(in, run);
  const std::uint16_t id = in.Word();
  if (o == nullptr) return static_cast<void>(ReadArg(in, 0, run));
  const ObjectRef object = *o;
  const ClassInfo& c = *object.classInfo();
  const PropertyInfo* p = Pick(c.properties, id);
  if (p == nullptr) return;
  const ScriptValue value = ReadArg(in, p->type, run);
  if (p->readOnly()) return;
  CallResult r = Host().SetById(object, p->id, value);
  LogHit(c, *p, r);
}

// A value slot's number as a handle or note id; 0 for any other value.
std::uint32_t NumberIn(const ScriptValue& v) {
  double n = 0;
  return v.ToNumber(&n) && n >= 1 && n <= 4294967295.0 ? static_cast<std::uint32_t>(n) : 0;
}

// A new note of the data directory's database the input names, with text
// items, as the host's document step makes one.
void Document(m::Reader& in, Run& run) {
  std::string db = in.Text();
  const std::uint8_t noteClass = in.Byte();
  // Bit 128: an existing note, by the note id in a value slot.
  const NoteId existing = (noteClass & 128) != 0 ? NumberIn(run.values[in.Byte() % m::kRing]) : 0;
  const bool open = existing != 0;
  const std::size_t items = in.Byte();
  if (db.empty() || db.find('/') != std::string::npos || db.find('\0') != std::string::npos) db = "members.rzd";
  DbHandle dbh = 0;
  NoteHandle note = 0;
  const bool made = run.docs.OpenDatabase(db, !open, &dbh) == 0 &&
                    (open ? run.docs.OpenNote(dbh, existing, &note) == 0
                          : run.docs.CreateNote(dbh, &note) == 0);
  for (std::size_t i = 0; i < items; ++i) {
    const std::string name = in.Text();
    const ScriptValue value = ReadArg(in, rsx_word::kString, run);
    if (!made || name.empty()) continue;
    double n = 0;
    if (value.kind() == ValueKind::String) run.docs.SetText(note, name, value.text());
    else if (value.ToNumber(&n)) run.docs.SetNumber(note, name, n);
  }
  const std::string file = in.Text();
  if (!made) return run.Keep(false, ScriptValue::Long(0));
  std::uint16_t cls = 0;
  if (noteClass % 4 != 0 && HostDocuments::ClassOf(m::kNoteClasses[noteClass % 4], &cls)) run.docs.SetClass(note, cls);
  if (!file.empty()) run.docs.SetFileData(note, file);
  run.Keep(false, ScriptValue::Long(static_cast<std::int32_t>(note)));
}

void Save(m::Reader& in, Run& run) {
  const NoteHandle note = NumberIn(run.values[in.Byte() % m::kRing]);
  NoteId id = 0;
  if (note != 0 && run.docs.OwnsNote(note)) run.docs.Save(note, &id);
  run.Keep(false, ScriptValue::Long(static_cast<std::int32_t>(id)));
}

std::vector<fs::path>& Fixtures() {
  static std::vector<fs::path> names;
  return names;
}

void Run::RemoveWhatTheInputMade() {
  std::error_code ec;
  std::vector<fs::path> made;
  for (const fs::directory_entry& e : fs::directory_iterator(fuzz::DataDirectory(), ec)) {
    if (std::find(Fixtures().begin(), Fixtures().end(), e.path().filename()) == Fixtures().end()) made.push_back(e.path());
  }
  for (const fs::path& p : made) fs::remove_all(p, ec);
}

// Files the members read by name: the examples' inputs, a plain text file
// and a page.
void WriteFixtures() {
  const fs::path data(fuzz::DataDirectory());
  for (const fs::directory_entry& e : fs::directory_iterator(VORTA_FUZZ_EXAMPLES_DIR)) {
    if (e.path().extension() != ".json") fs::copy_file(e.path(), data / e.path().filename(), fs::copy_options::overwrite_existing);
  }
  std::ofstream(data / "plain.txt") << "First line\nZweite Zeile \xC3\xA4\xC3\xB6\xC3\xBC\n\n\xCE\x93\xCE\xB5\xCE\xB9\xCE\xB1 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n";
  std::ofstream(data / "page.html") << "<html><body><h1>Title</h1><p>Text <i>here</i></p></body></html>";
  for (const fs::directory_entry& e : fs::directory_iterator(data)) Fixtures().push_back(e.path().filename());
}

// The library loaded and its five classes known; aborts when it cannot be.
void Load() {
  ScriptError error;
  if (Host().Load(VORTA_FUZZ_MODULE, 0, &error) != 0) {
    std::fprintf(stderr, "member_calls: cannot load %s: %s\n", VORTA_FUZZ_MODULE, error.Describe().c_str());
    std::abort();
  }
  if (!m::KnownClasses(Host(), Known().info)) std::abort();
}

// One input: the library loaded, the steps, and the end of the run, which
// unloads it.
void RunSteps(const std::uint8_t* data, std::size_t size) {
  Load();
  m::Reader in(data, size);
  Run run;
  for (std::size_t step = 0; step < m::kMaxSteps && !in.done(); ++step) {
    switch (in.Byte() % 8) {
      case m::kCreate: Create(in, run); break;
      case m::kGet: Get(in, run); break;
      case m::kSet: Set(in, run); break;
      case m::kDocument: Document(in, run); break;
      case m::kSave: Save(in, run); break;
      default: Call(in, run); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  WriteFixtures();
  if (dlopen(VORTA_FUZZ_MODULE, RTLD_NOW | RTLD_LOCAL) == nullptr) std::abort();
  Load();
  if (std::FILE* log = MemberLog()) {
    for (const ClassInfo* c : Known().info) {
      for (const MemberInfo& x : c->methods) std::fprintf(log, "member %s %s\n", c->name.c_str(), LogName(x).c_str());
      for (const PropertyInfo& x : c->properties) std::fprintf(log, "member %s %s\n", c->name.c_str(), LogName(x).c_str());
    }
    std::fflush(log);
  }
  Host().Unload();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const std::size_t live = MemLiveCount();
  RunSteps(data, size);
  if (const std::size_t left = MemLiveCount(); left != live) {
    std::fprintf(stderr, "member_calls: %zu memory handle(s) live before the input, %zu after the library was unloaded\n",
                 live, left);
    __builtin_trap();
  }
  if (MemberLog() != nullptr) std::fflush(MemberLog());
  return 0;
}
