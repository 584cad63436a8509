// Filling a hooks record: a later module hands in only the entries it has,
// and the rest keep their failing defaults.
#pragma once

namespace vorta {

template <typename Fn>
void TakeHook(Fn& slot, Fn given) {
  if (given != nullptr) slot = given;
}

}  // namespace vorta
