#include "talvok/host/guest_call_hooks.h"

#include "kelprun/dispatch.h"
#include "talvok/ctrl/controller.h"
#include "talvok/determinism/determinism.h"
#include "talvok/local_play/local_players.h"
#include "talvok/local_play/royale_colours.h"
#include "talvok/merge/merge_patches.h"

namespace talvok {

// The data merge's model redirect comes first, then 60 Hz pacing, local multiplayer and its
// colours, then the input trace.
void before_guest_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc,
                       kelprun::u32) {
  redirect_battle_royale_models(runtime, ctx, pc);
  determinism_before_call(runtime, ctx, pc);
  local_multiplayer_before_call(runtime, ctx, pc);
  local_colours_before_call(runtime, ctx, pc);
  input_trace(pc);
}

// 60 Hz pacing first.
void after_guest_call(kelprun::Runtime& runtime, kelprun::AllegrexContext&, kelprun::u32 pc, kelprun::u32) {
  determinism_after_call(runtime, pc);
}

void install_guest_call_hooks() {
  kelprun::set_before_dispatch_hook(before_guest_call);
  kelprun::set_after_dispatch_hook(after_guest_call);
}

}  // namespace talvok
