// The recompiled motion bank conversion on fuzzed files ending at RAM's last byte: converted
// (a second conversion answering 1), every bound track played over 120 looped frames with a
// blend, and every motion number played by a player (MotCreate, MotPlay, 120 MotSteps looped,
// plain and mirrored). A finding: a stopped run (a guest memory error, the dispatch cap, a
// failed heap check).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "motion_guest.h"

using motion_test::MotionGuest;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static MotionGuest guest;
  if (size == 0 || size > 0x100000) return 0;
  const std::vector<u8> file(data, data + size);
  const u32 address = guest.place(file, true);
  const u32 answer = guest.walk(address, static_cast<u32>(size), 120);
  if (guest.stopped() || answer == 2) {
    std::fprintf(stderr, "%s\n", guest.stopped() ? guest.stop_reason().c_str() : "a second conversion did not answer 1");
    std::abort();
  }
  return 0;
}
