/*
 * Holds one process-wide set of hooks, built on first use.
 */
#include "talvok/gpu/draw_hooks.h"

namespace talvok {

DrawHooks& draw_hooks() {
  static DrawHooks hooks;
  return hooks;
}

void reset_draw_hooks() { draw_hooks() = DrawHooks{}; }

}  // namespace talvok
