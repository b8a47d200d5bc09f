// The several-console game's battle-state messages, recompiled: the state step's periods and
// its senders' refusals read back from the links' send queues, the receive path's store kept
// and taken per kind and player, malformed frames dropped, and the store's semaphore held
// around every access and deleted by the shutdown.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "kelprun/hle.h"
#include "adhoc_battle_words.h"
#include "adhoc_state_sent.h"

namespace {

using namespace adhoc_state;

// Runs the battle-state code in a guest with a chosen number of fighters, own player and links,
// and follows messages both ways. On the sending side a test sets fighter or battle fields, calls
// the step or a sender, and reads the link's stream or datagram queue. On the receiving side it
// delivers frames, checks the received bits, and takes the messages out. A received kind waits
// under bit 4 * kind + player, with event starts and throw outcomes placed differently. The step
// also advances the frame: it moves the send periods on, clears the pending mark and allows the
// next throw outcome.
constexpr u32 kPairEventKind = 4;

// The frames of the run (1 on) on which each kind about each player went out on the stream.
std::map<std::pair<u8, u8>, std::vector<u32>> run_frames(StateGuest& g, u32 frames) {
  // Keyed by kind and player, so a message that was not expected shows up as an extra key.
  std::map<std::pair<u8, u8>, std::vector<u32>> out;
  for (u32 frame = 1; frame <= frames; ++frame) {
    EXPECT_EQ(g.call(symbols::sym_AdhocStateSyncEntry, {}), 1u);
    // The queue is emptied after each step, which is what ties a message to the frame it was sent
    // on. Only link 0 is read.
    for (const Sent& s : messages_in(g.take_queue(kStream, 0))) out[{s.kind, s.player}].push_back(frame);
    EXPECT_TRUE(g.take_queue(kDatagram, 0).empty());
  }
  return out;
}

TEST(AdhocStateStep, TheOwnFighterSendsItsVitalsEveryTenFramesAndItsPositionEveryFifteen) {
  StateGuest g(2, 0, 1);
  const u32 f = g.fighter(0);
  // The record's first word is read from here, so 123 must come back at offset 8, right behind the
  // header.
  g.store(f + 636, 123);
  g.store(f + kPosition + 4, std::bit_cast<u32>(2.5f));
  g.store(f + kFacing, 0x4000);
  // 45 frames hold four vitals periods and three position periods, and frame 30 carries both
  // kinds.
  const auto frames = run_frames(g, 45);
  using Frames = std::vector<u32>;
  EXPECT_EQ(frames.size(), 2u) << "player 1 is another console's human";
  EXPECT_EQ(frames.at({1, 0}), (Frames{10, 20, 30, 40}));
  EXPECT_EQ(frames.at({2, 0}), (Frames{15, 30, 45}));

  g.call(symbols::sym_AdhocStateSyncEntry, {});  // frame 46: none
  EXPECT_TRUE(g.take_queue(kStream, 0).empty());
  // Four more steps lead from frame 46 to frame 50, where only the vitals are due.
  for (u32 i = 0; i < 4; ++i) g.call(symbols::sym_AdhocStateSyncEntry, {});
  const std::vector<Sent> sent = messages_in(g.take_queue(kStream, 0));  // frame 50
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].message.size(), 8u + 48u);
  EXPECT_EQ(word_at(sent[0].message, 8), 123u) << "the vitals record begins with the damage";
  // Frame 60 is a multiple of both 10 and 15, so both messages leave together, the vitals first.
  for (int i = 0; i < 10; ++i) g.call(symbols::sym_AdhocStateSyncEntry, {});
  const std::vector<Sent> at60 = messages_in(g.take_queue(kStream, 0));
  ASSERT_EQ(at60.size(), 2u);
  ASSERT_EQ(at60[1].message.size(), 8u + 16u);
  // Offset 12 is the 8-byte header plus 4, the second coordinate. The facing follows the three
  // coordinates at 8 + 12 = 20.
  EXPECT_EQ(word_at(at60[1].message, 12), std::bit_cast<u32>(2.5f));
  EXPECT_EQ(word_at(at60[1].message, 20), 0x4000u);
}

