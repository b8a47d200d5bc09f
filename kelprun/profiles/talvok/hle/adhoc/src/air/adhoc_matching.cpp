/*
 * Runs the matching handshake between stations: each context owns a port, settings and a table of
 * peers, each peer moving through its own small state machine. Calls from above change a peer's
 * state and send an event; datagrams come back through on_matching to on_event, and on_time drives
 * hellos, resends and timeouts. Results reach the caller only as queued notices, drained by
 * take_notice. The station supplies the clock, group membership and sending, so peers outside the
 * current group are ignored. A context must be created and then started before it sends hellos or
 * reacts to datagrams.
 */
#include "talvok/adhoc/adhoc_matching.h"

#include <algorithm>

#include "talvok/adhoc/adhoc_errors.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

// Data and its acknowledgement carry a serial before the payload.
constexpr std::size_t kSerialBytes = 4;

// The serial goes out low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02
// 01, followed by the payload.
std::vector<u8> with_serial(u32 serial, std::span<const u8> data) {
  std::vector<u8> bytes(kSerialBytes + data.size());
  for (std::size_t i = 0; i < kSerialBytes; ++i) bytes[i] = static_cast<u8>(serial >> (8 * i));
  std::copy(data.begin(), data.end(), bytes.begin() + kSerialBytes);
  return bytes;
}

// Reads four bytes without checking the length, so the caller must do that first, as on_event does
// for an acknowledgement.
u32 serial_of(std::span<const u8> bytes) {
  return u32{bytes[0]} | u32{bytes[1]} << 8 | u32{bytes[2]} << 16 | u32{bytes[3]} << 24;
}

}  // namespace

// The station keeps a plain pointer to this object, and the destructor calls back into the station
// to clear it, so the station has to outlive the matching.
AdhocMatching::AdhocMatching(AdhocStation& station) : station_(station) { station_.set_matching_sink(this); }

AdhocMatching::~AdhocMatching() { station_.set_matching_sink(nullptr); }

AdhocMatching::Context* AdhocMatching::context(i32 id) {
  const auto found = contexts_.find(id);
  return found == contexts_.end() ? nullptr : &found->second;
}

const MatchingSettings* AdhocMatching::settings(i32 id) const {
  const auto found = contexts_.find(id);
  return found == contexts_.end() ? nullptr : &found->second.settings;
}

i32 AdhocMatching::create(const MatchingSettings& settings) {
  if (settings.mode < 1 || settings.mode > 3 || settings.port == 0 || settings.max_members < 2) {
    return static_cast<i32>(kAdhocInvalidArgument);
  }
  // Ports must be unique among contexts because on_matching picks the receiving context by port
  // alone. A stopped context still holds its port until it is removed.
  for (const auto& [id, c] : contexts_) {
    if (c.settings.port == settings.port) return static_cast<i32>(kAdhocPortInUse);
  }
  Context c;
  c.id = next_id_++;
  c.settings = settings;
  contexts_[c.id] = std::move(c);
  // The id was consumed by the increment above, so the one just handed out is one less.
  return next_id_ - 1;
}

u32 AdhocMatching::start(i32 id, std::span<const u8> hello) {
  Context* c = context(id);
  if (c == nullptr) return kMatchingInvalidId;
  c->running = true;
  c->hello.assign(hello.begin(), hello.end());
  // Zero marks that no hello has gone out yet, so the next timer run sends one at once instead of
  // waiting a full interval.
  c->last_hello = 0;
  c->peers.clear();
  return 0;
}

// Every peer in the table is told, whatever its state. Peers are only added while the context
// runs, so stopping a second time finds an empty table and sends nothing.
void AdhocMatching::say_bye(Context& c) {
  for (const auto& [station, peer] : c.peers) send(c, station, kMatchingBye);
  c.peers.clear();
  c.running = false;
}

u32 AdhocMatching::stop(i32 id) {
  Context* c = context(id);
  if (c == nullptr) return kMatchingInvalidId;
  say_bye(*c);
  return 0;
}

