// Music outside the game's own sound path: the online screens' menu music and the jukebox
// page's preview, each on a thread and a sound device of its own, playing copies.
#include "talvok/bgm/online_music.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "music_player.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/bgm_replacement.h"
#include "talvok/io/disc_state.h"

namespace talvok {

namespace {

using kelprun::i16;
using kelprun::i32;
using kelprun::i64;

// State of the online screens' player. `name` is the screen last asked for and belongs to the
// calling side; `stop` is what the player thread watches.
struct OnlineMusic {
  std::string name;
  std::thread thread;
  std::atomic<bool> stop{false};
};

struct Preview {
  std::thread thread;
  std::atomic<bool> stop{false};
  // Position of the previewed track in its pack, or -1 for none. It is atomic because the preview
  // thread clears it while others read it.
  std::atomic<i32> index{-1};
};

OnlineMusic& online() {
  static OnlineMusic music;
  return music;
}

Preview& preview() {
  static Preview p;
  return p;
}

BgmSinkFactory& sink_factory() {
  static BgmSinkFactory factory;
  return factory;
}

std::unique_ptr<AudioSink> open_sink() { return sink_factory() ? sink_factory()() : nullptr; }

// Blocks until the player thread has returned. The flag may be cleared only after the join;
// sooner, the thread could miss it and play on. Without a running thread this just clears the
// flag.
void stop_thread(std::thread& thread, std::atomic<bool>& stop) {
  stop = true;
  if (thread.joinable()) thread.join();
  stop = false;
}

i16 clamp16(i64 value) { return static_cast<i16>(std::clamp<i64>(value, -32768, 32767)); }

// The online players' volume with a fade-in over 0.5 s.
struct OnlineFade {
  i32 volume;
  float fade = 0;
  // With volume 100 and fade 0.5, a sample of 20000 becomes 10000. Volumes above 100 amplify, so
  // the result has to be clamped.
  i16 apply(i16 sample) const { return clamp16(static_cast<i64>(sample * (volume * fade / 100.0f))); }
  // Called once per stereo frame, after both channels, so left and right get the same gain.
  void step() { fade = std::min(1.0f, fade + 1.0f / 22050); }
};

const char* kOnlineDeviceLine = "[bgm] could not open a sound device for the online screens' music";

// Runs on the online thread. The arguments are taken by value because the caller returns while
// this is still playing.
void play_pack_track_online(PackTrack track, i32 volume, std::string description) {
  TrackStream stream;
  if (!open_track_stream(stream, track, true)) return;
  std::unique_ptr<AudioSink> sink = open_sink();
  if (!sink) {
    std::cout << kOnlineDeviceLine << std::endl;
    return;
  }
  std::cout << "[bgm] online screens: " << description << std::endl;
  OnlineFade fade{volume};
  play_on_sink(*sink, online().stop, [&](i16* frames) {
    for (kelprun::u32 i = 0; i < kPlayerBufferFrames; ++i) {
      // The stream can end in the middle of a buffer; the rest is then filled with silence and the
      // buffer is reported as the last.
      const StereoFrame f = stream.ended ? StereoFrame{} : next_resampled_frame(stream);
      frames[2 * i] = fade.apply(f.left);
      frames[2 * i + 1] = fade.apply(f.right);
      fade.step();
    }
    return !stream.ended;
  });
}

void play_sgb_online(std::vector<kelprun::u8> bytes, std::string id, i32 volume) {
  SgbMusic music;
  std::string error;
  if (!decode_sgb(bytes, music, error)) {
    std::cout << "[bgm] online screens: " << id << ".sgb could not be decoded (" << error << ")" << std::endl;
    return;
  }
  // Frees the encoded file, since only the decoded samples are needed from here on.
  bytes = {};
  std::unique_ptr<AudioSink> sink = open_sink();
  if (!sink) {
    std::cout << kOnlineDeviceLine << std::endl;
    return;
  }
  const i64 frames = static_cast<i64>(music.samples.size() / 2);
  std::cout << "[bgm] online screens: the game's own " << id << " (" << frames / 44100 << " s, loop "
            << music.loop_start << "-" << music.loop_end << ")" << std::endl;
  OnlineFade fade{volume};
  // The first pass begins at start_frame, which leaves out the decoder's lead-in; later passes
  // begin at loop_start.
  i64 position = music.start_frame;
  play_on_sink(*sink, online().stop, [&](i16* out) {
    for (kelprun::u32 i = 0; i < kPlayerBufferFrames; ++i) {
      // loop_end is exclusive, so the jump comes before the read and the frame at loop_end is not
      // played.
      if (position >= music.loop_end) position = music.loop_start;
      // When the start skip covers all decoded frames, start, loop start and loop end can all
      // equal `frames`; the test then gives silence instead of a read past the samples.
      const bool inside = position >= 0 && position < frames;
      out[2 * i] = inside ? fade.apply(music.samples[static_cast<std::size_t>(2 * position)]) : 0;
      out[2 * i + 1] = inside ? fade.apply(music.samples[static_cast<std::size_t>(2 * position + 1)]) : 0;
      ++position;
      fade.step();
    }
    // The loop has no end of its own, so only the stop flag finishes it.
    return true;
  });
}

// Runs on the preview thread. Each way out that was not asked for resets the index to -1, so that
// no preview is reported as playing.
void play_preview(PackTrack track, i32 volume) {
  Preview& p = preview();
  TrackStream stream;
  if (!open_track_stream(stream, track, true)) {
    p.index = -1;
    return;
  }
  std::unique_ptr<AudioSink> sink = open_sink();
  if (!sink) {
    std::cout << "[bgm] could not open a sound device for the preview" << std::endl;
    p.index = -1;
    return;
  }
  const bool ended = play_on_sink(*sink, p.stop, [&](i16* frames) {
    for (kelprun::u32 i = 0; i < kPlayerBufferFrames; ++i) {
      const StereoFrame f = stream.ended ? StereoFrame{} : next_resampled_frame(stream);
      // Widened to 64 bits before multiplying: 30000 at volume 150 gives 45000, which is then
      // clamped to 32767.
      frames[2 * i] = clamp16(static_cast<i64>(f.left) * volume / 100);
      frames[2 * i + 1] = clamp16(static_cast<i64>(f.right) * volume / 100);
    }
    return !stream.ended;
  });
  // After a stop the index is left to preview_bgm_track, which sets it once the thread is joined.
  if (ended && !p.stop) p.index = -1;
}

// Holds copies, so it stays valid after the jukebox lock is released and the packs can change.
struct OnlineChoice {
  PackTrack track;
  std::string pack_title;
};

// The pack track for the online screen, with the volume it plays at; none for the game's own.
std::optional<OnlineChoice> online_pack_track(const std::string& name, i32& volume) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  if (!j.scanned) scan_bgm_packs(j);
  // Set before the early returns, because the caller also uses this volume for the game's own
  // music.
  volume = j.volume.load(std::memory_order_relaxed);
  const MusicPack* pack = find_bgm_pack(j, j.selected_pack);
  if (pack == nullptr) return std::nullopt;
  // Tried in order, and the lookup accepts wildcards: a key "MENU_*" already matches the first
  // candidate, ahead of an exact key for a later one.
  const std::vector<std::string> candidates =
      name == "RANKING" ? std::vector<std::string>{"MENU_RANKING", "MENU_ONLINE", "MENU_TITLE"}
                        : std::vector<std::string>{"MENU_ONLINE", "MENU_LOBBY", "MENU_TITLE"};
  std::optional<PackTrack> track;
  for (const std::string& id : candidates) {
    const std::vector<kelprun::u64>* found = lookup_track_mapping(pack->mapped_ids, id);
    if (found != nullptr && !found->empty()) {
      track = pack->tracks[static_cast<std::size_t>(found->front())];
      break;
    }
  }
  // A playlist pack has no menu IDs to find. The test for selectable tracks keeps a pack of final
  // variants only from reaching the pick.
  if (!track && pack->playlist && !selectable_tracks(*pack).empty()) {
    if (j.menu_playlist_running && j.current_stream) {
      // Stays with the track the menu playlist is already on instead of picking a new one.
      track = j.base_track;
    } else {
      track = pack->tracks[static_cast<std::size_t>(pick_menu_track(j, *pack))];
    }
  }
  if (!track) return std::nullopt;
  // Both are percentages: jukebox volume 80 with pack volume 150 plays at 120.
  volume = volume * pack->volume / 100;
  return OnlineChoice{*track, pack->title};
}

}  // namespace

