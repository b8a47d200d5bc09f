/*
 * Serves the guest's calls for network setup, station addresses, group control and control
 * handlers. Each function takes its arguments from the guest registers, checks guest addresses
 * through the helpers of guest_io.h, and either passes the work to service.station or changes
 * service.ctl_handlers. The result is the call's return value: 0 or a handler id on success,
 * otherwise an error code. The table at the end ties the functions to the names they are served
 * under.
 */
#include <cstdio>

#include "calls/adhoc_calls.h"
#include "calls/guest_io.h"
#include "shared/adhoc_records.h"
#include "talvok/adhoc/adhoc_errors.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;
using kelprun::u8;

namespace {

u32 ok(AdhocService&, Runtime&, AllegrexContext&) { return 0; }

u32 local_ether_address(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const AdhocMac mac = service.station->mac();
  // write_guest fails on a null or out-of-range address, which becomes the error here.
  return write_guest(runtime, ctx.a0(), mac) ? 0 : kAdhocInvalidArgument;
}

// "02:00:00:00:00:01" and a terminating zero.
u32 ether_to_text(AdhocService&, Runtime& runtime, AllegrexContext& ctx) {
  const auto mac = read_mac(runtime, ctx.a0());
  if (!mac) return kAdhocInvalidArgument;
  // Six pairs of digits, five colons and the zero: 12 + 5 + 1 = 18. All 18 bytes are written, so
  // the guest's buffer must have room for the zero too.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", (*mac)[0], (*mac)[1], (*mac)[2], (*mac)[3],
                (*mac)[4], (*mac)[5]);
  return write_guest(runtime, ctx.a1(), std::span(reinterpret_cast<const u8*>(text), sizeof text)) ? 0
                                                                                                  : kAdhocInvalidArgument;
}

u32 ctl_init(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  // The product record: a type word, then the nine-byte code.
  const auto product = read_guest(runtime, ctx.a2() + 4, kAdhocProductCodeBytes);
  if (!product) return kAdhocInvalidArgument;
  AdhocProduct code{};
  std::copy(product->begin(), product->end(), code.begin());
  return service.station->ctl_init(code);
}

u32 ctl_term(AdhocService& service, Runtime&, AllegrexContext&) {
  service.station->ctl_term();
  // Handlers do not outlive the control session: the slots are emptied, and ids handed out earlier
  // may be given to new handlers.
  service.ctl_handlers = {};
  return 0;
}

u32 ctl_connect(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  // The name is a field of fixed width, read whole without looking for a terminating zero, so the
  // full width must lie in guest memory.
  const auto name = read_guest(runtime, ctx.a0(), kAdhocGroupNameBytes);
  if (!name) return kAdhocInvalidArgument;
  AdhocGroupName group{};
  std::copy(name->begin(), name->end(), group.begin());
  return service.station->ctl_connect(group);
}

u32 ctl_disconnect(AdhocService& service, Runtime&, AllegrexContext&) {
  return service.station->ctl_disconnect();
}

u32 ctl_get_state(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  if (!guest_word(runtime, ctx.a0())) return kAdhocInvalidArgument;
  runtime.memory.store32(ctx.a0(), static_cast<u32>(service.station->ctl_state()));
  return 0;
}

u32 ctl_get_peer_list(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const std::vector<AirPeer> peers = service.station->group_peers();
  return write_record_list<AdhocPeerEntry>(runtime, ctx.a0(), ctx.a1(), static_cast<u32>(peers.size()),
                                           [&](u32 i, AdhocPeerEntry& record) {
                                             // write_record_list hands over a zeroed record, so a
                                             // short nickname is followed by zeros. The copy has
                                             // no limit of its own: the nickname must fit the
                                             // record's field.
                                             const std::string nickname = station_nickname(peers[i].station);
                                             std::copy(nickname.begin(), nickname.end(), record.nickname);
                                             const AdhocMac mac = station_mac(peers[i].station);
                                             std::copy(mac.begin(), mac.end(), record.mac);
                                             // The 64-bit time is split into two words, low one
                                             // first: 0x100000002 becomes 2 and 1.
                                             record.last_heard_low = static_cast<u32>(peers[i].last_heard_virtual);
                                             record.last_heard_high = static_cast<u32>(peers[i].last_heard_virtual >> 32);
                                           });
}

// The id is the index of the first free slot: with slots 0 and 2 taken, the new handler gets 1. A
// function address of 0 marks a slot as free, which is why a null handler is refused. A full table
// gives the same error.
u32 ctl_add_handler(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  if (ctx.a0() == 0) return kAdhocInvalidArgument;
  for (u32 id = 0; id < service.ctl_handlers.size(); ++id) {
    if (service.ctl_handlers[id].function != 0) continue;
    service.ctl_handlers[id] = {ctx.a0(), ctx.a1()};
    return id;
  }
  return kAdhocInvalidArgument;
}

// Deleting a slot that is already free also answers 0; only an id beyond the table is an error.
u32 ctl_del_handler(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  if (ctx.a0() >= service.ctl_handlers.size()) return kAdhocInvalidArgument;
  service.ctl_handlers[ctx.a0()] = {};
  return 0;
}

// Setup and teardown calls that need no work here share ok, so the guest sees them succeed.
constexpr AdhocCallEntry kCalls[] = {
    {"sceNetInit", ok},
    {"sceNetTerm", ok},
    {"sceNetGetLocalEtherAddr", local_ether_address},
    {"sceNetEtherNtostr", ether_to_text},
    {"sceNetAdhocInit", ok},
    {"sceNetAdhocTerm", ok},
    {"sceNetAdhocctlInit", ctl_init},
    {"sceNetAdhocctlTerm", ctl_term},
    {"sceNetAdhocctlConnect", ctl_connect},
    {"sceNetAdhocctlDisconnect", ctl_disconnect},
    {"sceNetAdhocctlGetState", ctl_get_state},
    {"sceNetAdhocctlGetPeerList", ctl_get_peer_list},
    {"sceNetAdhocctlAddHandler", ctl_add_handler},
    {"sceNetAdhocctlDelHandler", ctl_del_handler},
};

}  // namespace

std::span<const AdhocCallEntry> net_ctl_calls() { return kCalls; }

}  // namespace talvok
