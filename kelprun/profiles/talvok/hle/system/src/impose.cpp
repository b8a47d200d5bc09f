/*
 * Lets the game read and set the language and confirm button held in the shared SystemState.
 * Values set here are also what the system-parameter reads return for ids 8 and 9.
 */
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

namespace {

// A bad address is skipped without an error, so one output can be written while the other is not.
void store_if_valid(Runtime& runtime, u32 address, u32 value) {
  if (runtime.memory.in_range(address, 4)) runtime.memory.store32(address, value);
}

void get_language_and_button(Runtime& runtime, AllegrexContext& ctx) {
  const SystemState& s = system_state();
  store_if_valid(runtime, ctx.a0(), s.language);
  store_if_valid(runtime, ctx.a1(), s.confirm_button);
  ctx.v0() = 0;
}

void set_language_and_button(Runtime&, AllegrexContext& ctx) {
  SystemState& s = system_state();
  s.language = ctx.a0();
  s.confirm_button = ctx.a1();
  ctx.v0() = 0;
}

}  // namespace

void install_impose(Runtime& runtime) {
  kelprun::register_hle(runtime, "sceImpose", 0x24FD7BCF, get_language_and_button);
  kelprun::register_hle(runtime, "sceImpose", 0x36AA6E91, set_language_and_button);
}

}  // namespace talvok
