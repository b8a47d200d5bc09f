#pragma once
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"
#include "talvok/adhoc/air_config.h"
#include "talvok/adhoc/air_link.h"
#include "talvok/adhoc/air_wire.h"
#include "talvok/adhoc/ptp_socket.h"

namespace talvok {

using AdhocGroupName = std::array<kelprun::u8, 8>;
using AdhocProduct = std::array<kelprun::u8, 9>;

// Stations in one group or one stream stay this close in virtual time.
inline constexpr kelprun::u64 kAirLeadMicroseconds = 20000;
// A station not heard for this long (wall time) has left the air.
inline constexpr kelprun::u64 kAirSilenceMilliseconds = 2000;
// A connect or a disconnect is reported this long (virtual time) after it was asked for.
inline constexpr kelprun::u64 kCtlEventDelay = 100000;
// Presence goes out at least this often while the station is pumped (wall time).
inline constexpr kelprun::u64 kPresenceMilliseconds = 20;

struct AirPeer {
  kelprun::u8 station = 0;
  kelprun::u64 virtual_time = 0;
  kelprun::u64 last_heard_wall = 0;  // ms
  kelprun::u64 last_heard_virtual = 0;  // this station's µs
  AdhocGroupName group{};
  AdhocProduct product{};
  bool joined = false;
};

struct CtlEvent {
  kelprun::i32 event = 0;
  kelprun::i32 error = 0;
};

struct PdpDatagram {
  AdhocMac from{};
  kelprun::u16 port = 0;
  std::vector<kelprun::u8> data;
};

struct PdpSocket {
  kelprun::i32 id = 0;
  kelprun::u16 port = 0;
  kelprun::u32 buffer_size = 0;
  kelprun::u32 queued = 0;  // bytes in `received`
  std::deque<PdpDatagram> received;
};

struct AirCounters {
  kelprun::u64 sent = 0;
  kelprun::u64 lost = 0;      // dropped by the simulated loss
  kelprun::u64 received = 0;
  kelprun::u64 malformed = 0;
  kelprun::u64 foreign = 0;   // not from a station's port, or for nobody here
  kelprun::u64 resent = 0;
  kelprun::u64 held_back_ms = 0;  // wall time spent waiting for slower stations
};

// A station that hands matching datagrams on (the matching service registers one).
class MatchingSink {
 public:
  virtual ~MatchingSink() = default;
  virtual void on_matching(const AirDatagram& datagram) = 0;
  virtual void on_station_gone(kelprun::u8 station) = 0;
  virtual void on_time(kelprun::u64 now) = 0;
};

// One copy's place on the air: its group membership, its datagram and stream sockets and the
// clocks of the stations it plays with. Driven from one thread: `advance` gives it the time,
// reads what arrived and runs its timers.
class AdhocStation {
 public:
  AdhocStation(const AirConfig& config, std::unique_ptr<AirLink> link);

  kelprun::u8 index() const { return config_.station; }
  AdhocMac mac() const { return station_mac(config_.station); }
  kelprun::u64 now() const { return now_; }
  const AirCounters& counters() const;

  // Sets the clocks and handles everything that arrived and every timer that is due.
  void advance(kelprun::u64 virtual_us, kelprun::u64 wall_ms);
  // One datagram as it came off the wire.
  void take_datagram(std::span<const kelprun::u8> bytes);
  AirLink& link() { return *link_; }

  // Control: one group at a time, with the product that groups stations with it.
  kelprun::u32 ctl_init(const AdhocProduct& product);
  void ctl_term();
  kelprun::u32 ctl_connect(const AdhocGroupName& group);
  kelprun::u32 ctl_disconnect();
  kelprun::i32 ctl_state() const { return connected_ ? 1 : 0; }
  std::optional<CtlEvent> take_ctl_event();
  // When the next control event falls due (virtual µs); none while none is coming.
  std::optional<kelprun::u64> next_ctl_event() const;
  // Stations of this group and product heard within the silence span, in station order.
  std::vector<AirPeer> group_peers() const;
  const std::map<kelprun::u8, AirPeer>& peers() const { return peers_; }

  // Clock: the latest virtual time this station may reach before slower stations it plays
  // with catch up; none when it plays with nobody.
  std::optional<kelprun::u64> time_limit() const;
  // Tells every station where this one stands (its group and virtual time) now.
  void announce();

