/*
 * Changes JSON test scripts step by step, so that what comes out still uses variables that earlier
 * steps set. Mutate and CrossOver parse their input, edit the steps array, pass it to
 * KeepVariablesSet and print it through Write. The edits pick members and argument types from the
 * class table, which ReadClasses has to fill first; with an empty table no step can be created or
 * matched to a member. A variable's class is not stored in the script: VarsBefore works it out
 * again by reading the steps in order.
 */
#include "fuzz/script_mutator.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "fuzz/member_calls.h"
#include "platform/runtime/script_host.h"

// Supplied by libFuzzer at link time: changes the buffer in place and returns the new size, which
// is at most maxSize.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace vorta::fuzz::scripts {
namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

std::vector<Class>& Table() {
  // Made once and never destroyed; the static pointer keeps it reachable for a leak check. The
  // lookups below hand out pointers into this vector, so adding a class invalidates the ones
  // already held.
  static auto* table = new std::vector<Class>();
  return *table;
}

const Class* ClassNamed(std::string_view name) {
  for (const Class& c : Table())
    if (c.name == name) return &c;
  return nullptr;
}

// Gives nullptr both for a word that is no object and for an object whose class number is not in
// the table, so callers treat the two alike.
const Class* ClassOfWord(std::uint32_t word) {
  if (RsxWordKind(word) != rsx_word::kObject) return nullptr;
  for (const Class& c : Table())
    if (c.number == RsxWordClassNumber(word)) return &c;
  return nullptr;
}

// The method flag is part of the key: a method is not found when a property is asked for, even
// under the same name.
const Member* MemberNamed(const Class& c, std::string_view name, bool method) {
  for (const Member& m : c.members)
    if (m.method == method && m.name == name) return &m;
  return nullptr;
}

// An empty range gives 0 without drawing from the generator. That 0 is no valid index, so callers
// that go on to index must rule out emptiness first.
std::size_t Below(std::minstd_rand& random, std::size_t n) { return n == 0 ? 0 : random() % n; }

template <typename T, std::size_t N>
const T& AnyOf(std::minstd_rand& random, const T (&table)[N]) {
  return table[Below(random, N)];
}

// Texts the members take: the edges, part names, kinds and options the
// classes read, markup and the examples' input files.
constexpr const char* kTexts[] = {
    "", "Everything", "Text 1", "Table 1", "Table 1; Row 2; Column 1", "Graphic 1", "Section 1", "Paragraph 2",
    "Body", "Subject", "Form", "members.rzd", "picture.gif", "pictures.zip", "mail.mbox", "import-html-blocks.css",
    "Inline", "FILE", "URL", "NONE", "Popup", "Button", "JavaScript", "Formula", "HTML", "XHTML", "Text", "Plain",
    "Arial 12 bold #FF0000", "Default Sans Serif 10 italic", "SupportRoundtrip='Yes'", "Tabs='L1;C2;R3'",
    "<p>Gr\xC3\xBC\xC3\x9F" "e <b>\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1</b> "
    "<img src='https://example.com/p.png'></p><my-card title='\xD0\xA0\xD1\x83\xD1\x81\xD1\x8C'>x</my-card>",
    "<style>@font-face{font-family:W;src:url(https://example.com/w.woff2)}</style><p style='font-family:W'>"
    "\xE4\xB8\xAD\xE6\x96\x87</p>",
    "<table><tr><td>1</td><td>2</td></tr></table>",
    "Gr\xC3\xBC\xC3\x9F" "e \xD0\xA0\xD1\x83\xD1\x81\xD1\x8C \xE4\xB8\xAD\xE6\x96\x87 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A "
    "\xF0\x9F\x98\x80",
    "-1", "0", "1.5", "NT00000001", "https://example.com/", "mailto:a@example.com",
};

