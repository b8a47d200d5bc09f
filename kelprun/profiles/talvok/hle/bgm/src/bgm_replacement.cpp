// The game's music requests and its SAS music input: what the audio mixer adds to a guest
// music buffer so that the pack's music sounds in place of the game's.
#include "talvok/bgm/bgm_replacement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "kelprun/runtime.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_guest_addresses.h"

namespace talvok {

namespace {

using kelprun::i16;
using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u64;

// An address outside guest memory reads as 0, which mode_name shows as "menu/other".
u32 guest_word(kelprun::Runtime& runtime, u32 address) {
  return runtime.memory.in_range(address, 4) ? runtime.memory.load32(address) : 0;
}

const char* mode_name(u32 mode) {
  switch (mode) {
    case 2: return "story";
    case 4: return "arcade";
    case 6: return "versus";
    case 8: return "training";
    default: return "menu/other";
  }
}

i16 clamp16(i64 value) { return static_cast<i16>(std::clamp<i64>(value, -32768, 32767)); }

void log_request(kelprun::Runtime& runtime, const BgmJukebox& j, u64 now) {
  const BgmTrackInfo& info = j.track_info;
  const u32 mode = guest_word(runtime, TALVOK_GUEST_GAME_MODE_WORD);
  std::string line = "track " + j.current_track_id + " at " + seconds_text(static_cast<double>(now) / 1e6) +
                     ": mode word " + std::to_string(mode) + " (" + mode_name(mode) + "), stage word " +
                     std::to_string(guest_word(runtime, TALVOK_GUEST_STAGE_WORD)) + ", " +
                     std::to_string(info.byte_count) + " bytes";
  if (info.rate != 0 && info.total_samples > 0) {
    const double rate = info.rate;
    line += ", " + seconds_text(static_cast<double>(info.total_samples) / rate) + " at " + std::to_string(info.rate) +
            " Hz, " + std::to_string(info.channels) + " ch";
    line += info.loop_start < 0 ? std::string(", no loop")
                                : ", loops " + seconds_text(static_cast<double>(info.loop_start) / rate) + " - " +
                                      seconds_text(static_cast<double>(info.loop_end) / rate);
  }
  bgm_dump_line(line);
}

void log_music_input(BgmJukebox& j, bool silent, i32 left_volume, i32 right_volume) {
  if (!j.dumping) return;
  const bool volumes_differ = left_volume != j.last_logged_left || right_volume != j.last_logged_right;
  // Writes a line when the input turns silent or starts to sound, and for the first volumes seen.
  // Later volume changes alone are stored but not written.
  if (silent != j.last_logged_silent || (volumes_differ && j.last_logged_left < 0)) {
    bgm_dump_line(std::string(silent ? "music input silent" : "music input playing") + " (" +
                  (j.current_track_id.empty() ? std::string("no track") : j.current_track_id) + "), volume " +
                  std::to_string(left_volume) + "/" + std::to_string(right_volume) + " of 4096");
  }
  j.last_logged_silent = silent;
  j.last_logged_left = left_volume;
  j.last_logged_right = right_volume;
}

// Deltas left from an earlier pack track would otherwise still be added to this address while the
// game's own music plays.
void forget_replaced_buffer(BgmJukebox& j, u32 address) {
  std::erase_if(j.replaced_buffers, [address](const ReplacedBuffer& b) { return b.address == address; });
}

// Reuses the entry for the address, or drops the one created earliest once there are eight. The
// reference holds until the list next changes.
ReplacedBuffer& replaced_buffer(BgmJukebox& j, u32 address) {
  for (auto it = j.replaced_buffers.rbegin(); it != j.replaced_buffers.rend(); ++it) {
    if (it->address == address) return *it;
  }
  if (j.replaced_buffers.size() == kBgmReplacedBuffers) j.replaced_buffers.erase(j.replaced_buffers.begin());
  j.replaced_buffers.push_back(ReplacedBuffer{address, 0, {}});
  return j.replaced_buffers.back();
}

// Runs for each music buffer while a variant is available; the escalated flag keeps a crossfade
// from starting again every time. Once the variant plays, it falls back when the switch goes off
// or when a battle is running without the final round reached. Between battles it plays on.
void escalate_or_fall_back(BgmJukebox& j) {
  const bool switch_on = j.final_round.load(std::memory_order_relaxed);
  const BgmHooks& hooks = bgm_hooks();
  if (switch_on && hooks.final_round_reached && hooks.final_round_reached()) {
    if (!j.escalated) bgm_crossfade(j, j.variant_track, true, "match point");
    return;
  }
  if (!j.escalated) return;
  if (!switch_on) {
    bgm_crossfade(j, j.base_track, false, "escalation off");
  } else if (hooks.battle_in_progress && hooks.battle_in_progress()) {
    bgm_crossfade(j, j.base_track, false, "round counts back at 0");
  }
}

// The next pack frame, through the crossfade while an outgoing stream still sounds.
StereoFrame next_pack_frame(BgmJukebox& j) {
  StereoFrame pack = next_resampled_frame(*j.current_stream);
  if (!j.outgoing_stream) return pack;
  const StereoFrame old = next_resampled_frame(*j.outgoing_stream);
  // The angle goes from 0 to a quarter turn over 57330 frames, 1.3 seconds at 44100 Hz. The
  // squares of the two factors add up to 1, which keeps the loudness steady; halfway both are
  // about 0.707. Two full-scale samples can then sum to about 46340, so the result is clamped.
  const double a = (j.crossfade_position + 0.5) / kBgmCrossfadeFrames * (std::numbers::pi / 2);
  const double fade_out = std::cos(a), fade_in = std::sin(a);
  pack.left = clamp16(std::llround(old.left * fade_out + pack.left * fade_in));
  pack.right = clamp16(std::llround(old.right * fade_out + pack.right * fade_in));
  if (++j.crossfade_position >= kBgmCrossfadeFrames) j.outgoing_stream.reset();
  return pack;
}

// The 32-bit product of a game volume and a sample, shifted down by the volume unit (the
// game's volumes come from guest values: the product wraps as 32-bit arithmetic does).
i32 scaled(i32 volume, i16 sample) {
  // A volume of 4096 is full level: volume 2048 and sample 1000 give 500. The cast back to i32
  // comes before the shift, so negative samples keep their sign.
  return static_cast<i32>(static_cast<u32>(static_cast<i64>(volume) * sample)) >> 12;
}

// Gives the wanted music minus the game's own sample, so adding it to the guest buffer cancels the
// one and leaves the other. At volume 4096, pack sample 1000, factor 10000, gain 1 and game sample
// 300, the delta is 700.
i32 delta(i32 volume, i16 pack, i64 factor, float gain, i32 game) {
  const i64 quotient = static_cast<i64>(scaled(volume, pack)) * factor / 10000;
  // The upper bound is the largest float below 2^31. INT32_MAX itself would round up to 2^31,
  // which does not fit the cast to i32.
  const float music = std::clamp(static_cast<float>(quotient) * gain, -2147483648.0f, 2147483520.0f);
  return static_cast<i32>(std::clamp<i64>(static_cast<i64>(static_cast<i32>(music)) - game, INT32_MIN, INT32_MAX));
}

}  // namespace

void bgm_track_request(kelprun::Runtime& runtime, const std::string& id, const BgmTrackInfo& info) {
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  if (!j.scanned) scan_bgm_packs(j);
  const u64 now = virtual_time();
  if (!j.current_track_id.empty()) {
    // Written before the ID and the request time are overwritten, since it reports on the track
    // that is ending.
    bgm_dump_line(j.current_track_id + " ends after " + seconds_text(static_cast<double>(now - j.request_time) / 1e6) +
                  " (virtual time)");
  }
  // Upper case makes the ID match the pack's mapping keys and the "STG_" and "MENU_" tests.
  j.current_track_id = upper_ascii(id);
  j.track_info = info;
  j.request_time = now;
  if (j.dumping) log_request(runtime, j, now);
  choose_bgm_track(j);
}

void bgm_music_input(u32 address, u32 frames, const i16* input, i32 left_volume, i32 right_volume) {
  // Returns before any stream position, gain or silence count moves, so such a pass does not use
  // up pack frames.
  if (audio_resimulating()) return;
  BgmJukebox& j = bgm_jukebox();
  std::lock_guard guard(j.lock);
  // Must come before the test of current_stream, because the new choice may start a stream or end
  // one.
  if (j.repick_pending) choose_bgm_track(j);
  i32 peak = 0;
  // Widening to i32 first lets -32768 have an absolute value. A null input leaves the peak at 0
  // and counts as silence.
  for (u32 i = 0; input != nullptr && i < 2 * frames; ++i) peak = std::max(peak, std::abs(static_cast<i32>(input[i])));
  log_music_input(j, peak == 0, left_volume, right_volume);
  if (!j.current_stream) {
    forget_replaced_buffer(j, address);
    return;
  }
  if (j.variant_available) escalate_or_fall_back(j);
  float target = 1.0f;
  if (peak > 0) {
    j.silence_run = 0;
  } else {
    // The target drops to 0 after 11025 silent frames, a quarter second at 44100 Hz, so short gaps
    // in the game's music do not fade the pack's. The cap keeps the count from overflowing during
    // a long silence.
    j.silence_run = std::min(j.silence_run + frames, kBgmSilenceCap);
    target = j.silence_run < kBgmSilenceHold ? 1.0f : 0.0f;
  }
  ReplacedBuffer& buffer = replaced_buffer(j, address);
  buffer.frames = frames;
  buffer.deltas.assign(2 * static_cast<std::size_t>(frames), 0);
  const MusicPack* pack = find_bgm_pack(j, j.selected_pack);
  // Two percentages multiplied, with 10000 as full level: a pack at 80 and a setting at 50 give
  // 4000, or 0.4.
  const i64 factor = static_cast<i64>(pack != nullptr ? pack->volume : 100) * j.volume.load(std::memory_order_relaxed);
  for (u32 i = 0; i < frames; ++i) {
    // The gain moves one small step per frame to avoid clicks, and min and max stop it exactly at
    // the target.
    if (j.gain < target) j.gain = std::min(target, j.gain + kBgmGainStep);
    if (j.gain > target) j.gain = std::max(target, j.gain - kBgmGainStep);
    // At zero gain no frame is taken, so the pack's track pauses during silence and goes on from
    // the same place.
    const StereoFrame music = j.gain > 0 ? next_pack_frame(j) : StereoFrame{};
    const i32 game_left = input != nullptr ? scaled(left_volume, input[2 * i]) : 0;
    const i32 game_right = input != nullptr ? scaled(right_volume, input[2 * i + 1]) : 0;
    buffer.deltas[2 * i] = delta(left_volume, music.left, factor, j.gain, game_left);
    buffer.deltas[2 * i + 1] = delta(right_volume, music.right, factor, j.gain, game_right);
  }
  ++j.replaced_count;
}

// The result points into the entry's own deltas, two values per stereo frame, and holds until that
// buffer is filled again or dropped.
const i32* replaced_music_samples(u32 address, u32 bytes) {
  // In 64 bits: a range that wraps past the top of the address space is never inside an entry.
  const u64 end = static_cast<u64>(address) + bytes;
  for (const ReplacedBuffer& b : bgm_jukebox().replaced_buffers) {
    const u64 offset = static_cast<u64>(address) - b.address;
    // A stereo frame takes 4 bytes. The range must lie wholly within one entry and start on a
    // frame boundary, or left and right would be mixed up.
    if (b.address <= address && end <= static_cast<u64>(b.address) + 4 * static_cast<u64>(b.frames) && offset % 4 == 0) {
      // For an entry at 0x1000 and an address of 0x1010, the offset 16 is frame 4, so the deltas
      // start at index 8.
      return b.deltas.data() + 2 * (offset / 4);
    }
  }
  return nullptr;
}

}  // namespace talvok