TEST(AdhocStateStep, TheRoomsFirstConsoleAlsoSendsTheComputersFighters) {
  struct Case {
    const char* name;
    u32 own;
    std::set<u8> players;
  };
  const Case cases[] = {{"first console: its own and the computer's", 0, {0, 2}},
                        {"a guest: its own only", 1, {1}}};
  for (const Case& c : cases) {
    StateGuest g(3, c.own, 1);
    // The controller value is what makes fighter 2 the computer's. The first console then speaks
    // for it as well, and a guest does not.
    g.store(g.fighter(2) + kController, 33);
    std::set<u8> players;
    // Ten frames are enough, since the vitals fall due on the tenth.
    for (const auto& [kind_player, frames] : run_frames(g, 10)) players.insert(kind_player.second);
    EXPECT_EQ(players, c.players) << c.name;
  }
}

// The header names linked fighters by slot, here the target 3 in byte 3 and the hold link 1 in
// byte 5.
TEST(AdhocStateStep, AChangedLinkByteSendsTheHeaderOnceOverTheDatagrams) {
  StateGuest g(4, 0, 2);
  const u32 f = g.fighter(0);
  g.store(f + kState, 0x200000);
  g.store(f + kTarget, g.fighter(3));
  g.store(f + kHoldLink, g.fighter(1));
  g.store_byte(f + kEventByte, 1);
  g.call(symbols::sym_AdhocStateSyncEntry, {});
  // The same header goes out on both links, so each queue has to hold its own copy.
  for (u32 link = 0; link < 2; ++link) {
    const std::vector<Sent> sent = messages_in(g.take_queue(kDatagram, link));
    ASSERT_EQ(sent.size(), 1u) << "link " << link;
    EXPECT_EQ(sent[0].message, (Bytes{0, 0, 1, 3, 0xFF, 1, 0xFF, 0xFF}));
  }
  // The step clears the byte after sending, which is why the second step has nothing to send.
  EXPECT_EQ(g.byte(f + kEventByte), 0u);
  g.call(symbols::sym_AdhocStateSyncEntry, {});
  EXPECT_TRUE(g.take_queue(kDatagram, 0).empty());
}

TEST(AdhocStateStep, PausedOrWithoutReadyLinksNothingIsSentAndThePeriodsRestart) {
  StateGuest paused(1, 0, 1);
  paused.store(symbols::sym_GamePause, 15);
  // 30 steps would otherwise cover three vitals and two position messages. The step still answers
  // 1 while paused, unlike the case without links.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(paused.call(symbols::sym_AdhocStateSyncEntry, {}), 1u);
  EXPECT_TRUE(paused.take_queue(kStream, 0).empty());

  StateGuest alone(1, 0, 0);
  // The periods are put partway through by hand, so the zeros read afterwards show that the step
  // reset them.
  alone.store(alone.store_address(kVitalsPeriod), 7);
  alone.store(alone.store_address(kPositionPeriod), 9);
  EXPECT_EQ(alone.call(symbols::sym_AdhocStateSyncEntry, {}), 0u);
  EXPECT_EQ(alone.store_field(kVitalsPeriod), 0u);
  EXPECT_EQ(alone.store_field(kPositionPeriod), 0u);
}

TEST(AdhocStateLinks, TheBattleStateChannelGoesOnBothTransportsWithSeveralConsolesOrInTheAlternateSubMode) {
  struct Case {
    const char* name;
    u32 kind, sub_mode;
    bool installed;
  };
  const Case cases[] = {{"several consoles", 2, 0, true},
                        {"one to one", 1, 0, false},
                        {"one to one in sub-mode 2", 1, 2, true}};
  // Link 0's channel-2 handler words: its stream's port record and its datagram record.
  const u32 stream_handler = symbols::sym_GamePtp + 16, datagram_handler = symbols::sym_GamePdp + 16;
  for (const Case& c : cases) {
    StateGuest g(2, 0, 1);
    // Both handler words are cleared first, so a nonzero word afterwards can only come from the
    // install call.
    g.store(stream_handler, 0);
    g.store(datagram_handler, 0);
    g.store(symbols::sym_GameAdhocLink + 4, c.kind);
    g.store(g.battle(16), c.sub_mode);
    g.call(symbols::sym_AdhocInstallChannels, {});
    EXPECT_EQ(g.load(stream_handler) != 0, c.installed) << c.name;
    EXPECT_EQ(g.load(datagram_handler) != 0, c.installed) << c.name;
  }
}