u32 AdhocMatching::remove(i32 id) {
  Context* c = context(id);
  if (c == nullptr) return kMatchingInvalidId;
  say_bye(*c);
  contexts_.erase(id);
  // Notices still queued for this context would otherwise reach the caller with an id that no
  // longer exists.
  std::erase_if(notices_, [id](const MatchingNotice& n) { return n.context == id; });
  return 0;
}

u32 AdhocMatching::set_hello(i32 id, std::span<const u8> hello) {
  Context* c = context(id);
  if (c == nullptr) return kMatchingInvalidId;
  c->hello.assign(hello.begin(), hello.end());
  return 0;
}

// A request to a peer that has not asked; an acceptance of one that has.
u32 AdhocMatching::select_target(i32 id, const AdhocMac& mac, std::span<const u8> option) {
  Context* c = context(id);
  if (c == nullptr || !c->running) return kMatchingInvalidId;
  const std::optional<u8> station = mac_station(mac);
  if (!station || !in_group(*station)) return kMatchingUnknownTarget;
  // Creates the entry if this station was not heard before, so a request can go out ahead of any
  // hello from it.
  Peer& peer = c->peers[*station];
  if (peer.state == PeerState::requested_by_peer) {
    peer.state = PeerState::accepted;
    shake(*c, *station, peer, kMatchingAccept, option);
    return 0;
  }
  // Repeating the call on an accepted or matched peer is harmless and sends nothing. On a peer
  // already in the requested state it sends the request again with the new option and restarts the
  // resend count.
  if (peer.state == PeerState::matched || peer.state == PeerState::accepted) return 0;
  peer.state = PeerState::requested;
  shake(*c, *station, peer, kMatchingRequest, option);
  return 0;
}

// Refusing a requester (4), withdrawing a request (5), or leaving a matched peer (3).
u32 AdhocMatching::cancel_target(i32 id, const AdhocMac& mac, std::span<const u8> option) {
  Context* c = context(id);
  if (c == nullptr) return kMatchingInvalidId;
  const std::optional<u8> station = mac_station(mac);
  if (!station) return kMatchingUnknownTarget;
  const auto found = c->peers.find(*station);
  if (found == c->peers.end()) return 0;
  Peer& peer = found->second;
  switch (peer.state) {
    case PeerState::requested_by_peer:
    case PeerState::accepted: send(*c, *station, kMatchingDeny, option); break;
    case PeerState::requested: send(*c, *station, kMatchingCancel, option); break;
    case PeerState::matched: send(*c, *station, kMatchingLeave, option); break;
    case PeerState::known: break;
  }
  // The entry stays as merely known, so a later request from either side can start again. Dropping
  // the pending data and the handshake stops run_timers from resending for a link that was given
  // up.
  peer.state = PeerState::known;
  peer.pending.reset();
  peer.handshake.reset();
  return 0;
}

u32 AdhocMatching::send_data(i32 id, const AdhocMac& mac, std::span<const u8> data) {
  Context* c = context(id);
  if (c == nullptr || !c->running) return kMatchingInvalidId;
  const std::optional<u8> station = mac_station(mac);
  // The serial shares the datagram with the payload, so at most 1400 - 4 = 1396 bytes fit.
  if (!station || data.empty() || data.size() + kSerialBytes > kAirMaxData) return kAdhocInvalidArgument;
  const auto found = c->peers.find(*station);
  if (found == c->peers.end() || found->second.state != PeerState::matched) return kMatchingUnknownTarget;
  // One unacknowledged message per peer: the next is refused until an acknowledgement or the data
  // timeout clears this one.
  if (found->second.pending) return kAdhocWouldBlock;
  // The count starts at 1 because the send below is already included; run_timers relies on that
  // for its limit.
  PendingData pending{c->next_serial++, {data.begin(), data.end()}, station_.now(), 1};
  send(*c, *station, kMatchingData, with_serial(pending.serial, pending.data));
  found->second.pending = std::move(pending);
  return 0;
}

std::optional<MatchingNotice> AdhocMatching::take_notice() {
  if (notices_.empty()) return std::nullopt;
  MatchingNotice notice = std::move(notices_.front());
  notices_.pop_front();
  return notice;
}

