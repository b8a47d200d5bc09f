#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "talvok/rollback/rollback_play.h"

namespace talvok::testing {

// The true input of a slot at a tick, as a fixed script.
using InputScript = std::function<SlotInput(kelprun::u32 slot, kelprun::i64 tick)>;

// A deterministic little game in place of the booted machine: one tick a frame, a state word
// mixed from every input it plays, snapshots of its own few words. Its display call runs the
// rollback frame first, as the real one does.
class StandInGame final : public RollbackMachine {
 public:
  StandInGame(NetplayState& state, InputScript script) : state_(state), script_(std::move(script)) {}

  // One frame: the display call, then the next tick with every slot's input.
  void frame() {
    now_.in_display_call = true;
    rollback_frame(state_, *this);
    now_.in_display_call = false;
    ++now_.frame;
    ++now_.tick;
    for (kelprun::u32 slot = 0; slot < kPlaySlots; ++slot) {
      SlotInput input = script_(slot, now_.tick);
      netplay_slot_input(state_, slot, now_.tick, input.buttons, nullptr);
      netplay_slot_input(state_, slot, now_.tick, input.buttons, &input.extra);
      mix(input.buttons);
      for (kelprun::u8 byte : input.extra) mix(byte);
    }
    history[now_.tick] = now_.word;
  }

  // As the replay stream counts: tick 0 is current before any tick has begun.
  kelprun::i64 current_tick() override { return stream_over ? -1 : std::max<kelprun::i64>(now_.tick, 0); }
  kelprun::i64 tick_started() override { return now_.tick; }
  std::optional<SlotInput> stream_input(kelprun::u32 slot, kelprun::i64 tick) override {
    if (tick < 0 || tick > now_.tick) return std::nullopt;
    return script_(slot, tick);
  }
  kelprun::u64 frame_number() override { return now_.frame; }
  SnapshotTiming save(int slot) override {
    saved_[slot] = now_;
    ++saves;
    return {1.0, 0.5};
  }
  SnapshotTiming restore(int slot) override {
    now_ = saved_.at(slot);
    ++restores;
    return {2.0, 1.0};
  }
  void resume_after_display_call() override { now_.in_display_call = false; }
  void verify_pending_checks(kelprun::i64 confirmed) override { verified_through = confirmed; }
  FrameHashRecord frame_hash() override {
    FrameHashRecord record;
    record.frame = now_.frame;
    record.ram_hash = now_.word ^ noise;
    record.kernel_hash = now_.in_display_call ? 1 : 0;  // where the guest stands, as the registers say
    record.tick = now_.tick;
    return record;
  }
  std::span<const kelprun::u8> ram() override { return {}; }
  bool window_open() override { return false; }
  void put_back_options(const std::array<kelprun::u32, 2>& words) override { options = words; }

  kelprun::u64 word() const { return now_.word; }
  void flip_a_bit() { now_.word ^= 1; }  // a fault in this copy's state alone
  kelprun::i64 tick() const { return now_.tick; }

  std::map<kelprun::i64, kelprun::u64> history;  // the state word after each tick, as last played
  kelprun::i64 verified_through = -2;
  int saves = 0;
  int restores = 0;
  bool stream_over = false;
  std::array<kelprun::u32, 2> options{};  // the option words last put back
  kelprun::u64 noise = 0;  // mixed into the frame hash only: a machine that does not repeat

 private:
  struct Now {
    kelprun::u64 frame = 100;
    kelprun::i64 tick = -1;
    kelprun::u64 word = 0x9E3779B97F4A7C15ull;
    bool in_display_call = false;
  };
  void mix(kelprun::u64 value) { now_.word = (now_.word ^ value) * 0x100000001B3ull; }

  NetplayState& state_;
  InputScript script_;
  Now now_;
  std::map<int, Now> saved_;
};

inline std::unique_ptr<NetplayState> quiet_state(std::ostream& log) {
  auto state = std::make_unique<NetplayState>();
  state->log = &log;
  auto clock = std::make_shared<kelprun::i64>(0);
  state->now = [clock] { return *clock += 1'000'000; };  // each reading is 1 ms later
  return state;
}

}  // namespace talvok::testing
