#include "talvok/host/guest_call_hooks.h"

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/determinism/determinism.h"
#include "talvok/local_play/local_players.h"
#include "talvok/local_play/royale_colours.h"
#include "talvok/merge/merge_patches.h"
#include "talvok/replay/replay.h"
#include "talvok/smart_ai/smart_ai.h"
#include "talvok/training/recorder.h"
#include "talvok/training/rounds.h"

namespace talvok {

// The data merge's model redirect comes first, then 60 Hz pacing, the recorder's watch, local
// multiplayer and its colours, then the input trace and the smart CPU; the replay and online
// input last.
void before_guest_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc,
                       kelprun::u32 depth) {
  redirect_battle_royale_models(runtime, ctx, pc);
  determinism_before_call(runtime, ctx, pc);
  watch_before_call(ctx, pc);
  local_multiplayer_before_call(runtime, ctx, pc);
  local_colours_before_call(runtime, ctx, pc);
  input_trace(pc);
  smart_ai_before_call(runtime, ctx, pc, depth);
  replay_before_call(runtime, ctx, pc);
}

// 60 Hz pacing first, then the recorder, the rounds tracker and the smart CPU; the replay and
// online input last.
void after_guest_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc,
                      kelprun::u32 depth) {
  determinism_after_call(runtime, pc);
  watch_after_call(ctx, pc, depth);
  rounds_after_call(runtime.memory);
  smart_ai_after_call(runtime, ctx, pc);
  replay_after_call(runtime, ctx, pc);
}

void install_guest_call_hooks() {
  kelprun::set_before_dispatch_hook(before_guest_call);
  kelprun::set_after_dispatch_hook(after_guest_call);
}

}  // namespace talvok
