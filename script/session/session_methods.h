// The session's member bodies and what they share with the batch run of
// the item class (which sits above this layer and fills the hook below).
#pragma once

#include <cstdint>

#include "foundation/base/member_ids.h"
#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

struct KeldoSession;
class RSXBase;

// The text of a string argument (mode 2, whole string), given back to the
// runtime when the holder ends. Null when the argument is missing or is
// not a string.
class ScriptArgText {
 public:
  ScriptArgText(KeldoSession* session, RsxMethodCall* call, std::uint16_t index);
  ~ScriptArgText();
  ScriptArgText(const ScriptArgText&) = delete;
  ScriptArgText& operator=(const ScriptArgText&) = delete;
  const char* get() const { return text_; }
  bool present() const { return text_ != nullptr; }

 private:
  RsxContext* context_ = nullptr;
  char* text_ = nullptr;
};

// Stores `text` as a String in element 0 of the call.
void SetStringResult(KeldoSession* session, RsxMethodCall* call, const char* text, std::uint32_t length);

// The version the calling script was compiled under, divided by 1000, and
// the library's version: the values of CompiledVersion and Version.
double GetCompiledVersion();
double GetLibraryVersion();

// The session's batch item (null: none).
void SetBatchItem(KeldoSession* session, RSXBase* item);

// The body of BatchBackend lives with the item class, which installs it;
// without it the method is not dispatched.
using SessionMethodBody = void (*)(KeldoSession* session, RsxMethodCall* call);
void InstallBatchBackend(SessionMethodBody body);
// RenderingImproved counts with the record layer; the item layer installs
// its body the same way.
void InstallRenderingImproved(SessionMethodBody body);

// Layers above keep per-session state of their own; each installs a release
// that the session's end calls, after its objects are gone. Releases run
// newest first, so an upper layer lets go before the layers it builds on.
// Installing a release twice keeps one; a null hook is ignored.
using SessionEndHook = void (*)(KeldoSession* session);
void InstallSessionEndHook(SessionEndHook hook);
void RunSessionEndHook(KeldoSession* session);

}  // namespace vorta
