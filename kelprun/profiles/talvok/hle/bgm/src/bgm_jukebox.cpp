/*
 * Holds the one shared jukebox state and the settings calls that menus and start-up use on it.
 * Start-up reads the environment, scans the pack folder and then connects the audio mixer and the
 * file-open listener. Most state is guarded by the jukebox's lock, while the battle mode, volume
 * and final-round switch are atomics that their getters read without it. Setters that affect the
 * choice of track do not touch the streams: they set repick_pending, and the next music buffer
 * makes the new choice.
 */
#include "talvok/bgm/bgm_jukebox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "kelprun/env.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/bgm/bgm_open_watch.h"
#include "talvok/bgm/bgm_replacement.h"
#include "talvok/io/file_opened.h"
#include "talvok/mods/program_folder.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

// "ORIGINAL" in any case is reserved for the game's own music, so a pack folder of that name
// cannot be selected.
bool is_original(const std::string& name) { return upper_ascii(name) == "ORIGINAL"; }

}  // namespace

BgmJukebox& bgm_jukebox() {
  static BgmJukebox jukebox;
  return jukebox;
}

// The random generator and sound_off are left as they are; a repeatable run also needs
// set_bgm_seed.
void reset_bgm_jukebox() {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  j.scanned = false;
  j.pack_folder.clear();
  j.packs.clear();
  j.selected_pack = "ORIGINAL";
  j.battle_mode = 0;
  j.volume = 100;
  j.current_track_id.clear();
  j.track_info = BgmTrackInfo{};
  j.request_time = 0;
  j.repick_pending = false;
  j.current_stream.reset();
  j.playing_title.clear();
  j.playing_file.clear();
  j.playing_pack.clear();
  // No track has index -1, so the first pick after a reset is not steered away from anything.
  j.last_battle_pick = j.last_menu_pick = -1;
  j.menu_playlist_running = false;
  j.silence_run = 0;
  j.gain = 0;
  j.replaced_buffers.clear();
  j.final_round = true;
  j.loop_whole = false;
  j.base_track = j.variant_track = PackTrack{};
  j.variant_available = j.escalated = false;
  j.outgoing_stream.reset();
  j.crossfade_position = 0;
  j.crossfades = 0;
  j.dumping = false;
  j.dump_file.reset();
  // A negative volume means that nothing has been logged yet; log_music_input tests for it.
  j.last_logged_left = j.last_logged_right = -1;
  j.last_logged_silent = true;
  j.replaced_count = 0;
}

void set_bgm_seed(kelprun::u32 seed) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  j.random.seed(seed);
}

std::string seconds_text(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// Needs the lock held. The flag is set even if no pack is found, so an empty folder is not read
// again at every request. Pointers from find_bgm_pack are invalid after this.
void scan_bgm_packs(BgmJukebox& j) {
  j.scanned = true;
  j.packs.clear();
  j.packs = read_pack_folder(j.pack_folder);
}

// The result points into j.packs, so it is good only under the lock and until the next scan. Null
// stands both for the original music and for a pack that is not installed.
const MusicPack* find_bgm_pack(const BgmJukebox& j, const std::string& name) {
  if (is_original(name)) return nullptr;
  for (const MusicPack& pack : j.packs) {
    if (equal_ignoring_ascii_case(pack.folder_name, name)) return &pack;
  }
  return nullptr;
}

void start_bgm_packs() {
  BgmJukebox& j = bgm_jukebox();
  {
    std::lock_guard guard(j.lock);
    const std::string folder = std::string(kelprun::env_text("TALVOK_BGM_DIR"));
    j.pack_folder = folder.empty() ? program_folder() / "bgm_packs" : fs::path(folder);
    // The name is not checked: a pack that is not installed stays selected, the game's own music
    // plays, and a later rescan can still find it.
    if (const std::string pack = std::string(kelprun::env_text("TALVOK_BGM_PACK")); !pack.empty()) j.selected_pack = pack;
    j.sound_off = kelprun::env_text("TALVOK_AUDIO") == "0";
    const std::string dump = std::string(kelprun::env_text("TALVOK_DUMP_BGM"));
    // Empty or "0" turns dumping off, "1" writes to the console, and any other value is also the
    // path of a file that is emptied first.
    j.dumping = !dump.empty() && dump != "0";
    if (j.dumping && dump != "1") {
      j.dump_file.emplace(dump, std::ios::out | std::ios::trunc);
      // If the file cannot be opened, dumping goes on to the console alone.
      if (!*j.dump_file) j.dump_file.reset();
    }
    scan_bgm_packs(j);
    std::string music;
    if (const MusicPack* pack = find_bgm_pack(j, j.selected_pack)) {
      music = "pack \"" + pack->title + "\"";
    } else if (is_original(j.selected_pack)) {
      music = "the game's own";
    } else {
      music = "the game's own (pack \"" + j.selected_pack + "\" is not installed)";
    }
    std::cout << "[bgm] " << j.packs.size() << " pack(s) in " << utf8_text(j.pack_folder) << "; music: " << music
              << (j.dumping ? "; dumping tracks (TALVOK_DUMP_BGM)" : "") << std::endl;
  }
  // Connected after the scan and outside the lock, so the first callback finds the packs already
  // listed.
  audio_hooks().bgm_music_input = bgm_music_input;
  audio_hooks().replaced_music_samples = replaced_music_samples;
  set_file_opened_listener(watch_bgm_open);
}

void bgm_stats() {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  if (j.replaced_count != 0) std::cout << "[bgm] " << j.replaced_count << " music buffers replaced from the pack\n";
  if (j.crossfades != 0) std::cout << "[bgm] " << j.crossfades << " final-round crossfade(s)\n";
  std::cout << std::flush;
}

std::string bgm_pack() {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  return j.selected_pack;
}

void set_bgm_pack(const std::string& name) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  const std::string wanted = name.empty() ? "ORIGINAL" : name;
  if (wanted == j.selected_pack) return;
  j.selected_pack = wanted;
  // The switch waits for the next call of bgm_music_input, so this call does not open or decode a
  // track file.
  j.repick_pending = true;
}

