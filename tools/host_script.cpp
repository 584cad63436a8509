#include "tools/host_script.h"

#include <cjson/cJSON.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/settings.h"
#include "platform/runtime/script_host.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "tools/host_documents.h"
#include "tools/host_stop.h"
#include "tools/reference.h"

namespace vorta {
namespace {

constexpr char kUsage[] =
    "Usage: vorta [options] SCRIPT.json\n"
    "\n"
    "Runs a script of calls against the Vorta library the way a script on the\n"
    "platform would: create objects, call methods, read and write properties,\n"
    "create or open documents of the store and pass their handles, print\n"
    "results. Databases are opened in the data directory; a new document's\n"
    "database is created when missing.\n"
    "\n"
    "Options:\n"
    "  --library PATH  the script module to load (default: libvorta.so beside\n"
    "                  this program, else in its parent directory or in\n"
    "                  module/ there, as a build tree holds it)\n"
    "  --data DIR      the data directory (default: VORTA_DATA, else the\n"
    "                  setting Directory, else ./data)\n"
    "  --progress      show how many of its documents a collection's document\n"
    "                  export (HTML, EPUB, mail and web archives) has taken,\n"
    "                  as done/total on the error output, a few times a\n"
    "                  second (the default when that is a terminal)\n"
    "  --help          show this text\n"
    "\n"
    "A script is a JSON object {\"steps\": [...]} (or just the array). Steps:\n"
    "  {\"create\": \"Class\", \"args\": [...], \"as\": \"name\"}\n"
    "  {\"call\": \"name.Method\", \"args\": [...], \"as\": \"result\"}\n"
    "  {\"get\": \"name.Property\", \"as\": \"value\"}   (without \"as\": printed)\n"
    "  {\"set\": \"name.Property\", \"value\": ...}\n"
    "  {\"document\": {\"db\": \"file.rzd\", \"create\": true, \"items\": {...}}, \"as\": \"doc\"}\n"
    "  {\"document\": {\"db\": \"file.rzd\", \"note\": 1234}, \"as\": \"doc\"}\n"
    "  A new note may name its \"class\" (document, form, view, icon) and a\n"
    "  design element's \"file\" data (the text of an XPage's source, say).\n"
    "  {\"save\": \"doc\", \"as\": \"noteid\", \"unid\": \"u\"}   (\"unid\": its universal id)\n"
    "  {\"print\": [\"text\", \"$name\", ...]}\n"
    "  {\"on\": \"name.Event\", \"steps\": [...], \"answer\": {\"Argument\": ...}}\n"
    "  handles the object's event: its arguments are variables of their names\n"
    "  while the steps run; \"answer\" then gives by-reference ones new values.\n"
    "Arguments are numbers, strings, true/false and null; \"$name\" is the value\n"
    "of a variable (a document variable holds its note handle) and receives a\n"
    "by-reference argument's new value. \"error\": CODE (or true) on a create,\n"
    "call, get or set expects that script error. Any step may carry a\n"
    "\"comment\"; a step may also be only a comment.\n"
    "Beside \"steps\", a script may name its \"inputs\" (files beside it, copied\n"
    "into the data directory first) and \"settings\" that hold for the run.\n"
    "\n"
    "SIGINT (Ctrl-C) or SIGTERM stops the run: the running export stops and\n"
    "removes what it had not finished, and the steps after it are not run.\n"
    "\n"
    "Exit status: 0 when every step ran, 1 when a step failed or the script is\n"
    "malformed, 2 for a usage error, 130 after SIGINT and 143 after SIGTERM.\n";

constexpr char kLibraryName[] = "libvorta.so";

struct StepRule {
  const char* action;
  std::array<const char*, 3> modifiers;
};

constexpr std::array kRules = {
    StepRule{"create", {"as", "args", "error"}}, StepRule{"call", {"as", "args", "error"}},
    StepRule{"get", {"as", "error", nullptr}},   StepRule{"set", {"value", "error", nullptr}},
    StepRule{"document", {"as", nullptr, nullptr}}, StepRule{"save", {"as", "unid", nullptr}},
    StepRule{"print", {nullptr, nullptr, nullptr}}, StepRule{"on", {"steps", "answer", nullptr}},
};

std::string Str(std::string_view s) { return std::string(s); }

// One run of a script: its variables, the runtime (loaded on first need)
// and the documents it opened.
class Runner {
 public:
  Runner(std::string_view name, const HostOptions& options, std::ostream& out, std::ostream& err)
      : name_(name), options_(options), out_(out), err_(err) {}
  // The library's objects end first, while the documents they work on are
  // open; the documents close while the library is loaded, since closing a
  // note runs the hooks the library installed in the store; the library is
  // unloaded next. What it left open in the store ends with the run, so the
  // next run in the process starts with none.
  ~Runner() {
    vars_.clear();
    docs_.CloseAll();
    host_.reset();
    DbCloseAll();
    for (const std::string& name : settings_) EnvClearOverride(name);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  int Run(const cJSON* root) {
    const cJSON* steps = root;
    if (cJSON_IsObject(root)) {
      for (const cJSON* k = root->child; k != nullptr; k = k->next) {
        const std::string key = Str(k->string);
        if (key != "steps" && key != "comment" && key != "inputs" && key != "settings") {
          return Malformed("unknown top-level key \"" + key + "\"");
        }
      }
      steps = cJSON_GetObjectItemCaseSensitive(root, "steps");
      if (!Settings(cJSON_GetObjectItemCaseSensitive(root, "settings")) ||
          !Inputs(cJSON_GetObjectItemCaseSensitive(root, "inputs"))) {
        err_ << "vorta: " << name_ << ": " << failure_ << "\n";
        return 1;
      }
    }
    if (!cJSON_IsArray(steps)) return Malformed("the script must be an array of steps or {\"steps\": [...]}");
    std::size_t index = 0;
    for (const cJSON* step = steps->child; step != nullptr; step = step->next) {
      ++index;
      label_ = "step " + std::to_string(index);
      const bool done = Step(step);
      if (const int signal = HostStopSignal(); signal != 0) return Stopped(signal, done);
      if (!done) {
        err_ << "vorta: " << name_ << ": " << label_ << ": " << failure_ << "\n";
        return 1;
      }
    }
    return 0;
  }

  // A stop asked for by a signal ends the run after the step it came in.
  int Stopped(int signal, bool done) {
    err_ << "vorta: " << name_ << ": " << label_ << ": the run was stopped by " << StopSignalName(signal)
         << (done ? "" : " (" + failure_ + ")") << "; the steps after it were not run\n"
         << std::flush;
    return StoppedExitStatus(signal);
  }

  int Malformed(const std::string& why) {
    err_ << "vorta: " << name_ << ": " << why << "\n";
    return 1;
  }

 private:
  bool Fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

  // "settings": names and texts that hold for this run only.
  bool Settings(const cJSON* settings) {
    if (settings == nullptr) return true;
    if (!cJSON_IsObject(settings)) return Fail("\"settings\" takes an object of names and texts");
    for (const cJSON* s = settings->child; s != nullptr; s = s->next) {
      if (!cJSON_IsString(s)) return Fail("setting " + Str(s->string) + ": a text");
      EnvSetOverride(s->string, s->valuestring);
      settings_.push_back(s->string);
    }
    return true;
  }

  // "inputs": files beside the script that it reads, copied into the data
  // directory before the first step. Plain names only: an input never
  // reaches outside the two folders.
  bool Inputs(const cJSON* inputs) {
    if (inputs == nullptr) return true;
    if (!cJSON_IsArray(inputs)) return Fail("\"inputs\" takes an array of file names");
    namespace fs = std::filesystem;
    const fs::path from = options_.scriptDir.empty() ? fs::path(".") : fs::path(options_.scriptDir);
    const fs::path to = DataDirectory();
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const cJSON* i = inputs->child; i != nullptr; i = i->next) {
      if (!cJSON_IsString(i)) return Fail("\"inputs\" takes an array of file names");
      const std::string file = i->valuestring;
      if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos) {
        return Fail("input \"" + file + "\": a plain file name beside the script");
      }
      if (!ec) fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing, ec);
      if (ec) return Fail("input " + (from / file).string() + ": cannot copy it into " + to.string() + ": " + ec.message());
    }
    return true;
  }

