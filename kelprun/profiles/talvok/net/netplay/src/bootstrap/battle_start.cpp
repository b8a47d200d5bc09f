/*
 * Brings the copies in a lobby match to one identical battle setup before play begins.
 * netplay_bootstrap clears what an earlier exchange left, takes the host or joiner path for a pair
 * or a battle royale, and writes the agreed image into game memory only if that path succeeds.
 * Joiners repeat their picks until the image's chunks have come; the host gathers the picks,
 * builds one image and repeats it until it is acknowledged. Both sides wait in
 * ExchangeWait::until, which reads the line through bootstrap_receive, so progress shows as flags
 * that the datagram handlers set in NetplayState.
 */
#include <algorithm>
#include <functional>

#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/lobby_match.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

constexpr i64 kMs = 1'000'000;
constexpr i64 kResendNs = 25 * kMs;
constexpr i64 kSetupWaitNs = 240'000 * kMs;
constexpr i64 kAcknowledgeWaitNs = 120'000 * kMs;
// In milliseconds, as max_peer_silence_ms counts; the limits above are nanoseconds, as state.now()
// counts.
constexpr i64 kSilenceMs = 5000;
constexpr int kAcknowledgements = 10;

// Gives back false so that a caller can end its step with it. It sets no end_reason, so a caller
// that has one stores it first.
bool fail(NetplayState& state, const char* text) {
  *state.log << text << "\n";
  state.aborted = true;
  return false;
}

// One waiting loop of the exchange: read, sleep 1 ms, then the goal, the peer leaving, five
// seconds of silence and the time limit since the exchange began. `resend` runs every 25 ms.
struct ExchangeWait {
  NetplayState& state;
  PeerLine& line;
  i64 began;

  bool until(const std::function<bool()>& goal, i64 limit_ns, const std::function<void()>& resend, const char* text) {
    i64 sent_at = 0;
    bool sent = false;
    for (;;) {
      // `sent` makes the first round send at once; later gaps are measured from the end of the
      // last sending. With an empty `resend` the loop only listens.
      if (resend && (!sent || state.now() - sent_at >= kResendNs)) {
        resend();
        line.deliver_due();
        sent = true;
        sent_at = state.now();
      }
      bootstrap_receive(state, line);
      state.sleep(kMs);
      // Tested ahead of the failures, so the last datagram needed still counts when a leave was
      // read in the same round.
      if (goal()) return true;
      if (state.peer_left) return fail(state, text);
      if (max_peer_silence_ms(state, line) >= kSilenceMs) {
        state.end_reason = 3;
        return fail(state, text);
      }
      if (state.now() - began > limit_ns) {
        state.end_reason = 5;
        return fail(state, text);
      }
    }
  }
};

bool all_chunks(const NetplayState& state) {
  return std::all_of(state.chunk_flags.begin(), state.chunk_flags.end(), [](bool got) { return got; });
}

}  // namespace

// Flags left from an earlier exchange would meet the goals at once and let old picks or an old
// image through. The loop covers every link, in use or not.
void clear_exchange(NetplayState& state) {
  state.picks_flags = {};
  state.joiner_picks = {};
  state.joiner_side_flags = 0;
  state.joiner_setup = {};
  state.chunk_flags = {};
  state.setup_image = {};
  state.joiner_acknowledged = false;
  for (PeerLink& link : state.peers) {
    link.picks_received = {};
    link.setup_taken = false;
    link.picks = {};
    link.picks_setup = {};
  }
}

