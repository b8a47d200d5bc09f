/*
 * Turns one frame's gathered inputs into the pixels of the overlay layer. The input history is
 * updated first, because decide_panels reads it, and the decision then either empties the layer,
 * keeps its last picture or redraws it. A redraw wipes the rows marked by the previous one, draws
 * the due panels back to front and lets the replay overlay blend over them. OverlayLayerState
 * carries the picture, its dirty rows and its generation between frames, while
 * OverlayCompositorState carries the input history, the timing figures and the network words'
 * mask.
 */
#include "talvok/overlay/overlay_compositor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "kelprun/env.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

constexpr int kTimingCalls = 300;

// Spells out what the keyed panels show, so that equal keys mean an equal picture. At width 960
// with no hint, three pips and rounds won 1 to 0 it gives "960||3|1|0". The width and separators
// keep it from being empty, which leaves the empty string free to mean that the picture can't be
// kept. A value that a keyed panel starts to draw has to be added here, or its changes won't show.
std::string content_key(const OverlayLayerState& layer, const OverlayInputs& in, const DuePanels& due) {
  std::string key = std::to_string(layer.width) + "|";
  if (due.page_hint) key += in.page_hint;
  key += "|" + std::to_string(due.pips) + "|" + std::to_string(in.rounds_won[0]) + "|" +
         std::to_string(in.rounds_won[1]);
  if (due.network_words) key += "|network";
  if (due.set_score) {
    const SetScoreView& v = *due.set_score;
    key += "|" + std::to_string(v.target) + "|" + std::to_string(v.wins[0]) + "|" + std::to_string(v.wins[1]) + "|" +
           v.opponent + "|" + std::to_string(v.decided ? v.winner : -1);
  }
  return key;
}

// Prints on a change of visibility only, so the log gets one line per switch and not one per
// frame.
void log_nameplates(OverlayCompositorState& state, bool visible, kelprun::u64 frame) {
  if (visible == state.nameplates_shown) return;
  state.nameplates_shown = visible;
  std::printf("[gpu] online nameplates %s (frame %llu)\n", visible ? "shown" : "hidden",
              static_cast<unsigned long long>(frame));
}

// Without an input source the history is dropped, so old rows don't return when a source comes
// back. A source that has no reading this frame leaves the rows as they are.
void update_history(InputHistory& history, const OverlayInputs& in) {
  if (!in.input_source) {
    clear_input_history(history);
    return;
  }
  if (in.input) push_input(history, in.input->buttons, in.input->direction, static_cast<kelprun::i64>(in.frame));
}

// The replays' and viewer's overlay, timed when TALVOK_OVERLAY_TIMING is set.
void draw_replay_timed(OverlayCompositorState& state, OverlayLayerState& layer,
                       const std::function<void(u32*, int, int)>& draw_replay) {
  if (!state.timing_read) {
    state.timing_read = true;
    state.timing_on = kelprun::env_flag("TALVOK_OVERLAY_TIMING");
  }
  const auto start = std::chrono::steady_clock::now();
  if (draw_replay) draw_replay(layer.pixels.data(), layer.width, layer.height);
  if (state.timing_on) {
    state.timing_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The average is printed once per kTimingCalls draws, and the sums then start again for the
    // next batch.
    if (++state.timing_calls == kTimingCalls) {
      std::printf("[overlay] the replays' and viewer's overlay: %.3f ms a frame\n", state.timing_ms / kTimingCalls);
      state.timing_ms = 0;
      state.timing_calls = 0;
    }
  }
  // The hook gets bare pixels and reports no rows, so all of them count as touched; otherwise the
  // next clear could leave parts of its picture behind.
  layer.dirty.mark_all();
}

// The values fill TrainingPanelState by position, so their order has to follow its fields. A field
// inserted there without a change here would shift the ones after it.
TrainingPanelState training_panel_state(const OverlayInputs& in) {
  const LiveSwitches& live = live_switches();
  return {in.frame_data_display, live.input_display, in.recording_panel_display, live.training_time_scale,
          live.ghost_sparring,   live.ghost_count,   live.ghost_recording,      in.hud_preview,
          live.pointer_x,        live.pointer_y,     live.training_panel_row};
}

