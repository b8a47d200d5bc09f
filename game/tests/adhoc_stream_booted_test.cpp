// The game's links and streams on the booted kernel against a test station: the copy is
// station 0 of an air whose station 1 this test plays from a thread of its own, on real
// loopback sockets.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "adhoc_channel_frames.h"
#include "adhoc_test_station.h"
#include "game_adhoc_stream_booted_program_program.h"

namespace {

using namespace adhoc_test;

constexpr u32 kEndOfPhase = 0xE0;
constexpr u32 kNoConnection = 0x8041070B, kBadFrame = 0x80410711, kQueueFull = 0x80400706;
constexpr u16 kGamePort = 2000;

CopyRun play(u8 which, const TestStation::Step& step) {
  return adhoc_test::play(game_adhoc_stream_booted_program_program(), which,
                          [&](TestStation& peer, u64 ms) { step(peer.station(), ms); });
}

std::vector<u8> frame(u8 channel, const std::vector<u8>& payload) {
  std::vector<u8> out = {static_cast<u8>((channel << 4) | ((payload.size() >> 8) & 0xF)),
                         static_cast<u8>(payload.size() & 0xFF)};
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::vector<u8> pattern(std::size_t n, u8 step) {
  std::vector<u8> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<u8>(i * step);
  return out;
}

u32 byte_sum(const std::vector<u8>& bytes) {
  u32 sum = 0;
  for (const u8 b : bytes) sum += b;
  return sum;
}

// The test station's listening end of the copy's stream on the game's port: it takes the
// copy's stream and gathers what arrives.
struct ListeningEnd {
  i32 listener = 0;
  i32 stream = 0;
  u64 accepted_at = 0;
  std::vector<u8> got;
  bool saw_close = false;

  // True once the stream is taken; then reads what waits.
  bool take(talvok::AdhocStation& s, u64 ms) {
    if (listener == 0) listener = s.ptp_listen(kGamePort, 5776, 240000, 40, 1);
    if (stream <= 0) {
      talvok::AdhocMac mac{};
      u16 port = 0;
      stream = s.ptp_accept(listener, mac, port);
      accepted_at = ms;
      return false;
    }
    std::vector<u8> buffer(4096);
    const u32 n = s.ptp_receive(stream, buffer);
    if (n < 0x80000000u) {
      got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    } else if (n != 0x80410709u) {
      saw_close = true;
    }
    return true;
  }
};

// The test station's side of the connect run: it listens on the game's port, takes the
// copy's stream, reads all it sends and sends, paced in wall time: two frames in one send, a
// frame cut in two sends 200 ms apart, a frame of channel 12 before one of channel 3, a
// session message, and last a header announcing more than a frame can hold.
struct ListeningPeer : ListeningEnd {
  int sent = 0;
  std::vector<u8> split = frame(6, pattern(300, 3));

  void step(talvok::AdhocStation& s, u64 ms) {
    if (!take(s, ms)) return;
    const u64 since = ms - accepted_at;
    const auto send_at = [&](int index, u64 when, std::vector<u8> bytes) {
      if (sent != index || since < when) return;
      s.ptp_send(stream, bytes);
      sent += 1;
    };
    std::vector<u8> joined = frame(3, {'h', 'e', 'l', 'l', 'o'});
    const std::vector<u8> empty = frame(5, {});
    joined.insert(joined.end(), empty.begin(), empty.end());
    send_at(0, 100, joined);
    send_at(1, 200, {split.begin(), split.begin() + 100});
    send_at(2, 400, {split.begin() + 100, split.end()});
    std::vector<u8> skipped = frame(12, pattern(10, 1));
    const std::vector<u8> after = frame(3, {0x42});
    skipped.insert(skipped.end(), after.begin(), after.end());
    send_at(3, 500, skipped);
    send_at(4, 550, frame(0, {'x', 'y', 'z'}));
    // Once the copy's frames are all in.
    if (got.size() >= 2880 + 2 + 5) send_at(5, 600, {0x3F, 0xFF});
  }
};

TEST(AdhocStreamBooted, AConnectingCopyQueuesAndDispatchesFramesAndClosesOnAnOversizedHeader) {
  ListeningPeer side;
  const CopyRun run = play(0, [&](talvok::AdhocStation& s, u64 ms) { side.step(s, ms); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "own index: the peer ranks before";
  EXPECT_EQ(w.next(), 2u) << "consoles";
  EXPECT_EQ(w.next(), 1u) << "AdhocConnectOneToOne";
  EXPECT_EQ(w.next(), kNoConnection) << "a queue with no connection";
  EXPECT_EQ(w.next(), 1u) << "connected";
  EXPECT_EQ(w.next(), 1u) << "the links' connected flag";
  EXPECT_EQ(w.next(), 0u) << "channel 12 has no handler slot";
  const std::vector<std::pair<u32, const char*>> queued = {
      {1440, "1,438 bytes"}, {1440, "a second 1,438 bytes fill the queue"}, {kQueueFull, "then nothing fits"},
      {kBadFrame, "1,439 bytes"}, {kBadFrame, "channel 12"}, {kBadFrame, "channel -1"},
      {2, "a header-only frame once the queue is sent"}, {5, "a session message"}};
  for (const auto& [want, what] : queued) EXPECT_EQ(w.next(), want) << what;
  const std::vector<std::vector<u32>> dispatched = {
      {0xD3, 5, byte_sum({'h', 'e', 'l', 'l', 'o'})},  // two frames in one receive, in order
      {0xD5, 0, 0},                                    // the header-only frame
      {0xD6, 300, byte_sum(pattern(300, 3))},          // the frame cut in two
      {0xD3, 1, 0x42}};                                // after the channel-12 frame
  for (const auto& want : dispatched) {
    for (const u32 word : want) EXPECT_EQ(w.next(), word);
  }
  EXPECT_EQ(w.next(), kEndOfPhase) << "nothing else dispatched";
  EXPECT_EQ(w.next(), 1u) << "a poll left part of a frame waiting";
  EXPECT_EQ(w.next(), 1u) << "the channel-0 message is pending for the session";
  EXPECT_EQ(w.next(), kBadFrame) << "the oversized header's error";
  EXPECT_EQ(w.next(), 0u) << "taken once";
  EXPECT_EQ(w.next(), 0u) << "the stream is closed";
  EXPECT_EQ(w.next(), 0u) << "its record free";
  EXPECT_EQ(w.next(), 0u) << "the close callback closed the link";
  EXPECT_EQ(w.next(), 0u) << "the port record free";
  EXPECT_EQ(w.next(), 1u) << "the link forgets it";

  std::vector<u8> want = frame(3, pattern(1438, 7));
  const std::vector<u8> second = frame(4, pattern(1438, 7));
  want.insert(want.end(), second.begin(), second.end());
  for (const auto& tail : {frame(4, {}), frame(0, {'a', 'b', 'c'})}) want.insert(want.end(), tail.begin(), tail.end());
  EXPECT_EQ(side.got, want) << "the copy's frames, whole and in order";
  EXPECT_TRUE(side.saw_close) << "the peer sees the stream end";
}

// The wireless menus' link rows (a script's) against a station that takes the stream: the
// connect, the channels, the datagram sockets and both workers, then the closes, the other two
// ways to open and the final room's roles.
TEST(AdhocStreamBooted, TheMenusLinkRowsOpenInEachModeStartTheWorkersAndSendTheRoom) {
  ListeningEnd side;
  const CopyRun run = play(9, [&](talvok::AdhocStation& s, u64 ms) { side.take(s, ms); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  const std::vector<std::pair<u32, const char*>> started = {
      {1, "the links ready"}, {1, "link 0's datagram socket"}, {1, "the stream worker"},
      {1, "the datagram worker"}, {1, "the stream worker's lock"}, {1, "the datagram worker's lock"},
      {kEndOfPhase, "the script's end"}};
  for (const auto& [want, what] : started) EXPECT_EQ(w.next(), want) << what;
  EXPECT_GE(w.next(), 1u) << "frames the connect took";
  const u32 none = 0xFFFFFFFF;
  const std::vector<std::pair<u32, const char*>> rows = {
      {1, "120 mode 1 connects"},
      {0x1, "open, not yet connected"},
      {1, "122 once the station took the stream"},
      {0x01000101, "70: open, connected, channels installed"},
      {1, "124"},
      {2, "the several consoles' link kind"},
      {1, "112: both workers and their locks"},
      {0x01000100, "121 closed the link"},
      {1, "120 mode 0 listens"},
      {1, "one to one"},
      {0, "the listening console ranks first"},
      {1, "120 mode 2 opens the links of several consoles"},
      {0, "110: link 0 listens for the room's first member"},
      {0, "link 1 listens for its third"},
      {none, "no third link"}};
  for (const auto& [want, what] : rows) EXPECT_EQ(w.next(), want) << what;
  const std::vector<std::pair<u32, const char*>> ended = {
      {0, "the stream worker ended"}, {0, "the datagram worker ended"}, {0, "link 0 closed"},
      {1, "the final room sent"}};
  for (const auto& [want, what] : ended) EXPECT_EQ(w.next(), want) << what;
  EXPECT_GT(side.stream, 0) << "the station took the copy's stream";
}

// Modes other than 0-2 stop the game with the instruction and the reason (the stop is the
// game's write outside guest memory, which ends the run).
TEST(AdhocStreamBooted, OpeningTheLinksInAnUnknownModeStopsTheGame) {
  testing::internal::CaptureStderr();
  std::string stop;
  try {
    play(10, [](talvok::AdhocStation&, u64) {});
  } catch (const std::exception& e) {
    stop = e.what();
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(stop.find("outside PSP RAM/EDRAM at 0x00000004"), std::string::npos) << stop;
  const std::size_t line = printed.find("[game] script ");
  ASSERT_NE(line, std::string::npos) << printed;
  const std::string text = printed.substr(line, printed.find('\n', line) - line);
  EXPECT_NE(text.find(" group 135 sub 120 at +"), std::string::npos) << text;
  EXPECT_NE(text.find(": link mode outside 0-2"), std::string::npos) << text;
}

// The test station's side of the listen run: it connects to the copy's port and, once the
// copy's frames stop coming (its queue holds what the air could not take), closes the stream.
struct ConnectingPeer {
  i32 stream = 0;
  bool connected = false;
  u64 connected_at = 0;
  std::size_t got = 0;
  bool closed = false;

  void step(talvok::AdhocStation& s, u64 ms) {
    if (stream == 0) {
      stream = s.ptp_open(0, talvok::station_mac(0), kGamePort, 5776, 100000, 60);
      if (stream > 0) s.ptp_connect(stream, 6000000);
      return;
    }
    if (!connected) {
      connected = s.ptp_connect(stream, 0) == 0;
      connected_at = ms;
      return;
    }
    std::vector<u8> buffer(4096);
    const u32 n = s.ptp_receive(stream, buffer);
    if (n < 0x80000000u) got += n;
    if (!closed && got >= 2 * 1440 && ms > connected_at + 300) {
      s.ptp_close(stream);
      closed = true;
    }
  }
};

TEST(AdhocStreamBooted, AListeningCopyTakesTheStreamAndLetsTheLinkGoWhenThePeerCloses) {
  ConnectingPeer side;
  const CopyRun run = play(1, [&](talvok::AdhocStation& s, u64 ms) { side.step(s, ms); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 0u) << "links ready with no link open";
  EXPECT_EQ(w.next(), 1u) << "AdhocListenOneToOne";
  EXPECT_EQ(w.next(), 0u) << "own index";
  EXPECT_EQ(w.next(), 2u) << "consoles";
  EXPECT_EQ(w.next(), 0u) << "link kind outside game mode 7";
  EXPECT_EQ(w.next(), 1u) << "link kind in game mode 7";
  EXPECT_EQ(w.next(), 0u) << "sub-mode 2: the alternate index, never set";
  EXPECT_EQ(w.next(), 0u) << "not connected before the accept";
  EXPECT_EQ(w.next(), 1u) << "connected once accepted";
  EXPECT_EQ(w.next(), 1u) << "the peer's address";
  const talvok::AdhocMac mac = talvok::station_mac(1);
  for (const u8 byte : mac) EXPECT_EQ(w.next(), byte);
  w.next();  // the peer's port (the air's own number)
  w.next();
  EXPECT_EQ(w.next(), 0u) << "links ready before the channels";
  EXPECT_EQ(w.next(), 1u) << "links ready after";
  EXPECT_EQ(w.next(), 1u) << "a message to everyone queued";
  EXPECT_EQ(w.next(), 1u) << "a second";
  EXPECT_EQ(w.next(), 0u) << "the full queue refuses the third";
  EXPECT_EQ(w.next(), 2880u) << "the send queue";
  EXPECT_EQ(w.next(), kEndOfPhase);
  EXPECT_EQ(w.next(), 0u) << "the peer's close closed the link";
  EXPECT_EQ(w.next(), 0u) << "the stream's record is free";
  EXPECT_EQ(w.next(), 0u) << "a close is no error";
  EXPECT_GE(side.got, 2880u);
}

// The test station as the lock-step peer: it takes the copy's stream and answers every
// offer of pair n with its own pair n (its samples 2n and 2n + 1: buttons 0x2000 + k, stick x
// 100 + k), echoing the offer's number and giving the same number as its own. The offer of
// pair 20, once the copy has played 40 frames, it meets with an offer of its own and closes at
// once, so that the copy's answer meets the close.
struct LockstepPeer : ListeningEnd {
  static constexpr u32 kClosingPair = 20;
  int offers = 0;
  bool closed = false;

  static void put32(std::vector<u8>& out, u32 v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(v >> (8 * i)));
  }
  static u32 get32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }

  void step(talvok::AdhocStation& s, u64 ms) {
    if (closed || !take(s, ms)) return;
    while (got.size() >= 2 && !closed) {
      const std::size_t length = ((got[0] & 0xF) << 8) | got[1];
      if (got.size() < length + 2) break;
      if ((got[0] >> 4) == 1 && length == 24 && got[4] == 0 && got[5] == 0) answer(s, get32(&got[6]));
      got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(length + 2));
    }
  }

  void answer(talvok::AdhocStation& s, u32 sequence) {
    offers += 1;
    const bool closing = sequence == kClosingPair;
    std::vector<u8> msg = {0, 0, static_cast<u8>(closing ? 0 : 1), 0};
    if (!closing) put32(msg, sequence);
    put32(msg, sequence);
    for (u32 k = 2 * sequence; k < 2 * sequence + 2; ++k) {
      put32(msg, 0x2000 + k);
      msg.insert(msg.end(), {static_cast<u8>(100 + k), 0x80, 0, 0});
    }
    s.ptp_send(stream, frame(1, msg));
    if (!closing) return;
    s.ptp_close(stream);
    closed = true;
  }
};

TEST(AdhocStreamBooted, LockStepFramesHoldBothConsolesSamplesInOrder) {
  LockstepPeer side;
  const CopyRun run = play(2, [&](talvok::AdhocStation& s, u64 ms) { side.step(s, ms); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "no links: every frame is ready";
  EXPECT_EQ(w.next(), 0xFFFFFFFFu) << "and no network frame is given";
  EXPECT_EQ(w.next(), 1u) << "AdhocConnectOneToOne";
  ASSERT_EQ(w.next(), 1u) << "connected";
  EXPECT_EQ(w.next(), 0xFFFFFFFFu) << "links ready: nothing agreed yet";
  EXPECT_EQ(w.next(), 0xFFFFFFFFu) << "a slot whose peer is never known";
  u32 previous_step = 0;
  for (u32 j = 0; j < 40; ++j) {
    ASSERT_EQ(w.next(), 0xA0u) << "agreed frame " << j;
    const u32 step = w.next();
    if (j == 0) {
      EXPECT_GT(step, 3u) << "two samples, the swap, then the promotion";
    } else {
      EXPECT_GT(step, previous_step);
    }
    previous_step = step;
    EXPECT_EQ(w.next(), 0x1000 + j) << "this console's sample " << j;
    EXPECT_EQ(w.next(), 0x2000 + j) << "the peer's sample " << j;
    EXPECT_EQ(w.next(), j & 0xFF);
    EXPECT_EQ(w.next(), 100 + j);
    EXPECT_EQ(w.next(), 1u) << "both slots at the same frame of the pair";
    EXPECT_EQ(w.next(), 0xFFFFFFFFu) << "slot 2 has no peer";
  }
  EXPECT_EQ(w.next(), kEndOfPhase);
  EXPECT_TRUE(side.closed);
  EXPECT_EQ(w.next(), 0u) << "the peer's close closed the link";
  EXPECT_EQ(w.next(), 0u) << "an answer that met the close is no error";
}

// The test station for the worker's run: once the copy's frame is in, one frame back.
struct AnsweringPeer : ListeningEnd {
  bool answered = false;

  void step(talvok::AdhocStation& s, u64 ms) {
    if (!take(s, ms) || answered || got.size() < 7) return;
    s.ptp_send(stream, frame(3, {'a', 'b', 'c'}));
    answered = true;
  }
};

TEST(AdhocStreamBooted, TheWorkerMovesTheDataOfTheSeveralConsoleFormAndEndsItself) {
  AnsweringPeer side;
  const CopyRun run = play(3, [&](talvok::AdhocStation& s, u64 ms) { side.step(s, ms); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "AdhocOpenLinks";
  EXPECT_EQ(w.next(), 2u) << "the several-console kind";
  EXPECT_EQ(w.next(), 1u) << "the worker's send lock";
  EXPECT_EQ(w.next(), 0u) << "the frame no longer polls the data";
  ASSERT_EQ(w.next(), 1u) << "connected through the frame's event poll";
  EXPECT_EQ(w.next(), 1u) << "queued to everyone";
  const std::vector<u32> dispatched = {0xD3, 3, byte_sum({'a', 'b', 'c'})};
  for (const u32 word : dispatched) EXPECT_EQ(w.next(), word) << "dispatched by the worker";
  EXPECT_EQ(w.next(), kEndOfPhase);
  EXPECT_EQ(w.next(), 0u) << "the worker sent the queue";
  EXPECT_EQ(w.next(), 0u) << "the worker has ended";
  EXPECT_EQ(w.next(), 0u) << "and cleared its id";
  EXPECT_EQ(w.next(), 0u) << "the send lock is gone";
  EXPECT_EQ(side.got, frame(3, {'h', 'e', 'l', 'l', 'o'}));
}

}  // namespace

namespace {

// The test station's datagrams: once the copy's queue has come (one datagram, both frames),
// a datagram from its port 2101 (for the copy's record of a station that does not play), then
// to port 2100 a channel-13 frame, a frame and the head of a frame cut off, then a frame alone.
struct DatagramPeer {
  i32 socket = 0, other_socket = 0;
  std::vector<std::vector<u8>> got;
  int sent = 0;

  void step(talvok::AdhocStation& s) {
    if (socket == 0) {
      socket = s.pdp_create(2100, 5776);
      other_socket = s.pdp_create(2101, 5776);
      return;
    }
    talvok::PdpDatagram datagram;
    if (s.pdp_receive(socket, 4096, datagram) < 0x80000000u) got.push_back(datagram.data);
    if (got.empty() || sent == 3) return;
    const talvok::AdhocMac copy = talvok::station_mac(0);
    if (sent == 0) s.pdp_send(other_socket, copy, 2101, frame(2, {'n', 'o'}));
    if (sent == 1) {
      std::vector<u8> bytes = frame(13, pattern(10, 1));
      for (const auto& tail : {frame(2, {'h', 'i'}), frame(3, pattern(100, 1))}) bytes.insert(bytes.end(), tail.begin(), tail.end());
      bytes.resize(bytes.size() - 50);
      s.pdp_send(socket, copy, 2100, bytes);
    }
    if (sent == 2) s.pdp_send(socket, copy, 2100, frame(3, {0x42}));
    sent += 1;
  }
};

TEST(AdhocStreamBooted, DatagramsCarryTheWholeQueueAndDeliverOnlyTheirPeersWholeFrames) {
  DatagramPeer side;
  const CopyRun run = play(4, [&](talvok::AdhocStation& s, u64) { side.step(s); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  const std::vector<std::pair<u32, const char*>> opened = {
      {kNoConnection, "a queue with no record"}, {1, "both records open"}, {2, "two open"},
      {1, "frame polling on"}, {1, "the peer address"}, {1, "as given"}, {0, "channel 12 has no handler slot"},
      {kBadFrame, "1,439 bytes"}, {kBadFrame, "channel 12"}, {4, "a frame queued"}, {5, "a second"}};
  for (const auto& [want, what] : opened) EXPECT_EQ(w.next(), want) << what;
  const std::vector<std::vector<u32>> dispatched = {
      {0xD2, 2, 'h' + 'i'},  // after the channel-13 frame; the cut frame ends with its datagram
      {0xD3, 1, 0x42}};
  for (const auto& want : dispatched) {
    for (const u32 word : want) EXPECT_EQ(w.next(), word);
  }
  EXPECT_EQ(w.next(), kEndOfPhase) << "nothing from the station that does not play";
  const std::vector<std::pair<u32, const char*>> closing = {
      {0, "the queue sent"}, {1, "the other record"}, {4, "keeps its peer"}, {1, "the worker's start"},
      {1, "a worker"}, {0, "frame polling off"}, {0, "the worker ended"}, {0, "its lock deleted"},
      {0, "no record open"}, {0, "the record free"}, {1, "the links' sockets opened"}, {2, "link kind 2"},
      {1, "link 0's record"}, {1, "held by the link"}, {2101, "on the pair's port"}, {1, "sent to every link"},
      {1, "closed"}, {0, "the link forgets it"}, {0, "no record open"}};
  for (const auto& [want, what] : closing) EXPECT_EQ(w.next(), want) << what;
  std::vector<u8> queue = frame(2, {'a', 'b'});
  const std::vector<u8> second = frame(3, {'x', 'y', 'z'});
  queue.insert(queue.end(), second.begin(), second.end());
  ASSERT_FALSE(side.got.empty());
  EXPECT_EQ(side.got[0], queue) << "one datagram carries the whole queue";
}

}  // namespace

std::vector<u8> session_words(const std::vector<u32>& words) {
  std::vector<u8> out(words.size() * 4);
  std::memcpy(out.data(), words.data(), out.size());
  return out;
}

// The test station's side of the session run: player 0 of the pair. It answers the copy's
// setup with its own (character 30, colour 2) and the copy's READY with its own.
struct SessionPeer : ListeningEnd {
  std::vector<u8> copy_setup, copy_ready;

  void step(talvok::AdhocStation& s, u64 ms) {
    if (!take(s, ms)) return;
    for (const auto& [channel, payload] : adhoc_frames::channel_frames(got)) {
      if (channel != 0) continue;
      if (payload.size() == 236 && copy_setup.empty()) {
        copy_setup = payload;
        std::vector<u32> w(59, 0);
        w[0] = 4;
        w[3] = 30;
        w[4] = 2;
        for (int i = 0; i < 58; ++i) w[58] += w[i];
        s.ptp_send(stream, frame(0, session_words(w)));
      } else if (payload.size() == 12 && copy_ready.empty()) {
        copy_ready = payload;
        s.ptp_send(stream, frame(0, payload));
      }
    }
  }
};

TEST(AdhocStreamBooted, PairedCopiesTradeSetupsAndStartFromTheSameSeedOnceBothAreReady) {
  SessionPeer side;
  const CopyRun run = play(7, [&](talvok::AdhocStation& s, u64 ms) { side.step(s, ms); });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  Words w{run.words};
  EXPECT_EQ(w.next(), 1u) << "the group joined";
  EXPECT_EQ(w.next(), 1u) << "AdhocConnectOneToOne";
  ASSERT_EQ(w.next(), 1u) << "connected";
  EXPECT_EQ(w.next(), 1u) << "the peer's setup taken";
  EXPECT_EQ(w.next(), 30u) << "player 0's character";
  EXPECT_EQ(w.next(), 2u) << "and colour";
  EXPECT_EQ(w.next(), 1u) << "both ready";
  EXPECT_EQ(w.next(), 1u) << "after waiting for the peer";
  EXPECT_EQ(w.next(), 0u) << "the random generator seeded with 0";

  ASSERT_EQ(side.copy_setup.size(), 236u);
  std::vector<u32> setup(59);
  std::memcpy(setup.data(), side.copy_setup.data(), 236);
  u32 sum = 0;
  for (int i = 0; i < 58; ++i) sum += setup[i];
  EXPECT_EQ(setup[58], sum) << "the setup's sum";
  EXPECT_EQ(setup[0], 4u);
  EXPECT_EQ(setup[2], 1u) << "player 1";
  EXPECT_EQ(setup[3], 21u);
  EXPECT_EQ(setup[4], 1u);
  EXPECT_EQ(setup[51], 0u) << "a guest sends no host settings";
  EXPECT_EQ(side.copy_ready, session_words({8, 0x44414552, 0x59})) << "\"READY\" zero-padded";
}
