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

namespace {

u32 ok(AdhocService&, Runtime&, AllegrexContext&) { return 0; }

// (mode, maximum members, port, receive buffer, hello interval, keepalive interval, count,
// retry interval, callback): the ninth word is the first the caller left on its stack.
u32 create(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  MatchingSettings s;
  s.mode = static_cast<i32>(ctx.a0());
  s.max_members = static_cast<i32>(ctx.a1());
  s.port = static_cast<u16>(ctx.a2());
  s.hello_interval = call_arg(runtime, ctx, 4);
  s.keepalive_interval = call_arg(runtime, ctx, 5);
  s.count = call_arg(runtime, ctx, 6);
  s.retry_interval = call_arg(runtime, ctx, 7);
  s.callback = call_arg(runtime, ctx, 8);
  return static_cast<u32>(service.matching->create(s));
}

// An option of (length, address); absent when it does not lie in guest memory or is over the
// largest the callbacks can be handed.
std::optional<std::vector<kelprun::u8>> option(Runtime& runtime, u32 length, u32 address) {
  if (length > kAdhocMatchingOptionMax) return std::nullopt;
  return read_guest(runtime, address, length);
}

u32 start(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const auto hello = option(runtime, call_arg(runtime, ctx, 5), call_arg(runtime, ctx, 6));
  if (!hello) return kAdhocInvalidArgument;
  return service.matching->start(static_cast<i32>(ctx.a0()), *hello);
}

u32 stop(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  return service.matching->stop(static_cast<i32>(ctx.a0()));
}

u32 remove(AdhocService& service, Runtime&, AllegrexContext& ctx) {
  return service.matching->remove(static_cast<i32>(ctx.a0()));
}

u32 set_hello(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const auto hello = option(runtime, ctx.a1(), ctx.a2());
  if (!hello) return kAdhocInvalidArgument;
  return service.matching->set_hello(static_cast<i32>(ctx.a0()), *hello);
}

// (id, MAC, length, data) for the three calls aimed at one peer.
template <u32 (AdhocMatching::*Call)(i32, const AdhocMac&, std::span<const kelprun::u8>)>
u32 at_peer(AdhocService& service, Runtime& runtime, AllegrexContext& ctx) {
  const auto mac = read_mac(runtime, ctx.a1());
  const auto data = option(runtime, ctx.a2(), ctx.a3());
  if (!mac || !data) return kAdhocInvalidArgument;
  return (service.matching.get()->*Call)(static_cast<i32>(ctx.a0()), *mac, *data);
}

constexpr AdhocCallEntry kCalls[] = {
    {"sceNetAdhocMatchingInit", ok},
    {"sceNetAdhocMatchingTerm", ok},
    {"sceNetAdhocMatchingCreate", create},
    {"sceNetAdhocMatchingStart", start},
    {"sceNetAdhocMatchingStop", stop},
    {"sceNetAdhocMatchingDelete", remove},
    {"sceNetAdhocMatchingSetHelloOpt", set_hello},
    {"sceNetAdhocMatchingSelectTarget", at_peer<&AdhocMatching::select_target>},
    {"sceNetAdhocMatchingCancelTargetWithOpt", at_peer<&AdhocMatching::cancel_target>},
    {"sceNetAdhocMatchingSendData", at_peer<&AdhocMatching::send_data>},
};

}  // namespace

std::span<const AdhocCallEntry> matching_calls() { return kCalls; }

}  // namespace talvok
