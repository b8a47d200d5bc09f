#include "talvok/rollback/netplay_state.h"

#include <chrono>
#include <thread>

namespace talvok {

kelprun::i64 steady_now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void steady_sleep_ns(kelprun::i64 ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }

NetplayState& netplay_state() {
  static NetplayState* state = new NetplayState();  // never destroyed before exit
  return *state;
}

}  // namespace talvok
