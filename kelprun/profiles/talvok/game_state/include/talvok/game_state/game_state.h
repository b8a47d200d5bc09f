#pragma once
#include <optional>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// An object slot's entry: the slot table's in-use word and object pointer.
struct ObjectSlot {
  bool in_use = false;  // the in-use word is 1
  kelprun::u32 object = 0;
};

// The slot's entry; not in use when the entry is not in memory.
ObjectSlot object_slot(const kelprun::GuestMemory& memory, kelprun::u32 slot);

// The object slot of a side's fighter in play: the side's own slot or its tag partner's
// (side + 2), the first whose object is in use and in play; the side itself when none is (and
// for sides of 4 or more).
kelprun::u32 side_active_slot(const kelprun::GuestMemory& memory, kelprun::u32 side);

// The bytes of a fighter object the host copies or pokes.
constexpr kelprun::u32 kFighterObjectBytes = 8192;
// The fighter's word holding its body model instance, from whose root the game takes the
// fighter's position every frame (the word at +40 heads its table of model instances).
constexpr kelprun::u32 kFighterBodyModel = 88;
// Where the model instance keeps its position, after its 48 bytes of rotation rows.
constexpr kelprun::u32 kModelMatrixPosition = 272;

// The object's kFighterObjectBytes lie in user RAM (from 0x08800000 to the end of 32 MiB).
bool fighter_object_in_ram(kelprun::u32 address);

// The object of the side's active slot, when that slot is in use and its object lies in RAM.
std::optional<kelprun::u32> side_fighter_object(const kelprun::GuestMemory& memory, kelprun::u32 side);

// A fighter's spirit gauge: its value now and the value the gauge shows.
struct SpiritGauge {
  float now = 0;
  float shown = 0;
};
// The object's gauge; nothing when its words are not in memory.
std::optional<SpiritGauge> spirit_gauge(const kelprun::GuestMemory& memory, kelprun::u32 object);
// Sets the value the object's gauge shows (its words must be in memory).
void show_spirit(kelprun::GuestMemory& memory, kelprun::u32 object, float value);

// A two-fighter battle is on: object slots 0 and 1 are both in use.
bool battle_in_progress(const kelprun::GuestMemory& memory);

// A training battle runs: the game mode is training and slot 0 is in use.
bool training_battle_active(const kelprun::GuestMemory& memory);

// The game's mode word (6 versus, 8 training); 0 where it cannot be read.
kelprun::u32 game_mode_word(const kelprun::GuestMemory& memory);

// The button word of the slot's fighter as the game's input step left it (direction bits 0x1
// up, 0x2 down, 0x4 left, 0x8 right, then the buttons); nothing when the slot is not in use
// or the word is not in memory.
std::optional<kelprun::u32> fighter_raw_buttons(const kelprun::GuestMemory& memory, kelprun::u32 slot);

// The player entry (0-3) is under the CPU's control; false where it cannot be read.
bool player_is_cpu(const kelprun::GuestMemory& memory, kelprun::u32 entry);

struct FighterPosition {
  float x = 0, y = 0, z = 0;
  float facing = 0;  // radians
};

// The position and facing of the slot's fighter; false when the slot is not in use, its
// object lies outside RAM, or a coordinate is not finite or beyond 10000 in magnitude.
bool fighter_position(const kelprun::GuestMemory& memory, kelprun::u32 slot, FighterPosition& out);

}  // namespace talvok