kelprun::i32 bgm_battle_mode() { return bgm_jukebox().battle_mode.load(std::memory_order_relaxed); }

void set_bgm_battle_mode(kelprun::i32 mode) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  // A mode of 5 becomes 2 and -1 becomes 0, before the test for a change.
  const kelprun::i32 clamped = std::clamp(mode, 0, 2);
  if (clamped == j.battle_mode.load(std::memory_order_relaxed)) return;
  j.battle_mode.store(clamped, std::memory_order_relaxed);
  // The mode matters to stage tracks alone, so a menu track that is playing is not restarted.
  if (j.current_track_id.starts_with("STG_")) j.repick_pending = true;
}

kelprun::i32 bgm_volume() { return bgm_jukebox().volume.load(std::memory_order_relaxed); }

// Needs no repick, because each music buffer reads the volume afresh. At most 150 percent here and
// 200 in the pack multiply to three times the original level.
void set_bgm_volume(kelprun::i32 percent) {
  bgm_jukebox().volume.store(std::clamp(percent, 0, 150), std::memory_order_relaxed);
}

bool bgm_final_round() { return bgm_jukebox().final_round.load(std::memory_order_relaxed); }

// Needs no repick either: escalate_or_fall_back reads the switch at each buffer and crossfades in
// or out of the variant.
void set_bgm_final_round(bool on) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  j.final_round.store(on, std::memory_order_relaxed);
}

// The running stream survives the scan, since it holds its own file bytes and the base and variant
// tracks are copies. The repick then replaces it.
void rescan_bgm_packs() {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  scan_bgm_packs(j);
  j.repick_pending = true;
}

std::vector<std::string> bgm_pack_names() {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  if (!j.scanned) scan_bgm_packs(j);
  std::vector<std::string> names{"ORIGINAL"};
  for (const MusicPack& pack : j.packs) names.push_back(pack.folder_name);
  return names;
}

std::string bgm_pack_title(const std::string& name) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  if (is_original(name)) return "ORIGINAL";
  const MusicPack* pack = find_bgm_pack(j, name);
  return pack != nullptr ? pack->title : name + " (missing)";
}

// Titles keep the pack's track order and include final-round variants, so a position here is the
// track's index in the pack. An unknown pack gives an empty list.
std::vector<std::string> bgm_pack_tracks(const std::string& name) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  std::vector<std::string> titles;
  if (const MusicPack* pack = find_bgm_pack(j, name)) {
    for (const PackTrack& track : pack->tracks) titles.push_back(track.title);
  }
  return titles;
}

// Without a pack stream the game's own track is sounding, so its ID is shown in place of a title.
std::string bgm_now_playing() {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  if (j.current_track_id.empty()) return "nothing yet";
  if (j.current_stream) return j.playing_title + (j.escalated ? " [FINAL]" : "");
  return j.current_track_id;
}

// Takes no lock, because its callers in the jukebox already hold it. Each line is flushed so the
// dump stays complete if the program stops suddenly.
void bgm_dump_line(const std::string& text) {
  BgmJukebox& j = bgm_jukebox();
  if (!j.dumping) return;
  std::cout << "[bgm] " << text << std::endl;
  if (j.dump_file) *j.dump_file << text << '\n' << std::flush;
}

}  // namespace talvok
