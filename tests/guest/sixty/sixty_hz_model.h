// A model of the 60 Hz probe and frame step, written from the rules' definitions rather than
// from the host's code: what one probe or one frame does to guest memory, the registers and the
// rescaling memory, to hold the host's results in recompiled code against.
#pragma once
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/guest_memory.h"
#include "kelprun/types.h"
#include "talvok/determinism/sixty_hz_sites.h"

namespace sixty_model {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Guest memory as one probe or frame leaves it: reads see the model's own stores over the
// runtime's memory, which the model never changes.
class Machine {
 public:
  Machine(const kelprun::GuestMemory& memory, kelprun::AllegrexContext& ctx);

  bool in_range(u32 address, u32 bytes) const { return memory_.in_range(address, bytes); }
  u32 load(u32 address, u32 bytes) const;
  void store(u32 address, u32 value, u32 bytes);
  u32 load32(u32 address) const { return load(address, 4); }
  void store32(u32 address, u32 value) { store(address, value, 4); }
  float f32(u32 address) const;
  void set_f32(u32 address, float value);
  float fpr_f32(u32 n) const;
  void set_fpr(u32 n, float value);

  std::array<u32, 32> gpr{};
  std::array<u32, 32> fpr{};
  const std::map<u32, u8>& stored() const { return stored_; }

 private:
  const kelprun::GuestMemory& memory_;
  std::map<u32, u8> stored_;
};

struct PendingAccel {
  bool pending = false;
  i32 countdown = 0;
  float new_accel = 0, old_accel = 0;
};

// The replay player's state and the armed replay's simulation version (kind 13).
struct Replay {
  u32 state = 0, sim = 0;
};

// The mode on from virtual time 0.
struct State {
  bool started = false;
  u64 sixty_frame = 0;
  u64 rescaled = 0, not_rescalable = 0;
  std::array<float, 4> last_accel{};
  std::array<PendingAccel, 4> pending_accel{};
  std::map<u64, bool> toggles;
  std::map<u32, u32> remembered;
  std::map<u32, u32> saved_words;
  std::array<std::array<float, 3>, 4> saved_positions{};
  std::array<u64, 4> saved_position_frame{};
  std::map<u64, std::pair<u64, bool>> hold_flags;  // frame, flag
};

// The probe right after the instruction at `pc`.
void probe(State& state, Machine& machine, const std::vector<talvok::RescaleSite>& rules, u32 pc,
           const Replay& replay);
// The frame step after a display call that ends a frame (the fighters' part).
void frame(State& state, Machine& machine);

}  // namespace sixty_model
