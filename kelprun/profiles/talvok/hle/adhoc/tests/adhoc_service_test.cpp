/*
 * Drives the wireless calls through the guest call table against a running service on station 0,
 * with station 1 moved by hand over the same loopback ports. The copy takes in traffic when it
 * serves a call or when its clock idles, so what the other station sends shows up at the next call
 * or sleep. Guest handlers are not executed: a test checks that pc stands at the handler with its
 * arguments in the registers, then plays the handler's return with return_from_guest_call or
 * return_from_interrupt, after which the delayed call or thread goes on.
 */
#include "talvok/adhoc/adhoc_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <string_view>

#include "air_fixture.h"
#include "calls/adhoc_calls.h"
#include "kelprun/runtime.h"
#include "service/adhoc_state.h"
#include "shared/adhoc_records.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"
#include "talvok/adhoc/adhoc_errors.h"
#include "talvok/adhoc/adhoc_matching.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/net/net_answers.h"
#include "talvok/system/system.h"
#include "talvok/system/system_state.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kBuffer = 0x08900000;  // the game's buffers
constexpr u32 kProductRecord = 0x08901000;
constexpr u32 kHandler = 0x08880000;  // a guest function's address; it never runs here

// The copy under test is station 0 of an air whose station 1 the test plays by hand.
class AdhocServiceTest : public ::testing::Test {
 protected:
  // The order matters. The plain net answers are installed first, because start_adhoc keeps the
  // hooks it finds and lays its own over them. Station 0 of the bench has to give up its port
  // before the link binds it. The copy takes the bench's base port, so that both stations share
  // one range.
  void SetUp() override {
    test_support::boot_test_kernel(rt);
    install_system(rt);
    reset_net_answers();
    install_net(rt);
    air.stations[0].reset();  // its port becomes the copy's
    auto link = open_loopback_link(air.base, 0);
    ASSERT_TRUE(link);
    AirConfig config;
    config.base_port = air.base;
    start_adhoc(rt, config, std::move(link));
  }
  // reset_adhoc does nothing when the air is already off, so tests may call it themselves. It goes
  // first because it puts back the hooks it had replaced, which reset_net_answers then clears.
  void TearDown() override {
    reset_adhoc();
    reset_net_answers();
    test_support::end_test_kernel();
  }

  // Runs the named call as the guest would and gives back v0. When a callback is owed, the
  // handler's entry is set up instead and the call itself is still to come: the value returned
  // then is not its answer, and pc tells the two cases apart.
  u32 call(std::string_view name, std::initializer_list<u32> args) {
    for (const NetCallEntry& row : net_call_table()) {
      if (name != row.name) continue;
      // A value no test expects, so that a handler that leaves v0 alone is not taken for one that
      // answered 0.
      rt.context.v0() = 0xDEADDEAD;
      EXPECT_TRUE(test_support::call_handler(rt, row.module, row.nid, args));
      return rt.context.v0();
    }
    throw std::runtime_error("no such call");
  }
  // Both clocks move on; the station by hand hears what the copy sent.
  void pass(u32 micros) {
    // The station by hand gets a wall clock of its own, 5 ms a step, while the copy reads the real
    // one. The copy is not pumped here.
    advance_virtual_time(micros);
    wall += 5;
    peer().advance(virtual_time(), wall);
  }
  AdhocStation& peer() { return air[1]; }
  std::vector<u8> bytes(u32 address, u32 size) {
    std::vector<u8> out(size);
    for (u32 i = 0; i < size; ++i) out[i] = rt.memory.load8(address + i);
    return out;
  }
  void put(u32 address, std::span<const u8> data) {
    for (std::size_t i = 0; i < data.size(); ++i) rt.memory.store8(address + static_cast<u32>(i), data[i]);
  }
  // Brings both stations into one group. Thirty steps of 10000 make 300000 microseconds, enough
  // for the connect to fall due. The copy learns of it only at its next served call, so that call
  // is the one that finds the connect event.
  void join_group() {
    // The product record is a word followed by the product's characters from offset 4.
    rt.memory.store32(kProductRecord, 0);
    put(kProductRecord + 4, kProduct);
    ASSERT_EQ(call("sceNetAdhocctlInit", {0x2000, 8, kProductRecord}), 0u);
    put(kBuffer, group_name("QRN7p2p"));
    ASSERT_EQ(call("sceNetAdhocctlConnect", {kBuffer}), 0u);
    peer().ctl_init(kProduct);
    peer().ctl_connect(group_name("QRN7p2p"));
    for (int i = 0; i < 30; ++i) pass(10000);
  }