TEST(AdhocStateStore, EachKindWaitsUnderItsPlayersBitsUntilTaken) {
  struct Take {
    u32 player, kind, taken;
  };
  struct Case {
    const char* name;
    std::vector<Bytes> messages;
    u32 received;
    std::vector<Take> takes;
  };
  // Bytes 8 and 9, right after the header, name the two players of a throw outcome. The received
  // bits come from these and not from the player in the header.
  Bytes outcome13 = message(4, 0), outcome02 = message(4, 0, 9), outcome23 = message(4, 0);
  outcome13[8] = 1, outcome13[9] = 3;
  outcome02[8] = 0, outcome02[9] = 2;
  outcome23[8] = 2, outcome23[9] = 3;
  const Case cases[] = {
      {"a throw outcome about players 1 and 3: each takes it once", {outcome13}, 1u << 17 | 1u << 19,
       {{1, 4, 1}, {1, 4, 0}, {0, 4, 0}, {3, 4, 1}, {3, 4, 0}}},
      {"an event start about player 2 waits under bit 20: any player takes it", {message(5, 2)}, 1u << 20,
       {{0, 5, 1}, {2, 5, 0}}},
      {"vitals about player 1 also renew its links header", {message(1, 1)}, 1u << 5 | 1u << 1,
       {{1, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
      {"a links header alone", {message(0, 3)}, 1u << 3, {{3, 0, 1}, {2, 0, 0}}},
      {"a second outcome while the first waits is dropped", {outcome02, outcome23}, 1u << 16 | 1u << 18,
       {{3, 4, 0}, {0, 4, 1}}},
      {"a press log about player 2", {message(6, 2)}, 1u << 26 | 1u << 2, {{2, 6, 1}}},
      {"a held fighter's record about player 3", {message(7, 3)}, 1u << 31, {{3, 7, 1}}},
  };
  // For a throw outcome about players 1 and 3 the bits are 4 * 4 + 1 = 17 and 4 * 4 + 3 = 19. An
  // event start is kept under bit 20 whichever player it is about, so the first take by any player
  // uses it up.
  for (const Case& c : cases) {
    // Each case runs over both transports, because the store is expected to treat them alike.
    for (const Air air : {kStream, kDatagram}) {
      StateGuest g(4, 0, 1);
      for (const Bytes& m : c.messages) g.deliver(air, 0, m);
      EXPECT_EQ(g.store_field(kReceived), c.received) << c.name;
      // The takes run in order on one guest, so a repeated entry checks that the first take
      // cleared the bit.
      for (const Take& t : c.takes) EXPECT_EQ(g.take(t.player, t.kind), t.taken) << c.name << ": " << t.player;
    }
  }
  // What the take copies: the payload, or the header for kind 0; the first outcome stays.
  StateGuest g(4, 0, 1);
  g.deliver(kDatagram, 0, outcome02);
  g.deliver(kDatagram, 0, outcome23);
  ASSERT_EQ(g.take(2, 4, kScratch + 0x1000), 1u);
  // The payload without its 8-byte header: 28 bytes, still those of the first outcome although a
  // second one arrived.
  EXPECT_EQ(g.bytes(kScratch + 0x1000, 28), Bytes(outcome02.begin() + 8, outcome02.end()));
  const Bytes vitals = message(1, 2, 40);
  g.deliver(kStream, 0, vitals);
  ASSERT_EQ(g.take(2, 0, kScratch + 0x1000), 1u);
  // Vitals keep their header as well, so a kind 0 take gives the first 8 bytes of the vitals
  // message.
  EXPECT_EQ(g.bytes(kScratch + 0x1000, 8), Bytes(vitals.begin(), vitals.begin() + 8));
}

TEST(AdhocStateStore, FramesOfTheWrongLengthKindOrPlayersAreDropped) {
  struct Case {
    const char* name;
    Bytes frame;
  };
  Bytes short_vitals = message(1, 1), long_action = message(3, 1), outcome = message(4, 0), no_fighter = message(2, 3);
  // One byte too few here and one too many below: a frame's length has to match its kind exactly.
  short_vitals.pop_back();
  long_action.push_back(0);
  outcome[8] = 1, outcome[9] = 4;
  // Made as a valid kind 7 message whose first byte is then changed, leaving the kind as the
  // altered part.
  Bytes kind8 = message(7, 1);
  kind8[0] = 8;
  const Case cases[] = {{"vitals a byte short", short_vitals},
                        {"an action a byte long", long_action},
                        {"kind 8", kind8},
                        {"an outcome naming player 4", outcome},
                        {"about player 4", message(2, 4)},
                        {"about a player without a fighter", no_fighter},
                        {"a header cut short", Bytes{1, 1, 0}}};
  for (const Case& c : cases) {
    for (const Air air : {kStream, kDatagram}) {
      // Three fighters, so player 3 is a possible number with no fighter behind it, while player 4
      // is beyond the range.
      StateGuest g(3, 0, 1);
      g.deliver(air, 0, c.frame);
      EXPECT_EQ(g.store_field(kReceived), 0u) << c.name;
      // A dropped frame must not raise the pending mark either, or a caller would look for a
      // message that is not there.
      EXPECT_EQ(g.store_field(kPending), 0u) << c.name;
    }
  }
}

TEST(AdhocStateStore, ADatagramsChannel13FrameIsDroppedAndTheFramesAfterItKept) {
  // Three frames in one datagram, with the unwanted one in the middle. Had it been stored, bit 2
  // would be set; bits 1 and 31 show that reading went on past it.
  StateGuest g(4, 0, 1);
  Bytes datagram = StateGuest::frame(2, message(0, 1));
  const Bytes stray = StateGuest::frame(13, message(0, 2));
  datagram.insert(datagram.end(), stray.begin(), stray.end());
  const Bytes last = StateGuest::frame(2, message(7, 3));
  datagram.insert(datagram.end(), last.begin(), last.end());
  // The joined bytes go to the datagram function itself, as the splitting into frames is what is
  // being tested.
  g.call(symbols::sym_adhoc_state_datagram, {0, g.put(0, datagram), static_cast<u32>(datagram.size())});
  EXPECT_EQ(g.store_field(kReceived), 1u << 1 | 1u << 31);
}

TEST(AdhocStateStore, TakesAndTestsAnswerOnlyInTheSeveralConsoleGame) {
  StateGuest g(2, 0, 1);
  g.deliver(kStream, 0, message(3, 1));
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateKind, {3}), 1u);
  // `kNone` as the player asks whether the kind waits for anyone. With a player number the
  // question is about that player's bit.
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateMsg, {kNone, 3}), 1u);
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateMsg, {0, 3}), 0u);
  g.store(g.battle(12), 1);  // another game mode
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateKind, {3}), 0u);
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateMsg, {1, 3}), 0u);
  // The take is refused without using up the message, so it can still be taken once the mode is 7
  // again.
  EXPECT_EQ(g.take(1, 3), 0u);
  g.store(g.battle(12), 7);
  EXPECT_EQ(g.take(1, 3), 1u);
  // Pending lasts until the next step finds every player's message taken.
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateKind, {3}), 1u);
  g.call(symbols::sym_AdhocStateSyncEntry, {});
  EXPECT_EQ(g.call(symbols::sym_AdhocHasStateKind, {3}), 0u);
}

