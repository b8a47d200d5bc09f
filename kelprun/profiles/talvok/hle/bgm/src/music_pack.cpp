/*
 * Turns folders of Ogg Vorbis files into music packs and finds the tracks that belong to an ID.
 * read_pack_folder calls read_pack_ini on its subfolders; that lists and sorts the tracks, applies
 * pack.ini, and then lets map_by_file_names fill what the ini left open from file tags and file
 * names. Mappings store positions in pack.tracks, so that list must be complete and sorted before
 * the ini is read, and must keep its order afterwards.
 */
#include "talvok/bgm/music_pack.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>

#include "talvok/bgm/track_stream.h"
#include "vorbis_file.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// The result is a view into the argument's characters, so it must not outlive them. Blank or empty
// text gives an empty view.
std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void report_listing_error(const fs::path& folder, const std::error_code& error) {
  std::cout << "[bgm] could not list " << utf8_text(folder) << ": " << error.message() << std::endl;
}

// Entries of a folder that pass `keep`; a listing error ends the walk with one line.
template <typename Keep>
std::vector<fs::path> list_folder(const fs::path& folder, Keep keep) {
  std::vector<fs::path> out;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  // A failed increment sets `error` and ends the loop; entries found before the failure are still
  // returned.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (keep(*it)) out.push_back(it->path());
  }
  if (error) report_listing_error(folder, error);
  return out;
}

void add_index(TrackMapping& mapping, const std::string& key, kelprun::u64 index) { mapping[key].push_back(index); }

// Reads one "ID = a.ogg, b.ogg" line, adding the tracks in the order listed. A key such as
// "STG_01_FINAL" is stored as "STG_01" among the final variants. A key that is just "_FINAL" stays
// an ordinary ID, since stripping it would leave nothing.
void read_tracks_line(MusicPack& pack, std::string_view key, std::string_view value) {
  std::string id = upper_ascii(key);
  const bool variant = id.size() > 6 && ends_with(id, "_FINAL");
  if (variant) id.resize(id.size() - 6);
  while (true) {
    const std::size_t comma = value.find(',');
    const std::string_view item = trim(value.substr(0, comma));
    const kelprun::i64 index = find_pack_track(pack, item);
    // No listed file has an empty name, so an empty item, as after a trailing comma, is reported
    // here too.
    if (index < 0) {
      std::cout << "[bgm] pack " << pack.folder_name << ": [tracks] " << key << " names " << item
                << ", which is not in the folder" << std::endl;
    } else if (variant) {
      add_index(pack.final_variants, id, static_cast<kelprun::u64>(index));
      // The flag takes the track out of selectable_tracks, and so out of the playlist choice.
      pack.tracks[static_cast<std::size_t>(index)].final_variant = true;
    } else {
      add_index(pack.mapped_ids, id, static_cast<kelprun::u64>(index));
    }
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}

// Applies one key and value to the pack; unknown sections and keys are ignored. `section` arrives
// in lower case, which is why it is compared exactly, while keys are matched without regard to
// case.
void read_ini_line(MusicPack& pack, const std::string& section, std::string_view key, std::string_view value) {
  if (section == "pack") {
    if (equal_ignoring_ascii_case(key, "name") && !value.empty()) pack.title = std::string(value);
    if (equal_ignoring_ascii_case(key, "volume")) {
      // The volume is a percentage: "250" becomes 200, and text without a leading number becomes
      // 0.
      pack.volume = static_cast<kelprun::i32>(std::clamp<kelprun::i64>(leading_integer(value), 0, 200));
    }
  } else if (section == "tracks") {
    read_tracks_line(pack, key, value);
  } else if (section == "titles") {
    // In [titles] and [loops] the key is a file name with its extension, not an ID.
    const kelprun::i64 index = find_pack_track(pack, key);
    if (index >= 0) pack.tracks[static_cast<std::size_t>(index)].title = std::string(value);
  } else if (section == "loops") {
    const kelprun::i64 index = find_pack_track(pack, key);
    const std::size_t dash = value.find('-');
    if (index >= 0 && dash != std::string_view::npos) {
      PackTrack& track = pack.tracks[static_cast<std::size_t>(index)];
      // "1000-5000" gives start 1000 and end 5000. The order is not checked here;
      // open_track_stream uses the pair only when the start is below the end.
      track.loop_start = leading_integer(value.substr(0, dash));
      track.loop_end = leading_integer(value.substr(dash + 1));
    }
  }
}

}  // namespace

