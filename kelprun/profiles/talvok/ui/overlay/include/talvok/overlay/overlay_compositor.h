#pragma once
#include <optional>
#include <string>

#include "talvok/gpu/window_calls.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/overlay/overlay_layer.h"
#include "talvok/overlay/overlay_panels.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Everything one composition decides on, read once at its start (gather_overlay_inputs).
struct OverlayInputs {
  kelprun::u64 frame = 0;
  int render_scale = 1;
  bool hide = false;
  int hud_preview = 0;

  RecorderStatus recorder;
  bool training = false;
  bool paused = false;
  bool recording_panel_display = false;
  bool spectate_watching = false;
  bool rollback_resimulating = false;
  bool both_slots_in_use = false;
  bool frame_data_display = false;
  FrameDataReadout readout;
  bool renderer_initialised = false;
  bool window_open = false;
  double presented_fps = 0;

  std::string notice;
  kelprun::u64 notice_end_frame = 0;
  bool replay_overlay = false;  // the replays' and viewer's overlay has something to draw
  std::string caption;

  int latched_rounds = 0;
  std::array<int, 2> rounds_won{};
  int effective_rounds = 0;
  bool replay_menu_showing = false;
  bool close_prompt_showing = false;
  bool replay_stream_active = false;
  bool online_versus = false;
  std::optional<LobbySetScore> lobby_set;
  LocalSetState local_set;
  kelprun::u32 game_mode = 0;
  bool opponent_entry_cpu = false;

  bool nameplates_visible = false;
  NameplateInputs nameplates;
  SpectateStatus spectate;

  // This frame's input for the history: the source is on (else the history is cleared), and
  // the input when it could be read.
  bool input_source = false;
  std::optional<InputHistoryEntry> input;
  InputDisplayPlace input_place;

  std::string page_hint;
  bool pad_routine_running = false;
  RoyaleColourState royale_colours;
  kelprun::i64 network_words_frame = -1;
};

// Which panels a composition draws (the order of the checks below is the order of the rules).
struct DuePanels {
  bool training_tools = false;
  bool recording = false;
  bool watching = false;
  bool frame_data = false;
  bool fps = false;
  bool notice = false;
  bool replay = false;
  bool caption = false;
  int pips = 0;  // 0: none
  std::optional<SetScoreView> set_score;
  bool nameplates = false;
  bool input_display = false;
  bool page_hint = false;
  bool royale_colours = false;
  bool network_words = false;
  bool any() const;
  // Only panels whose look the content key holds (pips, set score, hint, network words).
  bool keyed_only() const;
  bool caption_only() const;
};

DuePanels decide_panels(const OverlayInputs& in, const InputHistory& history);

// The compositor's state beside the layer: the input history, the nameplates' last state, the
// network words' mask and the timing of the replays' overlay.
struct OverlayCompositorState {
  InputHistory history;
  NetworkWordsMask network_words;
  bool nameplates_shown = false;
  bool timing_read = false;
  bool timing_on = false;
  double timing_ms = 0;
  int timing_calls = 0;
};
OverlayCompositorState& overlay_compositor();
void reset_overlay_compositor();

// One composition into the layer; true when it holds panels this frame. `draw_replay` draws
// the replays' and viewer's overlay into the layer's pixels when it is due.
bool compose_overlay_layer(OverlayLayerState& layer, OverlayCompositorState& state, const OverlayInputs& in,
                           const std::function<void(u32*, int, int)>& draw_replay = {});

// The inputs of this frame from the runtime's memory, the live switches, the GPU and the
// feature hooks.
OverlayInputs gather_overlay_inputs(kelprun::Runtime& runtime);

// The frame end's composition and the layer handed on (no pixels when it holds nothing).
OverlayLayer compose_overlay(kelprun::Runtime& runtime);

}  // namespace talvok
