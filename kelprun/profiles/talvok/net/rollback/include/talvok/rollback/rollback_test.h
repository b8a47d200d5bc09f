#pragma once
#include <ostream>
#include <span>

#include "kelprun/types.h"
#include "talvok/rollback/netplay_state.h"
#include "talvok/rollback/rollback_play.h"

namespace kelprun {
class Runtime;
}

// The developer's rollback test: save at a tick, play some frames, put the snapshot back, play
// them again and compare the two runs frame by frame.
namespace talvok {

FrameHashRecord frame_hash_record(const kelprun::Runtime& runtime, const kelprun::AllegrexContext& registers,
                                  kelprun::u64 frame, kelprun::i64 tick);
// Once a frame while rollback play is off and the test is on.
void rollback_test_frame(NetplayState& state, RollbackMachine& machine);
void rollback_test_report(NetplayState& state, bool window_open);
// The ranges of guest RAM that differ from the first pass's copy.
void ram_diff(std::ostream& log, std::span<const kelprun::u8> first, std::span<const kelprun::u8> again,
              kelprun::u64 frame);
void print_rollback_test_summary(const NetplayState& state, std::ostream& out);

}  // namespace talvok
