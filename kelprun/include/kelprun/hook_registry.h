#pragma once
#include <utility>

namespace kelprun {

// The process-wide table of calls of type `Calls` (a struct of std::function members, or an
// array of them) through which a service reaches the features above it. The owners fill it at
// start-up; an empty call stands for the feature being absent, and reset empties them all
// (tests, a new run). One table per type, so each service's table is named by its type.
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
