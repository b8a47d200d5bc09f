#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/live_view/live_match.h"
#include "talvok/live_view/live_view_wire.h"

namespace talvok {

// What spectating takes from the program: the steady clock, the lobby's server address and this
// build's fingerprint (both filled by the program, so nothing here reaches up to the lobby),
// and the log.
struct SpectateSystem {
  std::function<kelprun::i64()> steady_ns;
  // The lobby server's host and port; false when no lobby server is used.
  std::function<bool(std::string& host, kelprun::u16& port)> lobby_server_address;
  std::function<kelprun::u64()> build_fingerprint;
  std::function<void(const std::string& line)> log;
  // Off in tests that run the passes of the thread loop by hand.
  bool run_thread = true;
};

// The steady clock and standard output; no lobby server and fingerprint 0 until the program
// fills them.
SpectateSystem machine_spectate_system();

// One game being uploaded by the relay.
struct RelayGame {
  kelprun::u16 number = 0;
  std::vector<std::string> header_chunks;
  std::vector<std::string> ticks;  // one encoded tick each, in tick order
  bool over = false;
  kelprun::u32 final_ticks = 0;
  kelprun::u16 chunks_acked = 0;
  kelprun::u32 ticks_acked = 0;
  bool complete = false;
  bool final_sent = false;
  kelprun::i64 sent_at = 0;  // 0: never
  kelprun::u32 next_tick = 0;
};

struct RelayState {
  bool relaying = false;
  kelprun::u32 stream_id = 0;
  std::string match_id;
  LiveMatchInfo info;
  kelprun::u16 games_begun = 0;
  std::vector<RelayGame> games;  // the previous game while the server lacks part of it, the current one
  kelprun::i64 live_sent_at = 0;
  kelprun::u32 watchers = 0;
  bool over = false;
  bool aborted = false;
  kelprun::i64 over_at = 0;
};

// The game a watcher is receiving.
struct GameAssembly {
  kelprun::u16 number = 0;  // 0: none
  std::vector<std::string> header_chunks;
  std::vector<bool> chunk_received;
  kelprun::u16 chunks_in_order = 0;
  std::vector<SpectateTick> ticks;  // in tick order without gaps
  bool over = false;
  kelprun::u32 final_ticks = 0;
  kelprun::i64 data_at = 0;
};

struct WatchState {
  bool watching = false;
  std::string match_id;
  kelprun::u32 stream_id = 0;
  LiveMatch match;
  kelprun::u32 wanted_game = 0;
  kelprun::u32 last_watched = 0;
  GameAssembly assembly;
  bool showing = false;
  bool on_screen = false;
  kelprun::i64 join_sent_at = 0;  // 0: send at once
  kelprun::i64 ack_sent_at = 0;   // 0: acknowledge at once
  kelprun::i64 heard_at = 0;
  std::string end_message;
  bool match_ended = false;
  bool abort_noted = false;
  kelprun::u32 watchers = 0;
  std::string set = "0-0";
  kelprun::u64 ticks_received = 0;
  kelprun::u64 stalls = 0;
  double waited_ms = 0;
};

// Live spectating of one copy: the spectate socket to the lobby server, its thread, the relay
// of a hosted match and the watcher of another's. Every call takes the one lock; the thread
// holds it for each step and each datagram and never while it waits. The program holds one;
// tests hold several, each with its own socket and thread.
class SpectateState {
 public:
  explicit SpectateState(SpectateSystem system);
  ~SpectateState();
  SpectateState(const SpectateState&) = delete;
  SpectateState& operator=(const SpectateState&) = delete;

  // Opens the socket and learns the server; the first success takes the fingerprint and
  // starts the thread. False when either fails (the next call tries again).
  bool spectate_start();
  // Sets stop and joins the thread (program exit); the socket stays open until destruction.
  void stop_thread();
  // One pass of the thread's loop: the steps, then at most wait_ms for the socket to become
  // readable and up to 64 datagrams read.
  void run_pass(int wait_ms);
  // The socket's local port, 0 while it is closed.
  int local_port() const;
  // A datagram as the readers handle one from the server's address.
  void receive_from_server(std::string_view datagram);

