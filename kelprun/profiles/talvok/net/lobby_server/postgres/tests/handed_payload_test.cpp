/*
 * Turns a datagram into handed text and back, then checks that ten malformed texts are refused.
 */
#include <gtest/gtest.h>

#include "handed_payload.h"

namespace talvok {
namespace {

TEST(HandedPayload, ADatagramReadsBackAndOtherFormsAreRefused) {
  const OutDatagram datagram{{0xFFFFFFFFu, 65535}, "TNL1 INTRO\nid=1\n"};
  OutDatagram back;
  ASSERT_TRUE(read_handed_payload(handed_payload(datagram), back));
  EXPECT_EQ(back.to, datagram.to);
  EXPECT_EQ(back.bytes, datagram.bytes);
  // 65536 and 4294967296 are each one past the largest port and address that read back above.
  for (const char* refused : {"", "1 2", "1\n2 x", " 5\nx", "1 0\nx", "1 65536\nx", "4294967296 5\nx", "-1 5\nx",
                              "1 +5\nx", "12345678901 5\nx"}) {
    EXPECT_FALSE(read_handed_payload(refused, back)) << refused;
  }
}

}  // namespace
}  // namespace talvok
