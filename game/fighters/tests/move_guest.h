#pragma once
#include <optional>
#include <string>
#include <vector>

#include "action_guest.h"
#include "talvok/asset_writer/col_writer.h"

// The action fixture's two fighters with one-bone body models, over a stage room or none:
// fighter 0 at (0, 0, 0) and its partner, both read and written whole.
namespace fighters_test {

class MoveGuest {
 public:
  static constexpr u32 kArgs = GuestCall::kInput + 0x4000, kCol = GuestCall::kInput + 0x8000,
                       kPack = GuestCall::kInput + 0x20000, kMotion = GuestCall::kInput + 0x6000;

  explicit MoveGuest(const std::optional<talvok::asset_writer::ColFile>& room = std::nullopt);
  u32 fighter() const { return g_.fighter(); }
  u32 partner() const { return g_.partner(); }
  FighterObject read(u32 at = 0) { return g_.read(at); }
  void write(const FighterObject& f, u32 at = 0) { g_.write(f, at); }
  u32 call(u32 function, std::initializer_list<u32> args) { return g_.call(function, args); }
  FightersGuest& guest() { return g_.guest(); }

  // The model root put at the point (and the position resynced).
  void place(u32 at, float x, float y, float z);
  void set_yaw(u32 at, int32_t yaw);
  // A motion record for the fighter: time step 1/60 and this motion phase (word +28).
  void give_motion(FighterObject& f, int32_t phase);
  u32 put_vec(u32 at, float x, float y, float z);

 private:
  ActionGuest g_;
};

}  // namespace fighters_test