  bool Step(const cJSON* step) {
    if (!cJSON_IsObject(step)) return Fail("a step must be a JSON object");
    const StepRule* rule = nullptr;
    for (const cJSON* k = step->child; k != nullptr; k = k->next) {
      for (const StepRule& r : kRules) {
        if (Str(k->string) != r.action) continue;
        if (rule != nullptr) return Fail("a step has one action, found \"" + Str(rule->action) + "\" and \"" + r.action + "\"");
        rule = &r;
      }
    }
    if (rule == nullptr) {
      // A step of only a comment documents the script.
      if (cJSON_GetArraySize(step) == 1 && cJSON_GetObjectItemCaseSensitive(step, "comment") != nullptr) return true;
      return Fail("no action (create, call, get, set, document, save, print or on)");
    }
    for (const cJSON* k = step->child; k != nullptr; k = k->next) {
      const std::string key = k->string;
      bool known = key == rule->action || key == "comment";
      for (const char* m : rule->modifiers) known = known || (m != nullptr && key == m);
      if (!known) return Fail("\"" + key + "\" does not belong to a \"" + rule->action + "\" step");
    }
    const std::string action = rule->action;
    const cJSON* arg = cJSON_GetObjectItemCaseSensitive(step, rule->action);
    if (action == "print") return Print(arg);
    if (action == "document") return Document(arg, AsName(step));
    if (action == "save") return Save(arg, AsName(step), cJSON_GetObjectItemCaseSensitive(step, "unid"));
    if (!cJSON_IsString(arg)) return Fail("\"" + action + "\" takes a text");
    label_ += " (" + action + " " + arg->valuestring + ")";
    if (action == "create") return Create(arg->valuestring, step);
    if (action == "on") return On(arg->valuestring, step);
    return Member(action, arg->valuestring, step);
  }

