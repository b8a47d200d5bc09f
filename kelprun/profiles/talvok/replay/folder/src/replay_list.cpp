/*
 * Builds the replay menu's list and deletes files from the same folder. A scan reads just the
 * header of each replay file, copies it into an entry and adds a quick verdict, then sorts by file
 * name. Files whose header cannot be read stay in the list with their error text, so they can
 * still be seen.
 */
#include <algorithm>
#include <iostream>
#include <system_error>

#include "talvok/replay_folder/replay_folder.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

bool sim_playable(kelprun::i32 sim) { return sim == 1 || sim == 2; }

// A recorded tier wins for any kind of match. Otherwise the level is worded only for kinds played
// against the CPU, and only for the three exact values below: 120 gives "NORMAL", 121 gives
// nothing.
std::string cpu_label(const ReplayData& header, const std::string& kind) {
  if (!header.cpu_tier.empty()) return header.cpu_tier;
  static constexpr const char* kCpuKinds[] = {"CPU_VERSUS", "ARCADE", "STORY", "DUSKREACH", "SURVIVAL"};
  if (std::find(std::begin(kCpuKinds), std::end(kCpuKinds), kind) == std::end(kCpuKinds)) return {};
  switch (header.cpu_level) {
    case 60: return "EASY";
    case 120: return "NORMAL";
    case 255: return "HARD+";
    default: return {};
  }
}

void fill_from_header(ReplayListEntry& entry, const ReplayData& header, bool sixty_hz_on) {
  entry.recorded = header.recorded;
  entry.mode = header.mode;
  entry.mode_word = replay_mode_word(header.mode);
  entry.build = header.build;
  entry.stage = header.stage;
  entry.rate = header.rate;
  entry.ticks = header.ticks;
  entry.winner = header.winner;
  entry.present = header.present;
  entry.human = header.human;
  entry.characters = header.characters;
  entry.fighter_names = header.fighter_names;
  entry.side_names = header.side_names;
  entry.side_ranks = header.side_ranks;
  entry.kind = header.origin.empty() ? match_origin_name(header) : header.origin;
  // Needs entry.kind, so it must come after the line that settles the kind.
  entry.cpu_label = cpu_label(header, entry.kind);
  const kelprun::u32 rate_now = sixty_hz_on ? 60 : 30;
  // Needed files and alternate art are not looked at here, so a playable entry can still be
  // refused by replay_incompatibility.
  entry.playable = sim_playable(header.sim) && header.rate == rate_now;
  if (!sim_playable(header.sim)) {
    entry.unplayable_note = "このビルドでは再生できません";
  } else if (header.rate != rate_now) {
    entry.unplayable_note =
        std::to_string(header.rate) + " Hz で記録 (今は " + std::to_string(rate_now) + " Hz)";
  }
}

kelprun::i64 listed_size(const fs::directory_entry& file) {
  std::error_code error;
  const auto size = file.file_size(error);
  return error ? -1 : static_cast<kelprun::i64>(size);
}

}  // namespace

std::vector<ReplayListEntry> scan_replay_folder(const fs::path& folder, bool sixty_hz_on) {
  std::vector<ReplayListEntry> entries;
  if (!fs::is_directory(folder)) return entries;
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    if (!file.is_regular_file() || file.path().extension() != ".qrnr") continue;
    ReplayListEntry entry;
    entry.path = file.path();
    entry.size = listed_size(file);
    ReplayData header;
    // On failure the entry keeps its path, size and error, and playable stays false by default.
    if (read_replay_path(file.path(), header, entry.error, true)) {
      fill_from_header(entry, header, sixty_hz_on);
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const ReplayListEntry& a, const ReplayListEntry& b) {
    return a.path.filename().native() > b.path.filename().native();
  });
  return entries;
}

bool delete_replay_file(const fs::path& folder, const fs::path& path) {
  // Appending an empty part gives both paths a trailing separator, so "replays" and "replays/"
  // compare equal after normalising.
  const auto as_folder = [](const fs::path& p) { return (p / "").lexically_normal(); };
  if (path.extension() != ".qrnr" || as_folder(path.parent_path()) != as_folder(folder)) {
    return false;
  }
  std::error_code error;
  // remove also returns false, without an error, when the file does not exist.
  const bool removed = fs::remove(path, error) && !error;
  std::cout << "[replay] " << (removed ? "deleted " : "could not delete ") << path.string() << "\n";
  return removed;
}

}  // namespace talvok
