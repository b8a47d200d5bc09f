/*
 * Maps recording names to paths and moves recordings between memory and disk. Side recordings go
 * under "recordings" and battles under "replays", both below a base folder chosen by the caller.
 * Saving a battle is followed by pruning, which relies on time-stamped names sorting as text in
 * time order. Reading and writing report failure through their return value.
 */
#include <algorithm>
#include <system_error>

#include "kelprun/atomic_file.h"
#include "kelprun/limited_file.h"
#include "talvok/training/battle_recording.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".brec";
constexpr std::string_view kBattlePrefix = "battle-";
constexpr std::size_t kKeptBattles = 30;
// The largest file a reader takes: the most records and samples with their counts and header.
constexpr kelprun::u64 kLargestFile = 24 + 4000000ull * 180 + 4 + 4000000ull * 8;

bool is_recording(const fs::directory_entry& entry) {
  return entry.is_regular_file() && entry.path().extension() == kExtension;
}

}  // namespace

bool write_battle_recording(const BattleRecording& recording, const fs::path& path) {
  std::error_code error;
  // The error_code overload keeps a failed folder creation from throwing; the error is not looked
  // at, and the result returned is the write's.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  return kelprun::write_file_atomically(path, encode_battle_recording(recording));
}

bool read_battle_recording(BattleRecording& recording, const fs::path& path) {
  const kelprun::LimitedFile file = kelprun::read_file_limited(path, kLargestFile);
  // Decoding runs only after a complete read within the size limit, so a file that cannot be read
  // leaves the recording as it was.
  return file.outcome == kelprun::FileRead::kRead && decode_battle_recording(file.bytes, recording);
}

fs::path recording_path(const std::string& name, bool battle, const fs::path& base) {
  const fs::path given(name);
  // A rooted path is taken exactly as given, without folder or extension added.
  if (given.is_absolute() || given.has_root_name()) return given;
  std::string relative = name;
  const std::string last = given.filename().string();
  // The extension is looked for before the first ':' of the last component. "round1" becomes
  // "round1.brec", while "round1.bin" stays as it is.
  if (!fs::path(last.substr(0, last.find(':'))).has_extension()) relative += kExtension;
  return base / (battle ? "replays" : "recordings") / relative;
}

std::vector<std::string> list_battle_recordings(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (is_recording(entry)) names.push_back(entry.path().stem().string());
  }
  // Descending text order, which puts the newest of the time-stamped names first.
  std::sort(names.begin(), names.end(), std::greater<>());
  return names;
}

// Counts only recordings whose name starts with the battle prefix, so a replay saved under another
// name is neither counted nor deleted.
void prune_battle_recordings(const fs::path& folder) {
  std::vector<fs::path> battles;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (is_recording(*it) && it->path().filename().string().starts_with(kBattlePrefix)) battles.push_back(it->path());
  }
  if (battles.size() <= kKeptBattles) return;
  std::sort(battles.begin(), battles.end());
  // Ascending order puts the oldest time stamps first: with 33 battles, indexes 0 to 2 are removed
  // and 30 stay. A file that cannot be removed does not stop the loop.
  for (std::size_t i = 0; i + kKeptBattles < battles.size(); ++i) fs::remove(battles[i], error);
}

}  // namespace talvok