  // Datagram sockets.
  kelprun::i32 pdp_create(kelprun::u16 port, kelprun::u32 buffer_size);
  kelprun::u32 pdp_send(kelprun::i32 id, const AdhocMac& to, kelprun::u16 port, std::span<const kelprun::u8> data);
  // The oldest datagram; kAdhocWouldBlock when none; the datagram stays when `room` is short.
  kelprun::u32 pdp_receive(kelprun::i32 id, kelprun::u32 room, PdpDatagram& out);
  kelprun::u32 pdp_delete(kelprun::i32 id);
  const PdpSocket* pdp_socket(kelprun::i32 id) const;

  // Stream sockets.
  kelprun::i32 ptp_listen(kelprun::u16 port, kelprun::u32 buffer_size, kelprun::u64 retry_interval,
                          kelprun::u32 retry_count, kelprun::u32 backlog);
  kelprun::i32 ptp_open(kelprun::u16 local_port, const AdhocMac& peer, kelprun::u16 peer_port,
                        kelprun::u32 buffer_size, kelprun::u64 retry_interval, kelprun::u32 retry_count);
  kelprun::u32 ptp_connect(kelprun::i32 id, kelprun::u64 timeout);
  kelprun::i32 ptp_accept(kelprun::i32 id, AdhocMac& peer, kelprun::u16& peer_port);
  // Bytes taken into the send queue (a partial send takes what fits), or an error.
  kelprun::u32 ptp_send(kelprun::i32 id, std::span<const kelprun::u8> data);
  // Bytes read, or kAdhocWouldBlock, or the disconnection's error once the queue is empty.
  kelprun::u32 ptp_receive(kelprun::i32 id, std::span<kelprun::u8> out);
  kelprun::u32 ptp_close(kelprun::i32 id);
  const PtpSocket* ptp_socket(kelprun::i32 id) const;
  std::vector<const PtpSocket*> ptp_sockets() const;
  // The poll events of one socket (PDP or PTP) among `asked`; kAdhocPollInvalid for no socket.
  kelprun::i32 poll_events(kelprun::i32 id, kelprun::i32 asked) const;

  // Matching datagrams.
  void set_matching_sink(MatchingSink* sink) { matching_ = sink; }
  void send_matching(kelprun::u8 station, kelprun::u16 port, kelprun::u8 event, std::span<const kelprun::u8> option);

 private:
  void send_datagram(kelprun::u8 station, AirDatagram datagram);
  void heard(const AirDatagram& datagram);
  void forget_silent_stations();
  void station_gone(kelprun::u8 station);
  void run_ctl_timer();
  void on_pdp(const AirDatagram& datagram);
  void on_ptp(const AirDatagram& datagram);
  void on_syn(const AirDatagram& datagram, const AdhocMac& from);
  bool complete_accept(PtpSocket& socket);
  void send_segment(const PtpSocket& socket, PtpOp op, kelprun::u32 sequence, std::span<const kelprun::u8> data = {});
  void push_stream(PtpSocket& socket);
  void run_stream_timers();
  void count_retry(PtpSocket& socket);
  void disconnect(PtpSocket& socket, kelprun::u32 error);
  PtpSocket* find_stream(kelprun::u16 local_port, const AdhocMac& peer, kelprun::u16 peer_port);
  PtpSocket* stream(kelprun::i32 id);
  bool plays_with(kelprun::u8 station) const;
  bool port_in_use(kelprun::u16 port) const;
  bool drop_for_loss();

  AirConfig config_;
  std::unique_ptr<AirLink> link_;
  kelprun::u64 now_ = 0;
  kelprun::u64 wall_ = 0;
  kelprun::u64 last_presence_wall_ = 0;
  bool presence_sent_ = false;
  kelprun::u32 loss_state_;
  mutable AirCounters counters_;

  bool ctl_ready_ = false;
  AdhocProduct product_{};
  AdhocGroupName group_{};
  bool connected_ = false;
  bool joining_ = false;  // a connect or disconnect waits for its event
  kelprun::u64 ctl_due_ = 0;
  std::deque<std::pair<kelprun::u64, CtlEvent>> ctl_events_;  // (due µs, event)
  std::map<kelprun::u8, AirPeer> peers_;

  kelprun::i32 next_id_ = 1;
  kelprun::u16 next_ephemeral_ = 0xC000;
  std::map<kelprun::i32, PdpSocket> pdp_;
  std::map<kelprun::i32, PtpSocket> ptp_;
  MatchingSink* matching_ = nullptr;
};

}  // namespace talvok
