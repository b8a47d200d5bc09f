#pragma once
#include <deque>
#include <vector>

#include "kelprun/types.h"
#include "talvok/adhoc/air_config.h"

namespace talvok {

// One stream socket of a station: a listener, or one end of a reliable, ordered byte stream.
// Bytes are numbered from 0 in each direction; a segment carries its first byte's number and
// the receiver acknowledges the next number it wants, so a lost or repeated segment is sent
// again until the retry count is spent.
struct PtpSocket {
  enum class State { closed, listen, syn_sent, syn_received, established };
  kelprun::i32 id = 0;
  State state = State::closed;
  kelprun::u16 local_port = 0;
  AdhocMac peer_mac{};
  kelprun::u16 peer_port = 0;
  kelprun::u32 buffer_size = 0;
  kelprun::u64 retry_interval = 0;  // µs of virtual time
  kelprun::u32 retry_count = 0;
  kelprun::u64 connect_deadline = 0;
  kelprun::u64 connect_deadline_wall = 0;  // ms
  bool connect_issued = false;
  bool connect_reported = false;  // the connect's completion was seen by a connect call
  bool disconnected = false;      // the peer closed, vanished, or retries were spent
  bool peer_closed = false;       // the peer closed it: a normal end, not an error
  kelprun::u32 error = 0;         // why it was disconnected
  // sending: unacknowledged and unsent bytes, the first one numbered `send_base`
  std::deque<kelprun::u8> send_queue;
  kelprun::u32 send_base = 0;
  kelprun::u32 send_next = 0;  // bytes sent at least once
  kelprun::u64 last_send = 0;
  kelprun::u32 retries = 0;    // resends since the last progress, one a retry interval of wall time
  kelprun::u64 retry_wall = 0;  // ms: when a resend last counted
  // receiving
  std::deque<kelprun::u8> receive_queue;
  kelprun::u32 receive_next = 0;
  // listener: accepted streams not yet taken by an accept call (socket ids)
  std::deque<kelprun::i32> backlog;
  kelprun::u32 backlog_size = 0;
  kelprun::i32 listener = 0;  // an accepted stream's listener until it is taken

  kelprun::u32 send_free() const {
    return buffer_size > send_queue.size() ? buffer_size - static_cast<kelprun::u32>(send_queue.size()) : 0;
  }
};

}  // namespace talvok
