/*
 * Keeps one match in step with its peers, driven by three hooks that attach() puts into the shared
 * NetplayState. Until the peers are met, a tick exchanges hellos; once connected, it takes in what
 * has arrived, paces the frame, sends the local inputs not yet acknowledged and waits if the play
 * is too far past the peers' inputs. Arriving datagrams go through receive_datagram, which writes
 * to the same state that the waits here poll. When the match ends, the inputs still owed and a
 * leave go out.
 */
#include "talvok/netplay/netplay_session.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "kelprun/checksums.h"
#include "talvok/rollback/rollback_play.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr i64 kMs = 1'000'000;
// One frame at 59.94 per second in nanoseconds; kTickMs is the same span in milliseconds.
constexpr i64 kFrameNs = 16'683'000;
constexpr double kTickMs = 1000.0 / 59.94;
constexpr i64 kHelloEveryMs = 50;
constexpr i64 kResendEveryMs = 16;
constexpr double kDeveloperAloneS = 120;
constexpr double kLobbyAloneS = 45;
// A lobby match with no new confirmed tick for this long gives up: longer in its first seconds.
constexpr double kEarlyNoInputsMs = 20000;
// Applies once kEarlyS seconds have passed since the copies came in step.
constexpr double kNoInputsMs = 5000;
constexpr double kEarlyS = 15;
constexpr double kSilentAloneS = 10;
// About two seconds of play go into the fingerprint.
constexpr i64 kFingerprintTicks = 120;

}  // namespace

// The state and the transport are held by reference and must outlive the session. send_ captures
// this, so a copied or moved session would still send through the old object.
NetplaySession::NetplaySession(NetplayState& state, UdpTransport& transport, NetplayHostCalls host, NetplayTestAids aids)
    : state_(state), transport_(transport), host_(std::move(host)), aids_(aids) {
  send_ = [this](int peer, std::span<const u8> bytes) { transport_.send_to_slot(peer, bytes); };
}

// The hooks capture this, so detach() has to run before the session goes if the state lives on.
void NetplaySession::attach() {
  state_.exchange = [this](i64 tick) { this->tick(tick); };
  state_.end_exchange = [this] { end_of_match(); };
  state_.exchange_summary = [this](std::ostream& out) { print_summary(out); };
}

void NetplaySession::detach() {
  state_.exchange = nullptr;
  state_.end_exchange = nullptr;
  state_.exchange_summary = nullptr;
}

// Empties the transport's queue without blocking: a negative length means nothing is left. With a
// single peer the plain pop is used and the peer stays 0; otherwise the pop names the slot, and
// slots beyond the match's peers are dropped.
void NetplaySession::receive(i64 tick) {
  u8 buffer[kDatagramBuffer];
  for (;;) {
    int peer = 0;
    const int length = state_.peer_count == 1 ? transport_.pop_netplay_datagram(buffer, sizeof buffer)
                                              : transport_.pop_slot_datagram(buffer, sizeof buffer, peer);
    if (length < 0) return;
    if (peer < 0 || peer >= state_.peer_count) continue;
    receive_datagram(state_, peer, std::span<const u8>(buffer, static_cast<std::size_t>(length)), tick, send_);
  }
}

// Hashes the build's identification and then the stream inputs of the first ticks, slot by slot.
// Both copies must feed the same bytes in the same order, or take_hello refuses the peer. A slot
// without input adds nothing.
u64 NetplaySession::developer_fingerprint() const {
  std::vector<u8> bytes;
  const std::string id = host_.build_identification ? host_.build_identification() : std::string();
  bytes.insert(bytes.end(), id.begin(), id.end());
  for (i64 t = 0; t < kFingerprintTicks; ++t) {
    for (u32 slot = 0; slot < kPlaySlots; ++slot) {
      const std::optional<SlotInput> input = host_.stream_input ? host_.stream_input(slot, t) : std::nullopt;
      if (!input) continue;
      for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<u8>(input->buttons >> (8 * b)));
      bytes.insert(bytes.end(), input->extra.begin(), input->extra.end());
    }
  }
  return kelprun::state_hash(bytes.data(), bytes.size());
}

