// The recompiled keyframe files on fuzzed files ending at RAM's last byte: the load check and,
// for a file it takes, every .bam search and value, seeks, poses and timed steps of a 60-node skeleton, or
// every .tuv / .mil search, value, key time, key value and colour over a sweep of times. The first byte picks the kind. A finding: a
// stopped run (a guest memory error, the dispatch cap).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "motion_guest.h"

using motion_test::MotionGuest;
using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static MotionGuest guest;
  if (size < 2 || size > 0x100000) return 0;
  const std::vector<u8> file(data + 1, data + size);
  const u32 address = guest.place(file, true);
  guest.keyframe_walk(address, static_cast<u32>(file.size()), static_cast<i32>(data[0] & 1));
  if (guest.stopped()) {
    std::fprintf(stderr, "%s\n", guest.stop_reason().c_str());
    std::abort();
  }
  return 0;
}
