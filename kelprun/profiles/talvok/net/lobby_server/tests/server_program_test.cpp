// The program as a child on the loopback, with scripted clients and bounded waits.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>

#include "server_child.h"
#include "support/child_process.h"
#include "support/loopback_udp.h"
#include "support/temp_dir.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace talvok {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackUdp;

// Runs one room from registration to introduction over real sockets. The joiner never registers:
// LIST and JOIN go out without uuid and token.
TEST(LobbyServerProgram, ServesRoomsAndIntroductionsOnTheLoopback) {
  ServerChild server({});
  ASSERT_GT(server.port(), 0);
  Client host(server.port(), test_player(1, "Hosta"));
  Client joiner(server.port(), test_player(2, "Joiner"));
  EXPECT_EQ(host.register_me().kind, "REGISTERED");
  const LobbyMessage hosted = host.ask("HOST", {{"name", "Hosta"}, {"id", "00112233aabbccdd"}, {"room", "Evening"},
                                                {"status", "Waiting"}, {"private", "0"}, {"code", "ASH-123"},
                                                {"lan", "192.168.1.5:27800"}});
  EXPECT_EQ(hosted.kind, "HOSTED");
  // The server must report the port the host's socket really has, because that is the one the
  // joiner will send to.
  EXPECT_EQ(get_field(hosted, "pub"), "127.0.0.1:" + std::to_string(host.udp.local_port()));
  EXPECT_EQ(get_field(hosted, "t"), "77");
  const LobbyMessage rooms = joiner.ask("LIST", {}, false);
  // The first 31 characters cover the id, room and host name with their separators: 16 + 1 + 7 + 1
  // + 5 + 1.
  EXPECT_EQ(get_field(rooms, "r0").substr(0, 31), "00112233aabbccdd|Evening|Hosta|");
  const LobbyMessage intro = joiner.ask("JOIN", {{"code", "ASH-123"}, {"name", "Joiner"}, {"lan", "192.168.1.9:5000"}}, false);
  EXPECT_EQ(intro.kind, "INTRO");
  EXPECT_EQ(get_field(intro, "pub"), "127.0.0.1:" + std::to_string(host.udp.local_port()));
  // The host asked for nothing here; its INTRO was caused by the joiner's request and waits on the
  // host's own socket.
  const LobbyMessage to_host = host.next();
  EXPECT_EQ(to_host.kind, "INTRO");
  EXPECT_EQ(get_field(to_host, "pub"), "127.0.0.1:" + std::to_string(joiner.udp.local_port()));

  const auto result = server.stop();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The four are REGISTER, HOST, LIST and JOIN. The line is printed on the way out, so finding it
  // shows that SIGTERM led to an orderly stop.
  EXPECT_NE(result.out.find("[lobby-server] stopped: 4 requests"), std::string::npos) << result.out;
}

// The next datagram of a TNS1 kind, skipping others; nothing when none comes within 2 s.
std::optional<std::string> next_of_kind(const LoopbackUdp& udp, SpectateKind kind) {
  // The count bounds the loop even if datagrams of other kinds keep coming, such as repeats of
  // something not yet acknowledged.
  for (int n = 0; n < 64; ++n) {
    const auto bytes = udp.receive(2s);
    if (!bytes) return std::nullopt;
    SpectateHeader header;
    if (read_spectate_header(*bytes, header) && header.kind == kind) return bytes;
  }
  return std::nullopt;
}

