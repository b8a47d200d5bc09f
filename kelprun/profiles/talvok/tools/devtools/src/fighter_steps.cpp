// The frame-end steps that copy or change the fighters' objects, read through the game state.
#include <optional>
#include <span>

#include "developer_state.h"
#include "kelprun/runtime.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

// Low byte first, whatever the host's byte order.
void append_le(std::vector<u8>& out, u64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

}  // namespace

// Appends one record per logged fighter: frame number (8 bytes), slot (4), object address (4),
// then the object's bytes. Does nothing while no log is open.
void object_log_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  DeveloperTools& dev = developer_tools();
  if (!dev.object_log) return;
  std::vector<u32> slots;
  if (dev.object_log_all) {
    slots = {0, 1, 2, 3};
  } else {
    slots = {side_active_slot(runtime.memory, 0), side_active_slot(runtime.memory, 1)};
  }
  for (const u32 slot : slots) {
    const ObjectSlot entry = object_slot(runtime.memory, slot);
    // A slot that fails a check leaves no record, so a reader must go by the slot number in the
    // head, not by position.
    if (!entry.in_use || !fighter_object_in_ram(entry.object) ||
        !runtime.memory.in_range(entry.object, kFighterObjectBytes)) {
      continue;
    }
    std::vector<u8> record;
    record.reserve(16 + kFighterObjectBytes);
    append_le(record, gpu_frame_number(), 8);
    append_le(record, slot, 4);
    append_le(record, entry.object, 4);
    record.resize(16 + kFighterObjectBytes);
    runtime.memory.copy_out(entry.object, std::span<u8>(record).subspan(16));
    std::fwrite(record.data(), 1, record.size(), dev.object_log.get());
  }
}

void infinite_spirit_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  // Either switch is enough, so the refill also works without the developer environment.
  const bool refill = developer_tools().infinite_spirit || live_switches().spirit_refill;
  if (!refill || !training_battle_active(runtime.memory)) return;
  for (const u32 side : {0u, 1u}) {
    const std::optional<u32> object = side_fighter_object(runtime.memory, side);
    if (!object) continue;
    const std::optional<SpiritGauge> gauge = spirit_gauge(runtime.memory, *object);
    // Takes a gauge above 0 and up to 16 whose shown value differs: 12 with 3 shown becomes 12
    // shown, while 17 or 0 is left alone.
    if (gauge && gauge->now > 0 && gauge->now <= 16 && gauge->now != gauge->shown) {
      show_spirit(runtime.memory, *object, gauge->now);
    }
  }
}

void fighter_poke_step(kelprun::Runtime& runtime, const ShownFramebuffer&) {
  // The object is looked up again for each poke and frame, so pokes follow a side's current
  // fighter.
  for (const FighterPoke& poke : developer_tools().pokes) {
    const std::optional<u32> object = side_fighter_object(runtime.memory, poke.side);
    // A poke near the end of an object at the end of RAM would store past it: skipped.
    if (!object || !runtime.memory.in_range(*object + poke.offset, 4)) continue;
    runtime.memory.store32(*object + poke.offset, poke.value);
  }
}

}  // namespace talvok
