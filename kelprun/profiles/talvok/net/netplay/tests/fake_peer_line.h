/*
 * Stands in for a peer connection in tests: a test sets the plain fields to choose what the code
 * under test hears, then reads back what it sent, adopted or closed.
 */
#pragma once
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "talvok/netplay/peer_line.h"

namespace talvok::testing {

// A line without a socket: datagrams to take are queued by hand, sent ones are kept.
struct FakePeerLine final : PeerLine {
  struct Datagram {
    int slot = 0;
    std::vector<kelprun::u8> bytes;
  };
  std::deque<Datagram> incoming;
  std::vector<Datagram> sent;
  bool gone = false;
  bool known = true;
  int adopted = 0;
  int delivered = 0;
  kelprun::i64 silent_ms = 0;

  bool peer_gone() override { return gone; }
  bool peer_known() override { return known; }
  void adopt_sender() override {
    ++adopted;
    known = true;
  }
  std::string peer_text() override { return known ? "127.0.0.1:7000" : ""; }
  // An empty queue gives -1 and leaves slot as it was; an empty datagram would give 0. A datagram
  // longer than the buffer is cut to capacity and its rest is lost, as it has already left the
  // queue.
  int pop(kelprun::u8* buffer, std::size_t capacity, int& slot) override {
    if (incoming.empty()) return -1;
    Datagram d = std::move(incoming.front());
    incoming.pop_front();
    const std::size_t length = std::min(capacity, d.bytes.size());
    std::memcpy(buffer, d.bytes.data(), length);
    slot = d.slot;
    return static_cast<int>(length);
  }
  std::map<int, kelprun::i64> silent_by_slot;  // over silent_ms for these slots
  // A slot without an entry of its own falls back to silent_ms, so one field can silence the whole
  // line.
  kelprun::i64 ms_since_heard(int slot) override {
    const auto found = silent_by_slot.find(slot);
    return found == silent_by_slot.end() ? silent_ms : found->second;
  }
  void send(int slot, std::span<const kelprun::u8> bytes) override { sent.push_back({slot, {bytes.begin(), bytes.end()}}); }
  void deliver_due() override { ++delivered; }
  void close() override { closed = true; }
  bool closed = false;
};

}  // namespace talvok::testing