// Mostly values at or just past the limits of 16-bit and 32-bit integers, with small counts,
// fractions and one number far beyond the range of a single.
constexpr double kNumbers[] = {0, 1, -1, 2, 3, 10, 255, 32767, -32768, 65535, 100000, 2147483647, -2147483648.0,
                               1.5, -0.25, 1e300};

// The script's variables after its first `end` steps, each with its class
// (nullptr for a value).
struct Var {
  std::string name;
  const Class* cls = nullptr;
  bool document = false;  // set by a "document" step
};

// A missing key and a value that is not a text both give "", which the callers read as "not
// there".
std::string TextOf(const cJSON* object, const char* key) {
  const cJSON* v = cJSON_GetObjectItemCaseSensitive(object, key);
  return cJSON_IsString(v) ? v->valuestring : "";
}

// A nullptr means either that the name is unset or that it holds a plain value; Defined tells the
// two apart.
const Class* ClassOfVar(const std::vector<Var>& vars, std::string_view name) {
  for (const Var& v : vars)
    if (v.name == name) return v.cls;
  return nullptr;
}

// The class and member a "name.Member" target of a step names.
const Member* TargetMember(const std::vector<Var>& vars, const std::string& target, bool method,
                           const Class** cls) {
  // Split at the first dot: "v1.Text" looks up the class of v1, then its member Text. The class
  // may be set even when the result is nullptr, so only a found member makes it meaningful.
  const std::size_t dot = target.find('.');
  if (dot == std::string::npos) return nullptr;
  *cls = ClassOfVar(vars, target.substr(0, dot));
  return *cls != nullptr ? MemberNamed(**cls, target.substr(dot + 1), method) : nullptr;
}

// With `end` = i the result is what step i may use; i + 1 also counts what step i sets. Classes
// come from the table: "create" names one directly, while "call" and "get" take the result type of
// the member.
std::vector<Var> VarsBefore(const cJSON* steps, int end) {
  std::vector<Var> vars;
  int i = 0;
  for (const cJSON* step = steps->child; step != nullptr && i < end; step = step->next, ++i) {
    const std::string as = TextOf(step, "as");
    if (as.empty()) continue;
    const Class* cls = nullptr;
    const Class* owner = nullptr;
    if (const std::string made = TextOf(step, "create"); !made.empty()) {
      cls = ClassNamed(made);
    } else if (const Member* m = TargetMember(vars, TextOf(step, "call"), true, &owner)) {
      cls = ClassOfWord(m->result);
    } else if (const Member* p = TargetMember(vars, TextOf(step, "get"), false, &owner)) {
      cls = ClassOfWord(p->result);
    }
    // Setting a name again replaces its entry, so each name occurs once with its latest class.
    // This comes after the target lookup, so a step that gets "v.Parent" as "v" still reads the
    // old v.
    std::erase_if(vars, [&](const Var& v) { return v.name == as; });
    vars.push_back(Var{as, cls, cJSON_HasObjectItem(step, "document") != 0});
  }
  return vars;
}

// A place in a step where a variable is used: the target of a call, get or
// set ("v.Member"), the document a save names ("v"), or a "$v" value
// anywhere in the step ("$$" is a literal "$").
struct Use {
  // Borrowed from the step's tree; a Use must not outlive its step.
  cJSON* text;
  enum Kind { kTarget, kSaved, kValue } kind;
  // The bare variable name: "v1.Text" as a target and "$v1" as a value both give "v1".
  std::string Name() const {
    const std::string t = text->valuestring;
    if (kind == kTarget) return t.substr(0, t.find('.'));
    return kind == kSaved ? t : t.substr(1);
  }
  // Only the variable part changes: renaming to "v2" turns "v1.Text" into "v2.Text" and "$v1" into
  // "$v2". The old text is copied first, because setting the new one may overwrite or free it.
  void Rename(const std::string& to) const {
    const std::string t = text->valuestring;
    if (kind == kTarget) cJSON_SetValuestring(text, (to + t.substr(t.find('.'))).c_str());
    else cJSON_SetValuestring(text, (kind == kSaved ? to : "$" + to).c_str());
  }
};