namespace {

void send_chunks(NetplayState& state, PeerLine& line, int peer) {
  for (std::size_t n = 0; n < kSetupChunks; ++n) line.send(peer, setup_chunk_datagram(state, n));
}

// A joiner with the whole image: an image outside the game's tables ends the exchange, else
// the host hears the acknowledgement ten times.
bool take_image(NetplayState& state, PeerLine& line) {
  if (!setup_image_plausible(state)) {
    state.end_reason = 5;
    return fail(state, "[netplay] bootstrap: the host's setup names a character or mode the game does not have");
  }
  // Nothing confirms an acknowledgement and this copy stops resending after this, so repeats guard
  // against loss. Should all of them be lost, the host also takes a later hello as the
  // acknowledgement.
  for (int i = 0; i < kAcknowledgements; ++i) line.send(0, setup_acknowledged_datagram());
  line.deliver_due();
  return true;
}

bool pair_joiner(NetplayState& state, PeerLine& line, const kelprun::GuestMemory& memory, ExchangeWait& wait) {
  read_joiner_picks(state, memory);
  // No reply says that the picks arrived: the chunks show it, as the host sends none before it has
  // both parts.
  const auto send_picks = [&] {
    line.send(0, joiner_picks_datagram(state, 0));
    line.send(0, joiner_picks_datagram(state, 1));
  };
  return wait.until([&] { return all_chunks(state); }, kSetupWaitNs, send_picks,
                    "[netplay] bootstrap: peer left or timed out waiting for host setup") &&
         take_image(state, line);
}

bool pair_host(NetplayState& state, PeerLine& line, const kelprun::GuestMemory& memory, ExchangeWait& wait) {
  if (!wait.until([&] { return state.picks_flags[0] && state.picks_flags[1]; }, kSetupWaitNs, {},
                  "[netplay] bootstrap: peer left or timed out waiting for joiner picks")) {
    return false;
  }
  // Built once. Picks the joiner still repeats may rewrite joiner_picks, but every chunk is cut
  // from this one image, so chunks from different sendings fit together.
  build_pair_image(state, memory);
  return wait.until([&] { return state.joiner_acknowledged; }, kAcknowledgeWaitNs, [&] { send_chunks(state, line, 0); },
                    "[netplay] bootstrap: peer left or timed out waiting for joiner ack");
}

// Turns a slot's single bit into its number: 4 is bit 2, so slot 2. A mask other than 2, 4 or 8
// gives slot 0.
u32 royale_slot(u32 local_mask) {
  if (local_mask == 8) return 3;
  if (local_mask == 4) return 2;
  return local_mask == 2 ? 1 : 0;
}

bool royale_joiner(NetplayState& state, PeerLine& line, const kelprun::GuestMemory& memory, ExchangeWait& wait) {
  const u32 slot = royale_slot(state.local_mask);
  std::array<u8, kPlayerEntryBytes> entry{};
  std::array<u8, kPlayerSetupBytes + kSetupBlockBytes> setup{};
  read_royale_picks(memory, slot, entry, setup);
  const auto send_picks = [&] { line.send(0, royale_picks_datagram(static_cast<u8>(slot), entry, setup)); };
  return wait.until([&] { return all_chunks(state); }, kSetupWaitNs, send_picks,
                    "[netplay] bootstrap: the host left or timed out before the battle royale's setup came") &&
         take_image(state, line);
}

bool royale_host(NetplayState& state, PeerLine& line, const kelprun::GuestMemory& memory, ExchangeWait& wait) {
  const auto joiners = [&](const std::function<bool(const PeerLink&)>& test) {
    // Links past peer_count get no datagrams and would hold the goal back for good.
    return std::all_of(state.peers.begin(), state.peers.begin() + state.peer_count, test);
  };
  if (!wait.until([&] { return joiners([](const PeerLink& l) { return l.picks_received[0] && l.picks_received[1]; }); },
                  kSetupWaitNs, {}, "[netplay] bootstrap: a joiner left or timed out before its battle royale picks came")) {
    return false;
  }
  build_royale_image(state, memory);
  // Judged link by link, so a joiner that has taken the setup gets no more chunks while the others
  // are still served.
  const auto send_to_waiting = [&] {
    for (int k = 0; k < state.peer_count; ++k) {
      if (!state.peers[static_cast<std::size_t>(k)].setup_taken) send_chunks(state, line, k);
    }
  };
  return wait.until([&] { return joiners([](const PeerLink& l) { return l.setup_taken; }); }, kAcknowledgeWaitNs,
                    send_to_waiting, "[netplay] bootstrap: a joiner left or timed out before it took the battle royale's setup");
}

}  // namespace

bool netplay_bootstrap(NetplayState& state, PeerLine& line, kelprun::GuestMemory& memory, u32& seed) {
  if (!state.online || !state.from_lobby) return false;
  clear_exchange(state);
  ExchangeWait wait{state, line, state.now()};
  bool done = false;
  if (state.royale) {
    done = state.is_host ? royale_host(state, line, memory, wait) : royale_joiner(state, line, memory, wait);
  } else {
    done = state.is_host ? pair_host(state, line, memory, wait) : pair_joiner(state, line, memory, wait);
  }
  // A failed exchange leaves `memory` and `seed` untouched. On success the host applies its own
  // image too, so that its forced words match the joiners'.
  if (!done) return false;
  seed = apply_setup_image(state, memory);
  return true;
}

}  // namespace talvok