// Takes one short game from the relay through the server to a watcher. The match is announced in a
// text message, while the game itself travels in binary datagrams.
TEST(LobbyServerProgram, RelaysALiveGameToAWatcherOnTheLoopback) {
  ServerChild server({});
  ASSERT_GT(server.port(), 0);
  Client relay(server.port(), test_player(1, "Relay"));
  Client watcher(server.port(), test_player(2, "Watcher"));
  const LobbyMessage live = relay.ask("MATCH_LIVE", {{"id", "5eed0a11"}, {"mode", "CASUAL"}, {"name1", "Rin"},
                                                     {"name2", "Kai"}, {"set", "0-0"}, {"fp", "0123456789abcdef"}},
                                      false);
  EXPECT_EQ(live.kind, "LIVE_OK");
  EXPECT_EQ(get_field(live, "t"), "77");
  // The stream id is the match id read as a hex number; that is how a datagram finds the announced
  // match.
  const SpectateHeader game{SpectateKind::relay_chunk, 0x5eed0a11u, 1};
  relay.udp.send(chunk_datagram(SpectateKind::relay_chunk, game, 0, 1, "the header"));
  const auto header_ack = next_of_kind(relay.udp, SpectateKind::relay_ack);
  ASSERT_TRUE(header_ack);
  RelayAck ack;
  ASSERT_TRUE(read_relay_ack(*header_ack, ack));
  EXPECT_EQ(ack.chunks, 1);
  // One tick of 49 bytes: the first byte and the 48 that follow it. The same bytes must reach the
  // watcher unchanged.
  const std::string one_tick_with_checks = "\x81" + std::string(48, '\x07');
  // The payload starts at tick 0, holds 1 tick, is final and gives 1 as the length of the game.
  // With the header chunk already in, the game is complete.
  relay.udp.send(ticks_datagram(SpectateKind::relay_ticks, {SpectateKind::relay_ticks, game.stream_id, 1},
                                {0, 1, true, 1, {}}, one_tick_with_checks));
  const auto ticks_ack = next_of_kind(relay.udp, SpectateKind::relay_ack);
  ASSERT_TRUE(ticks_ack && read_relay_ack(*ticks_ack, ack));
  EXPECT_TRUE(ack.complete);

  // Ranks and characters were not announced and stay empty, while the stage reads 0. The last
  // columns are the set score, the watchers, the newest game and the fingerprint.
  EXPECT_EQ(get_field(watcher.ask("LIVE_LIST", {}, false), "r0"), "5eed0a11|CASUAL|Rin|||Kai|||0|0-0|0|1|0123456789abcdef");
  const LobbyMessage spectating = watcher.ask("SPECTATE_JOIN", {{"id", "5eed0a11"}}, false);
  EXPECT_EQ(spectating.kind, "SPECTATING");
  EXPECT_EQ(get_field(spectating, "game"), "1");
  const auto chunk = next_of_kind(watcher.udp, SpectateKind::watcher_chunk);
  ASSERT_TRUE(chunk);
  ChunkPayload piece;
  ASSERT_TRUE(read_chunk_payload(*chunk, piece));
  EXPECT_EQ(piece.bytes, "the header");
  // Acknowledges one header chunk and no ticks. The watcher then has the whole header, and the
  // server goes on to the ticks.
  watcher.udp.send(watcher_ack_datagram({SpectateKind::watcher_ack, game.stream_id, 1}, {1, 0}));
  // Header chunks that were sent again before the acknowledgement arrived may still be queued on
  // the socket; next_of_kind skips them.
  const auto ticks = next_of_kind(watcher.udp, SpectateKind::watcher_ticks);
  ASSERT_TRUE(ticks);
  TicksPayload head;
  ASSERT_TRUE(read_ticks_payload(*ticks, head));
  EXPECT_EQ(head.count, 1);
  EXPECT_TRUE(head.final);
  // Only the first 49 bytes are the tick; the server puts the number of watchers after it.
  EXPECT_EQ(head.rest.substr(0, 49), one_tick_with_checks);
  // A leave is not answered, so it is sent without waiting. The relay's next update shows its
  // effect in the watcher count.
  watcher.send("SPECTATE_LEAVE", {{"id", "5eed0a11"}}, false);
  EXPECT_EQ(get_field(relay.ask("MATCH_LIVE", {{"id", "5eed0a11"}}, false), "watching"), "0");
  EXPECT_EQ(server.stop().exit_code, 0);
}