void AdhocMatching::notify(const Context& c, i32 event, u8 station, std::span<const u8> option) {
  notices_.push_back({c.id, event, station_mac(station), {option.begin(), option.end()}});
}

void AdhocMatching::send(const Context& c, u8 station, i32 event, std::span<const u8> option) {
  station_.send_matching(station, c.settings.port, static_cast<u8>(event), option);
}

// Stores the message before sending it so that run_timers can repeat it. The count starts at 0,
// unlike that of pending data, so it counts resends only.
void AdhocMatching::shake(const Context& c, u8 station, Peer& peer, i32 event, std::span<const u8> option) {
  peer.handshake = Handshake{event, {option.begin(), option.end()}, station_.now(), 0};
  send(c, station, event, option);
}

bool AdhocMatching::in_group(u8 station) const {
  const std::vector<AirPeer> peers = station_.group_peers();
  return std::any_of(peers.begin(), peers.end(), [station](const AirPeer& p) { return p.station == station; });
}

// Membership is learned from presence datagrams, so matching traffic from a station whose presence
// has not yet shown it in our group and product is dropped here.
void AdhocMatching::on_matching(const AirDatagram& d) {
  if (!in_group(d.from)) return;
  for (auto& [id, c] : contexts_) {
    if (c.running && c.settings.port == d.to_port) on_event(c, d.from, d.event, d.data);
  }
}

void AdhocMatching::on_event(Context& c, u8 from, i32 event, std::span<const u8> option) {
  // Has to be read before the next line, which inserts the peer if it is missing; the bye case
  // needs to know whether it was there before.
  const bool known = c.peers.contains(from);
  Peer& peer = c.peers[from];
  peer.last_heard = station_.now();
  switch (event) {
    case kMatchingHello:
      // Every hello raises a notice, not just the first, until the peer is matched.
      if (peer.state != PeerState::matched) notify(c, kMatchingHello, from, option);
      return;
    case kMatchingRequest:
      if (peer.state == PeerState::matched || peer.state == PeerState::requested_by_peer) return;
      // Our acceptance was lost: the requester asks again.
      if (peer.state == PeerState::accepted) {
        // Repeats the stored acceptance without touching its resend count or time, so the timer's
        // own schedule is unaffected.
        if (peer.handshake) send(c, from, peer.handshake->event, peer.handshake->option);
        return;
      }
      peer.state = PeerState::requested_by_peer;
      notify(c, kMatchingRequest, from, option);
      return;
    case kMatchingAccept:
      // Our establishment was lost: the acceptor says it again.
      if (peer.state == PeerState::matched) send(c, from, kMatchingEstablished);
      // A matched peer also leaves here, after the repeat above, so a duplicate acceptance raises
      // no second pair of notices.
      if (peer.state != PeerState::requested) return;
      peer.state = PeerState::matched;
      peer.handshake.reset();
      // The requesting side gets two notices, acceptance then establishment. The accepting side
      // gets only the establishment, once the message sent below arrives.
      notify(c, kMatchingAccept, from, option);
      notify(c, kMatchingEstablished, from);
      send(c, from, kMatchingEstablished);
      return;
    case kMatchingEstablished:
      if (peer.state != PeerState::accepted) return;
      peer.state = PeerState::matched;
      peer.handshake.reset();
      notify(c, kMatchingEstablished, from);
      return;
    case kMatchingDeny:
      if (peer.state != PeerState::requested) return;
      peer.state = PeerState::known;
      peer.handshake.reset();
      notify(c, kMatchingDeny, from, option);
      return;
    case kMatchingCancel:
      if (peer.state != PeerState::requested_by_peer && peer.state != PeerState::accepted) return;
      peer.state = PeerState::known;
      peer.handshake.reset();
      notify(c, kMatchingCancel, from, option);
      return;
    case kMatchingLeave:
      if (peer.state != PeerState::matched) return;
      peer.state = PeerState::known;
      peer.pending.reset();
      notify(c, kMatchingLeave, from, option);
      return;
    case kMatchingBye:
      // Also removes the entry that the lookup above may just have created, so a bye from an
      // unknown station leaves no trace. The peer reference is dead from here on.
      c.peers.erase(from);
      if (known) notify(c, kMatchingBye, from);
      return;
    case kMatchingData:
      if (peer.state != PeerState::matched || option.size() < kSerialBytes) return;
      // Returns the serial bytes exactly as received, so the sender can tell which message was
      // acknowledged.
      send(c, from, kMatchingDataAck, option.first(kSerialBytes));
      notify(c, kMatchingData, from, option.subspan(kSerialBytes));
      return;
    case kMatchingDataAck:
      // A late acknowledgement of an earlier message carries another serial and must not clear the
      // one now pending.
      if (!peer.pending || option.size() != kSerialBytes || serial_of(option) != peer.pending->serial) return;
      peer.pending.reset();
      notify(c, kMatchingDataAck, from);
      return;
    default:
      return;
  }
}