// The node's "$v" texts, its own and those inside it.
void ValueUses(cJSON* node, std::vector<Use>* uses) {
  // A lone "$" and a text starting with "$$" name no variable and are passed over.
  if (cJSON_IsString(node) && node->valuestring[0] == '$' && node->valuestring[1] != '$' && node->valuestring[1] != '\0')
    uses->push_back({node, Use::kValue});
  for (cJSON* c = node->child; c != nullptr; c = c->next) ValueUses(c, uses);
}

std::vector<Use> UsesOf(cJSON* step) {
  std::vector<Use> uses;
  for (const char* key : {"call", "get", "set"}) {
    cJSON* target = cJSON_GetObjectItemCaseSensitive(step, key);
    if (cJSON_IsString(target) && std::strchr(target->valuestring, '.') != nullptr) uses.push_back({target, Use::kTarget});
  }
  if (cJSON* saved = cJSON_GetObjectItemCaseSensitive(step, "save"); cJSON_IsString(saved))
    uses.push_back({saved, Use::kSaved});
  // Every other member's "$v" texts ("args", "value", "print", a
  // document's items); the names a step gives ("as", "create") are none.
  static constexpr const char* kNames[] = {"as", "create", "call", "get", "set", "save"};
  for (cJSON* c = step->child; c != nullptr; c = c->next) {
    const bool named = c->string != nullptr && std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) {
                         return std::strcmp(c->string, n) == 0;
                       });
    if (!named) ValueUses(c, &uses);
  }
  return uses;
}

bool Defined(const std::vector<Var>& vars, const std::string& name) {
  return std::any_of(vars.begin(), vars.end(), [&](const Var& v) { return v.name == name; });
}

// The variables set before that could stand for an unset one: an object
// of a class with the member a target names, a document for a save, any
// variable for a value.
std::vector<const Var*> StandIns(const std::vector<Var>& vars, const Use& use) {
  // The pointers refer into `vars` and hold only until that vector changes.
  std::vector<const Var*> fit;
  const std::string t = use.text->valuestring;
  for (const Var& v : vars) {
    if (use.kind == Use::kTarget) {
      // The use's own key decides what is searched: "call" needs a method of that name, "get" and
      // "set" need a property.
      const bool method = use.text->string != nullptr && std::strcmp(use.text->string, "call") == 0;
      if (v.cls != nullptr && MemberNamed(*v.cls, t.substr(t.find('.') + 1), method) != nullptr) fit.push_back(&v);
    } else if (use.kind == Use::kSaved) {
      if (v.document) fit.push_back(&v);
    } else {
      fit.push_back(&v);
    }
  }
  return fit;
}

}  // namespace

// One pass from front to back, with `vars` holding what the kept steps so far have set. If v9 is
// unset in "v9.Text" and v1 has a Text, the target becomes "v1.Text"; with no such variable the
// step is dropped. Later steps that relied on a dropped step's "as" are then mended or dropped in
// their turn.
void KeepVariablesSet(cJSON* steps, std::minstd_rand& random) {
  std::vector<Var> vars;
  cJSON* step = steps->child;
  while (step != nullptr) {
    // Read now, because the step may be freed below.
    cJSON* next = step->next;
    bool kept = true;
    for (const Use& use : UsesOf(step)) {
      if (Defined(vars, use.Name())) continue;
      const std::vector<const Var*> fit = StandIns(vars, use);
      if (fit.empty()) {
        kept = false;
        break;
      }
      // Done before the step's own "as" is recorded, so that the class of the result is taken from
      // the new target.
      use.Rename(fit[Below(random, fit.size())]->name);
    }
    if (!kept) {
      cJSON_Delete(cJSON_DetachItemViaPointer(steps, step));
    } else if (const std::string as = TextOf(step, "as"); !as.empty()) {
      // The step's class as VarsBefore reads it, from the steps kept so far.
      int index = 0;
      for (const cJSON* s = steps->child; s != step; s = s->next) ++index;
      std::vector<Var> through = VarsBefore(steps, index + 1);
      vars = std::move(through);
    }
    step = next;
  }
}