  static std::string AsName(const cJSON* step) {
    const cJSON* as = cJSON_GetObjectItemCaseSensitive(step, "as");
    return cJSON_IsString(as) ? as->valuestring : "";
  }

  bool CheckAs(const cJSON* step) {
    const cJSON* as = cJSON_GetObjectItemCaseSensitive(step, "as");
    if (as == nullptr) return true;
    if (!cJSON_IsString(as) || !ValidName(as->valuestring)) {
      return Fail("\"as\" takes a variable name (letters, digits and _)");
    }
    return true;
  }

  static bool ValidName(std::string_view n) {
    if (n.empty()) return false;
    for (char c : n) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
  }

  // A JSON value as a script value; "$name" reads a variable.
  bool Value(const cJSON* v, ScriptValue* out) {
    if (cJSON_IsNull(v)) {
      *out = ScriptValue();
    } else if (cJSON_IsBool(v)) {
      *out = ScriptValue::Boolean(cJSON_IsTrue(v));
    } else if (cJSON_IsNumber(v)) {
      const double d = v->valuedouble;
      if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) {
        *out = ScriptValue::Long(static_cast<std::int32_t>(d));
      } else {
        *out = ScriptValue::Double(d);
      }
    } else if (cJSON_IsString(v)) {
      const std::string s = v->valuestring;
      if (s.size() > 1 && s[0] == '$' && s[1] == '$') {
        *out = ScriptValue(s.substr(1));  // "$$" stands for a literal "$"
      } else if (!s.empty() && s[0] == '$') {
        auto it = vars_.find(s.substr(1));
        if (it == vars_.end()) return Fail("unknown variable " + s);
        *out = it->second;
      } else {
        *out = ScriptValue(s);
      }
    } else {
      return Fail("values are numbers, texts, true, false or null");
    }
    return true;
  }

  bool EnsureLibrary() {
    if (host_ != nullptr) return true;
    std::string path = options_.library;
    if (path.empty()) {
      namespace fs = std::filesystem;
      const fs::path dir = fs::path(options_.program).parent_path();
      // Beside the program, in its parent, or where the build tree puts the
      // module (build/module beside build/tools).
      for (const fs::path& candidate :
           {dir / kLibraryName, dir.parent_path() / kLibraryName, dir.parent_path() / "module" / kLibraryName}) {
        std::error_code ec;
        if (fs::exists(candidate, ec)) {
          path = candidate.string();
          break;
        }
      }
      if (path.empty()) {
        return Fail(Str(kLibraryName) + " not found beside " + options_.program +
                    ", in its parent directory or in module/ there; build it or give --library PATH");
      }
    }
    auto host = std::make_unique<ScriptHost>();
    ScriptError error;
    if (host->Load(path, 0, &error) != 0) return Fail("cannot load the library: " + error.Describe());
    host_ = std::move(host);
    return true;
  }

  // The call's arguments. A variable given for a by-reference parameter of
  // `method` need not be there yet: it starts Empty and receives the value
  // the call gives it, as a script's own variable would.
  bool Arguments(const cJSON* step, std::vector<ScriptValue>* args, std::vector<std::string>* sources,
                 const MemberInfo* method = nullptr) {
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(step, "args");
    if (list == nullptr) return true;
    if (!cJSON_IsArray(list)) return Fail("\"args\" takes an array");
    std::span<const std::uint32_t> params;
    if (method != nullptr) params = method->paramTypes();
    for (const cJSON* a = list->child; a != nullptr; a = a->next) {
      const bool isVar = cJSON_IsString(a) && a->valuestring[0] == '$' && a->valuestring[1] != '$';
      const std::size_t at = args->size();
      const bool byRef = at < params.size() && RsxWordByRef(params[at]);
      ScriptValue v;
      if (!(isVar && byRef && !vars_.contains(a->valuestring + 1)) && !Value(a, &v)) return false;
      args->push_back(std::move(v));
      sources->push_back(isVar ? std::string(a->valuestring + 1) : std::string());
    }
    return true;
  }

  // The result of a library call: fine, an expected error, or the failure.
  bool Outcome(const CallResult& r, const cJSON* step) {
    if (!handlerFailure_.empty()) return Fail(std::exchange(handlerFailure_, {}));
    const cJSON* expected = cJSON_GetObjectItemCaseSensitive(step, "error");
    if (expected != nullptr && !cJSON_IsNumber(expected) && !cJSON_IsTrue(expected)) {
      return Fail("\"error\" takes a script error code or true");
    }
    if (r.ok()) {
      if (expected == nullptr) return true;
      return Fail("expected " +
                  (cJSON_IsNumber(expected) ? "error " + std::to_string(expected->valueint) : std::string("an error")) +
                  ", but the call succeeded");
    }
    // The runtime's own refusals (unknown names, wrong arguments) are faults of the script.
    if (r.error.source == ScriptError::Source::Host || expected == nullptr) return Fail(r.error.Describe());
    if (cJSON_IsNumber(expected) && expected->valueint != r.error.code) {
      return Fail("expected error " + std::to_string(expected->valueint) + ", got " + r.error.Describe());
    }
    out_ << "expected " << r.error.Describe() << "\n" << std::flush;
    return true;
  }

  bool Create(const std::string& className, const cJSON* step) {
    std::vector<ScriptValue> args;
    std::vector<std::string> sources;
    if (!CheckAs(step) || !Arguments(step, &args, &sources) || !EnsureLibrary()) return false;
    CallResult r = host_->Create(className, std::move(args));
    if (!Outcome(r, step)) return false;
    if (r.ok() && options_.progress) ShowProgressOf(r.value);
    if (r.ok() && !AsName(step).empty()) Keep(AsName(step), std::move(r.value));
    return true;
  }

  static bool IsCollection(const ScriptValue& v) {
    return v.kind() == ValueKind::Object && v.object().classInfo() != nullptr &&
           v.object().classInfo()->name == "KeldoCollection";
  }

  // A collection raises ActOnResult for each document its document exports
  // take: how many of its documents, redrawn on one line of the error
  // stream per call at most every progressEveryMs.
  void ShowProgressOf(const ScriptValue& made) {
    if (!IsCollection(made)) return;
    host_->BindEvent(made.object(), "ActOnResult", [this](void*, std::uint32_t, std::span<RsxValue>) {
      ++documentsTaken_;
      if (Clock::now() - lastDrawn_ >= std::chrono::milliseconds(options_.progressEveryMs)) DrawProgress();
      return RsxStatus{0};
    });
  }

  // The call about to run: the documents its collection holds.
  void BeginProgress(const ScriptValue& target) {
    documentsTaken_ = documentsDrawn_ = documentsTotal_ = 0;
    lastDrawn_ = Clock::now();
    if (!options_.progress || !IsCollection(target)) return;
    double count = 0;
    if (CallResult r = host_->Get(target.object(), "Count"); r.ok() && r.value.ToNumber(&count) && count > 0)
      documentsTotal_ = static_cast<std::size_t>(count);
  }

  void DrawProgress() {
    err_ << "\r" << callLabel_ << ": " << documentsTaken_;
    if (documentsTotal_ > 0) err_ << " of " << documentsTotal_;
    err_ << (documentsTaken_ == 1 && documentsTotal_ <= 1 ? " document" : " documents") << std::flush;
    documentsDrawn_ = documentsTaken_;
    lastDrawn_ = Clock::now();
  }

  // Ends the progress line of a call that showed one, with its last count.
  void EndProgress() {
    if (documentsTaken_ == 0) return;
    if (documentsDrawn_ != documentsTaken_) DrawProgress();
    err_ << "\n" << std::flush;
    documentsTaken_ = 0;
  }

  bool Member(const std::string& action, const std::string& target, const cJSON* step) {
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
      return Fail("\"" + action + "\" takes \"variable.Member\"");
    }
    const std::string var = target.substr(0, dot);
    const std::string member = target.substr(dot + 1);
    auto it = vars_.find(var);
    if (it == vars_.end()) return Fail("unknown variable " + var);
    if (it->second.kind() != ValueKind::Object) return Fail(var + " does not hold an object");
    if (!CheckAs(step) || !EnsureLibrary()) return false;
    const ObjectRef object = it->second.object();
    const std::string as = AsName(step);
    const ClassInfo* cls = object.classInfo();
    if (action == "get") {
      CallResult r = host_->Get(object, member);
      if (!Outcome(r, step)) return false;
      if (!r.ok()) return true;
      const PropertyInfo* p = cls != nullptr ? cls->FindProperty(member) : nullptr;
      const bool boolean = p != nullptr && MemberIsBoolean(cls->name, p->name);
      if (as.empty()) {
        out_ << target << " = " << Shown(r.value, boolean) << "\n" << std::flush;
      } else {
        Keep(as, std::move(r.value), boolean);
      }
      return true;
    }
    if (action == "set") {
      const cJSON* value = cJSON_GetObjectItemCaseSensitive(step, "value");
      if (value == nullptr) return Fail("\"set\" needs a \"value\"");
      ScriptValue v;
      if (!Value(value, &v)) return false;
      return Outcome(host_->Set(object, member, v), step);
    }
    std::vector<ScriptValue> args;
    std::vector<std::string> sources;
    const MemberInfo* m = cls != nullptr ? cls->FindMethod(member) : nullptr;
    if (!Arguments(step, &args, &sources, m)) return false;
    callLabel_ = target;
    BeginProgress(it->second);
    CallResult r = host_->Call(object, member, args);
    EndProgress();
    if (!Outcome(r, step)) return false;
    // By-reference arguments given as variables receive the new values.
    if (m != nullptr) {
      const auto params = m->paramTypes();
      for (std::size_t i = 0; i < args.size() && i < params.size(); ++i) {
        if (!sources[i].empty() && RsxWordByRef(params[i])) Keep(sources[i], args[i]);
      }
    }
    if (r.ok() && !as.empty()) Keep(as, std::move(r.value), m != nullptr && MemberIsBoolean(cls->name, m->name));
    return true;
  }

  // On Event <name> From <object>: while the event is raised the handler's
  // steps run with its arguments as variables of their names; "answer"
  // then assigns by-reference arguments. A failing step fails the call
  // that raised the event.
  bool On(const std::string& target, const cJSON* step) {
    const std::size_t dot = target.find('.');
    auto it = dot != std::string::npos ? vars_.find(target.substr(0, dot)) : vars_.end();
    if (it == vars_.end() || it->second.kind() != ValueKind::Object) {
      return Fail("\"on\" takes \"variable.Event\" of an object variable");
    }
    const cJSON* steps = cJSON_GetObjectItemCaseSensitive(step, "steps");
    const cJSON* answer = cJSON_GetObjectItemCaseSensitive(step, "answer");
    if (steps != nullptr && !cJSON_IsArray(steps)) return Fail("\"steps\" of an \"on\" step takes an array of steps");
    if (answer != nullptr && !cJSON_IsObject(answer)) {
      return Fail("\"answer\" takes an object of argument names and values");
    }
    const ObjectRef object = it->second.object();
    const ClassInfo* cls = object.classInfo();
    const MemberInfo* event = nullptr;
    for (std::size_t i = 0; cls != nullptr && i < cls->events.size(); ++i) {
      if (AsciiEqualNoCase(cls->events[i].name, target.substr(dot + 1))) event = &cls->events[i];
    }
    if (event == nullptr) {
      return Fail(target.substr(dot + 1) + " is no event of " + (cls != nullptr ? cls->name : "the object"));
    }
    const std::string label = label_;
    const std::vector<std::string> names = event->paramNames;
    const auto handler = [this, steps, answer, names, label](void*, std::uint32_t, std::span<RsxValue> args) {
      const std::string outer = std::exchange(label_, label);
      const bool done = Handle(steps, answer, names, args);
      if (!done && handlerFailure_.empty()) handlerFailure_ = "in the handler of " + label + ": " + failure_;
      label_ = outer;
      return RsxStatus{0};
    };
    const Status s = host_->BindEvent(object, event->name, handler);
    if (s != 0) return Fail("cannot handle " + target + ": " + Str(StatusTextView(s)));
    return true;
  }

  bool Handle(const cJSON* steps, const cJSON* answer, const std::vector<std::string>& names,
              std::span<RsxValue> args) {
    for (std::size_t i = 0; i < args.size() && i < names.size(); ++i) {
      if (ValidName(names[i])) Keep(names[i], host_->EventArgumentValue(args[i]));
    }
    std::size_t index = 0;
    const std::string label = label_;
    for (const cJSON* s = steps != nullptr ? steps->child : nullptr; s != nullptr; s = s->next) {
      label_ = label + ", its step " + std::to_string(++index);
      if (!Step(s)) return false;
    }
    label_ = label;
    for (const cJSON* a = answer != nullptr ? answer->child : nullptr; a != nullptr; a = a->next) {
      std::size_t i = 0;
      while (i < names.size() && !AsciiEqualNoCase(names[i], a->string)) ++i;
      if (i >= args.size() || !RsxIsByRef(args[i])) {
        return Fail("answer " + Str(a->string) + ": no by-reference argument of the event");
      }
      ScriptValue v;
      if (!Value(a, &v)) return false;
      if (Status s = host_->AnswerEventArgument(args[i], v); s != 0) {
        return Fail("answer " + Str(a->string) + ": " + Str(StatusTextView(s)));
      }
    }
    return true;
  }

  bool Document(const cJSON* desc, const std::string& as) {
    label_ += " (document)";
    if (!cJSON_IsObject(desc)) return Fail("\"document\" takes an object");
    const cJSON* db = nullptr;
    const cJSON* create = nullptr;
    const cJSON* note = nullptr;
    const cJSON* items = nullptr;
    const cJSON* noteClass = nullptr;
    const cJSON* file = nullptr;
    for (const cJSON* k = desc->child; k != nullptr; k = k->next) {
      const std::string key = k->string;
      if (key == "class") {
        noteClass = k;
      } else if (key == "file") {
        file = k;
      } else if (key == "db") {
        db = k;
      } else if (key == "create") {
        create = k;
      } else if (key == "note") {
        note = k;
      } else if (key == "items") {
        items = k;
      } else {
        return Fail("unknown key \"" + key + "\" (db, create, note, class, items, file)");
      }
    }
    if (!cJSON_IsString(db) || db->valuestring[0] == '\0') return Fail("\"db\" takes a database path");
    const bool creating = cJSON_IsTrue(create);
    if (creating == (note != nullptr)) return Fail("give either \"create\": true or \"note\": ID");
    if (items != nullptr && !cJSON_IsObject(items)) return Fail("\"items\" takes an object of names and values");
    std::uint16_t classId = 0;
    if (noteClass != nullptr && (!creating || !cJSON_IsString(noteClass) ||
                                 !HostDocuments::ClassOf(noteClass->valuestring, &classId))) {
      return Fail("\"class\" takes document, form, view or icon, for a new note");
    }
    if (file != nullptr && !cJSON_IsString(file)) return Fail("\"file\" takes the text of the file data");
    if (!as.empty() && !ValidName(as)) return Fail("\"as\" takes a variable name (letters, digits and _)");

    ScriptValue id;
    double n = 0;
    if (!creating) {
      if (!Value(note, &id)) return false;
      if (!id.ToNumber(&n) || n < 1 || n > 4294967295.0 || n != std::floor(n)) return Fail("\"note\" takes a note id");
    }
    // Only a new document makes its database; an existing one is looked for.
    DbHandle dbh = 0;
    if (Status s = docs_.OpenDatabase(db->valuestring, creating, &dbh); s != 0) {
      return Fail("cannot open " + Str(db->valuestring) + ": " + Str(StatusTextView(s)) + " (" + std::to_string(s) + ")");
    }
    NoteHandle nh = 0;
    if (creating) {
      if (Status s = docs_.CreateNote(dbh, &nh); s != 0) return Fail("cannot create a document: " + Str(StatusTextView(s)));
    } else if (Status s = docs_.OpenNote(dbh, static_cast<NoteId>(n), &nh); s != 0) {
      return Fail("cannot open note " + id.ToText() + " of " + Str(db->valuestring) + ": " + Str(StatusTextView(s)));
    }
    if (classId != 0) {
      if (Status s = docs_.SetClass(nh, classId); s != 0) return Fail("cannot set the class: " + Str(StatusTextView(s)));
    }
    if (items != nullptr && !Items(nh, items)) return false;
    if (file != nullptr) {
      if (Status s = docs_.SetFileData(nh, file->valuestring); s != 0) {
        return Fail("cannot write the file data: " + Str(StatusTextView(s)));
      }
    }
    if (!as.empty()) Keep(as, ScriptValue::Long(static_cast<std::int32_t>(nh)));
    return true;
  }

  bool Items(NoteHandle nh, const cJSON* items) {
    for (const cJSON* it = items->child; it != nullptr; it = it->next) {
      const std::string name = it->string;
      Status s = 0;
      if (cJSON_IsString(it)) {
        s = docs_.SetText(nh, name, it->valuestring);
      } else if (cJSON_IsNumber(it)) {
        s = docs_.SetNumber(nh, name, it->valuedouble);
      } else if (cJSON_IsArray(it)) {
        for (const cJSON* e = it->child; e != nullptr && s == 0; e = e->next) {
          if (!cJSON_IsString(e)) return Fail("item " + name + ": a list holds texts");
          s = docs_.AppendTextEntry(nh, name, e->valuestring);
        }
      } else {
        return Fail("item " + name + ": a text, a number or a list of texts");
      }
      if (s != 0) return Fail("cannot write item " + name + ": " + Str(StatusTextView(s)));
    }
    return true;
  }

  bool Save(const cJSON* target, const std::string& as, const cJSON* unid) {
    if (!cJSON_IsString(target)) return Fail("\"save\" takes the name of a document variable");
    label_ += " (save " + Str(target->valuestring) + ")";
    auto it = vars_.find(target->valuestring);
    // Any value may be in the variable: only a whole number in the range
    // of handles is taken for one.
    double n = 0;
    if (it == vars_.end() || !it->second.ToNumber(&n) || !(n >= 1 && n <= 4294967295.0) || n != std::floor(n) ||
        !docs_.OwnsNote(static_cast<NoteHandle>(n))) {
      return Fail(Str(target->valuestring) + " is not a document of this script");
    }
    if (!as.empty() && !ValidName(as)) return Fail("\"as\" takes a variable name (letters, digits and _)");
    if (unid != nullptr && (!cJSON_IsString(unid) || !ValidName(unid->valuestring))) {
      return Fail("\"unid\" takes a variable name (letters, digits and _)");
    }
    NoteId id = 0;
    if (Status s = docs_.Save(static_cast<NoteHandle>(n), &id); s != 0) {
      const NoteHandle note = static_cast<NoteHandle>(n);
      std::string which = "note " + std::to_string(NoteGetId(note));
      if (NoteGetId(note) == 0) which = "a new document";
      return Fail("cannot save " + which + " in " + docs_.DatabaseOf(note) + ": " + Str(StatusTextView(s)) + " (" +
                  std::to_string(s) + ")");
    }
    if (!as.empty()) Keep(as, ScriptValue::Long(static_cast<std::int32_t>(id)));
    if (unid != nullptr) Keep(unid->valuestring, ScriptValue(HostDocuments::UniversalId(static_cast<NoteHandle>(n))));
    return true;
  }

  // A variable's value, and whether it came from a member that answers
  // True or False.
  void Keep(const std::string& name, ScriptValue value, bool boolean = false) {
    vars_[name] = std::move(value);
    if (boolean) {
      booleans_.insert(name);
    } else {
      booleans_.erase(name);
    }
  }

  // A value as the script's language writes it: True and False for a
  // Boolean, which the runtime carries as the Integer -1 or 0.
  static std::string Shown(const ScriptValue& v, bool boolean) {
    if (boolean && v.kind() == ValueKind::Integer && (v.integer() == -1 || v.integer() == 0)) {
      return v.integer() != 0 ? "True" : "False";
    }
    return v.ToText();
  }

  bool Print(const cJSON* what) {
    label_ += " (print)";
    std::string line;
    auto add = [&](const cJSON* v) {
      ScriptValue sv;
      if (!Value(v, &sv)) return false;
      const bool variable = cJSON_IsString(v) && v->valuestring[0] == '$' && v->valuestring[1] != '$';
      const bool boolean = cJSON_IsBool(v) || (variable && booleans_.contains(v->valuestring + 1));
      if (!line.empty()) line += ' ';
      line += Shown(sv, boolean);
      return true;
    };
    if (cJSON_IsArray(what)) {
      for (const cJSON* v = what->child; v != nullptr; v = v->next) {
        if (!add(v)) return false;
      }
    } else if (!add(what)) {
      return false;
    }
    out_ << line << "\n" << std::flush;  // a reader at the other end of a pipe sees each line as it comes
    return true;
  }

  std::string name_;
  const HostOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  std::string label_;
  std::string failure_;
  HostDocuments docs_;
  std::map<std::string, ScriptValue> vars_;
  std::set<std::string> booleans_;  // variables that hold a True or False
  using Clock = std::chrono::steady_clock;
  std::string callLabel_;            // the call running, for its progress line
  std::size_t documentsTaken_ = 0;   // documents the running call's export took
  std::size_t documentsDrawn_ = 0;   // the count its line shows
  std::size_t documentsTotal_ = 0;   // the documents of its collection (0: unknown)
  Clock::time_point lastDrawn_;
  std::vector<std::string> settings_;
  std::string handlerFailure_;  // the first failing step of an event handler, for the call that raised it
  std::unique_ptr<ScriptHost> host_;
};

