/*
 * Lets host tests call the recompiled motion and keyframe functions as if they were plain C++
 * methods. Arguments travel as 32-bit words, with floats as their bit patterns, and results come
 * back in the return word or through fixed guest addresses. Guest memory keeps its contents
 * between calls, so a file must be placed and converted, and a track bound, before eval can play
 * it. The channel, its output and the kPair scratch words are shared by all calls on one guest.
 */
#include "motion_guest.h"

#include <bit>
#include <cstring>

#include "support/clock_at_zero.h"

namespace motion_test {

namespace symbols = recompiled_game_motion_calls::symbols;

namespace {
// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
u32 bits(float value) { return std::bit_cast<u32>(value); }
}  // namespace

MotionGuest::MotionGuest() : guest_(game_motion_calls_program()) {
  // The maths tables' start-up reads the clock for its seed: tick 0.
  test_support::register_clock_at_zero(guest_.runtime());
}

// stopped_ is set anew by every call, so it describes the latest one only and has to be read
// before the next.
u32 MotionGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  stopped_ = !guest_.call(function, args, result);
  return result;
}

u32 MotionGuest::place(const std::vector<u8>& file, bool at_ram_end) {
  if (!at_ram_end) return guest_.put(0, file);
  // The address is rounded down for word alignment. A size that is not a multiple of 4 therefore
  // leaves up to 3 bytes between the file and the end of RAM.
  const u32 address = (kRamEnd - static_cast<u32>(file.size())) & ~3u;
  guest_.runtime().memory.copy_in(address, file);
  return address;
}

std::vector<u8> MotionGuest::read(u32 address, u32 bytes) {
  std::vector<u8> out(bytes);
  guest_.runtime().memory.copy_out(address, out);
  return out;
}

float MotionGuest::real(u32 address) { return std::bit_cast<float>(word(address)); }

// Storing raw bits lets a test plant NaN or an infinity in a key time.
void MotionGuest::set_real(u32 address, float value) { guest_.runtime().memory.store32(address, bits(value)); }

i32 MotionGuest::convert(u32 file, u32 size) {
  return static_cast<i32>(call(symbols::sym_motion_convert, {file, size}));
}

// Channel and output addresses are fixed, so a guest has one bound channel at a time and binding
// again reuses it.
void MotionGuest::bind(u32 track, u32 flags) { call(symbols::sym_motion_bind, {kChannel, track, kOutput, flags}); }

void MotionGuest::set_output(const std::array<float, 4>& value) {
  for (u32 i = 0; i < 4; ++i) guest_.runtime().memory.store32(kOutput + 4 * i, bits(value[i]));
}

// The function's return word is ignored; the four components are read from the output address that
// bind handed over.
std::array<float, 4> MotionGuest::eval(float time, float blend_end, float blend_start) {
  call(symbols::sym_motion_eval, {kChannel, bits(time), bits(blend_end), bits(blend_start)});
  return {real(kOutput), real(kOutput + 4), real(kOutput + 8), real(kOutput + 12)};
}

// The captured value is four floats at byte 16 of the channel's own record, separate from the
// output.
std::array<float, 4> MotionGuest::captured() {
  const u32 at = kChannel + 16;
  return {real(at), real(at + 4), real(at + 8), real(at + 12)};
}

// Signed arguments keep their bits in the cast: -1 is passed as 0xFFFFFFFF.
u32 MotionGuest::walk(u32 file, u32 size, i32 steps) {
  return call(symbols::sym_motion_walk, {file, size, static_cast<u32>(steps)});
}

i32 MotionGuest::fits(u32 file, u32 size, i32 kind) {
  return static_cast<i32>(call(symbols::sym_keyframe_fits, {file, size, static_cast<u32>(kind)}));
}