namespace {

// Texts of the script itself, to give to other arguments.
void CollectTexts(const cJSON* node, std::vector<std::string>* out) {
  // Takes any text value, step targets and "as" names included, up to 256 texts. They are copied,
  // so they outlast the steps they came from.
  for (const cJSON* c = node != nullptr ? node->child : nullptr; c != nullptr; c = c->next) {
    if (cJSON_IsString(c) && c->valuestring[0] != '$' && out->size() < 256) out->push_back(c->valuestring);
    CollectTexts(c, out);
  }
}

// A text safe to write as a literal: no NUL (the host refuses it), and a
// leading "$" written as the host's "$$".
std::string Literal(std::string text) {
  // "$5" becomes "$$5", which the host reads as text and not as the variable 5. NULs go first
  // because cJSON takes C strings, and one would cut off the rest.
  std::erase(text, '\0');
  if (!text.empty() && text[0] == '$') text.insert(0, "$");
  return text;
}

// `item` put before the `at`-th step, or after the last; freed when it
// cannot be.
void InsertAt(cJSON* steps, int at, cJSON* item) {
  // The item is given up here in either case; callers must not touch it afterwards.
  const bool put = at < cJSON_GetArraySize(steps) ? cJSON_InsertItemInArray(steps, at, item) : cJSON_AddItemToArray(steps, item);
  if (!put) cJSON_Delete(item);
}

// Borrows the steps array and the generator, which must both outlive it. The script's texts are
// gathered once at the start, so later rounds can still draw on a text whose step has been
// deleted.
class Mutation {
 public:
  Mutation(cJSON* steps, std::minstd_rand& random) : steps_(steps), random_(random) {
    CollectTexts(steps, &texts_);
  }

  void Once() {
    // The case labels act as weights: changing an argument and inserting a step take two of the
    // eight draws each, the others one.
    switch (Below(random_, 8)) {
      case 0: case 1: ChangeArgument(); break;
      case 2: MutateText(); break;
      case 3: ChangeMember(); break;
      case 4: case 5: InsertStep(); break;
      case 6: DeleteStep(); break;
      default: MoveStep(); break;
    }
  }

 private:
  int Count() const { return cJSON_GetArraySize(steps_); }
  cJSON* StepAt(int i) const { return cJSON_GetArrayItem(steps_, i); }

  cJSON* Text() {
    if (!texts_.empty() && Below(random_, 3) == 0) return cJSON_CreateString(Literal(texts_[Below(random_, texts_.size())]).c_str());
    // The table's texts skip Literal because none of them starts with "$"; an entry that did would
    // be read as a variable.
    return cJSON_CreateString(AnyOf(random_, kTexts));
  }

  // The conditions widen the choice and do not rank it: with both `cls` and `anyObject`, an object
  // of another class is as likely as one of `cls`. With neither, plain values fit too. Returns a
  // new "$name" node, or nullptr when nothing fits.
  cJSON* VarOf(const std::vector<Var>& vars, const Class* cls, bool anyObject) {
    std::vector<const Var*> fit;
    for (const Var& v : vars)
      if ((cls != nullptr && v.cls == cls) || (anyObject && v.cls != nullptr) || (!anyObject && cls == nullptr))
        fit.push_back(&v);
    if (fit.empty()) return nullptr;
    return cJSON_CreateString(("$" + fit[Below(random_, fit.size())]->name).c_str());
  }

