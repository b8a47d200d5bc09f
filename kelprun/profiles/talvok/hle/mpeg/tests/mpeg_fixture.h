#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "kelprun/runtime.h"
#include "shared/mpeg_records.h"
#include "talvok/movie_writer/movie_writer.h"

namespace talvok::test {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

inline constexpr u32 kInit = 0x682A619B, kRingMemSize = 0xD7A29F46, kMemSize = 0xC132E22F,
                     kRingConstruct = 0x37295ED8, kCreate = 0xD8C5F121, kDelete = 0x606A4649,
                     kDecodeMode = 0xA11C7026, kStreamOffset = 0x21FF80E4, kStreamSize = 0x611E9E11,
                     kRegistStream = 0x42560F23, kMallocAvcEs = 0xA780CF7E, kInitAu = 0x167AFD9E,
                     kAtracEsSize = 0xF8DCB679, kRingPut = 0xB240A59E, kRingFree = 0xB5F6DC87,
                     kGetAvcAu = 0xFE246728, kGetAtracAu = 0xE1CE83A7, kAtracDecode = 0x800C44DF,
                     kPictureBytes = 0x211A057C, kMakePicture = 0x67179B1B, kAvcDecode = 0xF0EB1125,
                     kAvcDecodeStop = 0xF2930C9C, kFlush = 0x4571CC64, kConvert = 0x31BD0272;

// Guest memory of the fixture's movie context.
inline constexpr u32 kRing = 0x08F00000, kMpegMemory = 0x08F01000, kHandle = 0x08F02000,
                     kAvcUnit = 0x08F02100, kAtracUnit = 0x08F02200, kAtracEs = 0x08F03000,
                     kAtracOut = 0x08F04000, kModeRecord = 0x08F06000, kOuts = 0x08F06100,
                     kHeader = 0x08F07000, kRingData = 0x09000000, kPicture = 0x09600000,
                     kStrip = 0x09700000, kReadCallback = 0x08806100, kCallbackArg = 0x1234;

struct CallbackCall {
  u32 data = 0, packets = 0, argument = 0;
  bool operator==(const CallbackCall&) const = default;
};

// A booted kernel with the MPEG calls, and a read callback that serves a movie file held by
// the test the way the movie player's callback reads the disc: whole packets, else -1.
class MpegTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  u32 call(u32 nid, std::initializer_list<u32> args);
  u32 call(u32 nid, const std::vector<u32>& args);
  // The put with its read callback run as the guest would run it.
  u32 put(u32 packets);
  // Init, ring of `packets`, create, header queries, streams, units: the movie's stream
  // begins to be read from its offset.
  void open(const std::vector<u8>& file, u32 packets);
  // Puts until the callback has served the whole stream.
  void put_all();
  i64 stamp_of(u32 unit) const;

  kelprun::Runtime rt{0x2000000};
  u32 avc_stream = 0, atrac_stream = 0;
};

// The file the read callback serves, from this byte on, and the calls it got.
std::vector<u8>& served_file();
std::size_t& served_at();
std::vector<CallbackCall>& callback_calls();

// A 480 x 272 picture of four vertical bands (flat, graded across, graded down, flat) whose
// values follow `seed`.
MoviePicture band_picture(int seed);

}  // namespace talvok::test
