// The argument records of one raised chunk event (script/session/event_args.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "richtext/chunk/object/rtchunk.h"
#include "script/session/event_args.h"

namespace vorta {

// The chunk's events keep answers in its result slots.
class EventArguments : public ScriptEventArguments {
 public:
  EventArguments(KeldoRTChunk* chunk, std::size_t count) : ScriptEventArguments(chunk, count), chunk_(chunk) {}

  // The answer into result slot `slot` (the slot takes the runtime's text).
  void IntoSlot(std::size_t i, int slot) {
    char* text = TakeText(i);
    if (text != nullptr) SetResultSlotFromRuntime(chunk_, slot, text);
  }

 private:
  KeldoRTChunk* chunk_;
};

}  // namespace vorta