  // A value for a parameter of type `word`: mostly of its kind, sometimes
  // any variable of the script.
  cJSON* ArgFor(std::uint32_t word, const std::vector<Var>& vars) {
    // One time in eight the type is ignored, to try arguments of the wrong kind; if no variable
    // fits, the typed choice below still applies.
    if (Below(random_, 8) == 0) {
      if (cJSON* v = VarOf(vars, nullptr, Below(random_, 2) == 0)) return v;
    }
    switch (RsxWordKind(word)) {
      case rsx_word::kObject: {
        if (cJSON* v = VarOf(vars, ClassOfWord(word), true)) return v;
        return cJSON_CreateNull();
      }
      case rsx_word::kString: return Text();
      case rsx_word::kInteger:
      case rsx_word::kLong: return cJSON_CreateNumber(AnyOf(random_, kNumbers));
      case rsx_word::kSingle:
      // The factor gives fractions where the table has whole numbers: 1 becomes 0.75 and 3 becomes
      // 2.25.
      case rsx_word::kDouble: return cJSON_CreateNumber(AnyOf(random_, kNumbers) * 0.75);
      default:
        switch (Below(random_, 4)) {
          case 0: return cJSON_CreateNumber(AnyOf(random_, kNumbers));
          case 1: return cJSON_CreateBool(Below(random_, 2) == 0);
          default: return Text();
        }
    }
  }

  // Arguments for every parameter that may not be left out, and for some
  // of those that may.
  cJSON* ArgsFor(const Member& m, const std::vector<Var>& vars) {
    cJSON* args = cJSON_CreateArray();
    const std::size_t extra = Below(random_, 3);
    std::size_t optional = 0;
    for (const std::uint32_t word : m.params) {
      // Arguments go by position, so the list ends at the first optional one beyond `extra`. With
      // one required and two optional parameters, an `extra` of 1 gives two arguments.
      if (RsxWordOptional(word) && optional++ >= extra) break;
      cJSON_AddItemToArray(args, ArgFor(word, vars));
    }
    return args;
  }

  // The member a call, get or set step names, with its class.
  const Member* StepMember(int i, const Class** cls, const char** action) {
    // The step's own "as" is not counted, since its target is looked up before that is set.
    // `action` moves through the keys as they are tried and means something only when a member is
    // returned.
    cJSON* step = StepAt(i);
    const std::vector<Var> vars = VarsBefore(steps_, i);
    for (const char* a : {"call", "get", "set"}) {
      *action = a;
      if (const Member* m = TargetMember(vars, TextOf(step, a), std::strcmp(a, "call") == 0, cls)) return m;
    }
    return nullptr;
  }

  void ChangeArgument() {
    const int i = static_cast<int>(Below(random_, Count()));
    cJSON* step = StepAt(i);
    const std::vector<Var> vars = VarsBefore(steps_, i);
    const Class* cls = nullptr;
    const char* action = nullptr;
    const Member* m = StepMember(i, &cls, &action);
    if (cJSON_HasObjectItem(step, "value")) {
      // For a "set" step, `result` holds the property's type, so the new value is drawn for that
      // type.
      cJSON_ReplaceItemInObjectCaseSensitive(step, "value", ArgFor(m != nullptr ? m->result : 0, vars));
      return;
    }
    cJSON* args = cJSON_GetObjectItemCaseSensitive(step, "args");
    if (!cJSON_IsArray(args) || cJSON_GetArraySize(args) == 0) {
      if (m != nullptr && m->method) {
        // Removed first, since adding to a cJSON object does not replace an existing key and would
        // leave two "args".
        cJSON_DeleteItemFromObjectCaseSensitive(step, "args");
        cJSON_AddItemToObject(step, "args", ArgsFor(*m, vars));
      }
      return;
    }
    const int k = static_cast<int>(Below(random_, cJSON_GetArraySize(args)));
    // An argument beyond the known parameters, or of a step whose member is unknown, is made for
    // type word 0.
    const std::uint32_t word = m != nullptr && static_cast<std::size_t>(k) < m->params.size() ? m->params[k] : 0;
    cJSON_ReplaceItemInArray(args, k, ArgFor(word, vars));
  }

