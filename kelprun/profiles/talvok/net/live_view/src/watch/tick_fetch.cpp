// The live game's fetch of one tick, stalling while it has not arrived.
#include <chrono>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

constexpr kelprun::i64 STALL_LIMIT_NS = 12'001'000'000;
constexpr auto WAIT_SLICE = std::chrono::milliseconds(50);

}  // namespace

int SpectateState::spectate_tick(kelprun::u32 index, kelprun::u32 need, SpectateTick& out, kelprun::u32& final_ticks) {
  std::unique_lock held(lock_);
  if (watch_.watching && assembly_is_wanted() && index >= watch_.assembly.ticks.size() && !watch_.assembly.over) {
    stall_for_tick(held, index, need);
  }
  if (!watch_.watching || !assembly_is_wanted()) return -2;
  const GameAssembly& game = watch_.assembly;
  final_ticks = game.over ? game.final_ticks : 0;
  if (index < game.ticks.size()) {
    out = game.ticks[index];
    return 1;
  }
  return game.over ? -1 : 0;
}

// Waits in slices (the lock released) until the tick and `need` more are held, the game is
// over or changes, watching ends, or the server has been silent for the stall limit.
void SpectateState::stall_for_tick(std::unique_lock<std::mutex>& held, kelprun::u32 index, kelprun::u32 need) {
  ++watch_.stalls;
  const kelprun::u16 game = watch_.assembly.number;
  const kelprun::i64 started = now();
  const kelprun::u64 enough = kelprun::u64{index} + need;
  while (watch_.watching && watch_.assembly.number == game && !watch_.assembly.over &&
         watch_.assembly.ticks.size() < enough) {
    const kelprun::i64 at = now();
    if (at - watch_.assembly.data_at >= STALL_LIMIT_NS && at - started >= STALL_LIMIT_NS) break;
    data_arrived_.wait_for(held, WAIT_SLICE);
  }
  const double waited = static_cast<double>(now() - started) / 1e6;
  watch_.waited_ms += waited;
  log("[spectate] waited " + std::to_string(static_cast<long long>(waited)) + " ms for tick " + std::to_string(index) +
      " (the buffer " + std::to_string(watch_.assembly.ticks.size()) + " ticks)");
}

}  // namespace talvok
