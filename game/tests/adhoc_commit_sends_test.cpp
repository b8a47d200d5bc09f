// The action commit in a several-console game, recompiled: the commit of a fighter this
// console speaks for sends the action message and then the position message on every link's
// stream, read back from the send queues; every refusal sends nothing and still commits; a
// request the peer has not confirmed waits.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "adhoc_battle_words.h"
#include "adhoc_state_sent.h"

namespace {

using namespace adhoc_state;

// Offsets and values are mixed here: kGameMode is an offset into the battle state, and the other
// two are values stored there. The next line likewise pairs the offset kLinkKind with its two
// values.
constexpr u32 kGameMode = 12, kWireless = 7, kStoryMode = 6;
constexpr u32 kLinkKind = 4, kSeveralConsoles = 2, kOneToOne = 1;
constexpr u32 kFighterCharacter = 16, kAction = 1512, kCommitted = 1516, kRequested = 1524, kNetDetail = 11408;
constexpr u32 k560 = 560, k564 = 564, kFighterHeld = 7032, kSynced = 11401, kPeerAction = 11404;
// Bits of the fighter's state word, whereas kEventStartBit below is a bit number and has to be
// shifted before use.
constexpr u32 kRequest = 0x400, kCompanion = 0x8, kMirrored = 0x200000;
constexpr u32 kEventStartBit = 5;

// A request for the action on the player's fighter, committed once.
u32 commit_request(StateGuest& g, u32 player, u32 action) {
  const u32 f = g.fighter(player);
  // The request bit is added to the word already there, so a companion or mirrored bit set by the
  // test survives. The call returns 1 for a commit and 0 when the request waits.
  g.store(f + kState, g.load(f + kState) | kRequest);
  g.store(f + kRequested, action);
  return g.call(symbols::sym_ChrCommitAction, {f});
}

// Least significant byte first, as the messages carry their words: le(18) is 18, 0, 0, 0.
Bytes le(u32 word) {
  return {static_cast<u8>(word), static_cast<u8>(word >> 8), static_cast<u8>(word >> 16), static_cast<u8>(word >> 24)};
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(CommitSends, TheActionThenThePositionOnEveryLink) {
  StateGuest g(2, 0, 2);
  const u32 f = g.fighter(0), other = g.fighter(1);
  g.store(f + kFighterCharacter, 11);
  g.store(f + kState, kMirrored);
  g.store(f + kTarget, other);
  g.store(f + k560, 0x20000000);  // character 11's state byte
  g.store(f + k564, 0x200);       // the flag byte
  g.store(f + kFighterHeld, 0x8);        // action 18 with up: detail 1
  // These three coordinates have exact binary forms, so the expected bytes can be compared without
  // tolerance; 1.25 is 0x3FA00000, sent as 00 00 A0 3F.
  g.store(f + kPosition, std::bit_cast<u32>(1.25f));
  g.store(f + kPosition + 4, std::bit_cast<u32>(0.5f));
  g.store(f + kPosition + 8, std::bit_cast<u32>(-2.0f));
  g.store(f + kFacing, 0x4000);
  ASSERT_EQ(commit_request(g, 0, 18), 1u);
  EXPECT_EQ(g.load(f + kNetDetail), 1u);
  // Together with the two bytes for message kind and player this makes an 8-byte header, which is
  // why the next test reads the action word at offset 8.
  const Bytes header_tail = {1, 1, 0xFF, 0xFF, 0xFF, 0xFF};  // mirrored, target player 1, no other links
  const Bytes action = joined({{3, 0}, header_tail, le(18), le(1), {1, 0, 0, 0}, {1, 0, 0, 0}});
  const Bytes position = joined({{2, 0}, header_tail, le(std::bit_cast<u32>(1.25f)), le(std::bit_cast<u32>(0.5f)),
                                 le(std::bit_cast<u32>(-2.0f)), le(0x4000)});
  // Both links are read, so a message sent on the first alone would fail. Comparing by index fixes
  // the order, action before position, and the empty datagram queue shows that nothing went out
  // the other way.
  for (u32 link = 0; link < 2; ++link) {
    const std::vector<Sent> sent = messages_in(g.take_queue(kStream, link));
    ASSERT_EQ(sent.size(), 2u) << "link " << link;
    EXPECT_EQ(sent[0].message, action) << "link " << link;
    EXPECT_EQ(sent[1].message, position) << "link " << link;
    EXPECT_TRUE(g.take_queue(kDatagram, link).empty()) << "link " << link;
  }
}

TEST(CommitSends, OnlyTheFightersThisConsoleSpeaksForAndOnlySentActions) {
  struct Case {
    // `own` is the player of this console and `player` the one whose fighter commits; they differ
    // where the case concerns somebody else's fighter. In these cases controller 33 stands for the
    // computer and 0 for a human.
    const char* name;
    u32 own, player, controller, action, state, round_flags, mode, link_kind;
    bool sent;
  };
  // Cases come in contrasting pairs, so that a refusal is tied to its cause. Action 0xFFF is sent
  // while 0x1005 is not, and round flag 0x1 still sends while 0x4 and 0x8 do not, so a check for
  // any non-zero flag word would fail here.
  const Case cases[] = {
      {"the first console's own fighter", 0, 0, 0, 40, 0, 0, kWireless, kSeveralConsoles, true},
      {"another console's human on the first console", 0, 1, 0, 40, 0, 0, kWireless, kSeveralConsoles, false},
      {"the computer's fighter on the first console", 0, 1, 33, 40, 0, 0, kWireless, kSeveralConsoles, true},
      {"the computer's fighter on a guest", 1, 0, 33, 40, 0, 0, kWireless, kSeveralConsoles, false},
      {"a guest's own fighter", 1, 1, 0, 40, 0, 0, kWireless, kSeveralConsoles, true},
      {"action 129", 0, 0, 0, 129, 0, 0, kWireless, kSeveralConsoles, false},
      {"action 401", 0, 0, 0, 401, 0, 0, kWireless, kSeveralConsoles, false},
      {"an action with bit 0x1000", 0, 0, 0, 0x1005, 0, 0, kWireless, kSeveralConsoles, false},
      {"action 0x1000 less one", 0, 0, 0, 0xFFF, 0, 0, kWireless, kSeveralConsoles, true},
      {"a companion", 0, 0, 0, 40, kCompanion, 0, kWireless, kSeveralConsoles, false},
      {"round flag 0x4", 0, 0, 0, 40, 0, 0x4, kWireless, kSeveralConsoles, false},
      {"round flag 0x8", 0, 0, 0, 40, 0, 0x8, kWireless, kSeveralConsoles, false},
      {"round flag 0x1", 0, 0, 0, 40, 0, 0x1, kWireless, kSeveralConsoles, true},
      {"not a wireless battle", 0, 0, 0, 40, 0, 0, kStoryMode, kSeveralConsoles, false},
      {"a one-to-one link", 0, 0, 0, 40, 0, 0, kWireless, kOneToOne, false},
  };
  for (const Case& c : cases) {
    // A fresh guest per case keeps queued messages and state words from leaking into the next one.
    StateGuest g(2, c.own, 1);
    const u32 f = g.fighter(c.player);
    g.store(f + kController, c.controller);
    g.store(f + kState, c.state);
    g.store(g.battle(kRoundFlags), c.round_flags);
    g.store(g.battle(kGameMode), c.mode);
    g.store(symbols::sym_GameAdhocLink + kLinkKind, c.link_kind);
    // Checked for unsent cases too: without it, a commit that failed outright would look the same
    // as one that was correctly kept off the link.
    EXPECT_EQ(commit_request(g, c.player, c.action), 1u) << c.name << ": the commit itself happens";
    EXPECT_EQ(g.load(f + kAction), c.action) << c.name;
    const std::vector<Sent> sent = messages_in(g.take_queue(kStream, 0));
    // This has to be an assertion that ends the test, since the lines below index both messages.
    ASSERT_EQ(sent.size(), c.sent ? 2u : 0u) << c.name;
    if (!c.sent) continue;
    EXPECT_EQ(sent[0].kind, 3u) << c.name;
    EXPECT_EQ(sent[0].player, c.player) << c.name;
    EXPECT_EQ(word_at(sent[0].message, 8), c.action) << c.name;
    EXPECT_EQ(sent[1].kind, 2u) << c.name;
  }
}

TEST(CommitSends, ARequestThePeerHasNotConfirmedWaits) {
  struct Case {
    const char* name;
    u32 peer_action, state, pair_event, current, synced, mode;
    bool event_start_waiting, waits;
  };
  // Only the first case waits. Each later one changes a single condition from it and must commit,
  // which shows that all of them are needed for the wait. The requested action is 40, so a peer
  // action of 7 differs and 40 confirms it.
  const Case cases[] = {
      {"the peer's action differs", 7, 0, 0, 5, 1, kWireless, false, true},
      {"the peer sent this action", 40, 0, 0, 5, 1, kWireless, false, false},
      {"not synchronised", 7, 0, 0, 5, 0, kWireless, false, false},
      {"a companion", 7, kCompanion, 0, 5, 1, kWireless, false, false},
      {"a paired event runs", 7, 0, 3, 5, 1, kWireless, false, false},
      {"an event start waits", 7, 0, 0, 5, 1, kWireless, true, false},
      {"the current action is 0", 7, 0, 0, 0, 1, kWireless, false, false},
      {"not a wireless battle", 7, 0, 0, 5, 1, kStoryMode, false, false},
  };
  constexpr u32 kPairEventKind = 4;
  for (const Case& c : cases) {
    StateGuest g(2, 0, 1);
    const u32 f = g.fighter(0);
    g.store(g.battle(kGameMode), c.mode);
    // Both action words start equal, so the request made below is the only pending change.
    g.store(f + kAction, c.current);
    g.store(f + kCommitted, c.current);
    g.store(f + kState, c.state);
    g.store_byte(f + kSynced, static_cast<u8>(c.synced));
    g.store(f + kPeerAction, c.peer_action);
    g.store(symbols::sym_GameEventBlock + kPairEventKind, c.pair_event);
    // Sets bit 5, the value 0x20, in the pending word before the commit is tried.
    if (c.event_start_waiting) g.store(g.store_address(kPending), 1u << kEventStartBit);
    // A waiting request must leave everything ready for another try: result 0, the old action
    // still in place and the request bit still up. A commit gives 1, action 40 and a cleared bit.
    EXPECT_EQ(commit_request(g, 0, 40), c.waits ? 0u : 1u) << c.name;
    EXPECT_EQ(g.load(f + kAction), c.waits ? c.current : 40u) << c.name;
    EXPECT_EQ(g.load(f + kState) & kRequest, c.waits ? kRequest : 0u) << c.name << ": the request stays pending";
    // The queue is checked only for the waiting case; what a successful commit sends is covered by
    // the tests above.
    if (c.waits) EXPECT_TRUE(g.take_queue(kStream, 0).empty()) << c.name;
  }
}

}  // namespace