// The battle's first tick: hellos every 50 ms until every peer has answered, or alone.
void NetplaySession::meet_peers(i64 tick) {
  if (!state_.from_lobby) state_.fingerprint = developer_fingerprint();
  const i64 start = state_.now();
  i64 next_hello = start;
  const double alone_s = state_.from_lobby ? kLobbyAloneS : kDeveloperAloneS;
  // The flag turns inside receive(), when take_hello has seen a hello from every peer. An abort or
  // a leaving peer ends the loop too.
  while (!state_.connected && !state_.aborted && !state_.peer_left) {
    check_match_end(state_, line_, host_.lobby);
    if (state_.aborted) break;
    if (state_.from_lobby && !pump_while_waiting(false, false)) {
      netplay_abort(state_, line_, 1, "the window was closed");
      break;
    }
    if (state_.now() >= next_hello) {
      send_hello_datagrams(state_, send_);
      next_hello = state_.now() + kHelloEveryMs * kMs;
    }
    receive(tick);
    if (!state_.connected) state_.sleep(kMs);
    if (ms_since(start) > alone_s * 1000) {
      *state_.log << "[netplay] no peer after " << static_cast<int>(alone_s)
                  << " s: going on alone (its inputs guessed)\n";
      // Aborted here means that the match plays on without peers, not that the game stops.
      state_.aborted = true;
      state_.end_reason = 5;
    }
  }
  state_.start_wait_ms = ms_since(start);
  // The clocks start only now, so the time spent meeting does not count towards the silence and
  // no-input limits.
  state_.last_heard = state_.in_step_at = state_.confirmed_at = state_.now();
  state_.confirmed_seen = -1;
  if (state_.from_lobby && !state_.aborted) transport_.report_resets(true);
  *state_.log << "[netplay] in step with the peer at the battle's first tick (waited "
              << static_cast<i64>(state_.start_wait_ms) << " ms)\n";
}

// Holds a frame back when this copy keeps running ahead of its peers; paces headless frames.
void NetplaySession::keep_pace(i64 tick) {
  double lead = 0;
  bool counted = false;
  for (int k = 0; k < state_.peer_count; ++k) {
    const PeerLink& peer = state_.peers[static_cast<std::size_t>(k)];
    const double ping = state_.peer_count == 1 ? (state_.ping_samples.empty() ? -1.0 : state_.ping_samples.back())
                                               : peer.ping_ms;
    if (peer.peer_tick < 0 || ping < 0 || peer.left) continue;
    // Estimates the peer's tick at this moment: its last reported tick, plus the ticks played
    // since the report came and during its way here, taken as half the ping. Report 100, arrived
    // 10 ms ago, ping 48 ms: 100 + 34 / 16.68 is about 102.04, so this copy at tick 104 is 1.96
    // ahead.
    const double theirs = static_cast<double>(peer.peer_tick) + (ms_since(peer.peer_tick_at) + ping * 0.5) / kTickMs;
    const double ahead = static_cast<double>(tick) - theirs;
    // The largest lead counts, so the slowest peer sets the pace.
    lead = counted ? std::max(lead, ahead) : ahead;
    counted = true;
  }
  if (counted) {
    // Smoothed so that one late datagram does not hold a frame back. From an average of 0, a
    // steady lead of 2 passes 1.5 on the 14th frame.
    state_.lead_average = lead * 0.1 + state_.lead_average * 0.9;
    ++state_.lead_count;
    // After a held frame the count starts again, which leaves at least ten frames for the lead to
    // shrink, or four when the average is 4 or more.
    if (state_.lead_count >= (state_.lead_average >= 4 ? 4u : 10u) && state_.lead_average >= 1.5) {
      state_.lead_count = 0;
      ++state_.slowdowns;
      if (window_open()) {
        state_.sleep(kFrameNs);
        if (host_.restart_pacing) host_.restart_pacing();
      } else {
        // Without a window the deadline below does the waiting, so moving its base by a frame has
        // the effect of the sleep above.
        state_.pacing_base += kFrameNs;
      }
    }
  }
  if (window_open()) return;
  ++state_.paced_frames;
  // Measured from the base rather than from the previous frame, so rounding does not add up: frame
  // 60 is due 1.001001 s after it.
  const i64 deadline =
      state_.pacing_base + static_cast<i64>(static_cast<double>(state_.paced_frames) * 1'000'000.0 / 59.94) * 1000;
  while (state_.now() < deadline) {
    // Sleeps only while more than 1.5 ms remain and spins through the rest, as a sleep may
    // overrun.
    if (deadline - state_.now() > 1'500'000) state_.sleep(kMs);
  }
}

void NetplaySession::note_progress(bool tell_recovery) {
  const i64 through = all_peers_through(state_);
  // Only an advance resets confirmed_at, the clock that lobby_wait_goes_on() measures the give-up
  // by.
  if (through <= state_.confirmed_seen) return;
  state_.confirmed_seen = through;
  state_.confirmed_at = state_.now();
  if (tell_recovery && state_.unstable) {
    state_.unstable = false;
    *state_.log << "[netplay] the connection has recovered\n";
  }
}

