#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "talvok/live_switches/feature_hooks.h"
#include "talvok/overlay/overlay_layer.h"

// The overlay's panels, each a drawing of the layer and the state it is given; the compositor
// decides which are due.
namespace talvok {

// The training frame data in two framed boxes at the bottom left.
void draw_frame_data_panel(const OverlaySurface& s, const FrameDataReadout& readout);
// "N fps shown, game 30 (or 60)" at the right.
void draw_fps_readout(const OverlaySurface& s, double presented_fps, int tick_unit);

// The recorder's status and its four buttons, whose rectangles it stores; says where the
// buttons' centres lie the first time (centres_told keeps that).
void draw_recording_panel(const OverlaySurface& s, const RecorderStatus& status,
                          std::array<OverlayHitRect, 4>& buttons, bool& centres_told);

// What the training tools panel lists.
struct TrainingPanelState {
  bool frame_data = false;
  bool input_display = false;
  bool recording_panel = false;
  int speed_tenths = 10;
  bool ghost_sparring = false;
  int ghost_count = 0;
  bool ghost_recording = false;
  int hud_preview = 0;
  float pointer_x = -1;
  float pointer_y = -1;
  int selected_row = -1;
};
// "TRAINING TOOLS" with its seven rows, whose rectangles it stores.
void draw_training_menu_panel(const OverlaySurface& s, const TrainingPanelState& state,
                              std::array<OverlayHitRect, 7>& rows);

// One input of the history: PSP buttons (mask 0xF309), numpad direction, frames held (1..99).
struct InputHistoryEntry {
  kelprun::u32 buttons = 0;
  int direction = 5;
  int frames = 1;
  bool operator==(const InputHistoryEntry&) const = default;
};
struct InputHistory {
  std::deque<InputHistoryEntry> entries;  // newest first, at most 14
  kelprun::i64 last_frame = -1;
};
// The numpad direction of PSP buttons and the stick (0..255, 128 centred).
int direction_from_buttons(kelprun::u32 buttons, int stick_x, int stick_y);
// A fighter's button word as PSP buttons (directions and the eight buttons).
kelprun::u32 fighter_bits_to_psp(kelprun::u32 fighter_bits);
// The frame's input: a new row when it differs from the newest, else the newest held longer.
// Once per frame number.
void push_input(InputHistory& history, kelprun::u32 buttons, int direction, kelprun::i64 frame);
void clear_input_history(InputHistory& history);
struct InputDisplayPlace {
  bool recording_panel = false;
  bool nameplates = false;
  bool frame_data = false;
};
void draw_input_display(const OverlaySurface& s, const InputHistory& history, InputDisplayPlace place);

// The "LIVE" banner of a spectator: watchers and the spectated set's score.
void draw_watching_banner(const OverlaySurface& s, const SpectateStatus& status, kelprun::u64 frame);

struct SetScoreView {
  int target = 0;
  std::array<int, 2> wins{};
  std::string opponent = "P2";
  bool decided = false;
  int winner = -1;
};
void draw_set_score(const OverlaySurface& s, const SetScoreView& view);
void draw_round_pips(const OverlaySurface& s, int pips, std::array<int, 2> rounds_won, bool nameplates);
// The words' coverage, made again only when its size changes.
struct NetworkWordsMask {
  int size = -1;
  int width = 0;
  int height = 0;
  std::vector<kelprun::u8> coverage;
};
void draw_network_words(const OverlaySurface& s, NetworkWordsMask& mask);
int draw_host_page_hint(const OverlaySurface& s, const std::string& hint);
void draw_royale_colour_panel(const OverlaySurface& s, const RoyaleColourState& state);
void draw_viewer_caption(const OverlaySurface& s, const std::string& caption);
void draw_notice(const OverlaySurface& s, const std::string& text);

// What the nameplates read: the link's figures, the sides' and slots' cards, the mode.
struct NameplateInputs {
  int hud_preview = 0;
  bool royale = false;
  bool spectating = false;
  bool link_measured = false;
  LinkFigures link;
  std::array<bool, 2> has_side_card{};
  std::array<SideCard, 2> side_cards;
  std::array<bool, 4> has_slot_card{};
  std::array<RoyaleSlotCard, 4> slot_cards;
};
void draw_online_nameplates(const OverlaySurface& s, const NameplateInputs& inputs);

}  // namespace talvok