  kelprun::Runtime rt{0x2000000};
  AirBench air{2};
  kelprun::u64 wall = 1;
};

// A served call is looked up by the name of the answer row that was reached, so an entry without a
// row of the same name could not be called at all.
TEST(AdhocCalls, EveryServedCallIsARowOfTheAnswerTable) {
  for (const auto table : {net_ctl_calls(), socket_calls(), matching_calls()}) {
    for (const AdhocCallEntry& call : table) {
      bool found = false;
      for (const NetCallEntry& row : net_call_table()) found |= std::string_view(row.name) == call.name;
      EXPECT_TRUE(found) << call.name;
    }
  }
}

TEST_F(AdhocServiceTest, OnTheAirTheNetworkStartsAndTheConsoleIsTheStation) {
  EXPECT_EQ(call("sceNetInit", {0x60000, 8, 0x1000, 8, 0x1000}), 0u);
  EXPECT_EQ(net_init_time(), kNetNever) << "no dialog about a missing network";
  EXPECT_EQ(call("sceNetGetLocalEtherAddr", {kBuffer}), 0u);
  // The last byte is the station number plus one: station 0 is 1 here, and station 1 shows up as 2
  // in the tests below.
  EXPECT_EQ(bytes(kBuffer, 6), (std::vector<u8>{2, 0, 0, 0, 0, 1}));
  EXPECT_EQ(call("sceNetEtherNtostr", {kBuffer, kBuffer + 16}), 0u);
  // Seventeen characters and the closing zero, which the comparison leaves off.
  const std::vector<u8> text = bytes(kBuffer + 16, 18);
  EXPECT_EQ(std::string(text.begin(), text.end() - 1), "02:00:00:00:00:01");
  EXPECT_TRUE(system_state().wlan_on);
  // No adhoc table has this name, so the service's hook passes the row on and the usual answer
  // stands.
  EXPECT_EQ(call("sceHttpInit", {0x20000}), 0x80431001u) << "what the air does not serve keeps its answer";
  reset_adhoc();
  EXPECT_EQ(call("sceNetInit", {0x60000, 8, 0x1000, 8, 0x1000}), 0x8041020Bu) << "off again";
  EXPECT_FALSE(system_state().wlan_on);
}

