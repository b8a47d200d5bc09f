/*
 * Represents one station on the air: it takes datagrams from the link, tracks the other stations,
 * and passes traffic to datagram sockets, streams and the matching sink. Everything moves in
 * advance, which sets the virtual and wall clocks, drains the link and then runs the timers; other
 * calls work with the times it last set. Presence, repeated on wall time, tells others the group
 * and product, and group membership is judged from what they announce in turn. Virtual time
 * governs control events and how far this station may run ahead of its peers, while wall time
 * decides when a silent station is gone.
 */
#include "talvok/adhoc/adhoc_station.h"

#include <algorithm>

#include "shared/adhoc_records.h"
#include "talvok/adhoc/adhoc_errors.h"

namespace talvok {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr u32 kCtlNotInitialised = 0x80410B07;
constexpr u32 kCtlBusy = 0x80410B05;

}  // namespace

// The generator in drop_for_loss would stay at zero forever if seeded with zero. The multiplier is
// odd and station + 1 is 1 to 16, so the 32-bit product is never zero, and each station gets its
// own sequence.
AdhocStation::AdhocStation(const AirConfig& config, std::unique_ptr<AirLink> link)
    : config_(config), link_(std::move(link)), loss_state_(0x9E3779B9u * (config.station + 1u)) {}

// Moves the link's count into the total and zeroes it, so repeated calls do not add the same
// datagrams twice.
const AirCounters& AdhocStation::counters() const {
  counters_.foreign += link_->foreign;
  link_->foreign = 0;
  return counters_;
}

void AdhocStation::advance(u64 virtual_us, u64 wall_ms) {
  // Neither clock goes backwards, even if a caller passes an earlier time; the interval checks
  // below depend on that.
  now_ = std::max(now_, virtual_us);
  wall_ = std::max(wall_, wall_ms);
  std::vector<u8> bytes;
  while (link_->receive(bytes)) take_datagram(bytes);
  // Runs after the link is drained, so that datagrams which piled up during a long pause count as
  // signs of life before any station is judged silent.
  forget_silent_stations();
  run_ctl_timer();
  run_stream_timers();
  if (matching_ != nullptr) matching_->on_time(now_);
  // Comes last because joining a group in run_ctl_timer already announces and resets the interval,
  // which avoids a second presence in the same pass.
  if (!presence_sent_ || wall_ >= last_presence_wall_ + kPresenceMilliseconds) announce();
}

void AdhocStation::take_datagram(std::span<const u8> bytes) {
  const std::optional<AirDatagram> datagram = decode_air(bytes);
  if (!datagram) {
    counters_.malformed += 1;
    return;
  }
  // The link accepts only stations' ports, but the header names its sender separately; one
  // claiming our own number is counted as foreign and goes no further.
  if (datagram->from == config_.station) {
    counters_.foreign += 1;
    return;
  }
  counters_.received += 1;
  heard(*datagram);
  switch (datagram->kind) {
    case AirKind::presence: return;
    case AirKind::pdp: on_pdp(*datagram); return;
    case AirKind::ptp: on_ptp(*datagram); return;
    case AirKind::matching:
      if (matching_ != nullptr) matching_->on_matching(*datagram);
      return;
  }
}

void AdhocStation::heard(const AirDatagram& d) {
  AirPeer& peer = peers_[d.from];
  peer.station = d.from;
  // Datagrams can arrive out of order, and an older time must not pull back the limit that
  // time_limit derives from this.
  peer.virtual_time = std::max(peer.virtual_time, d.virtual_time);
  peer.last_heard_wall = wall_;
  peer.last_heard_virtual = now_;
  // The other kinds leave group, product and joined at their defaults, so copying them would make
  // the peer seem to leave the group.
  if (d.kind != AirKind::presence) return;
  peer.group = d.group;
  peer.product = d.product;
  peer.joined = d.joined != 0;
}

void AdhocStation::forget_silent_stations() {
  // station_gone erases from peers_, so the stations are collected before it is called.
  std::vector<u8> gone;
  for (const auto& [station, peer] : peers_) {
    if (wall_ > peer.last_heard_wall + kAirSilenceMilliseconds) gone.push_back(station);
  }
  for (const u8 station : gone) station_gone(station);
}

// Listeners are skipped since they have no peer; other streams to this station are disconnected.
// The peer is erased first, so the matching sink no longer finds it in the group when it is told.
void AdhocStation::station_gone(u8 station) {
  peers_.erase(station);
  for (auto& [id, socket] : ptp_) {
    if (socket.state != PtpSocket::State::listen && mac_station(socket.peer_mac) == station) {
      disconnect(socket, kAdhocDisconnected);
    }
  }
  if (matching_ != nullptr) matching_->on_station_gone(station);
}

