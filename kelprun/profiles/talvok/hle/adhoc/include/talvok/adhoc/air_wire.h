#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// Every datagram on the air begins with "TNA1", the sending station and the kind, then the
// sender's virtual time (µs), then the kind's fields; little-endian throughout.
inline constexpr std::array<kelprun::u8, 4> kAirMagic = {'T', 'N', 'A', '1'};
inline constexpr std::size_t kAirHeaderBytes = 16;
inline constexpr std::size_t kAirMaxData = 1400;  // payload bytes of one datagram

enum class AirKind : kelprun::u8 { presence = 1, pdp = 2, ptp = 3, matching = 4 };

enum class PtpOp : kelprun::u8 { syn = 1, syn_ack = 2, data = 3, ack = 4, fin = 5 };

struct AirDatagram {
  kelprun::u8 from = 0;
  AirKind kind = AirKind::presence;
  kelprun::u64 virtual_time = 0;
  // presence: the group the station is in (all zero: none) and its product code
  std::array<kelprun::u8, 8> group{};
  std::array<kelprun::u8, 9> product{};
  kelprun::u8 joined = 0;
  // pdp, ptp, matching: ports of both ends
  kelprun::u16 from_port = 0;
  kelprun::u16 to_port = 0;
  // ptp: the segment's operation and byte sequence (or acknowledged position)
  PtpOp op = PtpOp::data;
  kelprun::u32 sequence = 0;
  // matching: the platform's event code
  kelprun::u8 event = 0;
  std::vector<kelprun::u8> data;  // at most kAirMaxData
};

std::vector<kelprun::u8> encode_air(const AirDatagram& datagram);
// None for anything that is not exactly one well-formed datagram from a station 0-15.
std::optional<AirDatagram> decode_air(std::span<const kelprun::u8> bytes);

}  // namespace talvok