TEST(AdhocStateStore, ClearingEventStartsOrPressLogsDropsThemForEveryPlayer) {
  for (const u32 kind : {5u, 6u}) {
    StateGuest g(4, 0, 1);
    g.deliver(kDatagram, 0, message(static_cast<u8>(kind), 2));
    g.deliver(kDatagram, 0, message(3, 1));
    g.call(symbols::sym_AdhocClearStateMsg, {kind});
    // The four bits of one kind: 0x00F00000 for kind 5 and 0x0F000000 for kind 6.
    EXPECT_EQ(g.store_field(kReceived) & (0xFu << (4 * kind)), 0u) << kind;
    // Bit 4 * 3 + 1 = 13 belongs to the action message about player 1.
    EXPECT_NE(g.store_field(kReceived) & (1u << 13), 0u) << "other kinds stay";
    // The stored payload is zeroed along with the bits.
    EXPECT_EQ(g.bytes(g.store_address(kind == 5 ? kEventStart : kPressLog), kPayloadBytes[kind]),
              Bytes(kPayloadBytes[kind], 0));
  }
}

// An event start that waits, or a paired event of kind 1 or 2, holds back both the position and
// the action. The two rule flags hold back the position alone.
TEST(AdhocStateSenders, RefuseWhileTheRulesHoldThem) {
  struct Case {
    const char* name;
    bool event_start_waits;
    u32 round_flags, pair_kind;
    bool position_sent, action_sent;
  };
  const Case cases[] = {{"free", false, 0, 0, true, true},
                        {"a peer's event start waits", true, 0, 0, false, false},
                        {"rule flag 0x4 holds the position", false, 0x4, 0, false, true},
                        {"rule flag 0x8 holds the position", false, 0x8, 0, false, true},
                        {"a paired event of kind 1", false, 0, 1, false, false},
                        {"a paired event of kind 2", false, 0, 2, false, false},
                        {"a clash (kind 7) does not hold them", false, 0, 7, true, true}};
  for (const Case& c : cases) {
    StateGuest g(2, 0, 1);
    if (c.event_start_waits) g.deliver(kDatagram, 0, message(5, 1));
    g.store(g.battle(kRoundFlags), c.round_flags);
    g.store(symbols::sym_GameEventBlock + kPairEventKind, c.pair_kind);
    const u32 record = g.put(0x100, Bytes(16, 7));
    EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg2, {1, record}), c.position_sent ? 1u : 0u) << c.name;
    EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg3, {1, record}), c.action_sent ? 1u : 0u) << c.name;
    // The queue is counted as well as the answers, so a sender that answers 0 but still queues a
    // message would fail.
    EXPECT_EQ(messages_in(g.take_queue(kStream, 0)).size(), (c.position_sent ? 1u : 0u) + (c.action_sent ? 1u : 0u))
        << c.name;
  }
  StateGuest g(2, 0, 1);
  const u32 record = g.put(0x100, Bytes(16, 7));
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg2, {3, record}), 0u) << "no fighter of player 3";
  // A null record makes the sender answer 0, although player 1 has a fighter.
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg3, {1, 0}), 0u) << "no record";
}

