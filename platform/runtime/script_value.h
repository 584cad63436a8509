// Script values as the host side of the runtime sees them: ScriptValue (one
// value of a script variable), ObjectRef (a variable that holds an object),
// ScriptError (an error as a value) and CallResult.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace vorta {

struct HostInstance;  // the host's record of one object (script_host.cpp)
struct ClassInfo;

// A script variable holding an object. Each counted ObjectRef stands for one
// reference of the script: making or copying one sends add-reference to the
// object, dropping it sends release. Refs the runtime lends (event arguments)
// are not counted; a copy of one is. A ref outlives its object safely: once
// the object ended (or its host did), it sends nothing and alive() is false.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const ObjectRef& other);
  ObjectRef& operator=(const ObjectRef& other);
  ObjectRef(ObjectRef&& other) noexcept;
  ObjectRef& operator=(ObjectRef&& other) noexcept;
  ~ObjectRef();

  bool null() const { return inst_ == nullptr; }
  bool alive() const;
  void* instance() const;
  const ClassInfo* classInfo() const;
  std::string_view className() const;  // "" when the class is unknown
  void reset();

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.instance() == b.instance(); }

 private:
  friend struct HostImpl;
  ObjectRef(std::shared_ptr<HostInstance> inst, bool counted);

  std::shared_ptr<HostInstance> inst_;
  bool counted_ = false;
};

enum class ValueKind : std::uint8_t { Empty, Integer, Long, Single, Double, Date, String, Object };

// A Date: days since 30 December 1899, the time of day as the fraction.
struct DateValue {
  double serial = 0;
  friend bool operator==(const DateValue&, const DateValue&) = default;
};

class ScriptValue {
 public:
  ScriptValue() = default;
  ScriptValue(std::int32_t n) : v_(n) {}  // Long
  ScriptValue(double d) : v_(d) {}        // Double
  ScriptValue(std::string s) : v_(std::move(s)) {}
  ScriptValue(const char* s) : v_(std::string(s)) {}
  ScriptValue(std::string_view s) : v_(std::string(s)) {}
  ScriptValue(ObjectRef o) : v_(std::move(o)) {}

  static ScriptValue Integer(std::int16_t n) { return ScriptValue(Tag{}, n); }
  static ScriptValue Boolean(bool b) { return Integer(b ? -1 : 0); }
  static ScriptValue Long(std::int32_t n) { return ScriptValue(n); }
  static ScriptValue Single(float f) { return ScriptValue(Tag{}, f); }
  static ScriptValue Double(double d) { return ScriptValue(d); }
  static ScriptValue Date(double serial) { return ScriptValue(Tag{}, DateValue{serial}); }

  ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
  bool empty() const { return kind() == ValueKind::Empty; }
  std::int16_t integer() const { return Get<std::int16_t>(); }
  std::int32_t longValue() const { return Get<std::int32_t>(); }
  float single() const { return Get<float>(); }
  double real() const { return Get<double>(); }
  double date() const { return Get<DateValue>().serial; }
  const std::string& text() const;
  const ObjectRef& object() const;

  // Numeric kinds (and Date) as a double; numeric text is parsed too.
  bool ToNumber(double* out) const;
  // Printing form: numbers in decimal, dates "YYYY-MM-DD HH:MM:SS", strings
  // as they are, objects "<ClassName>" ("Nothing" for none), Empty "".
  std::string ToText() const;

  friend bool operator==(const ScriptValue& a, const ScriptValue& b) { return a.v_ == b.v_; }

 private:
  struct Tag {};
  template <typename T>
  ScriptValue(Tag, T value) : v_(value) {}
  template <typename T>
  T Get() const {
    const T* p = std::get_if<T>(&v_);
    return p != nullptr ? *p : T{};
  }

  std::variant<std::monostate, std::int16_t, std::int32_t, float, double, DateValue, std::string, ObjectRef> v_;
};

// An error seen by the script side of a call.
struct ScriptError {
  enum class Source : std::uint8_t {
    None,    // no error
    Script,  // the module raised a script error (code and text as raised)
    Answer,  // the module answered the message with a non-zero status
    Host,    // the runtime refused the call (code: a runtime status)
  };
  Source source = Source::None;
  std::int32_t code = 0;
  std::string text;

  bool raised() const { return source != Source::None; }
  // "error 20027: text" for script errors; "answer 1" for answers; the text
  // for the runtime's own.
  std::string Describe() const;
};

struct CallResult {
  ScriptValue value;
  ScriptError error;
  bool ok() const { return !error.raised(); }
};

// Date serials from and to their parts (proleptic Gregorian calendar).
double DateSerialFromParts(int year, int month, int day, int hour, int minute, int second);
void DateSerialToParts(double serial, int* year, int* month, int* day, int* hour, int* minute, int* second);

}  // namespace vorta