void AdhocMatching::on_station_gone(u8 station) {
  for (auto& [id, c] : contexts_) {
    // A station can be a peer in several contexts; each one that knew it gets its own bye notice.
    if (c.peers.erase(station) != 0) notify(c, kMatchingBye, station);
  }
}

void AdhocMatching::on_time(u64 now) {
  for (auto& [id, c] : contexts_) {
    if (c.running) run_timers(c, now);
  }
}

void AdhocMatching::run_timers(Context& c, u64 now) {
  // Hosts and pairs advertise themselves; clients only answer.
  if (c.settings.mode != 2 && (c.last_hello == 0 || now >= c.last_hello + c.settings.hello_interval)) {
    // A hello sent at time 0 is stored as 1, since 0 would read as never sent and trigger another
    // on the next run.
    c.last_hello = std::max<u64>(now, 1);
    for (const AirPeer& peer : station_.group_peers()) send(c, peer.station, kMatchingHello, c.hello);
  }
  // A matched peer may stay quiet for this long; with a keepalive interval of 500000 and a count
  // of 3 that is 1500000 µs. A count of 0 is treated as 1 so that the allowance does not collapse
  // to nothing.
  const u64 silence = c.settings.keepalive_interval * std::max<u32>(c.settings.count, 1);
  // Timed-out stations are gathered first and erased after the loop, because erasing inside it
  // would invalidate the iteration.
  std::vector<u8> silent;
  for (auto& [station, peer] : c.peers) {
    // Anything heard from the station keeps a matched peer alive.
    const auto heard = station_.peers().find(station);
    if (heard != station_.peers().end()) peer.last_heard = std::max(peer.last_heard, heard->second.last_heard_virtual);
    if (peer.state == PeerState::matched && now > peer.last_heard + silence) {
      silent.push_back(station);
      continue;
    }
    Handshake* shaking = peer.handshake ? &*peer.handshake : nullptr;
    const bool shake_due = shaking != nullptr && now >= shaking->last_send + c.settings.retry_interval;
    // After the last resend the handshake and the state both stay in place without a notice, so a
    // late answer can still complete the match.
    if (shake_due && shaking->sends < c.settings.count) {
      shaking->sends += 1;
      shaking->last_send = now;
      send(c, station, shaking->event, shaking->option);
    }
    if (!peer.pending || now < peer.pending->last_send + c.settings.retry_interval) continue;
    // With a count of 3 the message goes out once and is resent three times, which brings the
    // sends to 4. When the next interval passes unanswered, 4 > 3 ends it with a timeout notice,
    // four intervals after the first send.
    if (peer.pending->sends > c.settings.count) {
      peer.pending.reset();
      notify(c, kMatchingDataTimeout, station);
      continue;
    }
    peer.pending->sends += 1;
    peer.pending->last_send = now;
    send(c, station, kMatchingData, with_serial(peer.pending->serial, peer.pending->data));
  }
  for (const u8 station : silent) {
    c.peers.erase(station);
    notify(c, kMatchingTimeout, station);
  }
}

}  // namespace talvok
