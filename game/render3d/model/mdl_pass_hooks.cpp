/*
 * Answers a pass number with one shared do-nothing function, or null outside the listed passes.
 */
#include "render3d/model/mdl_pass_hooks.h"

namespace {

void pass_hook(ModelInstance*, int32_t) {}

}  // namespace

extern "C" {

MdlPassHook MdlPassHookFor(int32_t pass) {
  return (pass >= 0 && pass <= 7) || pass == 100 || pass == 101 ? pass_hook : nullptr;
}

}  // extern "C"
