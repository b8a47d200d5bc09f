/*
 * Puts fighters back at the pose they had when their battle began, or at a pose set by
 * place_actor. Poses are captured once for each new fighter object, a request only sets flags, and
 * apply_training_position_reset does the writing over several frames. The request, the countdown,
 * the slot mask and the poses share one static PositionReset. Since the game keeps several copies
 * of a position, a move has to find and change them together.
 */
#include "talvok/training/position_reset.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/viewer_pose.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kTrainingMode = 8;
constexpr u32 kPosition = 1280;
constexpr u32 kSecondPosition = 1292;
constexpr u32 kSecondPositionTail = 1304;  // three words cleared after the second position
constexpr u32 kPositionCopies[] = {1452, 1464};
constexpr u32 kFacing = 1328;
constexpr u32 kAttackFlags = 3268;
constexpr u32 kAttackWord = 3340;
constexpr u32 kCopyPointer = 5288;   // a block holding two copies, each after a rotation block
constexpr u32 kAccumulator = 5696;
constexpr u32 kRotationBytes = 48;
constexpr u32 kUserMemory = 0x08800000;
constexpr u32 kEndOfRam = 0x0A000000;
constexpr double kUnitsPerTurn = 65536.0;

// One bit per slot: 15 covers slots 0 to 3, and 3 covers slots 0 and 1.
u32 default_mask() { return four_actor_mode() ? 15u : 3u; }

float load_float(const kelprun::GuestMemory& memory, u32 address) {
  return std::bit_cast<float>(memory.load32(address));
}

void store_float(kelprun::GuestMemory& memory, u32 address, float value) {
  memory.store32(address, std::bit_cast<u32>(value));
}

// The slot's fighter when in use with its 8192 bytes in user RAM; 0 otherwise.
u32 slot_fighter(const kelprun::GuestMemory& memory, u32 slot) {
  const ObjectSlot entry = object_slot(memory, slot);
  return entry.in_use && fighter_object_in_ram(entry.object) ? entry.object : 0;
}

// The places outside the object's own position that can hold a copy of it.
std::vector<u32> position_copies(const kelprun::GuestMemory& memory, u32 fighter) {
  std::vector<u32> places = {fighter + kSecondPosition, fighter + kPositionCopies[0], fighter + kPositionCopies[1],
                             fighter + kPosition};
  const u32 block = memory.load32(fighter + kCopyPointer);
  // The margins keep both copies and their rotation blocks inside RAM. The lower copy is at block
  // - 16 and its 48 rotation bytes begin at block - 64, hence 0x40; the upper copy ends at block +
  // 60.
  if (block >= kUserMemory + 0x40 && block <= kEndOfRam - 0x41) {
    places.push_back(block + 48);
    places.push_back(block - 16);
  }
  const u32 model = memory.load32(fighter + kFighterBodyModel);
  if (model >= kUserMemory && model <= kEndOfRam - 0x121) places.push_back(model + kModelMatrixPosition);
  return places;
}

// Writes a turn about the vertical axis as three rows of four floats, ending right where the
// position begins. Angle 0 gives the identity.
void write_rotation(kelprun::GuestMemory& memory, u32 place, double angle) {
  const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  const float rows[12] = {c, 0, -s, 0, 0, 1.0f, 0, 0, s, 0, c, 0};
  for (u32 i = 0; i < 12; ++i) store_float(memory, place - kRotationBytes + 4 * i, rows[i]);
}

void put_back(kelprun::GuestMemory& memory, u32 fighter, const StartPose& pose, bool first) {
  // Read before anything is written, as the object's own position is among the places overwritten
  // below.
  const float old[3] = {load_float(memory, fighter + kPosition), load_float(memory, fighter + kPosition + 4),
                        load_float(memory, fighter + kPosition + 8)};
  const float now[3] = {pose.x, pose.y, pose.z};
  // The low 16 bits are one full turn: 0x4000 gives a quarter turn, pi / 2.
  const double angle = (pose.facing & 0xFFFF) * 2 * M_PI / kUnitsPerTurn;
  for (const u32 place : position_copies(memory, fighter)) {
    if (!memory.in_range(place, 12)) continue;
    bool holds_old = true;
    // Compares bits, so a place is changed only if it holds exactly the fighter's present
    // position. A pointer leading to other data is thereby passed over.
    for (u32 i = 0; i < 3; ++i) holds_old = holds_old && memory.load32(place + 4 * i) == std::bit_cast<u32>(old[i]);
    if (!holds_old) continue;
    for (u32 i = 0; i < 3; ++i) store_float(memory, place + 4 * i, now[i]);
    // Inside the object the 48 bytes before a position are other fields, so a rotation is written
    // only for copies outside it.
    const bool outside = place < fighter || place >= fighter + kFighterObjectBytes;
    if (outside && memory.in_range(place - kRotationBytes, kRotationBytes)) write_rotation(memory, place, angle);
  }
  for (u32 i = 0; i < 3; ++i) {
    // Written even if it did not hold the old position, unlike the copies above.
    store_float(memory, fighter + kSecondPosition + 4 * i, now[i]);
    memory.store32(fighter + kSecondPositionTail + 4 * i, 0);
    // Shifted by the distance moved rather than replaced: going from x = 2 to x = 5 adds 3, and a
    // repeat without movement in between adds 0.
    store_float(memory, fighter + kAccumulator + 4 * i, load_float(memory, fighter + kAccumulator + 4 * i) + (now[i] - old[i]));
  }
  memory.store32(fighter + kFacing, pose.facing);
  // The attack words are reset in the first frame alone; the following frames of the hold repeat
  // just the pose.
  if (first) {
    memory.store32(fighter + kAttackFlags, 0);
    memory.store32(fighter + kAttackWord, 100);
  }
}

}  // namespace