// A hit that starts a paired event tells the peers: kind 5 over the datagrams, about the own
// fighter, with the event kind and the two slots; a guest console takes the same record. Only
// in the several-console game.
TEST(AdhocStateSenders, AnEventStartGoesToThePeersWithItsKindAndSlots) {
  // Both values have to fit for a message to go out: game mode 7 and link kind 2. The last two
  // cases each change one of them.
  constexpr u32 kGameMode = 12, kLinkKind = 4, kSlotWord = 0;
  struct Case {
    const char* name;
    u32 game_mode, link_kind;
    bool sent;
  };
  const Case cases[] = {{"several consoles", 7, 2, true}, {"one to one", 7, 1, false}, {"not wireless", 0, 2, false}};
  for (const Case& c : cases) {
    StateGuest host(2, 0, 1);
    host.store(host.battle(kGameMode), c.game_mode);
    host.store(symbols::sym_GameAdhocLink + kLinkKind, c.link_kind);
    // The fighters are passed in reverse slot order. The header names the own player 0 all the
    // same, so it does not follow the first argument.
    const u32 first = host.fighter(1), second = host.fighter(0);
    host.call(symbols::sym_BtlSendEventStart, {2, first, second});
    const std::vector<Sent> sent = messages_in(host.take_queue(kDatagram, 0));
    EXPECT_TRUE(host.take_queue(kStream, 0).empty()) << c.name;
    if (!c.sent) {
      EXPECT_TRUE(sent.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.name;
    const Bytes& m = sent[0].message;
    ASSERT_EQ(m.size(), 8u + 12u);
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 8), (Bytes{5, 0, 0, 0, 0, 0, 0, 0})) << "about the own fighter";
    Bytes record(12, 0);
    record[0] = 2;
    record[1] = static_cast<u8>(host.load(first + kSlotWord));
    record[2] = static_cast<u8>(host.load(second + kSlotWord));
    EXPECT_EQ(Bytes(m.begin() + 8, m.end()), record);
    // If the two slots were equal, a sender that swapped them would go unnoticed.
    EXPECT_NE(record[1], record[2]);

    StateGuest guest(2, 1, 1);
    // The guest gets the very bytes the host queued, so both ends are held to one layout.
    guest.deliver(kDatagram, 0, m);
    ASSERT_EQ(guest.call(symbols::sym_AdhocTakeStateMsg5, {0, kScratch + 0x200}), 1u);
    EXPECT_EQ(guest.bytes(kScratch + 0x200, 12), record) << "the guest's record";
  }
}