TEST_F(AdhocServiceTest, ControlEventsReachTheHandlerOnTheCallingThread) {
  // Registered before joining: an event collected while no handler is set is dropped, not kept for
  // a later one.
  ASSERT_EQ(call("sceNetAdhocctlAddHandler", {kHandler, 0x1234}), 0u);
  join_group();
  const u32 sp = rt.context.sp();
  const u32 ra = 0x08812340;
  rt.context.ra() = ra;
  // The result is ignored, since this call stops at the handler. GetState is served only when the
  // handler returns below.
  call("sceNetAdhocctlGetState", {kBuffer});
  ASSERT_EQ(rt.context.pc(), kHandler) << "the handler runs first";
  EXPECT_EQ(rt.context.a0(), static_cast<u32>(kAdhocctlEventConnect));
  EXPECT_EQ(rt.context.a2(), 0x1234u);
  rt.context.v0() = 0;
  // Runs the continuation left with the guest call: it restores sp and serves GetState again, now
  // with nothing owed, so v0 and the buffer get the call's own answer.
  return_from_guest_call(rt, rt.context);
  EXPECT_EQ(rt.context.v0(), 0u) << "then the call itself";
  EXPECT_EQ(rt.memory.load32(kBuffer), static_cast<u32>(kAdhocctlConnected));
  EXPECT_EQ(rt.context.sp(), sp);
  EXPECT_EQ(rt.context.pc(), ra);

  // The size word goes in as the room available, 1000 bytes, and comes out as the bytes used: one
  // entry, as the copy does not list itself.
  rt.memory.store32(kBuffer, 1000);
  EXPECT_EQ(call("sceNetAdhocctlGetPeerList", {kBuffer, kBuffer + 16}), 0u);
  EXPECT_EQ(rt.memory.load32(kBuffer), sizeof(AdhocPeerEntry));
  const std::vector<u8> entry = bytes(kBuffer + 16, sizeof(AdhocPeerEntry));
  // In an entry the link to the next one comes first, the name starts at 4 and the hardware
  // address at 132.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data() + 4)), "Player 2");
  EXPECT_EQ(std::vector<u8>(entry.begin() + 132, entry.begin() + 138), (std::vector<u8>{2, 0, 0, 0, 0, 2}));
  EXPECT_EQ(rt.memory.load32(kBuffer + 16), 0u) << "the last entry ends the chain";
}

// A copy that only sleeps until its control state changes makes no wireless call: the
// disconnect's handler runs as an interrupt on the thread that wakes after the event fell due,
// however long the sleep that the event falls into.
TEST_F(AdhocServiceTest, AControlEventThatFallsDueInASleepReachesTheHandlerAsTheSleeperWakes) {
  constexpr u32 kDelayThread = 0xCEADEB47;
  join_group();
  // Takes the connect event off the station's queue. Left there, it would reach the handler added
  // next and spoil the count of one callback at the end.
  call("sceNetAdhocctlGetState", {kBuffer});  // the connect event, with no handler to hear it
  ASSERT_EQ(call("sceNetAdhocctlAddHandler", {kHandler, 0x1234}), 0u);
  ASSERT_EQ(call("sceNetAdhocctlDisconnect", {}), 0u);
  const kelprun::u64 asked = virtual_time();
  const u32 ra = 0x08812340;
  rt.context.ra() = ra;

  // Half the delay has passed when this sleep ends, so the disconnect is still ahead and the
  // thread wakes undisturbed.
  ASSERT_TRUE(test_support::call_handler(rt, "ThreadManForUser", kDelayThread, {kCtlEventDelay / 2}));
  EXPECT_EQ(rt.context.pc(), ra) << "not yet due: the sleeper goes on";
  EXPECT_FALSE(in_interrupt());

  const u32 sp = rt.context.sp();
  // The event falls due inside this sleep. The clock first stops at that moment, the handler is
  // queued as an interrupt, and the rest of the sleep follows, which is why the full 1000000 is
  // still counted.
  ASSERT_TRUE(test_support::call_handler(rt, "ThreadManForUser", kDelayThread, {1000000}));
  EXPECT_EQ(virtual_time(), asked + kCtlEventDelay / 2 + 1000000) << "the sleep is not cut short";
  ASSERT_EQ(rt.context.pc(), kHandler) << "the handler runs before the sleeper goes on";
  EXPECT_TRUE(in_interrupt());
  EXPECT_EQ(rt.context.a0(), static_cast<u32>(kAdhocctlEventDisconnect));
  EXPECT_EQ(rt.context.a1(), 0u);
  EXPECT_EQ(rt.context.a2(), 0x1234u);
  EXPECT_NE(rt.context.sp(), sp) << "on the interrupt stack";
  return_from_interrupt(rt, rt.context);
  EXPECT_FALSE(in_interrupt());
  EXPECT_EQ(rt.context.pc(), ra);
  EXPECT_EQ(rt.context.sp(), sp);
  // Counted when the interrupt returns, not when it is raised, so this holds only after
  // return_from_interrupt.
  EXPECT_EQ(adhoc_service()->callbacks, 1u);

  // Filled with a value that is not the expected state, so the check shows that the call wrote the
  // word.
  rt.memory.store32(kBuffer, 7);
  EXPECT_EQ(call("sceNetAdhocctlGetState", {kBuffer}), 0u) << "the call runs no handler again";
  EXPECT_EQ(rt.memory.load32(kBuffer), static_cast<u32>(kAdhocctlDisconnected));
}

