#pragma once
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// One track file of a pack.
struct PackTrack {
  std::filesystem::path path;
  std::string title;  // UTF-8
  kelprun::i64 loop_start = -1;
  kelprun::i64 loop_end = -1;  // exclusive
  bool final_variant = false;  // named as a final-round variant, never picked at random
  bool operator==(const PackTrack&) const = default;
};

// Game music IDs (upper case) or patterns ending in "*", to indices into the pack's tracks.
using TrackMapping = std::map<std::string, std::vector<kelprun::u64>>;

// One pack folder.
struct MusicPack {
  std::string folder_name;  // UTF-8
  std::string title;
  kelprun::i32 volume = 100;  // percent, 0 to 200
  std::vector<PackTrack> tracks;
  TrackMapping mapped_ids;
  TrackMapping final_variants;  // keyed by the ID or file stem without "_FINAL"
  bool playlist = false;
};

// Reads one pack folder: its ".ogg" files, "pack.ini" and the tracks' own comments.
MusicPack read_pack_ini(const std::filesystem::path& folder);
// The lines of a "pack.ini" over a pack whose tracks are listed already.
void read_pack_ini_lines(MusicPack& pack, std::istream& in);
// Fills an empty title and unset loop points from the file's Vorbis comments.
void read_ogg_tags(PackTrack& track);
// Every pack folder with at least one track, in name order, each announced with one line.
std::vector<MusicPack> read_pack_folder(const std::filesystem::path& folder);

// The first track whose file name matches, trimmed and ignoring ASCII case; -1 when none.
kelprun::i64 find_pack_track(const MusicPack& pack, std::string_view name);
// The ID's own entry, else the matching pattern with the longest prefix; null when none.
const std::vector<kelprun::u64>* lookup_track_mapping(const TrackMapping& mapping, std::string_view id);
// Indices of the tracks that are not final-round variants.
std::vector<kelprun::u64> selectable_tracks(const MusicPack& pack);

// Text helpers shared by the jukebox.
std::string upper_ascii(std::string_view text);
std::string lower_ascii(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
// A path or name as UTF-8 bytes.
std::string utf8_text(const std::filesystem::path& path);
// The leading decimal integer (blanks and a sign allowed), saturated to 64 bits; 0 when none.
kelprun::i64 leading_integer(std::string_view text);

}  // namespace talvok