  // The relay.
  void relay_game_begin(const std::string& match_id, const LiveMatchInfo& info, const std::string& header);
  void relay_tick(kelprun::u32 index, const SpectateTick& tick);
  void relay_game_over(kelprun::u32 final_ticks);
  void relay_set_score(const std::string& set);
  void spectate_relay_match_over();
  void relay_abort();
  // Both halves: the relay's three "MATCH_LIVE_END", the watcher's two "SPECTATE_LEAVE".
  void spectate_shutdown();

  // The watcher.
  bool spectate_join(const LiveMatch& match);
  void spectate_leave();
  std::vector<LiveMatch> spectate_live_matches(bool& fresh);
  bool spectate_request_live_list(bool at_once);
  void spectate_stop_live_list();
  bool spectate_take_game_header(std::string& text, kelprun::u32 min_ticks);
  void spectate_set_watching(bool on);
  bool spectate_watching();
  WatchStatus spectate_status();
  // 1 the tick is copied out, -1 the game ended before it, 0 the stall ran out, -2 not
  // watching this game. Stalls while the tick is missing, with the lock released.
  int spectate_tick(kelprun::u32 index, kelprun::u32 need, SpectateTick& out, kelprun::u32& final_ticks);
  void spectate_game_watched();

  // Copies for tests and the benchmark.
  RelayState relay_copy();
  WatchState watch_copy();

 private:
  kelprun::i64 now() const { return system_.steady_ns(); }
  bool due(kelprun::i64 stamp, kelprun::i64 ms) const;
  void log(const std::string& line) const;
  bool start_locked();
  bool open_socket_locked();
  bool learn_server_locked();
  void receive_loop();
  void read_waiting_datagrams();
  void handle_from_server(std::string_view datagram);
  void send_server_message(std::string_view kind, LobbyFields fields);
  void send_server_bytes(std::string_view bytes);
  void spectate_datagram(std::string_view datagram);
  void spectate_message(const LobbyMessage& message);

  void send_match_live();
  void send_match_live_end();
  void reset_relay();
  void relay_step();
  void send_relay_header(RelayGame& game);
  void send_relay_ticks(RelayGame& game, kelprun::u32 first);
  void take_relay_ack(const SpectateHeader& header, std::string_view datagram);
  bool relay_ticks_due(RelayGame& game, kelprun::u32& first) const;

  void reset_watch();
  void watch_step();
  void send_leave_twice();
  void take_spectating(const LobbyMessage& message);
  void take_error(const LobbyMessage& message);
  void take_lives(const LobbyMessage& message);
  void take_game_data(const SpectateHeader& header, std::string_view datagram);
  void take_header_chunk(std::string_view datagram);
  void take_ticks(const SpectateHeader& header, std::string_view datagram);
  void stall_for_tick(std::unique_lock<std::mutex>& held, kelprun::u32 index, kelprun::u32 need);
  bool assembly_is_wanted() const;
  void end_watching();

  SpectateSystem system_;
  std::mutex lock_;
  std::condition_variable data_arrived_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  bool thread_started_ = false;
  // Set once under the lock and kept until destruction; the thread waits on it unlocked.
  std::atomic<int> socket_{-1};
  kelprun::u32 server_ip_ = 0;  // network byte order
  kelprun::u16 server_port_ = 0;
  bool server_known_ = false;
  RelayState relay_;
  WatchState watch_;
  std::vector<LiveMatch> live_list_;
  bool list_wanted_ = false;
  bool list_received_ = false;
  kelprun::i64 list_requested_at_ = 0;
  kelprun::i64 list_received_at_ = 0;
  kelprun::u64 our_fingerprint_ = 0;
};

}  // namespace talvok
