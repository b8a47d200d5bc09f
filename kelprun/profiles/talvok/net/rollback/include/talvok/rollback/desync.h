#pragma once
#include <string>

#include "talvok/replay_format/replay_data.h"
#include "talvok/rollback/netplay_state.h"

// The check words every copy takes each 30 ticks, compared with every peer's.
namespace talvok {

// This copy's words of a tick whose inputs are confirmed (online only).
void netplay_note_check_words(NetplayState& state, kelprun::u32 tick, const CheckWords& words);
// Compares this copy's words of the tick with each peer's that has them; once per tick and peer.
void report_desync(NetplayState& state, kelprun::u32 tick);
std::string peer_label(const NetplayState& state, int peer);

}  // namespace talvok