bool NetplaySession::pump_while_waiting(bool unstable, bool first) {
  // Without a host hook the wait simply goes on.
  return !host_.pump_while_waiting || host_.pump_while_waiting(unstable, first);
}

// A lobby match's checks inside the wait: the end checks, the give-up without new inputs, the
// unstable notice and the window; false when the match was aborted.
bool NetplaySession::lobby_wait_goes_on() {
  check_match_end(state_, line_, host_.lobby);
  if (state_.aborted) return false;
  // The limit follows the match's age, not the gap's start. With the last new inputs at second 5,
  // a gap of 9 s is allowed at second 14, but at second 15 the limit drops to 5 s and the match
  // ends.
  const double limit_ms = ms_since(state_.in_step_at) < kEarlyS * 1000 ? kEarlyNoInputsMs : kNoInputsMs;
  if (static_cast<i64>(ms_since(state_.confirmed_at)) >= limit_ms) {  // whole milliseconds
    netplay_abort(state_, line_, 3, "no inputs from the peer");
    return false;
  }
  const bool unstable = connection_unstable(state_, line_);
  // True only on the pass that turns the notice on, so the host can tell a new spell from a
  // continuing one.
  const bool first = unstable && !state_.unstable;
  if (first) {
    state_.unstable = true;
    *state_.log << "[netplay] unstable connection: waiting for the opponent\n";
  }
  if (!pump_while_waiting(unstable, first)) {
    netplay_abort(state_, line_, 1, "the window was closed");
    return false;
  }
  return true;
}

// While the game runs no input routine, each local slot's newest whole input is repeated so
// the peers do not lack this copy's inputs.
void NetplaySession::keep_local_rings_ahead(i64 end) {
  const i64 newest = state_.last_local_tick;
  if (newest < 0 || newest >= end) return;
  for (u32 k = 0; k < kPlaySlots; ++k) {
    if ((state_.local_mask & (1u << k)) == 0) continue;
    auto& ring = state_.guess_rings[k];
    const GuessedInput& last = ring[static_cast<std::size_t>(newest) % kInputRing];
    // Only an input whose buttons and extra bytes both belong to the newest tick is repeated.
    if (last.tick != newest || last.extra_tick != newest) continue;
    const SlotInput repeated = last.input;
    // With the newest input at tick 100 and end 103, ticks 101 to 103 get copies; an entry already
    // made for its tick stays.
    for (i64 i = newest + 1; i <= end; ++i) {
      GuessedInput& e = ring[static_cast<std::size_t>(i) % kInputRing];
      if (e.tick == i) continue;
      // Both ticks are set and the guess mark is cleared, because input_to_send passes on a local
      // entry only when both match.
      e.tick = e.extra_tick = i;
      e.guessed = false;
      e.input = repeated;
    }
  }
  state_.last_local_tick = end;
}

// Each datagram starts after the last tick the peer acknowledged, so inputs lost on the way are
// repeated by the next one without a separate request.
void NetplaySession::send_inputs(i64 end) {
  for (int k = 0; k < state_.peer_count; ++k) {
    send_(k, tick_inputs_datagram(state_, k, end, -1, current_tick_));
  }
}

bool NetplaySession::too_far_ahead(i64 tick) const {
  // With max_ahead 8 and inputs here through tick 100, tick 107 gives 8 and may run; tick 108
  // gives 9 and waits.
  return tick - all_peers_through(state_) + 1 > state_.max_ahead;
}

void NetplaySession::wait_for_peers(i64 tick, i64 end) {
  const i64 t0 = state_.now();
  i64 resend = t0 + kResendEveryMs * kMs;
  ++state_.waits;
  bool logged = false;
  while (too_far_ahead(tick) && !state_.peer_left) {
    state_.sleep(kMs);
    if (!logged && ms_since(t0) > 1000) {
      logged = true;
      const PeerLink& peer = state_.peers[0];
      *state_.log << "[netplay] waiting for the peer at tick " << tick << ": its inputs here through "
                  << all_peers_through(state_) << ", it made " << peer.peer_tick << "; this copy's inputs through "
                  << state_.last_local_tick << ", the peer has them through " << peer.has_ours_through << "\n";
    }
    receive(tick);
    transport_.deliver_due();
    // The resend keeps two waiting copies from blocking each other: if the datagrams both need
    // were lost, neither would reach its next tick to send again.
    if (state_.now() >= resend) {
      send_inputs(end);
      resend = state_.now() + kResendEveryMs * kMs;
    }
    // Passing false leaves the unstable mark in place during the wait; a later tick that sees new
    // inputs clears it.
    note_progress(false);
    if (state_.from_lobby && !lobby_wait_goes_on()) break;
    if (!state_.from_lobby && ms_since(state_.last_heard) > kSilentAloneS * 1000) {
      *state_.log << "[netplay] the peer has been silent for 10 s: going on alone (its inputs guessed)\n";
      state_.aborted = true;
      break;
    }
  }
  state_.wait_ms += ms_since(t0);
  // Pacing starts afresh, or the frames after a long wait would rush to catch up with old
  // deadlines.
  state_.pacing_base = state_.now();
  state_.paced_frames = 0;
  if (window_open() && host_.restart_pacing) host_.restart_pacing();
}