// The order of the calls is the stacking order: a later panel lands on top of an earlier one where
// they overlap.
void draw_panels(OverlayLayerState& layer, OverlayCompositorState& state, const OverlayInputs& in,
                 const DuePanels& due) {
  const OverlaySurface s = layer.surface();
  if (due.frame_data) {
    draw_frame_data_panel(s, in.readout);
    if (due.fps) draw_fps_readout(s, in.presented_fps, in.readout.tick_unit);
  }
  layer.recorder_panel_shown = due.recording;
  if (due.recording) draw_recording_panel(s, in.recorder, layer.recorder_buttons, layer.recorder_centres_told);
  if (due.training_tools) {
    draw_training_menu_panel(s, training_panel_state(in), layer.training_rows);
    // compose_overlay_layer takes this flag back at the start of each frame. The training panel
    // rules out both ways of keeping a picture, so its rows are stored anew on each frame it is
    // due.
    layer.training_rows_valid = true;
  }
  if (due.input_display) draw_input_display(s, state.history, in.input_place);
  if (due.page_hint) draw_host_page_hint(s, in.page_hint);
  if (due.royale_colours) draw_royale_colour_panel(s, in.royale_colours);
  if (due.pips > 0) draw_round_pips(s, due.pips, in.rounds_won, in.nameplates_visible);
  if (due.set_score) draw_set_score(s, *due.set_score);
  if (due.nameplates) draw_online_nameplates(s, in.nameplates);
  if (due.watching) draw_watching_banner(s, in.spectate, in.frame);
  if (due.notice) draw_notice(s, in.notice);
  if (due.network_words) draw_network_words(s, state.network_words);
  if (due.caption) draw_viewer_caption(s, in.caption);
}

// The generation moves only if there was a picture to erase, so a run of empty frames counts as
// one change. Forgetting the key and the caption mode makes the next due panel draw afresh.
bool nothing_to_draw(OverlayLayerState& layer) {
  if (layer.has_content) {
    layer.clear_dirty_rows();
    ++layer.generation;
  }
  layer.dirty.clear();
  layer.recorder_panel_shown = false;
  layer.has_content = false;
  layer.caption_kept_mode = false;
  layer.content_key.clear();
  return false;
}

}  // namespace

OverlayCompositorState& overlay_compositor() {
  static OverlayCompositorState state;
  return state;
}

void reset_overlay_compositor() { overlay_compositor() = OverlayCompositorState{}; }

// Returns whether the layer has something to show, which is also true when the last picture is
// kept. The generation tells the two apart, as it moves only when the pixels were redrawn or
// erased.
bool compose_overlay_layer(OverlayLayerState& layer, OverlayCompositorState& state, const OverlayInputs& in,
                           const std::function<void(u32*, int, int)>& draw_replay) {
  layer.training_rows_valid = false;
  log_nameplates(state, in.nameplates_visible, in.frame);
  update_history(state.history, in);
  const DuePanels due = decide_panels(in, state.history);
  if (in.hide || !due.any()) return nothing_to_draw(layer);

  // The layer is a whole multiple of 480 x 272: a render scale of 2 gives 960 x 544, and one of 5
  // is held at 3, giving 1440 x 816.
  const int scale = std::clamp(in.render_scale, 1, 3);
  if (layer.width != 480 * scale || layer.height != 272 * scale) layer.resize(480 * scale, 272 * scale);
  const bool caption_only = due.caption_only();
  // The same caption isn't enough on its own: the last draw must also have been caption-only, or
  // other panels would still be in the picture.
  if (caption_only && layer.has_content && layer.caption_kept_mode && in.caption == layer.last_caption) return true;
  const std::string key = due.keyed_only() ? content_key(layer, in, due) : std::string();
  if (!key.empty() && layer.has_content && key == layer.content_key) return true;

  // The marks say which rows the last picture used, so the wipe has to come before they are
  // dropped.
  if (layer.has_content) layer.clear_dirty_rows();
  layer.dirty.clear();
  draw_panels(layer, state, in, due);
  layer.caption_kept_mode = caption_only;
  layer.last_caption = in.caption;
  if (due.replay) draw_replay_timed(state, layer, draw_replay);
  layer.has_content = true;
  // An unkeyed picture stores an empty key, so a later frame with only keyed panels can't match it
  // and draws again.
  layer.content_key = key;
  ++layer.generation;
  return true;
}

}  // namespace talvok
