// The value buffer of the option readers: the session's option value buffer
// when a session is given, else a buffer of its own.
#pragma once

#include <cstdlib>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/text/ascii_case.h"

namespace vorta {

class OptionReader {
 public:
  OptionReader(KeldoSession* session, const char* options) : options_(options), value_(own_) {
    // The session's buffer serves unless the options themselves live in it.
    if (session != nullptr &&
        !(options >= session->WorkText && options < session->WorkText + kSessionTextSize)) {
      value_ = session->WorkText;
    }
  }

  // True when the option is present; its value is then value().
  bool Get(const char* name) { return options_ && GetOption(options_, name, value_) != 0; }
  const char* value() const { return value_; }
  bool Is(const char* word) const { return AsciiEqualNoCase(value_, word); }
  bool StartsWith(const char* word) const { return AsciiStartsWithNoCase(value_, word); }
  double Number() const { return std::strtod(value_, nullptr); }
  long Whole() const { return std::strtol(value_, nullptr, 10); }

 private:
  const char* options_;
  char* value_;
  char own_[kOptionValueMax + 1] = {};
};

}  // namespace vorta
