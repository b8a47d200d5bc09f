#pragma once
#include <span>
#include <string>

#include "kelprun/types.h"
#include "talvok/transport/udp_transport.h"

// What the handshake and the battle-start exchange ask of the socket; tests and fuzzers give
// their own.
namespace talvok {

class PeerLine {
 public:
  virtual ~PeerLine() = default;
  virtual bool peer_gone() = 0;
  virtual bool peer_known() = 0;
  virtual void adopt_sender() = 0;
  virtual std::string peer_text() = 0;
  // The next netplay datagram with the peer slot it came from (-1 none of them); -1 when none.
  virtual int pop(kelprun::u8* buffer, std::size_t capacity, int& slot) = 0;
  virtual kelprun::i64 ms_since_heard(int slot) = 0;
  virtual void send(int slot, std::span<const kelprun::u8> bytes) = 0;
  virtual void deliver_due() = 0;
  virtual void close() = 0;
};

class TransportLine final : public PeerLine {
 public:
  explicit TransportLine(UdpTransport& transport) : transport_(transport) {}
  bool peer_gone() override { return transport_.peer_gone(); }
  bool peer_known() override { return transport_.peer_known(); }
  void adopt_sender() override { transport_.adopt_sender(); }
  std::string peer_text() override { return transport_.peer_text(); }
  int pop(kelprun::u8* buffer, std::size_t capacity, int& slot) override {
    return transport_.pop_slot_datagram(buffer, capacity, slot);
  }
  kelprun::i64 ms_since_heard(int slot) override { return transport_.ms_since_slot_heard(slot); }
  void send(int slot, std::span<const kelprun::u8> bytes) override { transport_.send_to_slot(slot, bytes); }
  void deliver_due() override { transport_.deliver_due(); }
  void close() override { transport_.close_socket(); }

 private:
  UdpTransport& transport_;
};

}  // namespace talvok
