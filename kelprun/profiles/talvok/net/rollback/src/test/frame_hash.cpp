/*
 * Builds the record by which the rollback test compares a frame's first pass with its rerun:
 * hashes of RAM, video memory and kernel state, the generator word, the frame and the tick.
 */
#include <vector>

#include "kelprun/checksums.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/rollback/rollback_test.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

// The game's random seed word.
constexpr kelprun::u32 kGeneratorWord = 0x08BB5D88;

// The const runtime gives the read-only pointer, so hashing does not count the range as written. A
// range without a pointer gets the hash of no bytes.
kelprun::u64 range_hash(const kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 length) {
  const kelprun::u8* bytes = runtime.memory.host_pointer(address, length);
  return bytes == nullptr ? kelprun::state_hash(nullptr, 0) : kelprun::state_hash(bytes, length);
}

}  // namespace

FrameHashRecord frame_hash_record(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& registers,
                                  kelprun::u64 frame, kelprun::i64 tick) {
  std::vector<kelprun::u8> kernel;
  serialize_kernel(kernel, registers);
  FrameHashRecord record;
  record.frame = frame;
  record.ram_hash = range_hash(runtime, kSnapshotRamStart, kSnapshotRamBytes);
  record.vram_hash = range_hash(runtime, kSnapshotVramStart, kSnapshotVramBytes);
  record.kernel_hash = kelprun::state_hash(kernel.data(), kernel.size());
  record.generator = runtime.memory.in_range(kGeneratorWord, 4) ? runtime.memory.load32(kGeneratorWord) : 0;
  record.tick = tick;
  return record;
}

}  // namespace talvok