TEST(AdhocStateSenders, AThrowOutcomeGoesOnceAFrameWithItsPlayersInItsFirstTwoBytes) {
  StateGuest g(2, 1, 1);
  // The game's record: thrower, thrown, both actions, the position and the facing, in words.
  const u32 words[8] = {1, 0, 51, 52, std::bit_cast<u32>(1.0f), std::bit_cast<u32>(2.0f), std::bit_cast<u32>(3.0f),
                        0x8000};
  for (u32 i = 0; i < 8; ++i) g.store(kScratch + 0x100 + 4 * i, words[i]);
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg4, {kScratch + 0x100}), 1u);
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg4, {kScratch + 0x100}), 0u) << "twice in a frame";
  const std::vector<Sent> sent = messages_in(g.take_queue(kDatagram, 0));
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].message.size(), 8u + 28u);
  EXPECT_EQ(Bytes(sent[0].message.begin(), sent[0].message.begin() + 3), (Bytes{4, 1, 0})) << "about the own fighter";
  EXPECT_EQ(Bytes(sent[0].message.begin() + 8, sent[0].message.begin() + 12), (Bytes{1, 0, 0, 0}));
  // Offset 12 is the header's 8 bytes plus the 4 that hold the players. The facing, the last word,
  // is at 8 + 24 = 32.
  EXPECT_EQ(word_at(sent[0].message, 12), 51u);
  EXPECT_EQ(word_at(sent[0].message, 32), 0x8000u);

  // Received, it is the game's record again.
  g.deliver(kDatagram, 0, sent[0].message);
  ASSERT_EQ(g.call(symbols::sym_AdhocTakeStateMsg4, {0, kScratch + 0x200}), 1u);
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(g.load(kScratch + 0x200 + 4 * i), words[i]) << i;

  // The step begins a new frame, which lifts the limit of one outcome a frame.
  g.call(symbols::sym_AdhocStateSyncEntry, {});
  g.store(kScratch + 0x104, kNone);  // nobody thrown
  // The refused call does not use up the frame's one outcome, so the corrected record still goes
  // out below.
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg4, {kScratch + 0x100}), 0u);
  g.store(kScratch + 0x104, 0);
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg4, {kScratch + 0x100}), 1u) << "the next frame";
}

TEST(AdhocStateSenders, PressLogsAndHeldRecordsComeBackAsSent) {
  StateGuest g(3, 0, 1);
  // Distinct numbers let the last word of a record be recognised: word 59 is 1059 and word 11 is
  // 1011.
  for (u32 i = 0; i < 60; ++i) g.store(kScratch + 0x100 + 4 * i, 1000 + i);
  // The first argument, 17, travels with the log and comes back separately from the 60 words.
  EXPECT_EQ(g.call(symbols::sym_AdhocSendStateMsg6, {17, kScratch + 0x100}), 1u);
  EXPECT_EQ(g.call(symbols::sym_BattleStateMsg, {2, kScratch + 0x100}), 1u);
  // Player 4 is refused, which leaves two messages in the queue, the press log first.
  EXPECT_EQ(g.call(symbols::sym_BattleStateMsg, {4, kScratch + 0x100}), 0u);
  const std::vector<Sent> sent = messages_in(g.take_queue(kDatagram, 0));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].message.size(), 8u + 48u);
  EXPECT_EQ(Bytes(sent[1].message.begin(), sent[1].message.begin() + 8), (Bytes{7, 2, 0, 0, 0, 0, 0, 0}));
  for (const Sent& s : sent) g.deliver(kDatagram, 0, s.message);
  // The count goes to the first address and the 60 words to the second. They end at 0x404 + 240 =
  // 0x4F4, clear of the buffer used at 0x600.
  ASSERT_EQ(g.call(symbols::sym_AdhocTakeStateMsg6, {kScratch + 0x400, kScratch + 0x404}), 1u);
  EXPECT_EQ(g.load(kScratch + 0x400), 17u);
  EXPECT_EQ(g.load(kScratch + 0x404 + 4 * 59), 1059u);
  EXPECT_EQ(g.call(symbols::sym_AdhocTakeStateMsg6, {kScratch + 0x400, kScratch + 0x404}), 0u);
  EXPECT_EQ(g.take(2, 7, kScratch + 0x600), 1u);
  EXPECT_EQ(g.load(kScratch + 0x600 + 44), 1011u);
}

