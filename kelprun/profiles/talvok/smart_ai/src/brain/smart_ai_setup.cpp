/*
 * Starts and stops the smart AI and gives menus and other callers access to its state. Setup
 * builds a fresh state, puts the kept settings back and then lets the developer switches override
 * them. A match's end prints the figures and zeroes them while the brains live on. Shutdown saves
 * a running ghost, ends the battle and closes the log.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "brain/ai_tiers.h"
#include "brain/smart_ai_state.h"
#include "ghosts/ghost_player.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "kelprun/saturating_numbers.h"
#include "report/ai_report.h"
#include "talvok/smart_ai/smart_ai.h"

namespace talvok {

using kelprun::i32;

namespace {

// A switch counts when it is set and not empty.
std::optional<std::string_view> set_switch(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

// A GPU frame number of the timed ghost switch; negative reads as 0.
kelprun::u64 frame_number(std::string_view text) {
  return static_cast<kelprun::u64>(std::max(kelprun::read_decimal(text), 0));
}

// Must run after the kept settings are restored, or they would overwrite the switches. An unset
// switch leaves its field alone: forced_tier stays -1, whereas a 0 forces the game's own AI.
void read_switches(SmartAiState& s) {
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_TIER")))
    s.forced_tier = std::clamp(kelprun::read_decimal(*text), 0, 6);
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_DUMMY")))
    s.dummy_mode = std::clamp(kelprun::read_decimal(*text), 0, 2);
  // Reading the first character is valid because set_switch drops empty text. Any other first
  // character turns sparring off, even if it was kept on.
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_GHOSTS"))) s.ghost_sparring = (*text)[0] == '1';
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_GHOST_DIR")))
    s.base_folder = std::filesystem::path(std::string(*text));
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_GHOST_REC"))) {
    // The whole text is passed here, so the start frame depends on the number reader stopping at
    // the colon. For 600:900 the end frame is read from 900; without a colon it stays 0.
    s.ghost_rec_start_frame = frame_number(*text);
    if (const std::size_t colon = text->find(':'); colon != std::string_view::npos) {
      s.ghost_rec_end_frame = frame_number(text->substr(colon + 1));
    }
  }
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_TRACE"))) s.trace = (*text)[0] == '1';
  if (const auto text = set_switch(kelprun::env_value("TALVOK_DEV_AI_LOG"))) {
    // The text is copied because a string_view need not end in a zero byte, which fopen needs. If
    // the file can't be opened, the pointer is null and logging stays off.
    s.ai_log.reset(std::fopen(std::string(*text).c_str(), "w"));
    if (s.ai_log) write_ai_log_header(s.ai_log.get());
  }
}

}  // namespace

void smart_ai_setup(kelprun::Runtime& runtime, const std::filesystem::path& base_folder) {
  SmartAiState& s = smart_ai_state();
  // Held in locals because the assignment below replaces the whole state, including brains, loaded
  // ghosts and an open log.
  const i32 tier = s.tier;
  const bool ghost_sparring = s.ghost_sparring;
  const i32 dummy_mode = s.dummy_mode;
  s = SmartAiState{};
  s.tier = tier;
  s.ghost_sparring = ghost_sparring;
  s.dummy_mode = dummy_mode;
  // A borrowed pointer: the runtime must outlive its use through the state.
  s.runtime = &runtime;
  s.base_folder = base_folder;
  s.configured = true;
  read_switches(s);
  std::printf("[smart-ai] CPU difficulty %s%s, ghost sparring %s\n", ai_tier_entry(shown_tier(s)).name,
              s.forced_tier >= 0 ? " (forced)" : "", s.ghost_sparring ? "on" : "off");
}

void smart_ai_shutdown() {
  SmartAiState& s = smart_ai_state();
  if (!s.configured) return;
  // The recording is saved first, while its words are still held, and the log is closed last.
  if (s.recording) save_ghost(s);
  smart_ai_battle_over(s);
  s.ai_log.reset();
}

void smart_ai_match_over(i32 winner) {
  SmartAiState& s = smart_ai_state();
  if (!s.configured || !s.battle_on) return;
  const char* text = winner == 0   ? "match over, player side won"
                     : winner == 1 ? "match over, CPU side won"
                                   : "match over";
  print_ai_match_stats(s, text);
  // The battle itself stays on, and last_damage is kept, so the next match counts growth from the
  // current readings and not the old total again. A partner switch still awaited in tag_fighter is
  // kept too.
  MatchStats& m = s.match;
  m.damage_taken = {};
  m.guarding_frames = {};
  m.tag_presses = {};
  m.switches_seen = {};
  for (AiBrain& brain : s.brains) {
    brain.power_up_seen = false;
    brain.stats = AiStats{};
  }
}

i32 ai_tier() { return smart_ai_state().tier; }
// A value of 9 is stored as 6, the table's last row. While a tier is forced, this setting is kept
// but does not decide the play.
void set_ai_tier(i32 tier) { smart_ai_state().tier = std::clamp(tier, 0, 6); }
bool ghost_sparring_enabled() { return smart_ai_state().ghost_sparring; }
void set_ghost_sparring(bool on) { smart_ai_state().ghost_sparring = on; }
i32 training_dummy_ai() { return smart_ai_state().dummy_mode; }
void set_training_dummy_ai(i32 mode) { smart_ai_state().dummy_mode = std::clamp(mode, 0, 2); }
std::string ai_tier_name(i32 tier) { return ai_tier_entry(tier).name; }
i32 given_cpu_level() { return smart_ai_state().given_level; }
i32 given_cpu_tier() { return smart_ai_state().given_tier; }

int ghost_count() {
  SmartAiState& s = smart_ai_state();
  // The flag decides, not the list's size, because a folder without ghosts is also a finished
  // load.
  if (!s.ghosts_loaded) load_ghosts(s);
  return static_cast<int>(s.ghosts.size());
}

// The answer tells whether the smart AI is configured, not whether a recording began or was saved.
// Switching off with none running changes nothing and still gives true.
bool set_ghost_recording(bool on) {
  SmartAiState& s = smart_ai_state();
  if (!s.configured) return false;
  if (on) {
    start_ghost_recording(s);
  } else if (s.recording) {
    save_ghost(s);
  }
  return true;
}

bool ghost_recording_active() { return smart_ai_state().recording; }

std::string ghost_status_text() {
  const SmartAiState& s = smart_ai_state();
  if (s.recording) return "recording a ghost, " + std::to_string(s.recorded_words.size()) + " ticks";
  return s.ghost_status;
}

}  // namespace talvok