  // A text argument's bytes mutated as bytes.
  void MutateText() {
    std::vector<cJSON*> found;
    for (cJSON* step = steps_->child; step != nullptr; step = step->next) {
      for (const char* key : {"args", "value", "items"}) {
        cJSON* list = cJSON_GetObjectItemCaseSensitive(step, key);
        // Anything starting with "$" is left out, so that a reference to a variable is not broken
        // up; "$$" literals are passed over with them.
        if (cJSON_IsString(list) && list->valuestring[0] != '$') found.push_back(list);
        for (cJSON* a = list != nullptr ? list->child : nullptr; a != nullptr; a = a->next)
          if (cJSON_IsString(a) && a->valuestring[0] != '$') found.push_back(a);
      }
    }
    if (found.empty()) return ChangeArgument();
    cJSON* text = found[Below(random_, found.size())];
    std::string bytes(text->valuestring);
    const std::size_t size = bytes.size();
    // Room to grow for the mutator: a text of 10 bytes gets 84, an empty one 64. The second resize
    // cuts back to the size it returns.
    bytes.resize(size * 2 + 64);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), size, bytes.size()));
    cJSON_SetValuestring(text, Literal(bytes).c_str());
  }

  // Another member of the same class, with arguments of its own.
  void ChangeMember() {
    const int i = static_cast<int>(Below(random_, Count()));
    const Class* cls = nullptr;
    const char* action = nullptr;
    if (StepMember(i, &cls, &action) == nullptr) return InsertStep();
    cJSON* step = StepAt(i);
    const std::string target = TextOf(step, action);
    const std::string var = target.substr(0, target.find('.'));
    cJSON* made = NewMemberStep(var, *cls, VarsBefore(steps_, i));
    if (made == nullptr) return;
    // The old result name is kept when the new step gives none itself, so later steps still find
    // their variable. A "set" step, known by its "value", yields no result and gets no name.
    if (cJSON* as = cJSON_GetObjectItemCaseSensitive(step, "as"); as != nullptr && !cJSON_HasObjectItem(made, "as") &&
                                                                 !cJSON_HasObjectItem(made, "value")) {
      cJSON_AddItemToObject(made, "as", cJSON_Duplicate(as, false));
    }
    // Frees the old step, and `as` with it; only the copied strings may be used from here on.
    cJSON_ReplaceItemInArray(steps_, i, made);
  }

  // A call, get or set of a member of `cls` on the variable `var`.
  cJSON* NewMemberStep(const std::string& var, const Class& cls, const std::vector<Var>& vars) {
    if (cls.members.empty()) return nullptr;
    const Member& m = cls.members[Below(random_, cls.members.size())];
    // Objects are made by "create" steps, so "New" is not called as a member; the caller gets
    // nullptr and makes no change.
    if (m.name == "New") return nullptr;
    cJSON* step = cJSON_CreateObject();
    const std::string target = var + "." + m.name;
    if (m.method) {
      cJSON_AddStringToObject(step, "call", target.c_str());
      cJSON_AddItemToObject(step, "args", ArgsFor(m, vars));
      if (RsxWordKind(m.result) != rsx_word::kNone) cJSON_AddStringToObject(step, "as", Fresh().c_str());
    } else if (!m.readOnly && Below(random_, 2) == 0) {
      cJSON_AddStringToObject(step, "set", target.c_str());
      cJSON_AddItemToObject(step, "value", ArgFor(m.result, vars));
    } else {
      cJSON_AddStringToObject(step, "get", target.c_str());
      // An object is always named, so that later steps can use its members; a plain value is named
      // half the time.
      if (ClassOfWord(m.result) != nullptr || Below(random_, 2) == 0) cJSON_AddStringToObject(step, "as", Fresh().c_str());
    }
    return step;
  }

  // Names may repeat; the later step then takes the name over, as VarsBefore reads it.
  std::string Fresh() { return "v" + std::to_string(random_() % 100000); }

  void InsertStep() {
    // The extra position stands for the end of the script.
    const int at = static_cast<int>(Below(random_, Count() + 1));
    const std::vector<Var> vars = VarsBefore(steps_, at);
    std::vector<const Var*> objects;
    for (const Var& v : vars)
      if (v.cls != nullptr) objects.push_back(&v);
    cJSON* step = nullptr;
    // Three times in four a member of an object already set at this point is used. Otherwise, and
    // whenever there is no object yet, as in an empty script, a new one is created.
    if (!objects.empty() && Below(random_, 4) != 0) {
      const Var& v = *objects[Below(random_, objects.size())];
      step = NewMemberStep(v.name, *v.cls, vars);
    } else if (!Table().empty()) {
      step = cJSON_CreateObject();
      cJSON_AddStringToObject(step, "create", Table()[Below(random_, Table().size())].name.c_str());
      cJSON_AddStringToObject(step, "as", Fresh().c_str());
    }
    if (step != nullptr) InsertAt(steps_, at, step);
  }

  void DeleteStep() {
    // The last remaining step is never deleted.
    if (Count() > 1) cJSON_DeleteItemFromArray(steps_, static_cast<int>(Below(random_, Count())));
  }

  void MoveStep() {
    if (Count() < 2) return InsertStep();
    cJSON* step = cJSON_DetachItemFromArray(steps_, static_cast<int>(Below(random_, Count())));
    const bool copy = Below(random_, 2) == 0;
    // Half the time the move is also a repeat: the copy goes to the end while the step itself goes
    // to a random place. The detached step belongs to no array until InsertAt takes it.
    if (copy) cJSON_AddItemToArray(steps_, cJSON_Duplicate(step, true));
    InsertAt(steps_, static_cast<int>(Below(random_, Count() + 1)), step);
  }

  cJSON* steps_;
  std::minstd_rand& random_;
  std::vector<std::string> texts_;
};

