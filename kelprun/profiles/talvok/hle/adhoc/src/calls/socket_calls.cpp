/*
 * Serves the guest's datagram, stream, polling and socket status calls. Each function unpacks
 * registers and stack words, copies data between guest memory and host buffers, and leaves the
 * protocol itself to service.station. Station results carry either a value or an error with the
 * top bit set; send and receive calls store the value in the guest's length word and return 0,
 * while create, listen, open and accept return the socket id itself. Streams go through listen and
 * accept on one end, open and connect on the other, before data can flow.
 */
#include <algorithm>

#include "calls/adhoc_calls.h"
#include "calls/guest_io.h"
#include "shared/adhoc_records.h"
#include "talvok/adhoc/adhoc_errors.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::i32;
using kelprun::Runtime;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

// The wait flags of the calls are not followed: every socket call answers at once, a call
// that would wait answering kAdhocWouldBlock, so virtual time always moves on.

u32 pdp_create(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  // Only the low 16 bits of the register make the port. The signed result is an id or an error,
  // and the cast keeps the error's bits as they are.
  return static_cast<u32>(service.station->pdp_create(static_cast<u16>(ctx.a1()), ctx.a2()));
}

u32 pdp_send(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const auto mac = read_mac(runtime, ctx.a1());
  // The fifth argument, in t0, is the length. A length of 0 gives an empty datagram without
  // looking at the address.
  const auto data = read_guest(runtime, ctx.a3(), call_arg(runtime, ctx, 4));
  if (!mac || !data) return kAdhocInvalidArgument;
  return service.station->pdp_send(static_cast<i32>(ctx.a0()), *mac, static_cast<u16>(ctx.a2()), *data);
}

// (socket, out MAC, out port, buffer, in/out length, ...): the sender's MAC and port and the
// datagram, or would-block with nothing written.
u32 pdp_receive(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const u32 length_at = call_arg(runtime, ctx, 4);
  if (!guest_word(runtime, length_at)) return kAdhocInvalidArgument;
  const u32 room = runtime.memory.load32(length_at);
  // The buffer is checked for the whole offered room before the station is asked, so a bad address
  // is refused while the datagram is still queued.
  if (!runtime.memory.in_range(ctx.a3(), room)) return kAdhocInvalidArgument;
  PdpDatagram datagram;
  const u32 got = service.station->pdp_receive(static_cast<i32>(ctx.a0()), room, datagram);
  // Codes from 0x80000000 up are errors, would-block among them; smaller values are lengths.
  if (got >= 0x80000000u) return got;
  write_guest(runtime, ctx.a3(), datagram.data);
  runtime.memory.store32(length_at, got);
  // The sender's MAC and port are written only where their addresses are usable. A bad one is
  // skipped, and the call still succeeds because the datagram has been delivered.
  write_guest(runtime, ctx.a1(), datagram.from);
  if (guest_word(runtime, ctx.a2())) runtime.memory.store16(ctx.a2(), datagram.port);
  return 0;
}

u32 pdp_delete(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  return service.station->pdp_delete(static_cast<i32>(ctx.a0()));
}

// (own MAC, port, buffer size, retry interval, retry count, backlog, flag)
u32 ptp_listen(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  // The own MAC in a0 is not read. The station raises a backlog of 0 to 1, so a listener can hold
  // at least one stream.
  return static_cast<u32>(service.station->ptp_listen(static_cast<u16>(ctx.a1()), ctx.a2(), ctx.a3(),
                                                      call_arg(runtime, ctx, 4), call_arg(runtime, ctx, 5)));
}

// (own MAC, own port, peer MAC, peer port, buffer size, retry interval, retry count, flag)
u32 ptp_open(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const auto peer = read_mac(runtime, ctx.a2());
  if (!peer) return kAdhocInvalidArgument;
  // An own port of 0 makes the station pick the next ephemeral one. Nothing is sent yet: the first
  // request goes out with ptp_connect.
  return static_cast<u32>(service.station->ptp_open(static_cast<u16>(ctx.a1()), *peer, static_cast<u16>(ctx.a3()),
                                                    call_arg(runtime, ctx, 4), call_arg(runtime, ctx, 5),
                                                    call_arg(runtime, ctx, 6)));
}