// lo and hi are read from the scratch words whatever the answer, so they mean something only when
// the result is true.
bool MotionGuest::bam_find(u32 file, i32 record, i32 channel, float time, i32& lo, i32& hi) {
  const u32 found = call(symbols::sym_bam_find, {file, static_cast<u32>(record), static_cast<u32>(channel), bits(time), kPair});
  lo = static_cast<i32>(word(kPair));
  hi = static_cast<i32>(word(kPair + 4));
  return found != 0;
}

// The return word carries the float's bits, so it is reinterpreted and not converted.
float MotionGuest::bam_value(u32 file, i32 record, i32 channel, i32 lo, i32 hi, i32 component, float time) {
  return std::bit_cast<float>(call(symbols::sym_bam_value,
                                   {file, static_cast<u32>(record), static_cast<u32>(channel), static_cast<u32>(lo),
                                    static_cast<u32>(hi), static_cast<u32>(component), bits(time)}));
}

bool MotionGuest::tuv_value(u32 file, i32 group, i32 item, i32 component, float time, float& value) {
  // A marker goes in first: if the guest writes nothing, value comes back as 12345 and the test
  // can tell.
  guest_.runtime().memory.store32(kPair, bits(12345.0f));
  const u32 written = call(symbols::sym_tuv_value, {file, static_cast<u32>(group), static_cast<u32>(item),
                                                    static_cast<u32>(component), bits(time), kPair});
  value = real(kPair);
  return written != 0;
}

// Uses the same scratch words as bam_find and tuv_value, which is why the pair is copied out
// before returning.
bool MotionGuest::mil_find(u32 file, i32 group, i32 item, i32 component, float time, i32& lo, i32& hi) {
  const u32 found = call(symbols::sym_mil_find, {file, static_cast<u32>(group), static_cast<u32>(item),
                                                 static_cast<u32>(component), bits(time), kPair});
  lo = static_cast<i32>(word(kPair));
  hi = static_cast<i32>(word(kPair + 4));
  return found != 0;
}

i32 MotionGuest::mil_count(u32 file, i32 group, i32 item, i32 component) {
  return static_cast<i32>(call(symbols::sym_mil_count, {file, static_cast<u32>(group), static_cast<u32>(item),
                                                        static_cast<u32>(component)}));
}

float MotionGuest::mil_time(u32 file, i32 group, i32 item, i32 component, i32 key) {
  return std::bit_cast<float>(call(symbols::sym_mil_time, {file, static_cast<u32>(group), static_cast<u32>(item),
                                                          static_cast<u32>(component), static_cast<u32>(key)}));
}

float MotionGuest::mil_value(u32 file, i32 group, i32 item, i32 component, i32 key) {
  return std::bit_cast<float>(call(symbols::sym_mil_value, {file, static_cast<u32>(group), static_cast<u32>(item),
                                                           static_cast<u32>(component), static_cast<u32>(key)}));
}

// The colour is passed and returned as a plain word, and only the time is a float pattern.
u32 MotionGuest::mil_colour(u32 file, i32 group, i32 item, u32 material_flags, float time, u32 colour) {
  return call(symbols::sym_mil_colour,
              {file, static_cast<u32>(group), static_cast<u32>(item), material_flags, bits(time), colour});
}

std::vector<u8> MotionGuest::keyframe_pose(u32 file, i32 nodes, i32 copied, i32& named) {
  // The pose buffer starts 0x100000 bytes above kInput, so input data must stay shorter than that.
  constexpr u32 kPoses = GuestCall::kInput + 0x100000;
  named = static_cast<i32>(
      call(symbols::sym_keyframe_pose, {file, static_cast<u32>(nodes), kPoses, static_cast<u32>(copied)}));
  // The guest leaves a byte count in the buffer's first word and the pose data right after it, so
  // the read must follow the call.
  return read(kPoses + 4, word(kPoses));
}

u32 MotionGuest::keyframe_walk(u32 file, u32 size, i32 kind) {
  return call(symbols::sym_keyframe_walk, {file, size, static_cast<u32>(kind)});
}

}  // namespace motion_test
