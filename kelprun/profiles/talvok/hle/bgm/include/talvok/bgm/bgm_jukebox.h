#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/bgm/music_pack.h"
#include "talvok/bgm/track_stream.h"
#include "talvok/disc/bgm_header.h"

namespace talvok {

// One guest music buffer whose pack music the audio mixer adds when it plays the buffer.
struct ReplacedBuffer {
  kelprun::u32 address = 0;
  kelprun::u32 frames = 0;
  std::vector<kelprun::i32> deltas;  // left, right for each frame
};

// The jukebox: the packs, the player's choices, the track standing in for the game's music
// and its fades. One for the run; not part of rollback snapshots.
struct BgmJukebox {
  std::mutex lock;
  bool scanned = false;
  std::filesystem::path pack_folder;
  std::vector<MusicPack> packs;
  std::string selected_pack = "ORIGINAL";
  // Read and written without the lock (one word each).
  std::atomic<kelprun::i32> battle_mode{0};  // 0 mapped, 1 shuffle, 2 original
  std::atomic<kelprun::i32> volume{100};     // percent, 0 to 150
  std::string current_track_id;
  BgmTrackInfo track_info;
  kelprun::u64 request_time = 0;
  bool repick_pending = false;
  std::unique_ptr<TrackStream> current_stream;
  std::string playing_title, playing_file, playing_pack;
  kelprun::i64 last_battle_pick = -1;
  kelprun::i64 last_menu_pick = -1;
  bool menu_playlist_running = false;
  kelprun::u32 silence_run = 0;
  float gain = 0;
  std::vector<ReplacedBuffer> replaced_buffers;
  std::mt19937 random{std::random_device{}()};
  std::atomic<bool> final_round{true};
  bool loop_whole = false;
  PackTrack base_track, variant_track;
  bool variant_available = false;
  bool escalated = false;
  std::unique_ptr<TrackStream> outgoing_stream;
  kelprun::u32 crossfade_position = 0;
  kelprun::u64 crossfades = 0;
  bool dumping = false;
  std::optional<std::ofstream> dump_file;
  bool sound_off = false;  // TALVOK_AUDIO=0: the online screens play no music
  kelprun::i32 last_logged_left = -1, last_logged_right = -1;
  bool last_logged_silent = true;
  kelprun::u64 replaced_count = 0;
};

BgmJukebox& bgm_jukebox();
// Back to the values of a fresh jukebox (the random engine keeps its state).
void reset_bgm_jukebox();
void set_bgm_seed(kelprun::u32 seed);

// Start-up, after the audio handlers: the pack folder, the switches, the first scan and its
// line; fills the music hooks of the audio service and the disc layer's track request.
void start_bgm_packs();
void bgm_stats();

// Settings.
std::string bgm_pack();
void set_bgm_pack(const std::string& name);
kelprun::i32 bgm_battle_mode();
void set_bgm_battle_mode(kelprun::i32 mode);
kelprun::i32 bgm_volume();
void set_bgm_volume(kelprun::i32 percent);
bool bgm_final_round();
void set_bgm_final_round(bool on);

// The jukebox page.
void rescan_bgm_packs();
std::vector<std::string> bgm_pack_names();
std::string bgm_pack_title(const std::string& name);
std::vector<std::string> bgm_pack_tracks(const std::string& name);
std::string bgm_now_playing();

// The diagnostic track log: one "[bgm] " line and the dump file, while dumping.
void bgm_dump_line(const std::string& text);

// With the lock held.
void scan_bgm_packs(BgmJukebox& jukebox);
const MusicPack* find_bgm_pack(const BgmJukebox& jukebox, const std::string& name);
// The "%.2f s" form.
std::string seconds_text(double seconds);

}  // namespace talvok
