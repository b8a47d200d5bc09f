#pragma once
#include <utility>

namespace kelprun {

// The process-wide table of calls of type `Calls` (a struct of std::function members)
// through which a service reaches the features above it. The owners fill it at
// start-up; an empty call stands for the feature being absent, and reset empties them all
// (tests, a new run). There is one table per type, so `Calls` must be a type of the service's
// own (a struct), never a bare std::function or array another service could share.
template <class Calls>
struct HookRegistry {
  static Calls& calls() {
    static Calls table;
    return table;
  }
  static void set(Calls table) { calls() = std::move(table); }
  static void reset() { calls() = Calls{}; }
};

}  // namespace kelprun
