#pragma once
#include <array>

#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"

namespace talvok::input_detail {

// What lives beside ControllerState and stays out of its snapshots: the latches of the menu
// convention and of the macros, and the guest memory the calls were installed with.
struct InputLatches {
  kelprun::i32 logged_convention = -1;
  std::array<kelprun::i32, 8> port_convention{-1, -1, -1, -1, -1, -1, -1, -1};
  std::array<kelprun::u32, 8> port_held{};
  std::array<kelprun::u32, 6> macro_held{};
  std::array<kelprun::i64, 6> macro_logged{-1, -1, -1, -1, -1, -1};
  kelprun::GuestMemory* memory = nullptr;
  kelprun::u64 traced_frame = ~kelprun::u64{0};
  bool macro_trace = false;  // TALVOK_DEV_MACRO_TRACE begins with 1
  bool swap_trace = false;   // TALVOK_DEV_SWAP_TRACE begins with 1
};

InputLatches& latches();

inline bool ask(const std::function<bool()>& hook) { return hook && hook(); }
inline kelprun::u64 gpu_frame() { return input_hooks().gpu_frame ? input_hooks().gpu_frame() : 0; }
inline kelprun::i64 replay_tick() {
  return input_hooks().replay_current_tick ? input_hooks().replay_current_tick() : -1;
}

}  // namespace talvok::input_detail