// The first call sends the request and answers would-block; the guest calls again, or polls, until
// it gets 0 or an error. A timeout of 0 becomes retry interval times retry count: 200000 and 10
// give 2000000.
u32 ptp_connect(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  return service.station->ptp_connect(static_cast<i32>(ctx.a0()), ctx.a1());
}

u32 ptp_accept(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  AdhocMac peer{};
  u16 port = 0;
  const i32 id = service.station->ptp_accept(static_cast<i32>(ctx.a0()), peer, port);
  if (id < 0) return static_cast<u32>(id);
  // By now the stream has left the listener's backlog, so an unusable output address must not fail
  // the call: the guest would never learn the id.
  write_guest(runtime, ctx.a1(), peer);
  if (guest_word(runtime, ctx.a2())) runtime.memory.store16(ctx.a2(), port);
  return static_cast<u32>(id);
}

// (socket, buffer, in/out length, ...): the length word says how much was taken or read.
u32 ptp_send(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  if (!guest_word(runtime, ctx.a2())) return kAdhocInvalidArgument;
  const auto data = read_guest(runtime, ctx.a1(), runtime.memory.load32(ctx.a2()));
  if (!data) return kAdhocInvalidArgument;
  // The station may take only part: with 3000 bytes offered and 1000 free, the length word becomes
  // 1000 and the guest has to send the other 2000 again. After the peer's close it takes 0 and the
  // call still succeeds.
  const u32 taken = service.station->ptp_send(static_cast<i32>(ctx.a0()), *data);
  if (taken >= 0x80000000u) return taken;
  runtime.memory.store32(ctx.a2(), taken);
  return 0;
}

u32 ptp_receive(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  if (!guest_word(runtime, ctx.a2())) return kAdhocInvalidArgument;
  const u32 room = runtime.memory.load32(ctx.a2());
  if (room == 0 || !runtime.memory.in_range(ctx.a1(), room)) return kAdhocInvalidArgument;
  // Caps the host allocation whatever room the guest claims. Bytes beyond 65536 stay queued in the
  // stream for the next call.
  std::vector<u8> buffer(std::min<u32>(room, 65536));
  // Queued bytes are handed out even after a disconnect; the stream's error shows only once the
  // queue is empty. As room is at least 1, a success brings at least one byte.
  const u32 got = service.station->ptp_receive(static_cast<i32>(ctx.a0()), buffer);
  if (got >= 0x80000000u) return got;
  write_guest(runtime, ctx.a1(), std::span(buffer).first(got));
  runtime.memory.store32(ctx.a2(), got);
  return 0;
}

// Closing a listener also ends the streams waiting in its backlog, each told with a fin. The id is
// gone afterwards, and using it again answers kAdhocInvalidSocket.
u32 ptp_close(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  return service.station->ptp_close(static_cast<i32>(ctx.a0()));
}

// (set, count, ...): every entry's returned events; the number of entries with any, or
// kAdhocNoEvents when none has.
u32 poll_socket(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const u32 set = ctx.a0();
  const u32 count = ctx.a1();
  // The whole set is checked once here, so the loop can load and store without further checks.
  if (count == 0 || count > 64 || !runtime.memory.in_range(set, u64{count} * sizeof(AdhocPollEntry))) {
    return kAdhocInvalidArgument;
  }
  u32 ready = 0;
  for (u32 i = 0; i < count; ++i) {
    const u32 at = set + i * sizeof(AdhocPollEntry);
    // An entry holds the socket id at 0, the events asked for at 4 and the returned events at 8.
    // The id may name a datagram socket or a stream.
    const i32 events = service.station->poll_events(static_cast<i32>(runtime.memory.load32(at)),
                                                    static_cast<i32>(runtime.memory.load32(at + 4)));
    runtime.memory.store32(at + 8, static_cast<u32>(events));
    // Invalid and disconnected sockets count too, even if the guest did not ask for those events.
    // Three entries answering receive, nothing and disconnected give 2.
    if (events != 0) ready += 1;
  }
  return ready != 0 ? ready : kAdhocNoEvents;
}

