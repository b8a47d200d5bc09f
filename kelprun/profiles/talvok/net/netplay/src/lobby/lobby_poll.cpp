/*
 * Runs the two-player lobby handshake over datagrams that may be lost, one poll at a time. A poll
 * sends a hello when one is due, drains what has arrived and then judges from the shared
 * NetplayState whether the two copies are connected, ready and going. Since each hello repeats the
 * sender's whole standing, a later one makes up for a lost one. The connected and go flags are
 * only set here, so a lobby start must have cleared them first.
 */
#include "talvok/netplay/lobby_poll.h"

#include <algorithm>
#include <cmath>

#include "talvok/netplay/datagrams.h"
#include "wire/byte_order.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

constexpr i64 kHelloEveryNs = 50'000'000;
constexpr i64 kGoWaitNs = 1'500'000'000;
constexpr i64 kSilentMs = 4999;
constexpr i64 kMaxDelay = 8;
constexpr u32 kMaxRoundTripMs = 10000;
constexpr int kGoRepeats = 4;

u32 now_ms(const NetplayState& state) { return static_cast<u32>(state.now() / 1'000'000); }

bool fail(LobbyPoll& out, std::string error, bool failed = false) {
  out.error = std::move(error);
  out.failed = failed;
  return false;
}

bool peer_closed(const NetplayState& state, LobbyPoll& out) {
  return fail(out, state.is_host ? "The other player's game closed the connection."
                                 : "Connection refused (no host is listening on that port).");
}

struct LobbyHello {
  kelprun::u64 fingerprint = 0;
  bool host = false;
  bool ready = false;
  bool go = false;
  i64 delay = 0;
  u32 sent_at = 0;
  // The receiver's own newest stamp sent back to it, or 0 for none yet; held is how many
  // milliseconds it waited before this hello left.
  u32 echo = 0;
  u32 held = 0;
};

// Every read is dereferenced unchecked, so the caller must first compare the length with
// kLobbyHelloBytes. Order and widths mirror lobby_hello_datagram.
LobbyHello read_lobby_hello(std::span<const u8> bytes) {
  wire::Reader in(bytes, kHeaderBytes);
  LobbyHello hello;
  hello.fingerprint = *in.take(8);
  hello.host = *in.take(1) == 1;
  hello.ready = *in.take(1) != 0;
  hello.go = *in.take(1) != 0;
  hello.delay = static_cast<i64>(*in.take(1));
  hello.sent_at = *in.u32();
  hello.echo = *in.u32();
  hello.held = *in.u32();
  return hello;
}

void note_stamps(NetplayState& state, const LobbyHello& hello) {
  PeerLink& link = state.peers[0];
  // The signed difference keeps only newer stamps, even when the 32-bit clock wraps: 5 against
  // 0xFFFFFFFB gives +10. A hello that was overtaken on the way can't set the echo back.
  if (link.echo_ms == 0 || static_cast<kelprun::i32>(hello.sent_at - link.echo_ms) > 0) {
    link.echo_ms = hello.sent_at;
    link.echo_at = state.now();
  }
  if (hello.echo == 0) return;
  // Only this copy's clock and a duration enter, so the two clocks need not agree: stamp 1000,
  // held 30 ms and read at 1070 gives 40 ms. A negative result wraps to a huge value, which the
  // limit drops.
  const u32 rtt = now_ms(state) - hello.held - hello.echo;
  if (rtt < kMaxRoundTripMs) state.ping_samples.push_back(rtt);
}

