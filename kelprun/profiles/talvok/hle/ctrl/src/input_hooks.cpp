/*
 * Keeps one shared hook set that a reset returns to defaults.
 */
#include "talvok/ctrl/input_hooks.h"

namespace talvok {

InputHooks& input_hooks() {
  static InputHooks hooks;
  return hooks;
}

void reset_input_hooks() { input_hooks() = InputHooks{}; }

}  // namespace talvok
