#pragma once
#include "kelprun/types.h"
#include "talvok/replay_format/replay_data.h"

namespace kelprun {
class GuestMemory;
}

// The tick stream around the game's per-fighter input routine: cutting ticks by its calls,
// recording or injecting each fighter's input, and the check words of every 30th tick.
namespace talvok {

void record_tick_input(kelprun::GuestMemory& memory, kelprun::u32 fighter);
void record_tick_extra(kelprun::GuestMemory& memory, kelprun::u32 fighter);
void replay_tick_begin(kelprun::GuestMemory& memory);
void verify_replay_tick(kelprun::GuestMemory& memory);
void reset_live_pad_block();

// The five words of the game now: the four fighters' check words and the random seed.
CheckWords take_check_words(const kelprun::GuestMemory& memory);

// The online match's stream is swapped in around the routines that read the live pads.
bool online_versus_on();
bool resimulating();

}  // namespace talvok
