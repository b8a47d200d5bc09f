#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The fighter in a cinematic move that the last detection found.
struct CinematicState {
  kelprun::i64 frame = -1;  // the GPU frame of the last test
  bool answer = false;
  int hold = 0;  // frames the answer stays true after the last detection
  kelprun::u32 slot = 0, action = 0, flags = 0;
};

CinematicState& cinematic_state();

// A fighter in play is in a cinematic move (a super attack's close-up), or was within the two
// frames before; answered once a GPU frame.
bool cinematic_showing(const kelprun::GuestMemory& memory, kelprun::u64 frame);

}  // namespace talvok
