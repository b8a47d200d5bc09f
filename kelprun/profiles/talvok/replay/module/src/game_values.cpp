/*
 * Reads a battle's state out of guest memory and puts recorded memory back. Values pass through a
 * range check before they are loaded, so an address outside memory gives a zero, a "-" or a
 * skipped entry. The recording functions fill a ReplayData handed in by the caller, while the
 * winner and the slot lookups are worked out afresh from the object slot table on each call. The
 * functions that take no memory argument use the runtime held in the module state, and so have no
 * real answer until setup has stored it.
 */
#include "game_values.h"

#include <ctime>

#include "guest_words.h"
#include "kelprun/runtime.h"
#include "replay_state.h"
#include "talvok/merge/merged_reads.h"
#include "talvok/replay/replay_links.h"
#include "talvok/replay_folder/replay_folder.h"

namespace talvok {
namespace {

namespace w = replay_words;

// One block of guest memory that is recorded as a single line. The order of the table entries is
// the order in which the lines are appended to the replay.
struct SetupRange {
  u32 address;
  u32 bytes;
};
// Player entries, stage, game mode, battle state, battle set-up block, damage setting, factor.
constexpr SetupRange kSetupRanges[] = {{0x08A4037C, 1760}, {0x08A40A5C, 4},   {0x08A40A60, 4},
                                       {0x08A41448, 4908}, {0x08A44338, 1208}, {0x08BB90A8, 4},
                                       {0x08BB9120, 4}};

// Index 0 means no character, so valid indices run from 1 to 96 and anything else gives "-". The
// table holds pointers, so both the table entry and the text it points to are checked. At most 8
// characters are taken, which bounds the read when no terminating zero follows.
std::string short_name(const kelprun::GuestMemory& memory, u32 index) {
  if (index < 1 || index > 96) return "-";
  const u32 pointer_at = w::kCharacterNames + 4 * index;
  if (!memory.in_range(pointer_at, 4)) return "-";
  const u32 text = memory.load32(pointer_at);
  if (!memory.in_range(text, 1)) return "-";
  std::string name;
  for (u32 i = 0; i < 8 && memory.in_range(text + i, 1); ++i) {
    const char c = static_cast<char>(memory.load8(text + i));
    if (c == 0) break;
    name += c;
  }
  return name;
}

// A slot's fighter that counts for the winner: in use, its health words readable, in play.
bool counted(const kelprun::GuestMemory& memory, u32 slot, bool& stands) {
  const ObjectSlotWords s = replay_object_slot(memory, slot);
  if (!s.in_use || !memory.in_range(s.fighter + 628, 16) || !memory.in_range(s.fighter + w::kInPlay, 4)) return false;
  if (memory.load32(s.fighter + w::kInPlay) == 0) return false;
  stands = memory.load32(s.fighter + 636) < memory.load32(s.fighter + 628);
  return true;
}

}  // namespace

ObjectSlotWords replay_object_slot(const kelprun::GuestMemory& memory, u32 slot) {
  const u32 entry = w::kObjectSlots + 8 * slot;
  // The table is read for slots 0 to 11 only. Any other slot comes back as not in use with a zero
  // fighter address, so callers test in_use before they use the pointer.
  if (slot > 11 || !memory.in_range(entry, 8)) return {};
  return {memory.load32(entry) == 1, memory.load32(entry + 4)};
}

u32 guest_word(const kelprun::GuestMemory& memory, u32 address) {
  return memory.in_range(address, 4) ? memory.load32(address) : 0;
}

// The line always holds exactly `count` bytes. A byte outside memory is stored as zero instead of
// being left out, so later bytes keep their offsets.
void capture_memory_line(const kelprun::GuestMemory& memory, ReplayData& data, u32 address, u32 count) {
  MemoryLine line{address, std::string(count, '\0')};
  for (u32 i = 0; i < count; ++i) {
    line.bytes[i] = memory.in_range(address + i, 1) ? static_cast<char>(memory.load8(address + i)) : 0;
  }
  data.memory.push_back(std::move(line));
}

void record_setup_memory(const kelprun::GuestMemory& memory, ReplayData& data) {
  for (const SetupRange& range : kSetupRanges) capture_memory_line(memory, data, range.address, range.bytes);
}

bool inside_setup_ranges(u32 address, std::size_t length) {
  for (const SetupRange& range : kSetupRanges) {
    // The sums are made in 64 bits so that an address near the top of the 32-bit range cannot wrap
    // and appear to fit. One range must hold the whole line: 4 bytes at 0x08A40A5C pass, but 8
    // bytes there fail although the next range starts right behind, at 0x08A40A60.
    if (address >= range.address && static_cast<u64>(address) + length <= static_cast<u64>(range.address) + range.bytes) {
      return true;
    }
  }
  return false;
}

void restore_words(kelprun::GuestMemory& memory, u32 address, const std::string& bytes) {
  // Only whole words are written, so one to three bytes left at the end are ignored.
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    const u32 target = address + static_cast<u32>(at);
    if (!memory.in_range(target, 4)) continue;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    // The bytes are joined low byte first, whatever the host's own byte order: 78 56 34 12 becomes
    // 0x12345678. The last byte is widened to unsigned before the shift so that it cannot run into
    // a sign bit.
    const u32 recorded = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<u32>(b[3]) << 24);
    // Both sides are tested, because a recorded pointer belongs to the run that made it and a
    // pointer now in memory belongs to this one. A recorded 0x08A40000 is skipped even where
    // memory holds 0.
    if (w::is_ram_pointer(recorded) || w::is_ram_pointer(memory.load32(target))) continue;
    memory.store32(target, recorded);
  }
}

