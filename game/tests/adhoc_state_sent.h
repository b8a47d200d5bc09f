// The battle-state tests' reading of what the senders queued: the channel-2 messages of a
// link's send queue, and a little-endian word of a message.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "adhoc_channel_frames.h"
#include "network/fuzz/adhoc_state_calls.h"

namespace adhoc_state {

struct Sent {
  u8 kind, player;
  Bytes message;
};

// The messages of the channel-2 frames in a queue (any other frame fails the case).
inline std::vector<Sent> messages_in(const Bytes& queue) {
  std::vector<Sent> out;
  for (const auto& [channel, body] : adhoc_frames::channel_frames(queue)) {
    EXPECT_EQ(channel, 2u);
    out.push_back({body[0], body[1], body});
  }
  return out;
}

inline u32 word_at(const Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

}  // namespace adhoc_state
