#pragma once
#include "kelprun/allegrex_context.h"
#include "talvok/rollback/rollback_play.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The booted machine at its display call: the replay module's stream, the GPU's frame number,
// the snapshots of the whole machine and the hashes of its memory.
class BootedMachine final : public RollbackMachine {
 public:
  BootedMachine(NetplayState& state, kelprun::Runtime& runtime, kelprun::AllegrexContext& registers)
      : state_(state), runtime_(runtime), registers_(registers) {}
  kelprun::i64 current_tick() override;
  kelprun::i64 tick_started() override;
  std::optional<SlotInput> stream_input(kelprun::u32 slot, kelprun::i64 tick) override;
  kelprun::u64 frame_number() override;
  SnapshotTiming save(int slot) override;
  SnapshotTiming restore(int slot) override;
  void resume_after_display_call() override;
  void verify_pending_checks(kelprun::i64 confirmed) override;
  FrameHashRecord frame_hash() override;
  std::span<const kelprun::u8> ram() override;
  bool window_open() override;
  void put_back_options(const std::array<kelprun::u32, 2>& words) override;

 private:
  NetplayState& state_;
  kelprun::Runtime& runtime_;
  kelprun::AllegrexContext& registers_;
};

}  // namespace talvok