void NetplaySession::tick(i64 a) {
  // Goes out in each input datagram as this copy's tick, from which the peers work out their own
  // lead.
  current_tick_ = a;
  if (!state_.connected) {
    meet_peers(a);
    return;
  }
  receive(a);
  keep_pace(a);
  ++state_.frames;
  // Pacing may have slept, so what arrived meanwhile is taken before deciding whether to wait.
  receive(a);
  // Only on a confirmed tick, so that no rollback can take the change back; at or behind the
  // confirmed tick, as the peer's inputs usually arrive ahead of the play.
  if (aids_.fault_tick >= 0 && !fault_done_ && a >= aids_.fault_tick && a <= state_.last_confirmed_tick &&
      host_.flip_fighter_position && host_.flip_fighter_position()) {
    fault_done_ = true;
    *state_.log << "[netplay] fault: fighter 0's position changed in this copy only, after tick " << a << "\n";
  }
  if (aids_.blackout_tick >= 0 && a >= aids_.blackout_tick) {
    // Cleared first so that the blackout starts once.
    aids_.blackout_tick = -1;
    transport_.start_blackout(aids_.blackout_ms);
  }
  note_progress(true);
  // One past the tick the delayed input is for: tick 100 with a delay of 2 gives 103.
  const i64 end = a + state_.input_delay + 1;
  if (a >= 0) keep_local_rings_ahead(end);
  send_inputs(end);
  check_match_end(state_, line_, host_.lobby);
  connection_unstable(state_, line_);
  if (state_.aborted || state_.peer_left) return;
  if (too_far_ahead(a)) wait_for_peers(a, end);
}

void NetplaySession::end_of_match() {
  if (state_.frame_seen && state_.online && !state_.left) {
    // Set before sending, so a second call sends nothing.
    state_.left = true;
    const i64 step = state_.royale ? 12 : 16;
    for (int k = 0; k < state_.peer_count; ++k) {
      // Covers all the ticks the peer still lacks, without waiting for answers. If it has them
      // through 100 and the last local tick is 140, steps of 16 start datagrams at 101, 117 and
      // 133. The huge upper bound leaves last_local_tick as the limit.
      for (i64 b = state_.peers[static_cast<std::size_t>(k)].has_ours_through + 1; b <= state_.last_local_tick; b += step) {
        send_(k, tick_inputs_datagram(state_, k, 0x3FFFFFFFFFFFFFFF, b, current_tick_));
      }
    }
    send_leave_datagram(state_, 0, send_);
    transport_.deliver_due();
  }
}

void NetplaySession::print_summary(std::ostream& out) const {
  const TransportStats& t = transport_.stats();
  std::vector<double> pings = state_.ping_samples;
  std::sort(pings.begin(), pings.end());
  const double median = pings.empty() ? 0 : pings[pings.size() / 2];
  // The index stays below the size for a list that is not empty: 20 samples give 19, and the
  // median takes index 10.
  const double p95 = pings.empty() ? 0 : pings[pings.size() * 95 / 100];
  char line[640];
  std::snprintf(line, sizeof line,
                "[netplay] %" PRIu64 " frames; datagrams: %" PRIu64 " sent, %" PRIu64 " dropped by the fake line, %" PRIu64
                " received (%.0f bytes sent each); ping median %.1f ms (p95 %.1f); input delay %" PRId64
                " ticks; %" PRIu64 " frames waited for the peer (%.1f%%, %.0f ms in all); started in step after %.0f ms; %" PRIu64
                " frames held back for time sync; checks with the peer: %" PRIu64 " the same, %" PRIu64 " different\n",
                state_.frames, t.sent, t.dropped, t.received, t.sent == 0 ? 0.0 : static_cast<double>(t.bytes_sent) / t.sent,
                median, p95, state_.input_delay, state_.waits,
                state_.frames == 0 ? 0.0 : static_cast<double>(state_.waits) * 100.0 / static_cast<double>(state_.frames),
                state_.wait_ms, state_.start_wait_ms, state_.slowdowns, state_.checks_same, state_.checks_different);
  out << line;
}

}  // namespace talvok