TEST_F(AdhocServiceTest, DatagramsComeWithTheirSender) {
  const i32 own = static_cast<i32>(call("sceNetAdhocPdpCreate", {kBuffer, 2101, 4096, 0}));
  ASSERT_GT(own, 0);
  const i32 theirs = peer().pdp_create(2101, 4096);
  const u8 data[] = {9, 8, 7, 6};
  // No pass() is needed: the datagram waits at the copy's socket, and the receive call pumps the
  // air before it looks for data.
  peer().pdp_send(theirs, station_mac(0), 2101, data);
  // Room for 64 bytes going in; the call replaces it with the 4 bytes that came.
  rt.memory.store32(kBuffer + 0x100, 64);
  EXPECT_EQ(call("sceNetAdhocPdpRecv", {static_cast<u32>(own), kBuffer, kBuffer + 8, kBuffer + 0x200, kBuffer + 0x100, 0, 1}),
            0u);
  EXPECT_EQ(bytes(kBuffer, 6), (std::vector<u8>{2, 0, 0, 0, 0, 2}));
  EXPECT_EQ(rt.memory.load16(kBuffer + 8), 2101);
  EXPECT_EQ(rt.memory.load32(kBuffer + 0x100), 4u);
  EXPECT_EQ(bytes(kBuffer + 0x200, 4), std::vector<u8>(data, data + 4));
  // The last argument asks not to block, so with the one datagram taken the call reports that it
  // would have had to wait.
  EXPECT_EQ(call("sceNetAdhocPdpRecv", {static_cast<u32>(own), kBuffer, kBuffer + 8, kBuffer + 0x200, kBuffer + 0x100, 0, 1}),
            kAdhocWouldBlock);
}

