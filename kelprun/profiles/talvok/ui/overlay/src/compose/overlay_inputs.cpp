#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/overlay/overlay_compositor.h"

namespace talvok {
namespace {

// The type of the absent value fixes the type of the result, which is why callers pass 0.0 or
// i64{-1} and not a bare 0 or -1.
template <class Result, class Call>
Result ask(const Call& call, Result absent) {
  return call ? call() : absent;
}

// Side 0's fighter input as the game saw it, for a spectator.
std::optional<InputHistoryEntry> spectated_input(const kelprun::GuestMemory& memory) {
  // No reading gives nullopt while the caller has already set input_source, so the history stays
  // on screen for that frame instead of being cleared.
  const std::optional<kelprun::u32> raw = fighter_raw_buttons(memory, side_active_slot(memory, 0));
  if (!raw) return std::nullopt;
  const kelprun::u32 psp = fighter_bits_to_psp(*raw);
  // Numpad digits: up is 8, down 2 and neither 5, then right adds 1 and left takes 1 away. Up with
  // right gives 9, and down with left gives 1. Up wins over down when both are held, while left
  // and right cancel out.
  const int vertical = psp & 0x10 ? 8 : psp & 0x40 ? 2 : 5;
  const int direction = vertical + (psp & 0x20 ? 1 : 0) - (psp & 0x80 ? 1 : 0);
  return InputHistoryEntry{psp, direction, 1};
}

// Needs training and nameplates_visible already set in the inputs. A spectated battle comes before
// the player's own input, so the two don't mix in one history.
void gather_input(OverlayInputs& in, const kelprun::GuestMemory& memory, const HostFeatureHooks& hooks) {
  const LiveSwitches& live = live_switches();
  if (live.spectator_input_history && ask(hooks.spectated_battle_showing, false)) {
    in.input_source = true;
    in.input = spectated_input(memory);
  } else if (live.input_display && in.training) {
    in.input_source = true;
    const kelprun::u32 buttons = host_buttons();
    const KeyboardInput& keys = keyboard_input();
    // The 1 is the count a new row starts with; push_input lengthens the newest row when the same
    // input goes on.
    in.input = InputHistoryEntry{buttons, direction_from_buttons(buttons, keys.key_stick_x, keys.key_stick_y), 1};
  }
  in.input_place = {live.recording_panel_display, in.nameplates_visible, live.frame_data_display};
}

// Needs hud_preview and spectate_watching already set in the inputs. The hooks fill the structures
// through their arguments, and the flag beside each says whether that happened. A missing hook and
// one that returns false both leave the flag false.
void gather_nameplates(OverlayInputs& in, const HostFeatureHooks& hooks) {
  NameplateInputs& n = in.nameplates;
  n.hud_preview = in.hud_preview;
  n.royale = ask(hooks.online_royale_active, false);
  n.spectating = in.spectate_watching;
  n.link_measured = hooks.netplay_link_figures && hooks.netplay_link_figures(n.link);
  for (int side = 0; side < 2; ++side) {
    n.has_side_card[side] = hooks.online_side_card && hooks.online_side_card(side, n.side_cards[side]);
  }
  for (int slot = 0; slot < 4; ++slot) {
    n.has_slot_card[slot] = hooks.royale_slot_card && hooks.royale_slot_card(slot, n.slot_cards[slot]);
  }
}

}  // namespace

OverlayInputs gather_overlay_inputs(kelprun::Runtime& runtime) {
  const kelprun::GuestMemory& memory = runtime.memory;
  const HostFeatureHooks& hooks = host_feature_hooks();
  const LiveSwitches& live = live_switches();
  OverlayInputs in;
  in.frame = gpu_frame_number();
  in.render_scale = render_scale();
  in.hide = live.hide_overlay;
  in.hud_preview = live.hud_preview;
  in.recorder = ask(hooks.recorder_status, RecorderStatus{});
  in.training = training_battle_active(memory);
  in.paused = game_pause_word(&runtime) != 0;
  in.recording_panel_display = live.recording_panel_display;
  in.spectate_watching = ask(hooks.spectate_watching, false);
  in.rollback_resimulating = ask(hooks.rollback_resimulating, false);
  in.both_slots_in_use = battle_in_progress(memory);
  in.frame_data_display = live.frame_data_display;
  in.readout = ask(hooks.frame_data_readout, FrameDataReadout{});
  in.renderer_initialised = gpu_state().frame.renderer_initialised;
  in.window_open = host_window_open();
  in.presented_fps = ask(hooks.presented_fps, 0.0);
  in.notice = live.notice;
  in.notice_end_frame = live.notice_end_frame;
  // Null pixels only ask whether there is something to draw; the drawing call comes later, from
  // compose_overlay.
  in.replay_overlay = hooks.replay_player_overlay && hooks.replay_player_overlay(nullptr, 0, 0);
  in.caption = live.overlay_caption;
  in.latched_rounds = rounds_tracker().match_rounds_to_win;
  in.rounds_won = {rounds_tracker().rounds_won[0], rounds_tracker().rounds_won[1]};
  // A 0 here stays below the three rounds that pips need, so without the hook and without a
  // latched count none are drawn.
  in.effective_rounds = ask(hooks.effective_rounds_to_win, 0);
  in.replay_menu_showing = ask(hooks.replay_menu_showing, false);
  in.close_prompt_showing = ask(hooks.close_prompt_screen_showing, false);
  in.replay_stream_active = ask(hooks.replay_stream_active, false);
  in.online_versus = ask(hooks.online_versus_active, false);
  // The score is stored only when the hook reports one, so an empty lobby_set means that there is
  // no set, which differs from a set standing at 0 to 0.
  if (LobbySetScore set; hooks.lobby_set_score && hooks.lobby_set_score(set)) in.lobby_set = set;
  in.local_set = ask(hooks.local_set, LocalSetState{});
  in.game_mode = game_mode_word(memory);
  in.opponent_entry_cpu = player_is_cpu(memory, 1);
  in.nameplates_visible = ask(hooks.online_nameplates_visible, false);
  // Reads fields set above, as gather_input does below, so both calls have to stay after those
  // assignments.
  gather_nameplates(in, hooks);
  in.spectate = ask(hooks.spectate_status, SpectateStatus{});
  gather_input(in, memory, hooks);
  in.page_hint = live.popup_hint;
  in.pad_routine_running = pad_routine_running();
  in.royale_colours = ask(hooks.royale_colour_state, RoyaleColourState{});
  // decide_panels takes -1 as no words at all, so the absent value can't be mistaken for frame 0.
  in.network_words_frame = ask(hooks.network_words_frame, kelprun::i64{-1});
  return in;
}

OverlayLayer compose_overlay(kelprun::Runtime& runtime) {
  OverlayLayerState& layer = overlay_layer();
  const HostFeatureHooks& hooks = host_feature_hooks();
  const auto draw_replay = [&hooks](u32* pixels, int width, int height) {
    if (hooks.replay_player_overlay) hooks.replay_player_overlay(pixels, width, height);
  };
  const bool drawn = compose_overlay_layer(layer, overlay_compositor(), gather_overlay_inputs(runtime), draw_replay);
  // Null pixels tell the caller that there is nothing to blend. Otherwise the pointer leads into
  // the layer's own storage and not to a copy, so a later composition can change or replace what
  // it points to.
  return {drawn ? layer.pixels.data() : nullptr, layer.width, layer.height, layer.generation};
}

}  // namespace talvok