// The length is passed because fuzzer input has no closing NUL. The result is null when the bytes
// do not parse.
Json Parse(const std::uint8_t* data, std::size_t size) {
  return Json(cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size), cJSON_Delete);
}

// The steps array of a script (the root itself, or its "steps"), made when
// the script has none.
cJSON* StepsOf(cJSON* root) {
  // The result belongs to `root`, which must be an array or an object. A "steps" of another type
  // is deleted before the new array is added, so the key occurs once.
  if (cJSON_IsArray(root)) return root;
  cJSON* steps = cJSON_GetObjectItemCaseSensitive(root, "steps");
  if (cJSON_IsArray(steps)) return steps;
  cJSON_DeleteItemFromObjectCaseSensitive(root, "steps");
  return cJSON_AddArrayToObject(root, "steps");
}

// The script written into `out`, steps dropped from the end while it is
// longer than `maxSize`.
std::size_t Write(cJSON* root, std::uint8_t* out, std::size_t maxSize) {
  cJSON* steps = StepsOf(root);
  for (;;) {
    std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(root), cJSON_free);
    const std::size_t n = text != nullptr ? std::strlen(text.get()) : 0;
    if (n > 0 && n <= maxSize) {
      std::memcpy(out, text.get(), n);
      return n;
    }
    // Reached with no steps left when the script's other members alone exceed `maxSize`; dropping
    // more cannot help, so the empty script is written instead.
    if (text == nullptr || cJSON_GetArraySize(steps) == 0) break;
    cJSON_DeleteItemFromArray(steps, cJSON_GetArraySize(steps) - 1);
  }
  constexpr char kEmpty[] = "[]";
  // The closing NUL is not counted, which leaves 2 bytes; a `maxSize` of 1 writes only "[" and 0
  // writes nothing.
  const std::size_t n = std::min(maxSize, sizeof kEmpty - 1);
  std::memcpy(out, kEmpty, n);
  return n;
}

}  // namespace

