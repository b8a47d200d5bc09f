#pragma once
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

// The scripts that drive the host in unattended runs, each a comma-separated list of timed
// items read once from the environment. Times are virtual time, so a script replays the same
// however fast the host runs.
namespace talvok {

// A key code with this bit stands for a pad button (low 16 bits the XInput mask, 0x10000 and
// 0x20000 the triggers): meant for the menu-key queue, never a keyboard key.
inline constexpr kelprun::i32 kPadKeyBit = 0x100000;

struct KeyScriptEntry {
  kelprun::u64 start = 0;  // ms
  kelprun::u64 end = 0;    // ms, excluded
  kelprun::i32 key = 0;
};

struct PadScriptEntry {
  kelprun::u64 start = 0;  // ms
  kelprun::u64 end = 0;    // ms, excluded
  kelprun::u16 buttons = 0;
  bool off = false;
  bool lx_set = false, ly_set = false, rx_set = false, ry_set = false;
  float lx = 0, ly = 0, rx = 0, ry = 0;  // -1..1
  bool left_trigger = false, right_trigger = false;
};

struct MenuScriptEntry {
  kelprun::u64 time = 0;  // ms
  std::vector<kelprun::i32> keys;
  bool done = false;
};

struct InputScriptEntry {
  kelprun::u64 start_us = 0;
  kelprun::u64 end_us = 0;  // excluded
  kelprun::u32 buttons = 0;  // PSP button bits
};

// The host's scripted inputs; built at start-up, then only the menu entries' done flags,
// the menu-key queue and the post-match position change.
struct InputScripts {
  std::vector<KeyScriptEntry> keys;
  std::vector<PadScriptEntry> pad;
  bool pad_scripted = false;  // a non-empty pad script replaces the host controller
  std::vector<MenuScriptEntry> menu;
  std::vector<InputScriptEntry> input;
  std::deque<kelprun::i32> menu_key_queue;  // taken from its head by the host's screens
  std::vector<kelprun::i32> post_match;  // 0 rematch, 1 select, 2 room, 3 leave
  std::size_t post_match_position = 0;
};

InputScripts& input_scripts();
void reset_input_scripts();

// Each clears its list and fills it from the text (none: the variable is unset); bad items
// and names are reported on `out` and skipped.
void parse_key_script(const char* text, std::ostream& out);
void parse_pad_script(const char* text, std::ostream& out);
void parse_menu_script(const char* text, std::ostream& out);
void parse_input_script(const char* text, std::ostream& out);

// The key code of a script key name, 0 for a name it does not know.
kelprun::i32 parse_script_key(std::string_view name);

// Moves the menu entries due at offset + now into the menu-key queue, each entry once.
void run_menu_script(kelprun::u64 offset_ms, kelprun::u64 now_ms);
std::deque<kelprun::i32>& menu_key_queue();

// The post-match choices (TALVOK_DEV_POST_MATCH): comma-separated rematch, select, room or
// leave; other words are skipped. Replaces the earlier list.
void parse_post_match_script(const char* text);
// The next post-match choice, -1 when none is left.
kelprun::i32 next_post_match_choice();

// Whether a key-script entry holds `key` down at `now_ms`.
bool script_key_down(kelprun::i32 key, kelprun::u64 now_ms);
// The PSP buttons the input script adds to a sample taken at `time_us`.
kelprun::u32 input_script_buttons(kelprun::u64 time_us);
// The scripted host controller at `now_ms`: nothing when an OFF entry covers it (it reads as
// disconnected), else the sum of the covering entries (idle with none).
std::optional<XInputGamepad> scripted_pad_state(kelprun::u64 now_ms);

}  // namespace talvok
