#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/canvas/canvas.h"
#include "talvok/replay_menu/card_config.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// One exported video of the replay folder's "exports".
struct VideoEntry {
  std::filesystem::path path;
  kelprun::i64 size = -1;  // -1 when it cannot be read
  std::string name;        // the file name's first 16 bytes
};

// The replay UI's one record for the whole run (main thread only), reset by init_replay_ui.
// Its pictures are the menu picture set's, which init_replay_ui points at the disc; the listed
// replays stay with the replay folder's users above this layer.
struct ReplayUiState {
  kelprun::Runtime* runtime = nullptr;
  CardConfig card;
  u32 accent = 0x7090E0FF;
  u32 accent2 = 0x3040A0E0;
  std::vector<kelprun::i32> section_stack;  // the replay menu's open sections, top last
  kelprun::i32 entry_choice = 0;
  kelprun::i32 replay_choice = 0;
  kelprun::i32 first_replay_row = 0;  // the replay list's first shown row
  std::vector<VideoEntry> videos;
  kelprun::i32 video_choice = 0;
  kelprun::i32 first_video_row = 0;  // the video list's first shown row
  std::string message_title;
  std::string message_text;
  std::string message_detail;
  kelprun::i32 dialog_choice = 0;  // 0 no, 1 yes
  kelprun::i32 dialog_kind = 0;    // 1 a replay, 2 a video
  bool menu_done = false;
  std::string chosen_replay;
  std::deque<u32> scripted_keys;  // button words of TALVOK_DEV_REPLAY_UI_KEYS, front first
  kelprun::i32 scripted_key_polls = 0;
  std::filesystem::path shots_folder;  // empty: no UI shots
  kelprun::u64 shot_count = 0;
  kelprun::u64 menu_frames = 0;
  bool open_request = false;    // open the replay menu when the game next shows its own
  bool reopen_at_list = false;  // reopen the replay menu on its replay list
};

// A scripted key that holds a poll with no buttons at all.
inline constexpr u32 kScriptedWait = 0x80000000u;

ReplayUiState& replay_ui_state();

// Start-up, once: resets the record, keeps the runtime, reads the card file and the developer
// switches (TALVOK_DEV_REPLAY_UI_KEYS, TALVOK_DEV_REPLAY_SHOTS, TALVOK_DEV_REPLAY_UI), points
// the menu pictures at the disc and logs the card.
void init_replay_ui(kelprun::Runtime& runtime, const std::filesystem::path& card_file);

// The card's look, for the picture makers.
const CardLook& card_look();

// Comma-separated tokens (U D L R O X S T ST SE W) as button words; other tokens are skipped.
std::deque<u32> parse_scripted_keys(std::string_view text);
// 0 while the queue is empty; else every fourth poll hands out the front word, the others 0.
u32 next_scripted_key();

// The canvas as "ui_NNNN_<name>.png" in the shot folder when shots are on; failures are silent.
void write_ui_shot(const Canvas& canvas, const std::string& name);

}  // namespace talvok
