#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

inline constexpr std::size_t kFighterInputBytes = 168;  // the fighter's input block, +7024 to +7191

// One fighter at one tick: its slot, check word and input block after the game's input routine.
struct FighterStateRecord {
  kelprun::u32 tick = 0;
  kelprun::u32 slot = 0;
  kelprun::u32 check_word = 0;
  std::array<kelprun::u8, kFighterInputBytes> input{};
  bool operator==(const FighterStateRecord&) const = default;
};

// The host controller's sample of one tick of a battle's recording.
struct ControllerSample {
  kelprun::u32 buttons = 0;
  kelprun::u8 x = 128, y = 128;
  bool operator==(const ControllerSample&) const = default;
};

enum class RecordingKind : kelprun::u32 { side = 0, battle = 1 };

// A side's recording (one fighter, played back on the dummy or the player) or a battle's (every
// fighter and the controller samples, played back as a replay).
struct BattleRecording {
  RecordingKind kind = RecordingKind::side;
  kelprun::u32 ticks = 0;
  kelprun::u32 rate = 30;  // game ticks per second when recorded: 30, or 60
  bool rate_known = true;  // false for an old battle's recording, which takes the game's rate
  std::vector<FighterStateRecord> records;
  std::vector<ControllerSample> samples;
  // tick x 4 + slot (a side's recording: the slot's parity) to the record's position; the
  // later of two records with one key wins.
  std::map<kelprun::u64, std::size_t> index;

  // Appends a record and enters it in the index.
  void add(const FighterStateRecord& record);
  // The record of that tick and slot; nothing when there is none.
  const FighterStateRecord* find(kelprun::u32 tick, kelprun::u32 slot) const;
};

// The file's bytes (always the current version).
std::string encode_battle_recording(const BattleRecording& recording);
// Reads both versions; false for another magic, a short header or record, or a count that
// does not fit in the bytes left. What was read stays in the recording.
bool decode_battle_recording(std::span<const kelprun::u8> bytes, BattleRecording& recording);

// Writes the file through a temporary file beside it, creating its folders: on failure an
// earlier file of that name is left as it was.
bool write_battle_recording(const BattleRecording& recording, const std::filesystem::path& path);
bool read_battle_recording(BattleRecording& recording, const std::filesystem::path& path);

// Where a recorder command's name lives: a rooted path as it is; any other name under
// base / "replays" (battle) or base / "recordings" (side), with ".brec" added when its last
// component has no extension (a colon ends the component for that test).
std::filesystem::path recording_path(const std::string& name, bool battle, const std::filesystem::path& base);

// The names (without ".brec") of the recordings in the folder, the greatest name first; none
// when the folder does not exist.
std::vector<std::string> list_battle_recordings(const std::filesystem::path& folder);

// Keeps the 30 greatest "battle-*.brec" files of the folder and deletes the others.
void prune_battle_recordings(const std::filesystem::path& folder);

}  // namespace talvok