void AdhocStation::send_datagram(u8 station, AirDatagram datagram) {
  datagram.from = config_.station;
  datagram.virtual_time = now_;
  // Counts datagrams dropped by the simulated loss too, so lost is a part of sent. Presence
  // bypasses this method and is not counted.
  counters_.sent += 1;
  if (drop_for_loss()) {
    counters_.lost += 1;
    return;
  }
  link_->send(station, encode_air(datagram));
}

// A xorshift step per datagram, so the same order of sends drops the same ones in every run. With
// a loss of 25, remainders 0 to 24 are dropped; 100 drops everything, and 0 returns before the
// state is touched.
bool AdhocStation::drop_for_loss() {
  if (config_.loss_percent == 0) return false;
  loss_state_ ^= loss_state_ << 13;
  loss_state_ ^= loss_state_ >> 17;
  loss_state_ ^= loss_state_ << 5;
  return loss_state_ % 100 < config_.loss_percent;
}

void AdhocStation::announce() {
  AirDatagram d;
  d.kind = AirKind::presence;
  // While a join is still pending group_ is already set, but others are told no group until
  // connected_ is true.
  d.group = connected_ ? group_ : AdhocGroupName{};
  d.product = product_;
  d.joined = connected_ ? 1 : 0;
  for (u8 station = 0; station < kAirStations; ++station) {
    if (station == config_.station) continue;
    // Presence is never lost: the simulated loss is for the traffic the game sees.
    d.from = config_.station;
    d.virtual_time = now_;
    link_->send(station, encode_air(d));
  }
  presence_sent_ = true;
  last_presence_wall_ = wall_;
}

u32 AdhocStation::ctl_init(const AdhocProduct& product) {
  ctl_ready_ = true;
  product_ = product;
  return 0;
}

void AdhocStation::ctl_term() {
  ctl_ready_ = false;
  connected_ = false;
  joining_ = false;
  group_ = {};
  ctl_events_.clear();
  // Sent after the state is cleared, so the others see this station leave without waiting for
  // silence.
  announce();
}

// Only starts the join; run_ctl_timer completes it once the delay has passed. Until then
// group_peers stays empty and a second connect is refused as busy.
u32 AdhocStation::ctl_connect(const AdhocGroupName& group) {
  if (!ctl_ready_) return kCtlNotInitialised;
  if (connected_ || joining_) return kCtlBusy;
  group_ = group;
  joining_ = true;
  ctl_due_ = now_ + kCtlEventDelay;
  return 0;
}

u32 AdhocStation::ctl_disconnect() {
  if (!ctl_ready_) return kCtlNotInitialised;
  const bool was_in = connected_ || joining_;
  connected_ = false;
  // Withdraws a join still in progress, so its connect event is never queued; the caller then gets
  // only the disconnect event.
  joining_ = false;
  group_ = {};
  announce();
  // The disconnect's event follows after the same delay as a connect's.
  if (was_in) ctl_events_.push_back({now_ + kCtlEventDelay, {kAdhocctlEventDisconnect, 0}});
  return 0;
}

void AdhocStation::run_ctl_timer() {
  if (!joining_ || now_ < ctl_due_) return;
  joining_ = false;
  connected_ = true;
  // Stamped with the time it was due rather than now, so it can be taken at once even if advance
  // jumped well past that moment.
  ctl_events_.push_back({ctl_due_, {kAdhocctlEventConnect, 0}});
  announce();
}

std::optional<CtlEvent> AdhocStation::take_ctl_event() {
  if (ctl_events_.empty() || ctl_events_.front().first > now_) return std::nullopt;
  const CtlEvent event = ctl_events_.front().second;
  ctl_events_.pop_front();
  return event;
}

// The earlier of a pending join and the first queued event, or none if neither exists. The join
// has to be considered separately because its event is queued only when it completes.
std::optional<u64> AdhocStation::next_ctl_event() const {
  std::optional<u64> due;
  if (joining_) due = ctl_due_;
  if (!ctl_events_.empty()) due = std::min(due.value_or(ctl_events_.front().first), ctl_events_.front().first);
  return due;
}

std::vector<AirPeer> AdhocStation::group_peers() const {
  std::vector<AirPeer> found;
  if (!connected_) return found;
  for (const auto& [station, peer] : peers_) {
    if (peer.joined && peer.group == group_ && peer.product == product_) found.push_back(peer);
  }
  return found;
}

// An open stream keeps a station relevant even after either side has left the group, so time_limit
// goes on holding the two together.
bool AdhocStation::plays_with(u8 station) const {
  const auto peer = peers_.find(station);
  if (peer == peers_.end()) return false;
  if (connected_ && peer->second.joined && peer->second.group == group_ && peer->second.product == product_) return true;
  return std::any_of(ptp_.begin(), ptp_.end(), [&](const auto& entry) {
    const PtpSocket& s = entry.second;
    return s.state != PtpSocket::State::listen && s.state != PtpSocket::State::closed && !s.disconnected &&
           mac_station(s.peer_mac) == station;
  });
}

