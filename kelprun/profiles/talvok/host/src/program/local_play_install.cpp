/*
 * Puts local multiplayer and its colours in their starting state, then connects them to the pad
 * input, the frame steps and the host's feature hooks. The resets come before any hook is set, so
 * no hook installed here can show state from before them.
 */
#include "talvok/host/local_play_install.h"

#include "talvok/ctrl/input_hooks.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/local_play/local_players.h"
#include "talvok/local_play/royale_colours.h"
#include "talvok/merge/merge_patches.h"

namespace talvok {

void install_local_play() {
  reset_local_players();
  reset_royale_colours();
  set_royale_full_models(battle_royale_full_models());
  input_hooks().local_pad_override = local_pad_override;
  // Both parts share one frame step, with the players handled before the colours.
  set_frame_step(FrameStepName::local_play, [](kelprun::Runtime& runtime, const ShownFramebuffer&) {
    local_multiplayer_frame(runtime);
    local_colours_frame(runtime);
  });
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.local_assignment_wanted = local_assignment_wanted;
  hooks.online_lobby_wanted = online_lobby_wanted;
  // The assignment screen writes its own lines of backing out and of the players.
  hooks.leave_local_assignment = back_out_of_assignment;
  hooks.apply_local_assignment = take_players_from_screen;
  hooks.royale_colour_state = [] {
    const RoyaleColoursView view = local_colours_view();
    // The colours start at zero in the braces and are then converted to int one by one, four in
    // all.
    RoyaleColourState state{view.screen_shown, view.row, {}, view.counts};
    for (std::size_t n = 0; n < 4; ++n) state.colour[n] = static_cast<int>(view.colour[n]);
    return state;
  };
}

}  // namespace talvok
