/*
 * Holds the replay UI's process-wide state and the development aids that run on it. init_replay_ui
 * rebuilds the state from the card file and the environment; after that card_look,
 * next_scripted_key and write_ui_shot work on that one object. Scripted keys are consumed as they
 * are polled, and screenshots are numbered by a counter in the state.
 */
#include "talvok/replay_menu/replay_ui_state.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "kelprun/env.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

struct KeyToken {
  std::string_view token;
  u32 word;
};
constexpr std::array<KeyToken, 11> kKeyTokens{{{"U", 0x1},
                                               {"D", 0x2},
                                               {"L", 0x4},
                                               {"R", 0x8},
                                               {"O", 0x10},
                                               {"X", 0x20},
                                               {"S", 0x40},
                                               {"T", 0x80},
                                               {"ST", 0x400},
                                               {"SE", 0x800},
                                               {"W", kScriptedWait}}};

constexpr kelprun::i32 kPollsPerKey = 4;

}  // namespace

ReplayUiState& replay_ui_state() {
  static ReplayUiState state;
  return state;
}

void init_replay_ui(kelprun::Runtime& runtime, const std::filesystem::path& card_file) {
  ReplayUiState& state = replay_ui_state();
  // Starting from a fresh state drops keys, screenshot folder and counters left by an earlier
  // call, so an unset variable means the default.
  state = ReplayUiState{};
  // The state keeps a bare pointer, so the runtime must outlive its use here.
  state.runtime = &runtime;
  state.card = read_card_config(card_file);
  if (const auto keys = kelprun::env_value("TALVOK_DEV_REPLAY_UI_KEYS")) state.scripted_keys = parse_scripted_keys(*keys);
  const std::string_view shots = kelprun::env_text("TALVOK_DEV_REPLAY_SHOTS");
  if (!shots.empty()) state.shots_folder = std::filesystem::path(std::string(shots));
  state.open_request = kelprun::env_begins_with("TALVOK_DEV_REPLAY_UI", '1');
  reset_menu_pictures();
  // Needs the card already read, since the picture's name comes from it.
  set_menu_pictures_source(runtime, state.card.picture);
  std::cout << "[replay ui] card \"" << state.card.english << "\" with " << state.card.entries.size() << " entries\n";
}

// Refers into the shared state, so a later init_replay_ui changes what the reference shows.
const CardLook& card_look() { return replay_ui_state().card.look; }

std::deque<u32> parse_scripted_keys(std::string_view text) {
  std::deque<u32> words;
  std::size_t start = 0;
  // `<=` lets an empty text or a trailing comma end in one empty token, which matches no key.
  // Unknown tokens are dropped silently: "U,,ST" gives 0x1 and 0x400.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view token = text.substr(start, comma - start);
    for (const KeyToken& key : kKeyTokens) {
      if (key.token == token) words.push_back(key.word);
    }
    start = comma + 1;
  }
  return words;
}

u32 next_scripted_key() {
  ReplayUiState& state = replay_ui_state();
  if (state.scripted_keys.empty()) return 0;
  // Three polls return 0 and the fourth returns the key, which spaces scripted presses apart. The
  // count stands still while the queue is empty.
  if (++state.scripted_key_polls < kPollsPerKey) return 0;
  state.scripted_key_polls = 0;
  const u32 word = state.scripted_keys.front();
  state.scripted_keys.pop_front();
  return word;
}

void write_ui_shot(const Canvas& canvas, const std::string& name) {
  ReplayUiState& state = replay_ui_state();
  if (state.shots_folder.empty()) return;
  std::vector<u8> rgb(Canvas::kPixels * 3);
  for (std::size_t i = 0; i < Canvas::kPixels; ++i) {
    const u32 pixel = canvas.pixels[i];
    // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    rgb[i * 3] = static_cast<u8>(pixel >> 16);
    rgb[i * 3 + 1] = static_cast<u8>(pixel >> 8);
    rgb[i * 3 + 2] = static_cast<u8>(pixel);
  }
  char file_name[64];
  // The running number comes first, so files sort in the order they were taken:
  // "ui_0000_<name>.png", then "ui_0001_...".
  std::snprintf(file_name, sizeof file_name, "ui_%04llu_", static_cast<unsigned long long>(state.shot_count++));
  std::error_code ignored;
  // A failure to create the folder is ignored, so it does not stop the UI.
  std::filesystem::create_directories(state.shots_folder, ignored);
  write_png_rgb(state.shots_folder / (file_name + name + ".png"), rgb, Canvas::kWidth, Canvas::kHeight);
}

}  // namespace talvok
