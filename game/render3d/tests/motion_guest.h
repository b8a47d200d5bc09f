#pragma once
#include <array>
#include <string>
#include <vector>

#include "game_motion_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The motion and keyframe entries for host tests and fuzzers: a file placed in guest memory
// (at the input area, or ending at RAM's last byte), then one call at a time.
namespace motion_test {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

class MotionGuest {
 public:
  static constexpr u32 kRamEnd = 0x0A000000;

  MotionGuest();
  // The file's guest address: at the input area, or ending as near RAM's end as its first
  // word's alignment lets it.
  u32 place(const std::vector<u8>& file, bool at_ram_end = false);
  std::vector<u8> read(u32 address, u32 bytes);
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  float real(u32 address);

  i32 convert(u32 file, u32 size);
  // A channel at a fixed guest address bound to the track at `track` with channel flags.
  void bind(u32 track, u32 flags);
  // The channel evaluated; its output.
  std::array<float, 4> eval(float time, float blend_end = 0.0f, float blend_start = 0.0f);
  void set_output(const std::array<float, 4>& value);
  i32 cursor() { return static_cast<i32>(word(kChannel + 4)); }
  u32 channel_flags() { return word(kChannel); }
  std::array<float, 4> captured();
  // The bound channel and its output as bytes, and put back: a frame's state to try again.
  std::vector<u8> channel_state() { return read(kChannel, kOutput + 16 - kChannel); }
  void set_channel_state(const std::vector<u8>& state) { guest_.runtime().memory.copy_in(kChannel, state); }
  void set_real(u32 address, float value);
  // The fuzzer's run of a bank: the conversion's answer, or 2 when a second one did not answer 1.
  u32 walk(u32 file, u32 size, i32 steps);

  i32 fits(u32 file, u32 size, i32 kind);
  // BamFindKeys: found, and the pair.
  bool bam_find(u32 file, i32 record, i32 channel, float time, i32& lo, i32& hi);
  float bam_value(u32 file, i32 record, i32 channel, i32 lo, i32 hi, i32 component, float time);
  // TuvValue: written, and the value.
  bool tuv_value(u32 file, i32 group, i32 item, i32 component, float time, float& value);
  bool mil_find(u32 file, i32 group, i32 item, i32 component, float time, i32& lo, i32& hi);
  i32 mil_count(u32 file, i32 group, i32 item, i32 component);
  float mil_time(u32 file, i32 group, i32 item, i32 component, i32 key);
  float mil_value(u32 file, i32 group, i32 item, i32 component, i32 key);
  // MilApplyColour over `colour`: the colour written.
  u32 mil_colour(u32 file, i32 group, i32 item, u32 material_flags, float time, u32 colour);
  // The fuzzer's run of a keyframe file: the load check's answer.
  u32 keyframe_walk(u32 file, u32 size, i32 kind);
  // The skeleton posed as the fuzzer's run poses it, over `nodes` nodes (0: as many as the
  // file's records name, which `named` receives): the first `copied` nodes' states and bones.
  std::vector<u8> keyframe_pose(u32 file, i32 nodes, i32 copied, i32& named);
  // Whether the last call stopped the module (the finders' fatal stop) instead of returning.
  bool stopped() const { return stopped_; }
  // Why the run stopped, as the runtime gives it (empty: a guest memory access outside RAM).
  std::string stop_reason() { return guest_.runtime().error_text(); }

 private:
  static constexpr u32 kChannel = GuestCall::kInput + 0x3FF000;
  static constexpr u32 kOutput = kChannel + 0x100;
  static constexpr u32 kPair = kChannel + 0x200;
  u32 call(u32 function, std::initializer_list<u32> args);
  GuestCall guest_;
  bool stopped_ = false;
};

}  // namespace motion_test
