/*
 * Gathers guest RAM, video memory and the serialized kernel state into one view, and turns that
 * view into a line of the hash log. The RAM and VRAM parts are spans over the guest's own memory,
 * not copies, while the kernel bytes belong to the result, so a state has to be used before the
 * guest runs on. The log line hashes each part by itself and then the three hashes together, so
 * that two runs' logs show which part differs.
 */
#include "check/machine_state.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "kelprun/checksums.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::GuestMemory;
using kelprun::u64;

constexpr kelprun::u32 kRamBytes = 0x2000000;
// Word +308 of the first player entry: the battle's frame count.
constexpr kelprun::u32 kBattleFrames = TALVOK_GUEST_PLAYER_ENTRIES + 308;

// A range without host memory gives an empty span, so callers see a length of zero and not a null
// pointer with a length.
std::span<const kelprun::u8> range(const GuestMemory& memory, kelprun::u32 address, kelprun::u32 length) {
  const kelprun::u8* bytes = memory.host_pointer(address, length);
  return bytes == nullptr ? std::span<const kelprun::u8>() : std::span<const kelprun::u8>(bytes, length);
}

u64 hash(std::span<const kelprun::u8> bytes) { return kelprun::state_hash(bytes.data(), bytes.size()); }

}  // namespace

MachineState machine_state(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx) {
  MachineState state{range(runtime.memory, GuestMemory::kRamStart, kRamBytes),
                     range(runtime.memory, GuestMemory::kVideoStart, GuestMemory::kVideoSize),
                     {}};
  serialize_kernel(state.cpu, ctx);
  return state;
}

std::string hash_log_line(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& ctx, u64 frame) {
  const MachineState state = machine_state(runtime, ctx);
  const std::array<u64, 3> parts = {hash(state.ram), hash(state.vram), hash(state.cpu)};
  std::array<kelprun::u8, 24> joined{};
  // Shifts lay each hash out low byte first, whatever the host's byte order: 0x0102 becomes 02, 01
  // and six zeros.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t b = 0; b < 8; ++b) joined[i * 8 + b] = static_cast<kelprun::u8>(parts[i] >> (8 * b));
  }
  const kelprun::u32 battle_frames =
      runtime.memory.in_range(kBattleFrames, 4) ? runtime.memory.load32(kBattleFrames) : 0;
  // The longest line is 121 characters (two 20-digit numbers, four 16-digit hashes, a 10-digit
  // count, six commas and the newline), so it fits.
  char line[160];
  std::snprintf(line, sizeof line, "%llu,%llu,%016llx,%016llx,%016llx,%016llx,%u\n",
                static_cast<unsigned long long>(frame), static_cast<unsigned long long>(virtual_time()),
                static_cast<unsigned long long>(parts[0]), static_cast<unsigned long long>(parts[1]),
                static_cast<unsigned long long>(parts[2]), static_cast<unsigned long long>(hash(joined)),
                battle_frames);
  return line;
}

}  // namespace talvok