// One lobby hello; false ends the handshake with its text.
bool take_lobby_hello(NetplayState& state, PeerLine& line, const LobbyHello& hello, LobbyPoll& out, bool ready) {
  // Both checks come before adoption, so a host doesn't take a mismatched sender as its peer.
  if (hello.fingerprint != state.lobby_fingerprint) return fail(out, "Build or tick-rate mismatch with the other player.");
  if (hello.host == state.is_host) return fail(out, "Both copies are set to the same role (Host/Join).");
  if (state.is_host && !line.peer_known()) {
    line.adopt_sender();
    *state.log << "[netplay] lobby: peer connected from " << line.peer_text() << "\n";
  } else if (!state.lobby_connected) {
    *state.log << "[netplay] lobby: connected to host " << line.peer_text() << "\n";
  }
  state.last_heard = state.now();
  state.lobby_connected = true;
  state.peer_ready = hello.ready;
  note_stamps(state, hello);
  // The host's delay rules; the joiner copies it from each hello.
  if (!state.is_host) state.input_delay = std::min(hello.delay, kMaxDelay);
  if (hello.go) state.peer_go = true;
  // The peer's go is enough by itself, since the peer sends it only after seeing this copy ready
  // or going.
  if (!state.go_sent && ((ready && state.peer_ready) || state.peer_go)) {
    // Set before the sends, because the datagram takes its go byte from this flag.
    state.go_sent = true;
    state.go_at = state.now();
    // Repeated because a single go could be lost.
    for (int i = 0; i < kGoRepeats; ++i) send_lobby_hello(state, line, true);
    line.deliver_due();
  }
  return true;
}

}  // namespace

std::vector<u8> lobby_hello_datagram(const NetplayState& state, bool ready) {
  const PeerLink& link = state.peers[0];
  std::vector<u8> out;
  put_datagram_header(out, DatagramKind::lobby_hello);
  wire::put_u64(out, state.lobby_fingerprint);
  wire::put_u8(out, state.is_host ? 1 : 0);
  wire::put_u8(out, ready ? 1 : 0);
  wire::put_u8(out, state.go_sent ? 1 : 0);
  wire::put_u8(out, static_cast<u32>(std::clamp<i64>(state.input_delay, 0, kMaxDelay)));
  wire::put_u32(out, now_ms(state));
  wire::put_u32(out, link.echo_ms);
  wire::put_u32(out, link.echo_ms != 0 ? static_cast<u32>((state.now() - link.echo_at) / 1'000'000) : 0);
  return out;
}

void send_lobby_hello(NetplayState& state, PeerLine& line, bool ready) {
  if (!line.peer_known()) return;
  line.send(0, lobby_hello_datagram(state, ready));
  state.lobby_hello_at = state.now();
  state.lobby_hello_sent = true;
}

bool netplay_lobby_poll(NetplayState& state, PeerLine& line, bool ready, LobbyPoll& out) {
  out = LobbyPoll{};
  if (line.peer_gone()) return peer_closed(state, out);
  // The first hello goes out at once, later ones at least 50 ms apart. A host with no peer yet
  // stays silent until a hello arrives.
  if (line.peer_known() && (!state.lobby_hello_sent || state.now() - state.lobby_hello_at >= kHelloEveryNs)) {
    send_lobby_hello(state, line, ready);
  }
  std::array<u8, kDatagramBuffer> buffer{};
  int slot = -1;
  // A negative size ends the drain; an empty datagram does not, it only fails the header check.
  for (int got; (got = line.pop(buffer.data(), buffer.size(), slot)) >= 0;) {
    const std::span<const u8> bytes(buffer.data(), static_cast<std::size_t>(got));
    if (!datagram_header_ok(bytes)) continue;
    const auto kind = static_cast<DatagramKind>(bytes[4]);
    // A host with nobody connected ignores a leave, while a joiner heeds it at any time.
    if (kind == DatagramKind::leave && (state.lobby_connected || !state.is_host)) {
      return fail(out, "The other player left the lobby.", true);
    }
    if (kind != DatagramKind::lobby_hello || bytes.size() < kLobbyHelloBytes) continue;
    if (!take_lobby_hello(state, line, read_lobby_hello(bytes), out, ready)) return false;
  }
  if (line.peer_gone()) return peer_closed(state, out);
  if (state.lobby_connected && line.ms_since_heard(0) > kSilentMs) {
    return fail(out, "Disconnected from the other player.", true);
  }
  out.connected = state.lobby_connected;
  out.peer_ready = state.peer_ready;
  // If the peer's go never arrives, this copy starts anyway once 1.5 s have passed since its own.
  out.go = state.go_sent && (state.peer_go || state.now() - state.go_at > kGoWaitNs);
  if (!state.ping_samples.empty()) out.ping = static_cast<int>(std::lround(state.ping_samples.back()));
  return true;
}

}  // namespace talvok