TEST_F(AdhocServiceTest, AStreamIsListenedForPolledAcceptedAndRead) {
  const u32 listener = call("sceNetAdhocPtpListen", {kBuffer, 2000, 5776, 240000, 40, 1, 0});
  // Error codes have the top bit set, so anything below 0x80000000 is a socket.
  ASSERT_LT(listener, 0x80000000u);
  const i32 theirs = peer().ptp_open(0, station_mac(0), 2000, 5776, 240000, 40);
  peer().ptp_connect(theirs, 2000000);
  pass(1000);
  // One poll entry: the listener, asking for incoming streams. The request alone leaves the
  // stream half open; it comes to the listener once the connecting end has answered.
  rt.memory.store32(kBuffer, listener);
  rt.memory.store32(kBuffer + 4, 0xF0A);
  // This poll finds nothing, yet it is needed: serving it pumps the copy, which takes in the
  // request and answers it. The next pass lets the other end reply, and the second poll then sees
  // the stream.
  EXPECT_EQ(call("sceNetAdhocPollSocket", {kBuffer, 1, 0, 1}), kAdhocNoEvents);
  pass(1000);
  EXPECT_EQ(call("sceNetAdhocPollSocket", {kBuffer, 1, 0, 1}), 1u);
  EXPECT_EQ(rt.memory.load32(kBuffer + 8), static_cast<u32>(kAdhocPollAccept));
  const u32 stream = call("sceNetAdhocPtpAccept", {listener, kBuffer + 0x20, kBuffer + 0x28, 0, 1});
  ASSERT_LT(stream, 0x80000000u);
  EXPECT_EQ(bytes(kBuffer + 0x20, 6), (std::vector<u8>{2, 0, 0, 0, 0, 2}));
  pass(1000);
  EXPECT_EQ(peer().ptp_connect(theirs, 0), 0u);
  const u8 data[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(peer().ptp_send(theirs, data), 5u);
  // Three of the five bytes are read first. The remainder stays in the stream, so the next read
  // has room for 0x1000 bytes but gets just 4 and 5, and the third finds it empty.
  rt.memory.store32(kBuffer + 0x40, 3);
  EXPECT_EQ(call("sceNetAdhocPtpRecv", {stream, kBuffer + 0x80, kBuffer + 0x40, 0, 1}), 0u);
  EXPECT_EQ(rt.memory.load32(kBuffer + 0x40), 3u) << "as much as the buffer holds";
  EXPECT_EQ(bytes(kBuffer + 0x80, 3), (std::vector<u8>{1, 2, 3}));
  rt.memory.store32(kBuffer + 0x40, 0x1000);
  EXPECT_EQ(call("sceNetAdhocPtpRecv", {stream, kBuffer + 0x80, kBuffer + 0x40, 0, 1}), 0u);
  EXPECT_EQ(bytes(kBuffer + 0x80, 2), (std::vector<u8>{4, 5}));
  rt.memory.store32(kBuffer + 0x40, 4);
  EXPECT_EQ(call("sceNetAdhocPtpRecv", {stream, kBuffer + 0x80, kBuffer + 0x40, 0, 1}), kAdhocWouldBlock);

  rt.memory.store32(kBuffer, 0);
  // With no buffer the call only reports the size needed: two entries, the listener and the
  // accepted stream.
  EXPECT_EQ(call("sceNetAdhocGetPtpStat", {kBuffer, 0}), 0u);
  EXPECT_EQ(rt.memory.load32(kBuffer), 2 * sizeof(AdhocPtpStatEntry));
}

TEST_F(AdhocServiceTest, MatchingEventsHandTheirMacAndOptionBelowTheStack) {
  join_group();
  // Create's ninth argument, the callback, lies on the caller's stack.
  rt.memory.store32(rt.context.sp(), kHandler);
  const i32 id = static_cast<i32>(call("sceNetAdhocMatchingCreate", {3, 2, 1, 0x10000, 4000000, 4000000, 3, 500000}));
  ASSERT_GT(id, 0);
  std::vector<u8> hello(136, 0x5A);
  put(kBuffer, hello);
  ASSERT_EQ(call("sceNetAdhocMatchingStart", {static_cast<u32>(id), 0x10, 0x2000, 0x10, 0x2000, 136, kBuffer}), 0u);
  // Built on the station by hand, so pass() drives it too. Its port and mode match those the guest
  // call gave, which lets the two contexts find each other.
  AdhocMatching theirs(peer());
  MatchingSettings settings;
  settings.mode = 3;
  settings.max_members = 2;
  settings.port = 1;
  settings.hello_interval = 4000000;
  settings.keepalive_interval = 4000000;
  settings.count = 3;
  settings.retry_interval = 500000;
  const i32 their_id = theirs.create(settings);
  theirs.start(their_id, std::vector<u8>(136, 1));
  pass(1000);
  const std::vector<u8> option = {'a', 'b', 'c'};
  ASSERT_EQ(theirs.select_target(their_id, station_mac(0), option), 0u);
  pass(1000);

  // A served call first runs what the callback is owed, one event after the other.
  const u32 sp = rt.context.sp();
  rt.context.ra() = 0x08812340;
  std::vector<u32> events;
  call("sceNetAdhocctlGetState", {kBuffer + 0x800});
  // Each return serves GetState again, which finds the next owed event or, when none is left,
  // answers and goes back to ra. The bound of four keeps a handler owed without end from hanging
  // the test.
  for (int i = 0; i < 4 && rt.context.pc() == kHandler; ++i) {
    events.push_back(rt.context.a1());
    EXPECT_EQ(rt.context.a0(), static_cast<u32>(id));
    const u32 mac_at = rt.context.a2();
    // Adding one turns the comparison into "at most": the area may end exactly at sp but must not
    // reach into the caller's frame.
    EXPECT_LT(mac_at + sizeof(AdhocMatchingEventArea), sp + 1) << "below the caller's stack";
    EXPECT_EQ(bytes(mac_at, 6), (std::vector<u8>{2, 0, 0, 0, 0, 2}));
    if (rt.context.a1() == static_cast<u32>(kMatchingRequest)) {
      EXPECT_EQ(rt.context.a3(), 3u);
      // The fifth argument, the option's address, travels in t0; a3 holds its length.
      EXPECT_EQ(bytes(rt.context.gpr(kelprun::AllegrexContext::kT0), 3), option);
    }
    return_from_guest_call(rt, rt.context);
  }
  EXPECT_EQ(events, (std::vector<u32>{kMatchingHello, kMatchingRequest}));
  EXPECT_EQ(rt.context.sp(), sp);
  EXPECT_EQ(rt.memory.load32(kBuffer + 0x800), static_cast<u32>(kAdhocctlConnected));
}

// The copy sleeps while the station by hand, on a thread of its own, creeps on 1 ms of virtual
// time each wall millisecond: the copy's clock never passes what it last heard by more than
// 20 ms. Once the other falls silent, the copy waits two seconds of wall time and goes on alone.
TEST_F(AdhocServiceTest, TheClockWaitsForTheGroupAndGoesOnWhenAStationFallsSilent) {
  join_group();
  std::atomic<bool> running = true;
  std::atomic<kelprun::u64> peer_time = virtual_time();
  // While this thread runs it alone may touch the station by hand, so the main thread must not
  // call pass() before the join. The two share just the atomics and wall, which nobody changes
  // meanwhile.
  std::thread creeping([&] {
    const auto began = std::chrono::steady_clock::now();
    while (running) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
      peer_time += 1000;
      peer().advance(peer_time, wall + static_cast<kelprun::u64>(ms.count()));
      peer().announce();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const kelprun::u64 start = virtual_time();
  const kelprun::u64 sleep = 150000;
  ASSERT_TRUE(test_support::call_handler(rt, "ThreadManForUser", 0xCEADEB47, {static_cast<u32>(sleep)}));
  // Read after the sleep, when the other clock may have crept a little further, so the bound below
  // errs on the generous side.
  const kelprun::u64 heard_then = peer_time;
  EXPECT_EQ(virtual_time(), start + sleep);
  EXPECT_LE(virtual_time(), heard_then + kAirLeadMicroseconds);
  running = false;
  // Joined before the silent part begins, so that no late announcement starts the two seconds
  // over.
  creeping.join();

  const auto before = std::chrono::steady_clock::now();
  // The lead left is at most 20000 microseconds, so a sleep of 100000 cannot end until the silent
  // station is given up.
  ASSERT_TRUE(test_support::call_handler(rt, "ThreadManForUser", 0xCEADEB47, {100000}));
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(virtual_time(), start + sleep + 100000);
  // The silence is counted from the last word heard, slightly before the measurement starts, hence
  // 1900 and not 2000; the upper bound leaves room for a busy machine.
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
}

TEST_F(AdhocServiceTest, TheReportSaysWhatTheStationDid) {
  const i32 own = static_cast<i32>(call("sceNetAdhocPdpCreate", {kBuffer, 2101, 4096, 0}));
  // The receiver's address takes six bytes and the two bytes of data start at offset 8, where the
  // send call is pointed.
  put(kBuffer, std::vector<u8>{2, 0, 0, 0, 0, 2, 0, 0, 1, 2});
  EXPECT_EQ(call("sceNetAdhocPdpSend", {static_cast<u32>(own), kBuffer, 2101, kBuffer + 8, 2, 0, 1}), 0u);
  const std::string line = adhoc_statistics_text();
  // Finding the text at position 0 makes this a test of the line's beginning; the datagram counts
  // after it are left open. The two calls are the create and the send.
  EXPECT_EQ(line.rfind("Ad hoc: station 0 on port " + std::to_string(air.base) + ", 2 calls", 0), 0u) << line;
  reset_adhoc();
  EXPECT_EQ(adhoc_statistics_text(), "Ad hoc: off\n");
}

}  // namespace
}  // namespace talvok
