#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "kelprun/types.h"

// The in-memory replay: one recorded match's set-up and every fighter's input, tick by tick.
// The same records are written to .qrnr files, sent to peers and relayed to spectators.
namespace talvok {

inline constexpr std::size_t kReplaySlots = 4;
inline constexpr std::size_t kSlotExtraBytes = 24;
// The pad area copied after each run of the game's pad code: the four pad records and the
// bytes after them, verbatim.
inline constexpr std::size_t kControllerBlockBytes = 924;
// Check words are taken at the end of every tick whose number is a multiple of this.
inline constexpr kelprun::u64 kCheckWordInterval = 30;

// One fighter's input for one tick: its button word and its 24 input bytes (stick and the
// other per-tick words), 28 bytes in all.
struct SlotInput {
  kelprun::u32 buttons = 0;
  std::array<kelprun::u8, kSlotExtraBytes> extra{};
  bool operator==(const SlotInput&) const = default;
};

using TickInputs = std::array<SlotInput, kReplaySlots>;
using TickPresence = std::array<kelprun::u8, kReplaySlots>;  // 1: that slot's input exists

struct ReplayTick {
  TickInputs inputs{};
  TickPresence present{};
};

// The stream: two sequences of equal length indexed by tick number from 0.
struct TickStream {
  std::vector<TickInputs> inputs;
  std::vector<TickPresence> presence;

  std::size_t size() const { return inputs.size(); }
  bool empty() const { return inputs.empty(); }
  void push_back(const ReplayTick& tick) {
    inputs.push_back(tick.inputs);
    presence.push_back(tick.present);
  }
  // Grows (with empty ticks) or cuts both sequences to `count` ticks.
  void resize(std::size_t count) {
    inputs.resize(count);
    presence.resize(count);
  }
  void clear() { resize(0); }
  bool operator==(const TickStream&) const = default;
};

// Words 0-3: the fighter check words of object slots 0-3 (0 for a slot not in use);
// word 4: the random seed word.
using CheckWords = std::array<kelprun::u32, 5>;
using ControllerBlock = std::array<kelprun::u8, kControllerBlockBytes>;

struct MemoryLine {
  kelprun::u32 address = 0;
  std::string bytes;
  bool operator==(const MemoryLine&) const = default;
};

struct FighterMemoryLine {
  kelprun::u32 slot = 0;    // object slot 0-3
  kelprun::u32 offset = 0;  // bytes into the fighter object
  std::string bytes;        // a whole number of 32-bit words
  bool operator==(const FighterMemoryLine&) const = default;
};

inline constexpr kelprun::u64 kUnreadableFileSize = ~kelprun::u64{0};

struct NeededFile {
  std::string name;
  kelprun::u64 size = kUnreadableFileSize;
  bool operator==(const NeededFile&) const = default;
};

struct ReplayData {
  std::string build;
  kelprun::i32 sim = 2;  // simulation rules generation; every new record is 2
  std::string recorded;  // local time, "%Y-%m-%dT%H:%M:%S"
  kelprun::u32 rate = 60;
  kelprun::u32 mode = 0;
  kelprun::u32 stage = 0;
  kelprun::u32 seed = 0;
  kelprun::u32 first_random = 0;
  bool has_first_random = false;
  kelprun::i32 phase = 0;
  kelprun::i32 start = 0;  // 1: the recording starts at a rematch
  kelprun::i32 rounds = 0;
  kelprun::i32 cpu_level = -1;
  bool alternate_art = false;
  std::string origin;
  std::array<std::string, 2> side_names;
  std::array<std::string, 2> side_ranks;
  std::string cpu_tier;
  std::vector<NeededFile> needs;
  std::array<kelprun::u32, kReplaySlots> characters{};
  std::array<std::string, kReplaySlots> fighter_names{"-", "-", "-", "-"};
  std::array<bool, kReplaySlots> present{};
  std::array<bool, kReplaySlots> human{};
  kelprun::i32 winner = -1;
  kelprun::u32 ticks = 0;  // 0: an open-ended stream
  kelprun::u32 decided = 0;
  std::vector<MemoryLine> memory;
  std::vector<FighterMemoryLine> fighter_memory;
  TickStream inputs;
  std::vector<ControllerBlock> controller_blocks;
  std::map<kelprun::u64, CheckWords> check_words;

  bool operator==(const ReplayData&) const = default;
};

// Appends copies of `block` until `data` holds `count` controller blocks.
void pad_controller_blocks(ReplayData& data, std::size_t count, const ControllerBlock& block);

}  // namespace talvok