PositionReset& position_reset() {
  static PositionReset reset;
  return reset;
}

void reset_position_reset() { position_reset() = PositionReset{}; }

void capture_start_poses(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_OBJECT_SLOT_TABLE, 32)) return;
  for (u32 n = 0; n < 4; ++n) {
    const ObjectSlot entry = object_slot(memory, n);
    const u32 fighter = entry.in_use ? entry.object : 0;
    StartPose& pose = position_reset().poses[n];
    // The same object keeps its first pose. Without this test each call would replace the starting
    // pose with the present one.
    if (fighter == pose.fighter) continue;
    pose = StartPose{};
    // A facing of 0 is taken as not yet placed. The pose stays cleared, so a later call tries
    // again.
    if (!fighter_object_in_ram(fighter) || memory.load32(fighter + kFacing) == 0) continue;
    pose = {fighter, load_float(memory, fighter + kPosition), load_float(memory, fighter + kPosition + 4),
            load_float(memory, fighter + kPosition + 8), memory.load32(fighter + kFacing)};
  }
}

bool request_training_position_reset(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_OBJECT_SLOT_TABLE, 32)) return false;
  const u32 mode = game_mode_word(memory);
  PositionReset& reset = position_reset();
  // Both starting poses must have been captured, or there would be nothing to go back to.
  if (object_slot(memory, 0).in_use && reset.poses[0].fighter != 0 && reset.poses[1].fighter != 0) {
    if (mode == kTrainingMode) {
      // Nothing moves yet; the next call of apply_training_position_reset does the work.
      reset.requested = true;
      reset.slot_mask = 3;
      return true;
    }
    std::printf("[training] position reset: this is not a training battle (mode %u), nothing done\n", mode);
    return false;
  }
  std::printf("[training] position reset: not in a battle, nothing done\n");
  return false;
}

void apply_training_position_reset(kelprun::GuestMemory& memory, kelprun::u64 frame) {
  PositionReset& reset = position_reset();
  if (!reset.requested && reset.remaining <= 0) return;
  const bool first = reset.requested;
  // A request starts from hold and later frames count down. With a hold of 3, the fighters are
  // written in three frames, leaving remaining at 2, 1 and 0. A new request during the countdown
  // starts it over.
  const int n = first ? reset.hold : reset.remaining;
  reset.requested = false;
  reset.remaining = n - 1;
  const u32 slots = four_actor_mode() ? 4 : 2;
  for (u32 c = 0; c < slots; ++c) {
    if ((reset.slot_mask & (1u << c)) == 0 || reset.poses[c].fighter == 0) continue;
    // Outside the four-actor mode c is a side: its starting pose goes to whichever of its fighters
    // is active now.
    const u32 slot = four_actor_mode() ? c : side_active_slot(memory, c);
    if (const u32 fighter = slot_fighter(memory, slot); fighter != 0) put_back(memory, fighter, reset.poses[c], first);
  }
  // Drops a mask narrowed by place_actor once the hold is over.
  if (reset.remaining < 1) reset.slot_mask = default_mask();
  if (first) {
    ++reset.resets;
    const StartPose& a = reset.poses[0];
    const StartPose& b = reset.poses[1];
    std::printf("[training] frame %llu: both fighters put back where the battle started them, "
                "to (%.3f, %.3f, %.3f) and (%.3f, %.3f, %.3f)\n",
                static_cast<unsigned long long>(frame), a.x, a.y, a.z, b.x, b.y, b.z);
  }
}

// Overwrites the captured starting pose, so later resets also return the actor here. It needs a
// pose captured before, and otherwise changes nothing and returns false.
bool place_actor(const kelprun::GuestMemory& memory, int index, const std::array<float, 3>& position, float degrees,
                 bool viewer_battle_running) {
  const bool four = four_actor_mode();
  if (!training_battle_active(memory) && !(four && viewer_battle_running)) return false;
  if (index < 0 || index >= (four ? 4 : 2) || !std::isfinite(degrees)) return false;
  StartPose& pose = position_reset().poses[static_cast<std::size_t>(index)];
  if (pose.fighter == 0) return false;
  pose.x = position[0];
  pose.y = position[1];
  pose.z = position[2];
  double turn = std::fmod(static_cast<double>(degrees), 360.0);
  // fmod keeps the sign, so negative angles are brought into range here: -90 becomes 270, which is
  // stored as 49152.
  if (turn < 0) turn += 360.0;
  pose.facing = static_cast<u32>(static_cast<kelprun::i64>(std::lround(turn * kUnitsPerTurn / 360.0)));
  PositionReset& reset = position_reset();
  const bool running = reset.requested || reset.remaining > 0;
  // While a reset is running the actor joins those already being placed. When idle the mask starts
  // empty, as the default would move the other actors too.
  reset.slot_mask = (running ? reset.slot_mask : 0) | 1u << index;
  reset.requested = true;
  return true;
}

void set_four_actor_mode(bool on) {
  // The mode is stored first because default_mask reads it.
  store_four_actor_mode(on);
  position_reset().slot_mask = default_mask();
}

}  // namespace talvok
