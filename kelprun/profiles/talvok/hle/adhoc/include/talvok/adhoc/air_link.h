#pragma once
#include <memory>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// What a station needs of the wire: datagrams to and from the other stations' ports.
class AirLink {
 public:
  virtual ~AirLink() = default;
  virtual void send(kelprun::u8 station, std::span<const kelprun::u8> bytes) = 0;
  // One waiting datagram from a station's port; false when none waits. A datagram from any
  // other sender is dropped and counted in `foreign`.
  virtual bool receive(std::vector<kelprun::u8>& bytes) = 0;
  // Blocks until a datagram waits or `milliseconds` of wall time pass.
  virtual void wait(int milliseconds) = 0;
  kelprun::u64 foreign = 0;
};

// A UDP socket bound to 127.0.0.1:base + station; none when the port cannot be had.
std::unique_ptr<AirLink> open_loopback_link(kelprun::u16 base_port, kelprun::u8 station);

}  // namespace talvok