// "line L, column C" of a position in the text.
std::string Position(std::string_view text, std::size_t at) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the script holds a NUL character, raw or as the escape \u0000;
// npos when it holds none. Texts reach the library as C strings, so such a
// text would be cut short there.
std::size_t NulCharacterAt(std::string_view text) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return i;
    if (c == '"') {
      inString = !inString;
    } else if (inString && c == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == 'u' && text.substr(i + 2, 4) == "0000") return i;
      ++i;  // the escaped character is not a quote or a backslash of its own
    }
  }
  return std::string_view::npos;
}

}  // namespace

int RunHostScript(std::string_view name, std::string_view text, const HostOptions& options, std::ostream& out,
                  std::ostream& err) {
  const char* end = nullptr;
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(
      cJSON_ParseWithLengthOpts(text.data(), text.size(), &end, false), cJSON_Delete);
  if (root == nullptr) {
    const std::size_t at = end != nullptr ? static_cast<std::size_t>(end - text.data()) : 0;
    err << "vorta: " << name << ": not valid JSON at " << Position(text, at) << "\n";
    return 1;
  }
  // One JSON value is the script: anything but white space after it is a
  // malformed script, not a part to skip.
  if (const std::size_t at = text.find_first_not_of(" \t\r\n", static_cast<std::size_t>(end - text.data()));
      at != std::string_view::npos) {
    err << "vorta: " << name << ": text after the script's JSON value at " << Position(text, at) << "\n";
    return 1;
  }
  if (const std::size_t at = NulCharacterAt(text); at != std::string_view::npos) {
    err << "vorta: " << name << ": a text holds a NUL character at " << Position(text, at)
        << "; texts cannot carry it to the library, so the script is not run\n";
    return 1;
  }
  if (!options.dataDir.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(options.dataDir, ec) && !std::filesystem::is_directory(options.dataDir, ec)) {
      err << "vorta: the data directory " << options.dataDir << " is a file, not a folder\n";
      return 1;
    }
    SetDataDirectory(options.dataDir);
  }
  Runner runner(name, options, out, err);
  return runner.Run(root.get());
}