const std::vector<Class>& Classes() { return Table(); }

bool ReadClasses(const char* path) {
  ScriptHost host;
  ScriptError error;
  const ClassInfo* known[5] = {};
  // On failure the table stays as it was. A successful call appends to it, and the lookups return
  // the first match.
  if (host.Load(path, 0, &error) != 0 || !members::KnownClasses(host, known)) return false;
  for (const ClassInfo* info : known) {
    Class c{info->name, static_cast<std::uint16_t>(info->number), {}};
    for (const MemberInfo& m : info->methods) {
      const std::span<const std::uint32_t> params = m.paramTypes();
      // The first entry of a method's types is its result; a method with no types gets 0.
      c.members.push_back(Member{m.name, true, false, m.types.empty() ? 0 : m.types[0], {params.begin(), params.end()}});
    }
    for (const PropertyInfo& p : info->properties) c.members.push_back(Member{p.name, false, p.readOnly(), p.type, {}});
    // A member without a name cannot be written as a "v.Member" target.
    std::erase_if(c.members, [](const Member& m) { return m.name.empty(); });
    Table().push_back(std::move(c));
  }
  return true;
}

std::size_t Mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, std::minstd_rand& random) {
  Json root = Parse(data, size);
  if (root == nullptr || !(cJSON_IsArray(root.get()) || cJSON_IsObject(root.get()))) {
    // Input that is no script becomes an empty object, to which StepsOf adds its array, so the
    // mutation starts from nothing instead of failing.
    root = Json(cJSON_CreateObject(), cJSON_Delete);
  }
  Mutation mutation(StepsOf(root.get()), random);
  for (std::size_t n = 1 + Below(random, 3); n > 0; --n) mutation.Once();
  // Runs once after all one to three edits, since each may delete, move or replace a step that
  // sets a variable others use.
  KeepVariablesSet(StepsOf(root.get()), random);
  return Write(root.get(), data, maxSize);
}

std::size_t CrossOver(const std::uint8_t* first, std::size_t firstSize, const std::uint8_t* second,
                      std::size_t secondSize, std::uint8_t* out, std::size_t maxSize, std::minstd_rand& random) {
  Json a = Parse(first, firstSize);
  Json b = Parse(second, secondSize);
  if (a == nullptr || !(cJSON_IsArray(a.get()) || cJSON_IsObject(a.get()))) a = Json(cJSON_CreateObject(), cJSON_Delete);
  cJSON* to = StepsOf(a.get());
  // From none to all of the first script's steps are kept, then the second script's steps from
  // `skip` on are added. With 4 and 3 steps, a `keep` of 2 and a `skip` of 1 give steps 1 and 2 of
  // the first followed by 2 and 3 of the second.
  const int keep = static_cast<int>(Below(random, cJSON_GetArraySize(to) + 1));
  while (cJSON_GetArraySize(to) > keep) cJSON_DeleteItemFromArray(to, keep);
  if (b != nullptr && (cJSON_IsArray(b.get()) || cJSON_IsObject(b.get()))) {
    const cJSON* from = StepsOf(b.get());
    int i = 0;
    const int skip = static_cast<int>(Below(random, cJSON_GetArraySize(from) + 1));
    for (const cJSON* s = from->child; s != nullptr; s = s->next, ++i)
      if (i >= skip) cJSON_AddItemToArray(to, cJSON_Duplicate(s, true));
  }
  // The second script's steps may use variables set in its skipped part; these are matched to ones
  // set in the joined script, or the steps are dropped.
  KeepVariablesSet(to, random);
  return Write(a.get(), out, maxSize);
}

}  // namespace vorta::fuzz::scripts