// Fills every field but the link to the next record, which write_record_list sets.
void fill_stat(const AdhocStation& station, const PtpSocket& s, AdhocPtpStatEntry& e) {
  e.socket = s.id;
  const AdhocMac own = station.mac();
  std::copy(own.begin(), own.end(), e.local_mac);
  std::copy(s.peer_mac.begin(), s.peer_mac.end(), e.peer_mac);
  e.local_port = s.local_port;
  e.peer_port = s.peer_port;
  e.send_waiting = static_cast<u32>(s.send_queue.size());
  e.receive_waiting = static_cast<u32>(s.receive_queue.size());
  switch (s.state) {
    case PtpSocket::State::closed: e.state = kAdhocPtpClosed; break;
    case PtpSocket::State::listen: e.state = kAdhocPtpListen; break;
    case PtpSocket::State::syn_sent: e.state = kAdhocPtpSynSent; break;
    case PtpSocket::State::syn_received: e.state = kAdhocPtpSynReceived; break;
    case PtpSocket::State::established: e.state = kAdhocPtpEstablished; break;
  }
  // Must come after the switch: a disconnect sets only a flag and leaves the state as it was, so a
  // broken stream would otherwise still read as established.
  if (s.disconnected) e.state = kAdhocPtpClosed;
}

u32 get_ptp_stat(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  // These pointers lead into the station's own sockets, so no socket may be closed until the list
  // is written. Listeners and half-open streams are listed as well.
  const std::vector<const PtpSocket*> sockets = service.station->ptp_sockets();
  return write_record_list<AdhocPtpStatEntry>(
      runtime, ctx.a0(), ctx.a1(), static_cast<u32>(sockets.size()),
      [&](u32 i, AdhocPtpStatEntry& e) { fill_stat(*service.station, *sockets[i], e); });
}

// No alerts are raised on the air: the flags read 0.
u32 get_socket_alert(AdhocService&, Runtime& runtime, AllegrexContext& ctx) {
  if (!guest_word(runtime, ctx.a1())) return kAdhocInvalidArgument;
  runtime.memory.store32(ctx.a1(), 0);
  return 0;
}

// Accepts the request and keeps nothing of it, in line with get_socket_alert, which reads 0
// whatever was set.
u32 set_socket_alert(AdhocService&, Runtime&, AllegrexContext&) { return 0; }

constexpr AdhocCallEntry kCalls[] = {
    {"sceNetAdhocPdpCreate", pdp_create},
    {"sceNetAdhocPdpSend", pdp_send},
    {"sceNetAdhocPdpRecv", pdp_receive},
    {"sceNetAdhocPdpDelete", pdp_delete},
    {"sceNetAdhocPtpListen", ptp_listen},
    {"sceNetAdhocPtpOpen", ptp_open},
    {"sceNetAdhocPtpConnect", ptp_connect},
    {"sceNetAdhocPtpAccept", ptp_accept},
    {"sceNetAdhocPtpSend", ptp_send},
    {"sceNetAdhocPtpRecv", ptp_receive},
    {"sceNetAdhocPtpClose", ptp_close},
    {"sceNetAdhocPollSocket", poll_socket},
    {"sceNetAdhocGetPtpStat", get_ptp_stat},
    {"sceNetAdhocGetSocketAlert", get_socket_alert},
    {"sceNetAdhocSetSocketAlert", set_socket_alert},
};

}  // namespace

std::span<const AdhocCallEntry> socket_calls() { return kCalls; }

}  // namespace talvok
