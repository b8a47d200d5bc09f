// The game's own executable keeps the chain block at its pin, where the scripts' secondary-
// motion commands address it.
#include <gtest/gtest.h>

#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace {

TEST(ChainBlockPin, TheBlockLiesAtItsPinWithItsSize) {
  EXPECT_EQ(talvok_generated::symbols::sym_ChainBlock, TALVOK_GUEST_CHAIN_BLOCK);
  EXPECT_EQ(TALVOK_GUEST_CHAIN_BLOCK_SIZE, 12u * 16u * 104u);
}

}  // namespace
