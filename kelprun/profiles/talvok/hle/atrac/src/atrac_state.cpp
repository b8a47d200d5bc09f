// The ATRAC state, the decoder objects behind it and their re-creation after a restore.
#include "talvok/atrac/atrac_state.h"

#include <cstdio>
#include <memory>
#include <string>

#include "kelprun/error.h"
#include "talvok/atrac/atrac.h"

namespace talvok {

namespace {

// The host decoder of one id. It cannot be copied into a snapshot, so serial and frames_fed note
// which DecoderRecord it belongs to and how far it has got.
struct LiveDecoder {
  std::unique_ptr<Decoder> decoder;
  u64 serial = 0;
  u64 frames_fed = 0;
};

struct Decoders {
  DecoderFactory factory = create_libav_decoder;
  std::array<LiveDecoder, kAtracIds> live{};
  u64 next_serial = 1;  // across restores, so no two creations share one
};

Decoders& decoders() {
  static Decoders instance;
  return instance;
}

using SnapshotSlots = std::array<AtracState, kAtracSnapshotSlots>;

std::unique_ptr<SnapshotSlots>& snapshot_slots() {
  static std::unique_ptr<SnapshotSlots> slots;
  return slots;
}

struct Atrac3Channels {
  u32 bytes_per_frame, joint, channels;
};
constexpr Atrac3Channels kAtrac3Channels[] = {{384, 0, 2}, {304, 0, 2}, {192, 1, 2}, {192, 0, 1}, {152, 0, 1}};

// Picks the channel count from frame size and joint flag: 192 bytes give 2 channels with joint 1
// and 1 with joint 0. A pair not in the table, such as 200 bytes, keeps the file's own count.
i32 atrac3_channels(u32 bytes_per_frame, u32 joint, i32 file_channels) {
  for (const Atrac3Channels& row : kAtrac3Channels) {
    if (row.bytes_per_frame == bytes_per_frame && row.joint == joint) return static_cast<i32>(row.channels);
  }
  return file_channels;
}

}  // namespace

AtracState& atrac_state() {
  static AtracState state;
  return state;
}

void set_decoder_factory(DecoderFactory factory) {
  // An empty factory brings back the libav one. Live decoders are then dropped, so the next use
  // rebuilds them from their records with the new factory.
  decoders().factory = factory ? std::move(factory) : DecoderFactory(create_libav_decoder);
  release_live_decoders();
}

void release_live_decoders() {
  for (LiveDecoder& live : decoders().live) live = LiveDecoder{};
}

// Clears the record as well as the object; with the record left, live_decoder would build the
// decoder again.
void release_decoder(u32 id) {
  atrac_state().ids[id].decoder = DecoderRecord{};
  decoders().live[id] = LiveDecoder{};
}

Decoder* live_decoder(u32 id) {
  const DecoderRecord& record = atrac_state().ids[id].decoder;
  LiveDecoder& live = decoders().live[id];
  if (!record.present) return nullptr;
  // The serial ties the object to this record. The frame count must match too, except for
  // ATRAC3plus, where the object is kept and its count is brought into line.
  if (live.decoder && live.serial == record.serial &&
      (live.frames_fed == record.frames_fed || record.params.codec == kCodecAtrac3plus)) {
    live.frames_fed = record.frames_fed;
    return live.decoder.get();
  }
  // Stale after a restore: a fresh decoder given the frames its record kept, output dropped.
  live = LiveDecoder{decoders().factory(record.params), record.serial, record.frames_fed};
  // A null decoder stays in the slot, so the next call tries the factory again.
  if (!live.decoder) return nullptr;
  std::vector<i16> scratch(kAtracSampleValues);
  // recent is a ring indexed by frame number. If it held 4 frames and 10 had been fed, k would run
  // from 6 to 9 over slots 2, 3, 0, 1, oldest first.
  const u64 kept = std::min<u64>(record.frames_fed, kAtracReplayFrames);
  for (u64 k = record.frames_fed - kept; k < record.frames_fed; ++k) {
    decode_atrac_frame(*live.decoder, record.recent[k % kAtracReplayFrames], 2, scratch);
  }
  return live.decoder.get();
}

// Both counts go up together; otherwise live_decoder would take an ATRAC3 decoder for stale and
// rebuild it.
void record_decoded_frame(u32 id, std::vector<u8> frame) {
  DecoderRecord& record = atrac_state().ids[id].decoder;
  record.recent[record.frames_fed % kAtracReplayFrames] = std::move(frame);
  ++record.frames_fed;
  ++decoders().live[id].frames_fed;
}

void create_decoder(u32 id, const AtracContextInfo& info, u32 joint_stereo) {
  AtracState& state = atrac_state();
  DecoderRecord& record = state.ids[id].decoder;
  // Cleared before the factory runs, so a failure leaves the id with no decoder rather than its
  // former one.
  record = DecoderRecord{};
  decoders().live[id] = LiveDecoder{};
  DecoderParams params;
  params.codec = info.codec;
  params.bytes_per_frame = info.bytes_per_frame;
  params.joint_stereo = joint_stereo;
  params.channels = info.codec == kCodecAtrac3 ? atrac3_channels(info.bytes_per_frame, joint_stereo, info.channels)
                                               : info.channels;
  std::unique_ptr<Decoder> made = decoders().factory(params);
  if (!made) {
    std::printf("[atrac] could not create a %s decoder (%d channels, %d-byte frames)\n",
                info.codec == kCodecAtrac3plus ? "ATRAC3plus" : "ATRAC3", info.channels, info.bytes_per_frame);
    return;
  }
  record.present = true;
  record.params = params;
  record.serial = decoders().next_serial++;
  decoders().live[id] = LiveDecoder{std::move(made), record.serial, 0};
  ++state.counters.decoders_created;
}

u32 atrac_snapshot(u32 slot, bool save) {
  if (slot >= kAtracSnapshotSlots) {
    throw kelprun::Error("ATRAC snapshot slot " + std::to_string(slot) + " does not exist");
  }
  auto& slots = snapshot_slots();
  // Slots start as default states, so restoring one that was never saved gives an empty
  // AtracState.
  if (!slots) slots = std::make_unique<SnapshotSlots>();
  if (save) {
    (*slots)[slot] = atrac_state();
  } else {
    // Only the state is replaced. Live decoders stay and are checked against the restored records
    // at their next use.
    atrac_state() = (*slots)[slot];
  }
  // The result counts the ATRAC3plus decoders present in the state after the save or restore.
  u32 plus = 0;
  for (const AtracId& id : atrac_state().ids) {
    if (id.decoder.present && id.decoder.params.codec == kCodecAtrac3plus) ++plus;
  }
  return plus;
}

void reset_atrac_snapshots() { snapshot_slots().reset(); }

}  // namespace talvok
