#pragma once
#include <functional>
#include <optional>
#include <string>

#include "kelprun/types.h"
#include "talvok/netplay/datagrams.h"
#include "talvok/netplay/lobby_match.h"
#include "talvok/netplay/peer_line.h"
#include "talvok/replay_format/replay_data.h"
#include "talvok/rollback/netplay_state.h"
#include "talvok/transport/udp_transport.h"

// One copy's online match: the hellos at the battle's first tick, then every frame the
// exchange with the peers, the pacing, and the wait when this copy runs too far ahead.
namespace talvok {

// What the exchange asks of the host around it; an empty call stands for its absence.
struct NetplayHostCalls {
  std::function<bool()> window_open;      // empty: headless, paced here
  std::function<void()> restart_pacing;
  // The played replay's input of a slot at a tick (the developer fingerprint).
  std::function<std::optional<SlotInput>(kelprun::u32 slot, kelprun::i64 tick)> stream_input;
  std::function<std::string()> build_identification;
  // The developer fault: flips a bit of fighter 0's position; false while slot 0 is empty.
  std::function<bool()> flip_fighter_position;
  // A lobby match's waits: the window's events and the unstable notice; false once the
  // window was closed. Empty: no window.
  std::function<bool(bool unstable, bool first)> pump_while_waiting;
  LobbyNudge lobby;
};

struct NetplayTestAids {
  kelprun::i64 fault_tick = -1;
  kelprun::i64 blackout_tick = -1;
  int blackout_ms = 0;
};

class NetplaySession {
 public:
  NetplaySession(NetplayState& state, UdpTransport& transport, NetplayHostCalls host, NetplayTestAids aids = {});
  // Makes this session the rollback step's exchange.
  void attach();
  void detach();
  // Once a frame from the rollback step; `tick` is the tick that has begun.
  void tick(kelprun::i64 tick);
  // Every datagram that came.
  void receive(kelprun::i64 tick);
  // The end of the match: the rest of this copy's inputs and the leave, then the summary.
  void end_of_match();
  void print_summary(std::ostream& out) const;

 private:
  void meet_peers(kelprun::i64 tick);
  kelprun::u64 developer_fingerprint() const;
  void keep_pace(kelprun::i64 tick);
  void note_progress(bool tell_recovery);
  bool lobby_wait_goes_on();
  bool pump_while_waiting(bool unstable, bool first);
  void keep_local_rings_ahead(kelprun::i64 end);
  void send_inputs(kelprun::i64 end);
  bool too_far_ahead(kelprun::i64 tick) const;
  void wait_for_peers(kelprun::i64 tick, kelprun::i64 end);
  bool window_open() const { return host_.window_open && host_.window_open(); }
  double ms_since(kelprun::i64 then) const { return static_cast<double>(state_.now() - then) / 1e6; }

  NetplayState& state_;
  UdpTransport& transport_;
  TransportLine line_{transport_};
  NetplayHostCalls host_;
  NetplayTestAids aids_;
  bool fault_done_ = false;
  kelprun::i64 current_tick_ = -1;
  DatagramSend send_;
};

}  // namespace talvok
