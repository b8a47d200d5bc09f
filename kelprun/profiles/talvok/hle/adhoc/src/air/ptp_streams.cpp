#include <algorithm>

#include "talvok/adhoc/adhoc_errors.h"
#include "talvok/adhoc/adhoc_station.h"
#include "shared/adhoc_records.h"

namespace talvok {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;
using State = PtpSocket::State;

namespace {

constexpr std::size_t kSegmentBytes = 1024;

}  // namespace

PtpSocket* AdhocStation::stream(i32 id) {
  const auto found = ptp_.find(id);
  return found == ptp_.end() ? nullptr : &found->second;
}

const PtpSocket* AdhocStation::ptp_socket(i32 id) const {
  const auto found = ptp_.find(id);
  return found == ptp_.end() ? nullptr : &found->second;
}

std::vector<const PtpSocket*> AdhocStation::ptp_sockets() const {
  std::vector<const PtpSocket*> all;
  for (const auto& [id, socket] : ptp_) all.push_back(&socket);
  return all;
}

PtpSocket* AdhocStation::find_stream(u16 local_port, const AdhocMac& peer, u16 peer_port) {
  for (auto& [id, s] : ptp_) {
    if (s.state != State::listen && s.local_port == local_port && s.peer_mac == peer && s.peer_port == peer_port) return &s;
  }
  return nullptr;
}

i32 AdhocStation::ptp_listen(u16 port, u32 buffer_size, u64 retry_interval, u32 retry_count, u32 backlog) {
  if (port == 0 || buffer_size == 0) return static_cast<i32>(kAdhocInvalidArgument);
  if (port_in_use(port)) return static_cast<i32>(kAdhocPortInUse);
  PtpSocket s;
  s.id = next_id_++;
  s.state = State::listen;
  s.local_port = port;
  s.buffer_size = buffer_size;
  s.retry_interval = retry_interval;
  s.retry_count = retry_count;
  s.backlog_size = std::max<u32>(backlog, 1);
  ptp_[s.id] = s;
  return s.id;
}

i32 AdhocStation::ptp_open(u16 local_port, const AdhocMac& peer, u16 peer_port, u32 buffer_size, u64 retry_interval,
                           u32 retry_count) {
  if (!mac_station(peer) || peer_port == 0 || buffer_size == 0) return static_cast<i32>(kAdhocInvalidArgument);
  PtpSocket s;
  s.id = next_id_++;
  s.local_port = local_port != 0 ? local_port : next_ephemeral_++;
  s.peer_mac = peer;
  s.peer_port = peer_port;
  s.buffer_size = buffer_size;
  s.retry_interval = retry_interval;
  s.retry_count = retry_count;
  ptp_[s.id] = s;
  return s.id;
}

u32 AdhocStation::ptp_connect(i32 id, u64 timeout) {
  PtpSocket* s = stream(id);
  if (s == nullptr || s->state == State::listen) return kAdhocInvalidSocket;
  if (s->disconnected) return s->error;
  if (s->state == State::established) {
    s->connect_reported = true;
    return 0;
  }
  if (s->state == State::closed) {
    s->state = State::syn_sent;
    s->connect_issued = true;
    const u64 wait = timeout != 0 ? timeout : s->retry_interval * s->retry_count;
    s->connect_deadline = now_ + wait;
    s->connect_deadline_wall = wall_ + wait / 1000;
    s->last_send = now_;
    send_segment(*s, PtpOp::syn, 0);
  }
  return kAdhocWouldBlock;
}

i32 AdhocStation::ptp_accept(i32 id, AdhocMac& peer, u16& peer_port) {
  PtpSocket* listener = stream(id);
  if (listener == nullptr || listener->state != State::listen) return static_cast<i32>(kAdhocInvalidSocket);
  if (listener->backlog.empty()) return static_cast<i32>(kAdhocWouldBlock);
  const i32 taken = listener->backlog.front();
  listener->backlog.pop_front();
  PtpSocket& s = ptp_.at(taken);
  s.listener = 0;
  peer = s.peer_mac;
  peer_port = s.peer_port;
  return taken;
}

u32 AdhocStation::ptp_send(i32 id, std::span<const u8> data) {
  PtpSocket* s = stream(id);
  if (s == nullptr || s->state == State::listen) return kAdhocInvalidSocket;
  // After the peer's close the stream takes nothing more; the disconnected event tells the
  // close, and a send that met it is no error.
  if (s->disconnected) return s->peer_closed ? 0 : s->error;
  if (s->state != State::established) return kAdhocNotConnected;
  const u32 taken = std::min<u32>(s->send_free(), static_cast<u32>(data.size()));
  if (taken == 0 && !data.empty()) return kAdhocWouldBlock;
  s->send_queue.insert(s->send_queue.end(), data.begin(), data.begin() + taken);
  push_stream(*s);
  return taken;
}

u32 AdhocStation::ptp_receive(i32 id, std::span<u8> out) {
  PtpSocket* s = stream(id);
  if (s == nullptr || s->state == State::listen) return kAdhocInvalidSocket;
  if (s->receive_queue.empty()) return s->disconnected ? s->error : kAdhocWouldBlock;
  const u32 n = std::min<u32>(static_cast<u32>(out.size()), static_cast<u32>(s->receive_queue.size()));
  std::copy_n(s->receive_queue.begin(), n, out.begin());
  s->receive_queue.erase(s->receive_queue.begin(), s->receive_queue.begin() + n);
  return n;
}

u32 AdhocStation::ptp_close(i32 id) {
  PtpSocket* s = stream(id);
  if (s == nullptr) return kAdhocInvalidSocket;
  if (s->state == State::listen) {
    // Streams accepted but never taken go with their listener.
    for (const i32 pending : s->backlog) {
      send_segment(ptp_.at(pending), PtpOp::fin, 0);
      ptp_.erase(pending);
    }
  } else if (s->state != State::closed && !s->disconnected) {
    send_segment(*s, PtpOp::fin, 0);
  }
  ptp_.erase(id);
  return 0;
}

void AdhocStation::send_segment(const PtpSocket& s, PtpOp op, u32 sequence, std::span<const u8> data) {
  const std::optional<u8> station = mac_station(s.peer_mac);
  if (!station) return;
  AirDatagram d;
  d.kind = AirKind::ptp;
  d.op = op;
  d.from_port = s.local_port;
  d.to_port = s.peer_port;
  d.sequence = sequence;
  d.data.assign(data.begin(), data.end());
  send_datagram(*station, std::move(d));
}

// Sends the bytes not yet sent once; resends are the timer's.
void AdhocStation::push_stream(PtpSocket& s) {
  const u32 queued_end = s.send_base + static_cast<u32>(s.send_queue.size());
  if (s.send_next == s.send_base) s.last_send = now_;
  while (s.send_next < queued_end) {
    const u32 offset = s.send_next - s.send_base;
    const u32 n = std::min<u32>(kSegmentBytes, queued_end - s.send_next);
    std::vector<u8> chunk(s.send_queue.begin() + offset, s.send_queue.begin() + offset + n);
    send_segment(s, PtpOp::data, s.send_next, chunk);
    s.send_next += n;
  }
}

// A resend counts toward the retry limit only once the retry interval has passed in wall time
// too: a station running its clock freely to catch up with one ahead would otherwise spend its
// retries faster than any answer can come.
void AdhocStation::count_retry(PtpSocket& s) {
  if (wall_ * 1000 < s.retry_wall * 1000 + s.retry_interval) return;
  s.retries += 1;
  s.retry_wall = wall_;
}

void AdhocStation::disconnect(PtpSocket& s, u32 error) {
  if (s.disconnected) return;
  s.disconnected = true;
  s.error = error;
}

void AdhocStation::run_stream_timers() {
  for (auto& [id, s] : ptp_) {
    if (s.disconnected) continue;
    if (s.state == State::syn_sent) {
      // Like a retry, a connect ends only once its time has passed in wall time too.
      if (now_ >= s.connect_deadline && wall_ >= s.connect_deadline_wall) {
        disconnect(s, kAdhocTimeout);
      } else if (now_ >= s.last_send + s.retry_interval) {
        s.last_send = now_;
        counters_.resent += 1;
        send_segment(s, PtpOp::syn, 0);
      }
      continue;
    }
    if (s.state == State::syn_received) {
      if (now_ < s.last_send + s.retry_interval) continue;
      if (s.retries >= s.retry_count) {
        disconnect(s, kAdhocTimeout);
        continue;
      }
      count_retry(s);
      s.last_send = now_;
      counters_.resent += 1;
      send_segment(s, PtpOp::syn_ack, 0);
      continue;
    }
    if (s.state != State::established || s.send_queue.empty() || now_ < s.last_send + s.retry_interval) continue;
    if (s.retries >= s.retry_count) {
      disconnect(s, kAdhocTimeout);
      continue;
    }
    // Go back to the first unacknowledged byte and send everything again.
    count_retry(s);
    counters_.resent += 1;
    s.send_next = s.send_base;
    push_stream(s);
    s.last_send = now_;
  }
  // A half-open stream that never completed was never anybody's.
  std::erase_if(ptp_, [](const auto& entry) {
    return entry.second.state == State::syn_received && entry.second.disconnected;
  });
}

void AdhocStation::on_syn(const AirDatagram& d, const AdhocMac& from) {
  if (PtpSocket* existing = find_stream(d.to_port, from, d.from_port)) {
    // Our answer was lost: say it again.
    if (!existing->disconnected) send_segment(*existing, PtpOp::syn_ack, 0);
    return;
  }
  for (auto& [id, listener] : ptp_) {
    if (listener.state != State::listen || listener.local_port != d.to_port) continue;
    if (listener.backlog.size() >= listener.backlog_size) return;
    // Half open until the connecting end answers: a connect's late request, whose end has
    // given up and gone, is never accepted.
    PtpSocket s;
    s.id = next_id_++;
    s.state = State::syn_received;
    s.last_send = now_;
    s.local_port = listener.local_port;
    s.peer_mac = from;
    s.peer_port = d.from_port;
    s.buffer_size = listener.buffer_size;
    s.retry_interval = listener.retry_interval;
    s.retry_count = listener.retry_count;
    s.listener = listener.id;
    const i32 new_id = s.id;
    ptp_[new_id] = std::move(s);
    send_segment(ptp_.at(new_id), PtpOp::syn_ack, 0);
    return;
  }
  counters_.foreign += 1;
}

void AdhocStation::on_ptp(const AirDatagram& d) {
  const AdhocMac from = station_mac(d.from);
  if (d.op == PtpOp::syn) {
    on_syn(d, from);
    return;
  }
  PtpSocket* s = find_stream(d.to_port, from, d.from_port);
  if (s == nullptr || s->disconnected) {
    counters_.foreign += 1;
    return;
  }
  if (s->state == State::syn_received && d.op != PtpOp::fin && !complete_accept(*s)) return;
  switch (d.op) {
    case PtpOp::syn:
      return;
    case PtpOp::syn_ack:
      if (s->state == State::syn_sent) {
        s->state = State::established;
        s->last_send = now_;
      }
      // The listener takes the stream once it hears this; a repeated answer means it did not.
      if (s->state == State::established) send_segment(*s, PtpOp::ack, s->receive_next);
      return;
    case PtpOp::data: {
      if (s->state != State::established) return;
      const bool in_order = d.sequence == s->receive_next;
      if (in_order && s->receive_queue.size() + d.data.size() <= s->buffer_size) {
        s->receive_queue.insert(s->receive_queue.end(), d.data.begin(), d.data.end());
        s->receive_next += static_cast<u32>(d.data.size());
      }
      // Every segment is answered with the next byte wanted: repeats and gaps included.
      send_segment(*s, PtpOp::ack, s->receive_next);
      return;
    }
    case PtpOp::ack: {
      const u32 sent_end = s->send_base + static_cast<u32>(s->send_queue.size());
      // An answer without progress still shows the peer alive (its buffer is full).
      if (d.sequence == s->send_base) s->retries = 0;
      if (d.sequence <= s->send_base || d.sequence > sent_end) return;
      const u32 acknowledged = d.sequence - s->send_base;
      s->send_queue.erase(s->send_queue.begin(), s->send_queue.begin() + acknowledged);
      s->send_base = d.sequence;
      s->send_next = std::max(s->send_next, s->send_base);
      s->retries = 0;
      s->last_send = now_;
      return;
    }
    case PtpOp::fin:
      s->peer_closed = s->state == State::established;
      disconnect(*s, kAdhocDisconnected);
      return;
  }
}

// The connecting end's answer (or its first data) completes a half-open stream: its listener
// may take it now. False when it has no room yet (the answer comes again) or the listener is
// gone (the connecting end is told).
bool AdhocStation::complete_accept(PtpSocket& s) {
  PtpSocket* listener = stream(s.listener);
  if (listener == nullptr || listener->state != State::listen) {
    send_segment(s, PtpOp::fin, 0);
    disconnect(s, kAdhocDisconnected);
    return false;
  }
  if (listener->backlog.size() >= listener->backlog_size) return false;
  s.state = State::established;
  s.retries = 0;
  s.last_send = now_;
  listener->backlog.push_back(s.id);
  return true;
}

i32 AdhocStation::poll_events(i32 id, i32 asked) const {
  if (const PdpSocket* pdp = pdp_socket(id)) {
    i32 events = kAdhocPollSend;
    if (!pdp->received.empty()) events |= kAdhocPollRecv;
    return events & asked;
  }
  const PtpSocket* s = ptp_socket(id);
  if (s == nullptr) return kAdhocPollInvalid;
  if (s->state == State::listen) return s->backlog.empty() ? 0 : (kAdhocPollAccept & asked);
  i32 events = 0;
  if (!s->receive_queue.empty()) events |= kAdhocPollRecv;
  if (s->state == State::established && !s->disconnected) {
    if (s->send_free() > 0) events |= kAdhocPollSend;
    if (s->connect_issued && !s->connect_reported) events |= kAdhocPollConnect;
  }
  if (s->disconnected) events |= kAdhocPollDisconnected;
  // Invalid, deleted and disconnected are reported whether asked for or not.
  return events & (asked | kAdhocPollDisconnected);
}

}  // namespace talvok