// The slowest relevant peer sets the limit: with peers at 5000000 and 5300000 it is 5000000 plus
// the allowed lead. None means no peer holds this station back.
std::optional<u64> AdhocStation::time_limit() const {
  std::optional<u64> limit;
  for (const auto& [station, peer] : peers_) {
    if (!plays_with(station)) continue;
    const u64 allowed = peer.virtual_time + kAirLeadMicroseconds;
    limit = limit ? std::min(*limit, allowed) : allowed;
  }
  return limit;
}

void AdhocStation::send_matching(u8 station, u16 port, u8 event, std::span<const u8> option) {
  AirDatagram d;
  d.kind = AirKind::matching;
  d.from_port = port;
  d.to_port = port;
  d.event = event;
  // An option longer than one datagram's payload is cut, so 1500 bytes would go out as the first
  // 1400.
  d.data.assign(option.begin(), option.begin() + std::min(option.size(), kAirMaxData));
  send_datagram(station, std::move(d));
}

bool AdhocStation::port_in_use(u16 port) const {
  const bool pdp = std::any_of(pdp_.begin(), pdp_.end(), [port](const auto& e) { return e.second.port == port; });
  // Only listeners count among the streams; a connected stream does not block its local port.
  const bool ptp = std::any_of(ptp_.begin(), ptp_.end(), [port](const auto& e) {
    return e.second.state == PtpSocket::State::listen && e.second.local_port == port;
  });
  return pdp || ptp;
}

// Datagram sockets: each datagram goes to the station its MAC names; one the buffer cannot
// hold is dropped, as the platform drops it.
i32 AdhocStation::pdp_create(u16 port, u32 buffer_size) {
  if (port == 0 || buffer_size == 0) return static_cast<i32>(kAdhocInvalidArgument);
  if (port_in_use(port)) return static_cast<i32>(kAdhocPortInUse);
  const i32 id = next_id_++;
  pdp_[id] = PdpSocket{id, port, buffer_size, 0, {}};
  return id;
}

u32 AdhocStation::pdp_send(i32 id, const AdhocMac& to, u16 port, std::span<const u8> data) {
  const auto found = pdp_.find(id);
  if (found == pdp_.end()) return kAdhocInvalidSocket;
  if (data.size() > kAirMaxData || port == 0) return kAdhocInvalidArgument;
  // Broadcast and other addresses that name no station are refused. A return of 0 means the
  // datagram was handed on, not that it arrived.
  const std::optional<u8> station = mac_station(to);
  if (!station) return kAdhocInvalidArgument;
  AirDatagram d;
  d.kind = AirKind::pdp;
  d.from_port = found->second.port;
  d.to_port = port;
  d.data.assign(data.begin(), data.end());
  send_datagram(*station, std::move(d));
  return 0;
}

void AdhocStation::on_pdp(const AirDatagram& d) {
  for (auto& [id, socket] : pdp_) {
    if (socket.port != d.to_port) continue;
    // With a buffer of 2000 and 1400 bytes queued, a datagram of 700 is discarded whole. Ports are
    // unique, so no other socket needs trying.
    if (socket.queued + d.data.size() > socket.buffer_size) return;
    socket.queued += static_cast<u32>(d.data.size());
    socket.received.push_back({station_mac(d.from), d.from_port, d.data});
    return;
  }
  counters_.foreign += 1;
}

u32 AdhocStation::pdp_receive(i32 id, u32 room, PdpDatagram& out) {
  const auto found = pdp_.find(id);
  if (found == pdp_.end()) return kAdhocInvalidSocket;
  PdpSocket& socket = found->second;
  if (socket.received.empty()) return kAdhocWouldBlock;
  // Left in the queue, so the caller can retry with more room; it is never cut short.
  if (socket.received.front().data.size() > room) return kAdhocInvalidArgument;
  out = std::move(socket.received.front());
  socket.received.pop_front();
  // Uses the size of out because the queued entry has been moved from and removed. This frees the
  // space that on_pdp checks.
  socket.queued -= static_cast<u32>(out.data.size());
  return static_cast<u32>(out.data.size());
}

u32 AdhocStation::pdp_delete(i32 id) { return pdp_.erase(id) != 0 ? 0 : kAdhocInvalidSocket; }

const PdpSocket* AdhocStation::pdp_socket(i32 id) const {
  const auto found = pdp_.find(id);
  return found == pdp_.end() ? nullptr : &found->second;
}

}  // namespace talvok
