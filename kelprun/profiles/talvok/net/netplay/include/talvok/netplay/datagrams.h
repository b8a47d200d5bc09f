#pragma once
#include <functional>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/rollback/netplay_state.h"

// The TNP1 datagrams between playing copies: hello, tick inputs and leave; their builders and
// the reader that puts what came into the peers' records.
namespace talvok {

enum class DatagramKind : kelprun::u8 {
  hello = 1,
  tick_inputs = 2,
  leave = 3,
  lobby_hello = 4,
  joiner_picks = 5,
  setup_chunk = 6,
  setup_acknowledged = 7,
  royale_picks = 8,
};

inline constexpr std::size_t kHeaderBytes = 8;
inline constexpr std::size_t kHelloBytes = 24;
inline constexpr std::size_t kLeaveBytes = 9;
inline constexpr std::size_t kMaxDatagramBytes = 1400;
inline constexpr std::size_t kTicksPerDatagram = 24;
inline constexpr std::size_t kMaxCheckRecords = 4;

// Hands a built datagram to the transport for peer 0-2.
using DatagramSend = std::function<void(int peer, std::span<const kelprun::u8> bytes)>;

// At least a header, the TNP1 magic and version 1.
bool datagram_header_ok(std::span<const kelprun::u8> bytes);
void put_datagram_header(std::vector<kelprun::u8>& out, DatagramKind kind);
std::vector<kelprun::u8> hello_datagram(const NetplayState& state, int peer);
// Inputs from max(the peer's confirmed + 1, from) up to min(up_to, the newest local tick),
// at most 24 ticks and 1400 bytes; `tick` is the tick that has begun.
std::vector<kelprun::u8> tick_inputs_datagram(NetplayState& state, int peer, kelprun::i64 up_to, kelprun::i64 from,
                                              kelprun::i64 tick);
std::vector<kelprun::u8> leave_datagram(kelprun::u8 reason);

// A leave from peer `peer`: the reason when it came, and the peer has left.
void take_leave(NetplayState& state, int peer, std::span<const kelprun::u8> bytes);

void send_hello_datagrams(const NetplayState& state, const DatagramSend& send);
void send_leave_datagram(const NetplayState& state, kelprun::u8 reason, const DatagramSend& send);

// One datagram from peer `peer`: what it says lands in the peer's record. `tick` is this
// copy's current tick (check words far from it are not kept).
void receive_datagram(NetplayState& state, int peer, std::span<const kelprun::u8> bytes, kelprun::i64 tick,
                      const DatagramSend& send);

}  // namespace talvok
