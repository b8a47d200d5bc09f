// The position log's three lines for a hand-built frame: the fighters and the game's view, the
// stick, and the sides' fighters in play.
#include "talvok/training/position_log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <string>

#include "kelprun/guest_memory.h"
#include "talvok/gpu/camera_views.h"
#include "talvok/training/host_cameras.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// Writes one frame of the position log into memory and compares the whole text with the expected
// three lines. The fighter, camera and projection values mostly differ from one another, so a
// swapped column or a changed number format shows up. Only slot 0 is filled, so the columns of the
// absent fighter print as zeros.
TEST(PositionLog, ThreeLinesAFrame) {
  reset_host_cameras();
  kelprun::GuestMemory memory{0x2000000};
  constexpr u32 kFighter = 0x09000000;
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 4, kFighter);
  memory.store32(kFighter + 544, 1);
  memory.store32(kFighter + 1280, std::bit_cast<u32>(1.5f));
  memory.store32(kFighter + 1284, std::bit_cast<u32>(0.25f));
  memory.store32(kFighter + 1288, std::bit_cast<u32>(-2.0f));
  // Half of the 65536 steps in a turn, printed as 3.1416.
  memory.store32(kFighter + 1328, 0x8000);
  host_cameras().follow.slot = 0;
  host_cameras().follow.focus = {1.5, 0.95, -2};
  host_cameras().stick.in_use = true;
  host_cameras().stick.axes = {0, 1, 0, 1};
  FollowView follow{true, true, {}, 0};
  const ViewMatrix view = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -5};
  Projection projection{};
  projection[0] = 1.25f;
  projection[5] = 2;
  projection[10] = -1.002f;
  projection[11] = -1;
  projection[14] = -0.2002f;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&text, &size);
  write_position_log(file, memory, 42, follow, view, projection);
  // Closing the stream brings text and size up to date, so the string is built only after it.
  std::fclose(file);
  const std::string log(text, size);
  std::free(text);
  EXPECT_EQ(log,
            "42,1,1.5000,0.2500,-2.0000,3.1416,0,0.0000,0.0000,0.0000,0.0000,1,1.5000,0.9500,-2.0000,0.0000,0.0000,"
            "0.0000,0.0000,2.000,1.25000,2.00000,-1.002000,-1.000,-0.200200,0.000\n"
            "42,input,1,45.0,0000,0000,0.000,0.000,0.000,0.000,0\n"
            "42,play,0,1,1.5000,0.2500,-2.0000,3.1416,1,0,0.0000,0.0000,0.0000,0\n");
  // The camera state is global and there is no fixture here to clear it for later tests.
  reset_host_cameras();
}

}  // namespace
}  // namespace talvok