// Plays a counted match, stops the server, starts another on the same state file and checks what
// the player finds there.
TEST(LobbyServerProgram, ARestartWithItsStateKeepsTagStandingAndBinding) {
  test_support::TempDir dir;
  const std::string state = (dir.path() / "lobby.state").string();
  std::string tag;
  {
    ServerChild server({"--state", state, "--season", "Autumn"});
    ASSERT_GT(server.port(), 0);
    Client winner(server.port(), test_player(1, "Winner"));
    Client loser(server.port(), test_player(2, "Loser"));
    const LobbyMessage registered = winner.register_me();
    EXPECT_EQ(get_field(registered, "season"), "Autumn");
    tag = get_field(registered, "tag");
    loser.register_me();
    play_a_counted_match(winner, loser);
    // The first server has to be down before the file is looked at and before the second one opens
    // it.
    EXPECT_EQ(server.stop().exit_code, 0);
  }
  struct stat info {};
  ASSERT_EQ(::stat(state.c_str(), &info), 0);
  // Only the file's owner may read or write it.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The state holds a hash of the token, so the token itself must not be found in the text.
  EXPECT_EQ(test_support::read_file(state).find(test_player(1, "Winner").token), std::string::npos);

  ServerChild again({"--state", state});
  ASSERT_GT(again.port(), 0);
  // test_player derives the same uuid and token from the same number, so this is the returning
  // player and not a new one.
  Client winner(again.port(), test_player(1, "Winner"));
  const LobbyMessage registered = winner.register_me();
  EXPECT_EQ(get_field(registered, "tag"), tag);
  // 30 SP and 1 win are what the one counted match gave before the restart.
  EXPECT_EQ(get_field(registered, "sp"), "30");
  EXPECT_EQ(get_field(registered, "wins"), "1");
  Client forger(again.port(), test_player(1, "Winner"));
  // The uuid stays the winner's but the token differs. The binding of the two was read back from
  // the file, so the registration is answered with an error that names REGISTER.
  forger.player.token = std::string(64, 'f');
  EXPECT_EQ(get_field(forger.register_me(), "re"), "REGISTER");
  EXPECT_EQ(again.stop().exit_code, 0);
}

// Exit code 2 means the arguments were not accepted. Exit code 1 means they were, but the server
// could not start with them.
TEST(LobbyServerProgram, RefusesWhatItCannotServe) {
  test_support::TempDir dir;
  const auto broken = dir.write_file("broken.state", "not a state file\n");
  struct Case {
    std::vector<std::string> argv;
    int exit_code;
  };
  // Port 99999 is above 65535, and --state excludes --store. The unreachable PostgreSQL address
  // gives 1 only where support for it is built in, since the connection is then really tried;
  // otherwise the option itself is refused with 2.
  const Case cases[] = {
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--listen"}, 2},
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--listen", "127.0.0.1"}, 2},
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--listen", "127.0.0.1:99999"}, 2},
#ifdef TALVOK_LOBBY_POSTGRES
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--store", "postgresql://lobby@/postgres?host=/no/such/folder"}, 1},
#else
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--store", "postgresql://lobby@/postgres?host=/no/such/folder"}, 2},
#endif
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--store", "mysql://lobby@host/db"}, 2},
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--state", "x.state", "--store", "postgresql://lobby@/postgres"}, 2},
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--listen", "no.such.address:0"}, 1},
      {{TALVOK_LOBBY_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--state", broken.string()}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test_support::run_child(c.argv, {}, {}, "", 5s).exit_code, c.exit_code) << c.argv.back();
  }
  // Refusing a state file must leave it as it was, not replace it with an empty state.
  EXPECT_EQ(test_support::read_file(broken), "not a state file\n");
}

}  // namespace
}  // namespace talvok