void read_pack_ini_lines(MusicPack& pack, std::istream& in) {
  std::string section;
  bool in_section = false;
  std::string raw;
  while (std::getline(in, raw)) {
    std::string_view line = raw;
    // Drops the three bytes of a UTF-8 byte order mark, which would otherwise keep a header on the
    // first line from starting with '['.
    if (!line.empty() && static_cast<unsigned char>(line[0]) == 0xEF) line.remove_prefix(std::min<std::size_t>(3, line.size()));
    // Everything from the first ';' or '#' is a comment, even inside a value, so file names and
    // titles given in the ini cannot contain either.
    line = trim(line.substr(0, line.find_first_of(";#")));
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      section = lower_ascii(trim(line.substr(1, line.size() - 2)));
      in_section = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    // Keys ahead of the first section header are skipped, as are lines without '='.
    if (!in_section || equals == std::string_view::npos) continue;
    read_ini_line(pack, section, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
  }
}

namespace {

// Runs after the ini, so it only fills gaps: a title comes from the ini, else from the file's
// TITLE tag, else from the file name.
void map_by_file_names(MusicPack& pack) {
  for (std::size_t i = 0; i < pack.tracks.size(); ++i) {
    PackTrack& track = pack.tracks[i];
    read_ogg_tags(track);
    const std::string stem = utf8_text(track.path.stem());
    if (track.title.empty()) track.title = stem;
    std::string id = upper_ascii(stem);
    if (id.size() >= 7 && ends_with(id, "_FINAL")) {
      id.resize(id.size() - 6);
      track.final_variant = true;
      // Final variants found by name are appended to those of the ini, unlike the plain IDs below,
      // where the ini entry stands alone.
      add_index(pack.final_variants, id, i);
      continue;
    }
    // try_emplace leaves an existing entry as it is, so an ini mapping wins, and among files whose
    // names differ only in case the first one wins.
    pack.mapped_ids.try_emplace(id, std::vector<kelprun::u64>{i});
    // "STG_01_R1.ogg" also serves "STG_01" when nothing else does. A file "STG_01.ogg" sorts
    // earlier, because '.' comes before '_', and so keeps the plain ID.
    if (id.size() >= 4 && ends_with(id, "_R1")) {
      pack.mapped_ids.try_emplace(id.substr(0, id.size() - 3), std::vector<kelprun::u64>{i});
    }
  }
}

// Tells whether a mapping aims at the game's own IDs. Wildcard keys such as "STG_*" count as well,
// since only the start of the key is compared.
bool has_game_key(const TrackMapping& mapping) {
  return std::any_of(mapping.begin(), mapping.end(), [](const auto& entry) {
    const std::string& key = entry.first;
    return key.starts_with("STG_") || key.starts_with("MENU_") || key.starts_with("KAIWA_");
  });
}

void announce(const MusicPack& pack) {
  std::cout << "[bgm] pack \"" << pack.title << "\" (" << pack.folder_name << "): " << pack.tracks.size()
            << " tracks, ";
  if (pack.playlist) {
    std::cout << "a playlist for every menu and battle";
  } else {
    std::cout << pack.mapped_ids.size() << " mapped IDs";
  }
  if (!pack.final_variants.empty()) std::cout << ", " << pack.final_variants.size() << " final-round variant(s)";
  std::cout << std::endl;
}

}  // namespace

// Builds one pack in a fixed order: list, sort, ini, names, then the playlist flag, which depends
// on both finished mappings. The folder name is the title until the ini gives another.
MusicPack read_pack_ini(const fs::path& folder) {
  MusicPack pack;
  pack.folder_name = utf8_text(folder.filename());
  pack.title = pack.folder_name;
  for (const fs::path& file : list_folder(folder, [](const fs::directory_entry& entry) {
         std::error_code error;
         return entry.is_regular_file(error) && lower_ascii(utf8_text(entry.path().extension())) == ".ogg";
       })) {
    pack.tracks.push_back(PackTrack{file, {}, -1, -1, false});
  }
  // Directory order is unspecified, so sorting makes the track positions repeatable for the same
  // set of files.
  std::sort(pack.tracks.begin(), pack.tracks.end(), [](const PackTrack& a, const PackTrack& b) {
    return lower_ascii(utf8_text(a.path.filename())) < lower_ascii(utf8_text(b.path.filename()));
  });
  // Binary mode leaves "\r" at the line ends, which trim removes. A missing or unreadable pack.ini
  // is no error.
  if (std::ifstream ini(folder / "pack.ini", std::ios::binary); ini) read_pack_ini_lines(pack, ini);
  map_by_file_names(pack);
  // Without a single game ID the pack cannot be matched to menus or battles, so its tracks are
  // treated as a playlist.
  pack.playlist = !has_game_key(pack.mapped_ids) && !has_game_key(pack.final_variants);
  return pack;
}

// Fills the title and loop from the file's comments where the ini gave none. A file that cannot be
// read or opened is left unchanged and stays in the pack.
void read_ogg_tags(PackTrack& track) {
  bool readable = false;
  const std::vector<kelprun::u8> bytes = read_track_file(track.path, readable);
  VorbisFile file;
  if (!readable || file.open(bytes) != 0) return;
  std::string title;
  kelprun::i64 start = -1, length = 0, end = -1;
  for (const auto& [raw_name, value] : file.comments()) {
    const std::string name = upper_ascii(raw_name);
    // When a tag is repeated, its last value counts.
    if (name == "TITLE") title = value;
    if (name == "LOOPSTART") start = leading_integer(value);
    if (name == "LOOPLENGTH") length = leading_integer(value);
    if (name == "LOOPEND") end = leading_integer(value);
  }
  if (track.title.empty() && !title.empty()) track.title = title;
  // A loop start from the ini keeps the whole ini loop; the tags are not mixed into it.
  if (track.loop_start >= 0 || start < 0) return;
  track.loop_start = start;
  if (length > 0) {
    // LOOPSTART 1000 with LOOPLENGTH 5000 ends at 6000. The test is done by subtraction because
    // the sum itself could overflow.
    track.loop_end = start > std::numeric_limits<kelprun::i64>::max() - length ? std::numeric_limits<kelprun::i64>::max()
                                                                               : start + length;
  } else if (start < end) {
    track.loop_end = end;
  } else {
    // With neither a usable length nor an end, the loop runs to the end of the file.
    const kelprun::i64 total = file.length();
    track.loop_end = total < 0 ? -1 : total;
  }
}

std::vector<MusicPack> read_pack_folder(const fs::path& folder) {
  std::vector<MusicPack> packs;
  std::error_code error;
  // symlink_status does not follow links, so a linked music folder, or a linked pack folder below,
  // is not read.
  if (!fs::is_directory(fs::symlink_status(folder, error))) return packs;
  std::vector<fs::path> folders = list_folder(folder, [](const fs::directory_entry& entry) {
    std::error_code e;
    return fs::is_directory(entry.symlink_status(e));
  });
  std::sort(folders.begin(), folders.end());
  for (const fs::path& path : folders) {
    MusicPack pack = read_pack_ini(path);
    // A folder without .ogg files is not a pack and gets no line in the log.
    if (pack.tracks.empty()) continue;
    announce(pack);
    packs.push_back(std::move(pack));
  }
  return packs;
}

// Returns the position of the file with this name, extension included, or -1. Case and outer
// blanks are ignored on both sides.
kelprun::i64 find_pack_track(const MusicPack& pack, std::string_view name) {
  const std::string_view wanted = trim(name);
  for (std::size_t i = 0; i < pack.tracks.size(); ++i) {
    if (equal_ignoring_ascii_case(trim(utf8_text(pack.tracks[i].path.filename())), wanted)) {
      return static_cast<kelprun::i64>(i);
    }
  }
  return -1;
}

// An exact key wins; otherwise the longest matching key ending in '*' does. With "STG_*" and
// "STG_A*", the ID "STG_A1" gets the second. Stored keys are upper case and the comparison is
// exact, so the ID must be upper case. The pointer refers into `mapping` and is null when nothing
// matches.
const std::vector<kelprun::u64>* lookup_track_mapping(const TrackMapping& mapping, std::string_view id) {
  if (const auto it = mapping.find(std::string(id)); it != mapping.end()) return &it->second;
  const std::vector<kelprun::u64>* best = nullptr;
  std::size_t best_length = 0;
  for (const auto& [key, indices] : mapping) {
    if (key.empty() || key.back() != '*') continue;
    const std::string_view prefix = std::string_view(key).substr(0, key.size() - 1);
    // The null test lets a lone "*", whose prefix has length 0, become the first match.
    if (!id.starts_with(prefix) || (best != nullptr && prefix.size() <= best_length)) continue;
    best = &indices;
    best_length = prefix.size();
  }
  return best;
}

std::vector<kelprun::u64> selectable_tracks(const MusicPack& pack) {
  std::vector<kelprun::u64> out;
  for (std::size_t i = 0; i < pack.tracks.size(); ++i) {
    if (!pack.tracks[i].final_variant) out.push_back(i);
  }
  return out;
}

}  // namespace talvok