void record_fighter_setup(const kelprun::GuestMemory& memory, ReplayData& data) {
  for (u32 n = 0; n < 4; ++n) {
    const u32 entry = w::kPlayerEntries + w::kPlayerEntryBytes * n;
    u32 character = guest_word(memory, entry + 8);
    // An index past the table counts as no character, which short_name then turns into "-".
    if (character > 96) character = 0;
    data.characters[n] = character;
    data.fighter_names[n] = short_name(memory, character);
    // guest_word gives 0 for an unreadable word, so such an entry also counts as human. Readers
    // must therefore look at the character before they trust this flag.
    data.human[n] = guest_word(memory, entry + 340) == 0;
  }
  const auto& host = replay_host_calls();
  data.alternate_art = host.alt_art_on && host.alt_art_on();
  for (const std::string& name : data.fighter_names) {
    for (const std::string& file : merge_files_for_character(name)) {
      const std::filesystem::path path(file);
      const std::string file_name = path.filename().string();
      bool listed = false;
      // Files are compared by name without their folder, so two fighters that share a file, or two
      // paths ending in the same name, give one entry.
      for (const NeededFile& need : data.needs) listed = listed || need.name == file_name;
      if (!listed) data.needs.push_back({file_name, needed_file_size(path)});
    }
  }
}

void record_fighter_memory(const kelprun::GuestMemory& memory, ReplayData& data) {
  // The list is rebuilt from nothing, because a rematch passes in a copy of the first match's
  // data.
  data.fighter_memory.clear();
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlotWords s = replay_object_slot(memory, slot);
    if (!s.in_use || !memory.in_range(s.fighter + 416, 32)) continue;
    FighterMemoryLine line{slot, 416, std::string(32, '\0')};
    for (u32 i = 0; i < 32; ++i) line.bytes[i] = static_cast<char>(memory.load8(s.fighter + 416 + i));
    data.fighter_memory.push_back(std::move(line));
  }
}

kelprun::i32 current_winner(const kelprun::GuestMemory& memory) {
  const auto& links = replay_links();
  // In a battle royale each slot fights for itself, so the result is a slot number and exists only
  // while exactly one counted fighter stands.
  if (links.online_royale_active && links.online_royale_active()) {
    int standing = 0;
    kelprun::i32 last = -1;
    for (u32 slot = 0; slot < 4; ++slot) {
      bool stands = false;
      if (counted(memory, slot, stands) && stands) {
        ++standing;
        last = static_cast<kelprun::i32>(slot);
      }
    }
    return standing == 1 ? last : -1;
  }
  std::array<bool, 2> has{}, standing{};
  for (u32 slot = 0; slot < 4; ++slot) {
    bool stands = false;
    if (!counted(memory, slot, stands)) continue;
    // The lowest bit of the slot is the side: slots 0 and 2 are side 0, slots 1 and 3 are side 1.
    // A side stands while either of its fighters does, so with slot 0 down, slot 2 up and slots 1
    // and 3 down, side 0 wins.
    has[slot & 1] = true;
    standing[slot & 1] = standing[slot & 1] || stands;
  }
  // A side without a counted fighter, both sides standing and both sides down all give no winner.
  if (!has[0] || !has[1] || standing[0] == standing[1]) return -1;
  return standing[0] ? 0 : 1;
}

std::string character_short_name(u32 index) {
  const ReplayModuleState& s = replay_state();
  return s.runtime == nullptr ? "-" : short_name(s.runtime->memory, index);
}

u32 character_index_by_name(const std::string& name) {
  // The names are read from guest memory on each call. The lowest matching index wins, and 0, the
  // value for no character, means not found.
  for (u32 index = 1; index <= 96; ++index) {
    if (character_short_name(index) == name) return index;
  }
  return 0;
}

u32 fighter_slot_of(u32 fighter) {
  const ReplayModuleState& s = replay_state();
  if (s.runtime == nullptr) return 0xFFFFFFFF;
  // Only the four player slots are searched, though the object table is read up to slot 11
  // elsewhere. The all-ones result can never be mistaken for a slot.
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlotWords words = replay_object_slot(s.runtime->memory, slot);
    if (words.in_use && words.fighter == fighter) return slot;
  }
  return 0xFFFFFFFF;
}

std::string build_identification() { return "a031bba-modified 2026-11-19"; }

std::string local_time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace talvok