// The platform's semaphore and closing calls answered here, counted.
struct PlatformCalls {
  int creates = 0, waits = 0, signals = 0;
  std::vector<u32> deleted;
};

// The handlers keep a reference to `calls`, so it has to outlive the guest calls made after this.
// `answer` is captured by copy, because it is local to this function and the handlers run after it
// has returned.
void serve_platform(kelprun::Runtime& runtime, PlatformCalls& calls) {
  using kelprun::AllegrexContext;
  const auto answer = [](AllegrexContext& ctx, u32 value) { ctx.gpr(AllegrexContext::kV0) = value; };
  kelprun::register_hle(runtime, "ThreadManForUser", 0xD6DA4BA1, [&calls, answer](kelprun::Runtime&, AllegrexContext& ctx) {
    // The fixed id 0x55 can be followed from the creation through the store's field to the
    // deletion.
    ++calls.creates;
    answer(ctx, 0x55);
  });
  kelprun::register_hle(runtime, "ThreadManForUser", 0x28B6489C, [&calls, answer](kelprun::Runtime&, AllegrexContext& ctx) {
    calls.deleted.push_back(ctx.gpr(AllegrexContext::kA0));
    answer(ctx, 0);
  });
  kelprun::register_hle(runtime, "ThreadManForUser", 0x6D212BAC, [&calls, answer](kelprun::Runtime&, AllegrexContext& ctx) {
    ++calls.waits;
    answer(ctx, 0);
  });
  kelprun::register_hle(runtime, "ThreadManForUser", 0x3F53E640, [&calls, answer](kelprun::Runtime&, AllegrexContext& ctx) {
    ++calls.signals;
    answer(ctx, 0);
  });
  const std::pair<const char*, u32> closing[] = {
      {"sceNet", 0x281928A9}, {"sceNetAdhoc", 0xA62C6F57}, {"sceNetAdhocctl", 0x9D689E13}, {"sceNetAdhocctl", 0x6402490B}};
  // Network closing calls that the shutdown may reach; answering 0 lets it carry on to the end.
  for (const auto& [module, nid] : closing) {
    kelprun::register_hle(runtime, module, nid, [answer](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0); });
  }
}

TEST(AdhocStateStore, EveryAccessHoldsItsSemaphoreAndTheShutdownDeletesItAndClearsTheStore) {
  StateGuest g(2, 0, 1);
  PlatformCalls calls;
  serve_platform(g.guest().runtime(), calls);
  EXPECT_EQ(g.call(symbols::sym_AdhocStateStoreOpen, {}), 1u);
  EXPECT_EQ(g.call(symbols::sym_AdhocStateStoreOpen, {}), 1u) << "a second open keeps the first semaphore";
  EXPECT_EQ(calls.creates, 1);
  EXPECT_EQ(g.store_field(kSemaphore), 0x55u);
  g.deliver(kStream, 0, message(3, 1));
  g.call(symbols::sym_AdhocHasStateKind, {3});
  g.take(1, 3);
  g.call(symbols::sym_AdhocStateSyncEntry, {});
  // Delivery, test, take and step account for at least one wait apiece. Equal counts of waits and
  // signals then show that the semaphore is given back.
  EXPECT_GE(calls.waits, 4);
  EXPECT_EQ(calls.waits, calls.signals);

  // A message is left waiting so that the store has something for the shutdown to clear.
  g.deliver(kStream, 0, message(2, 1));
  g.call(symbols::sym_AdhocShutdown, {});
  EXPECT_EQ(calls.deleted, (std::vector<u32>{0x55}));
  EXPECT_EQ(g.bytes(g.store_address(0), 708), Bytes(708, 0));
  EXPECT_EQ(g.call(symbols::sym_AdhocGetLinkKind, {}), 0u) << "the links cleared after the store";
}

}  // namespace
