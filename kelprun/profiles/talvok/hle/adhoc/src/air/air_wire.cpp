/*
 * Turns an AirDatagram into the bytes sent over the air and back again. encode_air appends a
 * common header (magic, sending station, kind, two zero bytes, virtual time) and then the fields
 * of that kind through Writer. decode_air takes them in the same order through Reader, so a change
 * on one side needs the same change on the other. Encoding only cuts overlong data, while decoding
 * returns nullopt for a datagram that breaks the layout.
 */
#include "talvok/adhoc/air_wire.h"

#include <algorithm>

#include "talvok/adhoc/air_config.h"

namespace talvok {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

// Fixed field bytes after the header, by kind.
constexpr std::size_t kPresenceBytes = 8 + 9 + 1;
constexpr std::size_t kPortsBytes = 4;
// Nine bytes: two ports of 2, the op of 1 and the sequence of 4.
constexpr std::size_t kPtpBytes = kPortsBytes + 1 + 4;
constexpr std::size_t kMatchingBytes = kPortsBytes + 1;

// Numbers go out low byte first whatever the host's byte order: u16v(0x1234) appends 0x34, then
// 0x12.
class Writer {
 public:
  void u8v(u8 v) { bytes.push_back(v); }
  void u16v(u16 v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<u8>(v >> (8 * i))); }
  void u32v(u32 v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(v >> (8 * i))); }
  void u64v(u64 v) { for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<u8>(v >> (8 * i))); }
  void raw(std::span<const u8> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
  std::vector<u8> bytes;
};

// The reads check no bounds themselves, so has() must cover them first. That also keeps at_ from
// passing the end, where the subtraction in has() would wrap to a huge count.
class Reader {
 public:
  explicit Reader(std::span<const u8> data) : data_(data) {}
  bool has(std::size_t n) const { return data_.size() - at_ >= n; }
  u8 u8v() { return data_[at_++]; }
  u64 number(int width) {
    u64 v = 0;
    for (int i = 0; i < width; ++i) v |= u64{data_[at_++]} << (8 * i);
    return v;
  }
  template <std::size_t N>
  void raw(std::array<u8, N>& out) {
    std::copy_n(data_.begin() + at_, N, out.begin());
    at_ += N;
  }
  std::span<const u8> rest() const { return data_.subspan(at_); }

 private:
  std::span<const u8> data_;
  std::size_t at_ = 0;
};

std::size_t fixed_bytes(AirKind kind) {
  switch (kind) {
    case AirKind::presence: return kPresenceBytes;
    case AirKind::pdp: return kPortsBytes;
    case AirKind::ptp: return kPtpBytes;
    case AirKind::matching: return kMatchingBytes;
  }
  return 0;
}

// Tested on the raw byte before it is cast to AirKind. A new kind needs this bound, fixed_bytes
// and both directions of the codec extended together.
bool known_kind(u8 kind) { return kind >= 1 && kind <= 4; }
bool known_op(u8 op) { return op >= 1 && op <= 5; }

}  // namespace

std::vector<u8> encode_air(const AirDatagram& d) {
  Writer w;
  w.raw(kAirMagic);
  w.u8v(d.from);
  w.u8v(static_cast<u8>(d.kind));
  w.u16v(0);
  w.u64v(d.virtual_time);
  if (d.kind == AirKind::presence) {
    w.raw(d.group);
    w.raw(d.product);
    w.u8v(d.joined);
    return w.bytes;
  }
  w.u16v(d.from_port);
  w.u16v(d.to_port);
  if (d.kind == AirKind::ptp) {
    w.u8v(static_cast<u8>(d.op));
    w.u32v(d.sequence);
  }
  if (d.kind == AirKind::matching) w.u8v(d.event);
  // Data over kAirMaxData is cut here without notice, since decode_air refuses a longer tail.
  w.raw(std::span<const u8>(d.data).first(std::min(d.data.size(), kAirMaxData)));
  return w.bytes;
}

std::optional<AirDatagram> decode_air(std::span<const u8> bytes) {
  Reader r(bytes);
  if (!r.has(kAirHeaderBytes) || !std::equal(kAirMagic.begin(), kAirMagic.end(), bytes.begin())) return std::nullopt;
  // Steps over the four magic bytes compared above.
  r.number(4);
  AirDatagram d;
  d.from = r.u8v();
  const u8 kind = r.u8v();
  if (d.from >= kAirStations || !known_kind(kind) || r.number(2) != 0) return std::nullopt;
  d.kind = static_cast<AirKind>(kind);
  d.virtual_time = r.number(8);
  // This one check covers the unchecked reads below, up to the variable data.
  if (!r.has(fixed_bytes(d.kind))) return std::nullopt;
  if (d.kind == AirKind::presence) {
    r.raw(d.group);
    r.raw(d.product);
    d.joined = r.u8v();
    // A presence has no data, so even one trailing byte makes it malformed.
    if (d.joined > 1 || !r.rest().empty()) return std::nullopt;
    return d;
  }
  d.from_port = static_cast<u16>(r.number(2));
  d.to_port = static_cast<u16>(r.number(2));
  if (d.kind == AirKind::ptp) {
    const u8 op = r.u8v();
    if (!known_op(op)) return std::nullopt;
    d.op = static_cast<PtpOp>(op);
    d.sequence = static_cast<u32>(r.number(4));
  }
  if (d.kind == AirKind::matching) d.event = r.u8v();
  const std::span<const u8> rest = r.rest();
  if (rest.size() > kAirMaxData) return std::nullopt;
  d.data.assign(rest.begin(), rest.end());
  return d;
}

}  // namespace talvok
