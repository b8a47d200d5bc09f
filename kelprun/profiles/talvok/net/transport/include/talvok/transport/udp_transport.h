#pragma once
#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "kelprun/types.h"

// The one UDP socket between this copy and its online peers (and the lobby's messages): the
// peer addresses, the receive pump that sorts what comes into a lobby and a netplay queue, the
// send paths with the developer's fake line, the blackout and the keep-alive thread.
namespace talvok {

inline constexpr std::size_t kTransportSlots = 3;
inline constexpr std::size_t kDatagramBuffer = 2048;
inline constexpr std::size_t kLobbyQueueLimit = 256;
inline constexpr std::size_t kNetplayQueueLimit = 8192;

struct TransportStats {
  kelprun::u64 offered = 0;
  kelprun::u64 dropped = 0;
  kelprun::u64 sent = 0;
  kelprun::u64 send_failures = 0;
  kelprun::u64 bytes_sent = 0;
  kelprun::u64 received = 0;
  kelprun::u64 bytes_received = 0;
};

struct QueuedDatagram {
  std::vector<kelprun::u8> bytes;
  kelprun::i32 sender = -1;  // the peer slot 0-2 it came from, -1 none of them
  sockaddr_in from{};
};

struct DelayedDatagram {
  kelprun::i64 due = 0;
  std::vector<kelprun::u8> bytes;
  kelprun::i32 slot = 0;
};

// The fake line's xorshift64* generator.
class FakeLineRandom {
 public:
  static constexpr kelprun::u64 kDefaultSeed = 0x9E3779B97F4A7C15ull;
  void seed(kelprun::u64 seed) { state_ = seed == 0 ? kDefaultSeed : seed; }
  kelprun::u32 next();

 private:
  kelprun::u64 state_ = kDefaultSeed;
};

struct TransportClock {
  std::function<kelprun::i64()> now_ns;
};

// Main host thread only, except the keep-alive thread, which shares the addresses under
// the address lock.
class UdpTransport {
 public:
  explicit UdpTransport(TransportClock clock = {}, std::ostream* log = &std::cout);
  ~UdpTransport();
  UdpTransport(const UdpTransport&) = delete;
  UdpTransport& operator=(const UdpTransport&) = delete;

  bool open_socket(int local_port, const std::string& peer_host, int peer_port, int delay_ms, int jitter_ms,
                   int loss_percent, kelprun::u64 seed);
  void close_socket();
  bool is_open() const { return open_; }
  int local_port() const;

  bool set_peer(const std::string& host, int port) { return set_slot_address(0, host, port); }
  bool set_slot_address(int slot, const std::string& host, int port);
  // The slot's peer is no longer sent to nor known.
  void forget_slot(int slot);
  // The sender of the last datagram taken becomes peer 0 (a host learns its joiner).
  void adopt_sender();
  bool peer_known() const { return slot_known_[0].load(std::memory_order_acquire); }
  bool peer_gone() const { return peer_gone_; }
  std::string peer_text();
  // Whether an unreachable port of a known peer shows as peer_gone; clears peer_gone.
  void report_resets(bool on);

  kelprun::i64 ms_since_slot_heard(int slot);
  kelprun::i64 ms_since_lobby_heard();

  void receive_pump();
  // The next netplay datagram: with the peer known only one from a known peer; -1 none.
  int pop_netplay_datagram(kelprun::u8* buffer, std::size_t capacity);
  int pop_slot_datagram(kelprun::u8* buffer, std::size_t capacity, int& slot);
  int pop_lobby_datagram(kelprun::u8* buffer, std::size_t capacity, std::string& host, int& port);

  void send_to_peer(std::span<const kelprun::u8> bytes) { send_to_slot(0, bytes); }
  // One datagram to any address (the lobby's), resolved on every call; true when the whole
  // datagram went to the socket, or while a blackout swallows it.
  bool send_datagram_to(const std::string& host, int port, std::span<const kelprun::u8> bytes);
  void send_to_slot(int slot, std::span<const kelprun::u8> bytes);
  void deliver_due();
  void start_blackout(int ms);

  const TransportStats& stats() const { return stats_; }
  std::size_t netplay_queued() const { return netplay_queue_.size(); }
  std::size_t lobby_queued() const { return lobby_queue_.size(); }
  std::size_t held_back() const { return delayed_.size(); }

 private:
  kelprun::i64 now() const { return clock_.now_ns(); }
  kelprun::i64 now_ms() const { return now() / 1'000'000; }
  bool blacked_out() const { return now_ms() < blackout_until_ms_.load(); }
  bool slot_address(int slot, sockaddr_in& address);
  int find_sender(const sockaddr_in& from, bool netplay);
  void note_peer_gone_from_errors();
  void send_now(const std::vector<kelprun::u8>& bytes, int slot);
  int take(QueuedDatagram& entry, kelprun::u8* buffer, std::size_t capacity);
  void keep_alive();

  TransportClock clock_;
  std::ostream* log_;
  bool open_ = false;
  bool received_any_ = false;
  bool peer_gone_ = false;
  bool report_resets_ = false;
  int fd_ = -1;
  sockaddr_in last_sender_{};
  int fake_delay_ms_ = 0;
  int fake_jitter_ms_ = 0;
  int fake_loss_percent_ = 0;
  FakeLineRandom fake_random_;
  std::deque<DelayedDatagram> delayed_;
  std::deque<QueuedDatagram> netplay_queue_;
  std::deque<QueuedDatagram> lobby_queue_;
  TransportStats stats_;
  kelprun::i64 lobby_heard_at_ = 0;
  std::mutex address_lock_;
  std::array<sockaddr_in, kTransportSlots> addresses_{};
  std::array<std::atomic<bool>, kTransportSlots> slot_known_{};
  std::array<kelprun::i64, kTransportSlots> heard_at_{};
  std::thread keep_alive_thread_;
  std::atomic<bool> stop_{false};
  std::atomic<kelprun::i64> blackout_until_ms_{0};
};

}  // namespace talvok
