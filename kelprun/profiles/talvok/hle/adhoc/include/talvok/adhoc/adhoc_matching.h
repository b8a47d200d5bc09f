#pragma once
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/adhoc/adhoc_station.h"

namespace talvok {

// The matching service's event codes, as the callbacks receive them.
enum MatchingEvent : kelprun::i32 {
  kMatchingHello = 1,
  kMatchingRequest = 2,
  kMatchingLeave = 3,
  kMatchingDeny = 4,
  kMatchingCancel = 5,
  kMatchingAccept = 6,
  kMatchingEstablished = 7,
  kMatchingTimeout = 8,
  kMatchingError = 9,
  kMatchingBye = 10,
  kMatchingData = 11,
  kMatchingDataAck = 12,
  kMatchingDataTimeout = 13,
};

struct MatchingSettings {
  kelprun::i32 mode = 0;  // 1 host, 2 client, 3 pair
  kelprun::i32 max_members = 0;
  kelprun::u16 port = 0;
  kelprun::u64 hello_interval = 0;      // µs
  kelprun::u64 keepalive_interval = 0;  // µs
  kelprun::u32 count = 0;               // keepalives or retries before giving up
  kelprun::u64 retry_interval = 0;      // µs
  kelprun::u32 callback = 0;            // guest address
};

struct MatchingNotice {
  kelprun::i32 context = 0;
  kelprun::i32 event = 0;
  AdhocMac mac{};
  std::vector<kelprun::u8> option;
};

// Matching contexts over one station's air: hellos, requests and their answers, the matched
// peers' silence and the acknowledged data, each turned into the events the game's callback
// takes one at a time from `take_notice`.
class AdhocMatching final : public MatchingSink {
 public:
  explicit AdhocMatching(AdhocStation& station);
  ~AdhocMatching() override;

  kelprun::i32 create(const MatchingSettings& settings);
  kelprun::u32 start(kelprun::i32 id, std::span<const kelprun::u8> hello);
  kelprun::u32 stop(kelprun::i32 id);
  kelprun::u32 remove(kelprun::i32 id);
  kelprun::u32 set_hello(kelprun::i32 id, std::span<const kelprun::u8> hello);
  kelprun::u32 select_target(kelprun::i32 id, const AdhocMac& mac, std::span<const kelprun::u8> option);
  kelprun::u32 cancel_target(kelprun::i32 id, const AdhocMac& mac, std::span<const kelprun::u8> option);
  kelprun::u32 send_data(kelprun::i32 id, const AdhocMac& mac, std::span<const kelprun::u8> data);
  std::optional<MatchingNotice> take_notice();
  const MatchingSettings* settings(kelprun::i32 id) const;

  void on_matching(const AirDatagram& datagram) override;
  void on_station_gone(kelprun::u8 station) override;
  void on_time(kelprun::u64 now) override;

 private:
  enum class PeerState { known, requested, requested_by_peer, accepted, matched };
  struct PendingData {
    kelprun::u32 serial = 0;
    std::vector<kelprun::u8> data;
    kelprun::u64 last_send = 0;
    kelprun::u32 sends = 0;
  };
  // A request or an acceptance not yet answered, said again each retry interval, at most
  // `count` more times: a lost one would otherwise leave both ends waiting.
  struct Handshake {
    kelprun::i32 event = 0;
    std::vector<kelprun::u8> option;
    kelprun::u64 last_send = 0;
    kelprun::u32 sends = 0;
  };
  struct Peer {
    PeerState state = PeerState::known;
    kelprun::u64 last_heard = 0;
    std::optional<PendingData> pending;
    std::optional<Handshake> handshake;
  };
  struct Context {
    kelprun::i32 id = 0;
    MatchingSettings settings;
    bool running = false;
    std::vector<kelprun::u8> hello;
    kelprun::u64 last_hello = 0;
    kelprun::u32 next_serial = 1;
    std::map<kelprun::u8, Peer> peers;
  };

  void notify(const Context& context, kelprun::i32 event, kelprun::u8 station, std::span<const kelprun::u8> option = {});
  void send(const Context& context, kelprun::u8 station, kelprun::i32 event, std::span<const kelprun::u8> option = {});
  // Sends a request or an acceptance and keeps it for saying again.
  void shake(const Context& context, kelprun::u8 station, Peer& peer, kelprun::i32 event,
             std::span<const kelprun::u8> option);
  void say_bye(Context& context);
  void on_event(Context& context, kelprun::u8 from, kelprun::i32 event, std::span<const kelprun::u8> option);
  void run_timers(Context& context, kelprun::u64 now);
  bool in_group(kelprun::u8 station) const;
  Context* context(kelprun::i32 id);

  AdhocStation& station_;
  kelprun::i32 next_id_ = 1;
  std::map<kelprun::i32, Context> contexts_;
  std::deque<MatchingNotice> notices_;
};

}  // namespace talvok
