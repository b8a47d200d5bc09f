// Which pack track stands in for the game's music track: the mapping, a shuffle, a menu
// playlist, and the track's final-round variant.
#include <iostream>

#include "talvok/bgm/bgm_replacement.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

namespace {

using kelprun::i64;
using kelprun::u64;

// Needs a count of at least 1: with 0, count - 1 wraps to the largest u64 and the index would lie
// far outside the list. The callers test for an empty list first.
u64 draw(BgmJukebox& j, u64 count) { return std::uniform_int_distribution<u64>(0, count - 1)(j.random); }

// One of `indices`, stepping on past `last` when there is another; it becomes `last`.
i64 pick_avoiding(BgmJukebox& j, const std::vector<u64>& indices, i64& last) {
  if (indices.empty()) return -1;
  u64 at = draw(j, indices.size());
  // With indices {2, 5, 7}, last 5 and a draw of position 1, the pick moves on to 7; from the end
  // it wraps to the front. A list of one repeats its track.
  if (static_cast<i64>(indices[at]) == last && indices.size() >= 2) at = (at + 1) % indices.size();
  last = static_cast<i64>(indices[at]);
  return last;
}

std::string file_name(const PackTrack& track) { return utf8_text(track.path.filename()); }

std::string stream_seconds(const TrackStream& s, i64 samples) {
  return seconds_text(s.rate == 0 ? 0.0 : static_cast<double>(samples) / s.rate);
}

bool hook_says(const std::function<bool()>& hook) { return hook && hook(); }

}  // namespace

// Keeps its own memory of the last pick, apart from last_battle_pick, so a battle between two
// menus does not change which menu track is avoided.
i64 pick_menu_track(BgmJukebox& j, const MusicPack& pack) {
  return pick_avoiding(j, selectable_tracks(pack), j.last_menu_pick);
}

// The mapping for the game's ID comes first, then the file name of the track already picked. An
// empty key skips the first step, which is how a shuffled stage gets the variant of the picked
// track and not one tied to the stage.
i64 pick_final_variant(BgmJukebox& j, const MusicPack& pack, const std::string& key, const std::filesystem::path& base) {
  if (!key.empty()) {
    const std::vector<u64>* found = lookup_track_mapping(pack.final_variants, key);
    if (found != nullptr && !found->empty()) return static_cast<i64>((*found)[draw(j, found->size())]);
  }
  std::string stem = upper_ascii(utf8_text(base.stem()));
  // A base file "duel_r1.ogg" gives the stem "DUEL_R1" and is looked up as "DUEL". A stem that is
  // just "_R1" stays whole, so the key does not become empty.
  if (stem.size() >= 4 && stem.ends_with("_R1")) stem.resize(stem.size() - 3);
  const auto it = pack.final_variants.find(stem);
  if (it == pack.final_variants.end() || it->second.empty()) return -1;
  return static_cast<i64>(it->second[draw(j, it->second.size())]);
}