void set_bgm_sink_factory(BgmSinkFactory factory) { sink_factory() = std::move(factory); }

// Switches the online screens' music: pack track first, then the game's own file from the disc. An
// empty name just stops it. The old thread is joined before a new one starts, so the two never
// overlap.
void online_screen_music(kelprun::Runtime* runtime, const std::string& name) {
  OnlineMusic& o = online();
  // A thread that has finished by itself is still joinable, so asking for the same screen again
  // does not restart it.
  if (name == o.name && o.thread.joinable()) return;
  stop_thread(o.thread, o.stop);
  o.name.clear();
  bool sound_off = false;
  {
    BgmJukebox& j = bgm_jukebox();
    // The lock is held only for this read, because online_pack_track below takes it again.
    std::lock_guard guard(j.lock);
    sound_off = j.sound_off;
  }
  if (name.empty() || sound_off) return;
  o.name = name;
  i32 volume = 100;
  if (std::optional<OnlineChoice> choice = online_pack_track(name, volume)) {
    std::string description = "\"" + utf8_text(choice->track.path.filename()) + "\" from pack \"" +
                              choice->pack_title + "\" (" + name + ")";
    o.thread = std::thread(play_pack_track_online, choice->track, volume, std::move(description));
    return;
  }
  // From here on a return without a thread leaves the name set but nothing joinable, so the next
  // call with that name tries again.
  if (runtime == nullptr) return;
  const std::string id = name == "RANKING" ? "MENU_RANKING" : "MENU_LOBBY";
  std::string error;
  std::optional<std::vector<kelprun::u8>> bytes =
      read_disc_file(*runtime, "disc0:/PSP_GAME/USRDIR/data/snd/bgm/" + id + ".sgb", error);
  if (!bytes) {
    std::cout << "[bgm] online screens: no " << id << ".sgb on the disc" << (error.empty() ? "" : " (" + error + ")")
              << std::endl;
    return;
  }
  o.thread = std::thread(play_sgb_online, std::move(*bytes), id, volume);
}

// Stops the running preview and starts another; a negative index only stops. An unknown pack or an
// index past its end also leaves nothing playing.
void preview_bgm_track(const std::string& pack_name, i64 index) {
  Preview& p = preview();
  stop_thread(p.thread, p.stop);
  p.index = -1;
  if (index < 0) return;
  BgmJukebox& j = bgm_jukebox();
  PackTrack track;
  {
    std::lock_guard guard(j.lock);
    const MusicPack* pack = find_bgm_pack(j, pack_name);
    if (pack == nullptr || index >= static_cast<i64>(pack->tracks.size())) return;
    // Copied under the lock, so the preview thread needs no access to the pack list.
    track = pack->tracks[static_cast<std::size_t>(index)];
  }
  // Stored before the thread starts, because play_preview may set it to -1 at once; storing it
  // later would overwrite that.
  p.index = static_cast<i32>(index);
  p.thread = std::thread(play_preview, track, j.volume.load(std::memory_order_relaxed));
}

i32 bgm_preview_index() { return preview().index.load(); }

}  // namespace talvok