int HostMain(std::string_view program, std::span<const std::string_view> args, std::ostream& out,
             std::ostream& err) {
  HostOptions options;
  options.program = std::string(program);
  options.progress = isatty(STDERR_FILENO) != 0;
  std::string script;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
    if (a == "--progress") {
      options.progress = true;
      continue;
    }
    if (a == "--library" || a == "--data") {
      if (i + 1 >= args.size()) {
        err << "vorta: " << a << " needs a value\n" << "Try 'vorta --help'.\n";
        return 2;
      }
      (a == "--library" ? options.library : options.dataDir) = std::string(args[++i]);
    } else if (!a.empty() && a[0] == '-') {
      err << "vorta: unknown option " << a << "\nTry 'vorta --help'.\n";
      return 2;
    } else if (!script.empty()) {
      err << "vorta: one script at a time\nTry 'vorta --help'.\n";
      return 2;
    } else {
      script = std::string(a);
    }
  }
  if (script.empty()) {
    err << "vorta: no script given\nTry 'vorta --help'.\n";
    return 2;
  }
  options.scriptDir = std::filesystem::path(script).parent_path().string();
  std::ifstream file(script, std::ios::binary);
  const int reason = errno;
  if (!file || std::filesystem::is_directory(script)) {
    err << "vorta: cannot read " << script << ": " << (file ? "it is a folder" : std::strerror(reason)) << "\n";
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return RunHostScript(script, text.str(), options, out, err);
}

}  // namespace vorta