// Any return before the new stream is stored leaves current_stream empty, and bgm_music_input then
// lets the game's own music through. The one exception is the menu playlist that is already
// running.
void choose_bgm_track(BgmJukebox& j) {
  j.repick_pending = false;
  const MusicPack* pack = find_bgm_pack(j, j.selected_pack);
  const std::string& id = j.current_track_id;
  // A menu track without loop points in its header does not count as menu music here; it goes
  // through the ID mapping like other tracks.
  const bool menu = pack != nullptr && pack->playlist && id.size() >= 5 && id.starts_with("MENU_") &&
                    j.track_info.loop_start >= 0;
  // Moving from one menu track to another keeps the playlist's stream going without a restart. A
  // change of pack fails the name test and leads to a new pick.
  if (menu && j.menu_playlist_running && j.current_stream && equal_ignoring_ascii_case(pack->folder_name, j.playing_pack)) {
    return;
  }
  j.menu_playlist_running = false;
  j.current_stream.reset();
  j.outgoing_stream.reset();
  j.variant_available = j.escalated = false;
  j.playing_title.clear();
  j.playing_file.clear();
  j.playing_pack.clear();
  if (id.empty() || pack == nullptr) return;
  const bool stage = id.starts_with("STG_");
  // Battle mode 2 leaves stages to the game's own music; mode 1 shuffles them even when the pack
  // is not a playlist.
  if (stage && j.battle_mode.load(std::memory_order_relaxed) == 2) return;

  const std::vector<u64> selectable = selectable_tracks(*pack);
  i64 index = -1;
  bool random_stage = false;
  if (stage && (j.battle_mode.load(std::memory_order_relaxed) == 1 || pack->playlist) && !selectable.empty()) {
    index = pick_avoiding(j, selectable, j.last_battle_pick);
    random_stage = true;
  } else if (menu && !selectable.empty()) {
    index = pick_menu_track(j, *pack);
  } else {
    const std::vector<u64>* entry = lookup_track_mapping(pack->mapped_ids, id);
    if (entry == nullptr || entry->empty()) {
      bgm_dump_line(id + ": not in pack \"" + pack->title + "\", the game's own plays");
      return;
    }
    index = static_cast<i64>((*entry)[draw(j, entry->size())]);
  }
  j.base_track = pack->tracks[static_cast<std::size_t>(index)];
  const i64 variant = pick_final_variant(j, *pack, random_stage ? std::string() : id, j.base_track.path);
  // When the picked track is its own variant there is nothing to switch to at match point.
  if (variant != -1 && variant != index) {
    j.variant_track = pack->tracks[static_cast<std::size_t>(variant)];
    j.variant_available = true;
    j.escalated = j.final_round.load(std::memory_order_relaxed) && hook_says(bgm_hooks().final_round_reached);
  }
  // A stage track also loops when its length is not known from the header, so that a battle does
  // not run out of music.
  j.loop_whole = j.track_info.loop_start >= 0 || (j.track_info.total_samples <= 0 && stage);

  auto stream = new_track_stream();
  const PackTrack* opened = &j.base_track;
  if (j.escalated) {
    opened = &j.variant_track;
    // Clearing escalated here sends control into the next block, which opens the base track
    // instead of the unreadable variant.
    if (!open_track_stream(*stream, j.variant_track, j.loop_whole)) j.variant_available = j.escalated = false;
  }
  if (!j.escalated) {
    opened = &j.base_track;
    if (!open_track_stream(*stream, j.base_track, j.loop_whole)) return;
  }

  const TrackStream& s = *stream;
  std::string line = id + ": pack \"" + pack->title + "\" plays " + file_name(*opened) + " \"" + opened->title +
                     "\" (" + stream_seconds(s, s.length) + ", " + std::to_string(s.rate) + " Hz";
  line += s.looping ? ", loop " + stream_seconds(s, s.loop_start) + " - " + stream_seconds(s, s.loop_end)
                    : std::string(", no loop");
  bgm_dump_line(line + ")");
  if (j.variant_available) {
    bgm_dump_line(id + ": final-round variant " + file_name(j.variant_track) +
                  (j.escalated ? " (at match point already: it starts)" : ""));
  }
  if (!j.dumping) {
    std::cout << "[bgm] " << id << " -> " << file_name(*opened) << " (" << pack->title << ")"
              << (j.variant_available && !j.escalated ? ", " + file_name(j.variant_track) + " at match point" : "")
              << std::endl;
  }
  j.current_stream = std::move(stream);
  j.playing_title = opened->title;
  j.playing_file = file_name(*opened);
  j.playing_pack = pack->folder_name;
  j.menu_playlist_running = menu;
  j.silence_run = 0;
  // Starting from zero gain, the music fades in over 4410 frames, a tenth of a second at 44100 Hz.
  j.gain = 0;
}

void bgm_crossfade(BgmJukebox& j, const PackTrack& track, bool escalated, const std::string& reason) {
  auto stream = new_track_stream();
  // The new file is opened before the playing stream is touched, so a failure leaves the current
  // music running. Clearing variant_available also stops the caller from trying the same file
  // again at every buffer.
  if (!open_track_stream(*stream, track, j.loop_whole)) {
    j.variant_available = j.escalated = false;
    return;
  }
  // An outgoing stream left from an unfinished crossfade is destroyed here, so at most two streams
  // sound at once.
  j.outgoing_stream = std::move(j.current_stream);
  j.current_stream = std::move(stream);
  j.crossfade_position = 0;
  j.escalated = escalated;
  j.playing_title = track.title;
  j.playing_file = file_name(track);
  ++j.crossfades;
  std::cout << "[bgm] " << reason << ": crossfade to " << file_name(track) << " ("
            << seconds_text(static_cast<double>(virtual_time()) / 1e6) << " virtual)" << std::endl;
}

}  // namespace talvok
