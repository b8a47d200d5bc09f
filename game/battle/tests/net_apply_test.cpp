// The receive side of wireless play through the message store: the link, action, position and
// held-fighter messages waiting for another console's fighter are taken each frame and applied
// only while the fighter's state and the battle let them; a refused message is still used up.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kEventKind = 4;  // in the event block: the running event's kind
constexpr u32 kCharacterWord = 1272;
constexpr u32 kConnect = 7004, kLinked = 7008, kRecovery = 11224;
constexpr u32 kGrabLink = 11384;
constexpr u32 kNetDetail = 11408;
// The one buffer in which send builds its messages, so each send overwrites the header and payload
// words of the one before.
constexpr u32 kMessage = BattleGuest::kScratch;
constexpr u32 kLinkKind = 0, kPositionKind = 2, kActionKind = 3, kThrowKind = 4, kEventStartKind = 5, kHeldKind = 7;
// Two different actions on purpose: receiving the fighter's current action is only noted, while
// receiving another one is requested.
constexpr int32_t kCurrentAction = 5, kNewAction = 30;
using Links = std::array<int8_t, 5>;  // target, hit link, grabber, grab link, holder
// A link byte of -1 names nobody, and the field it stands for is left as it was.
constexpr Links kNoLinks = {-1, -1, -1, -1, -1};

// Player 0 is this console's fighter, player 1 another console's, whose messages are applied;
// a several-console wireless battle with its round running.
struct Wire {
  // g has to be declared before own and peer: members are initialised in declaration order, and
  // both fighters are created by calls on g.
  BattleGuest g;
  u32 own = g.add(0, 0), peer = g.add(1, 1);

  // The starting point of every table row. A row's set function runs after this constructor, so it
  // can override one of these words, such as the mode or the round flags, and leave the other
  // conditions met.
  Wire() {
    g.store(peer + kPlayer, 1);
    g.store(g.battle(kMode), 7);
    g.call(symbols::sym_AdhocSetLinkKind, {2});
    g.call(symbols::sym_AdhocSetSessionForm, {2, 0});
    g.store(g.battle(kRoundFlags), 0x1);
    for (const u32 f : {own, peer}) {
      // All ones reads as -1, which equals no action used here. The +7004 and +7008 rules
      // therefore stay silent until a row stores kCurrentAction there, and a request shows up as a
      // change from -1.
      g.store(f + kConnect, ~0u), g.store(f + kLinked, ~0u), g.store(f + kRequested, ~0u);
    }
    g.store(peer + kAction, kCurrentAction);
    // Neither 0 nor 1, the two values the action path writes, so an untouched byte can be told
    // from a refused action.
    g.guest().runtime().memory.store8(peer + kNetSynced, 0xAA);
  }
  // A message of `kind` from player `from` (1 the peer): the header with its mirror byte and
  // link players, then the payload's words.
  void send(u32 kind, const std::vector<u32>& payload, u32 mirror = 0, const Links& links = kNoLinks, u32 from = 1) {
    // The step through uint8_t stops sign extension. Without it -1 would widen to 0xFFFFFFFF and
    // its ones would spill over the neighbouring bytes of the packed word; with it the value is
    // 0xFF.
    const auto byte = [&links](int i) { return static_cast<u32>(static_cast<uint8_t>(links[i])); };
    // From the low byte up: kind, sending player, mirror byte, first link. A link message from
    // player 1 with mirror 1 and links {0, -1, -1, -1, 0} gives 0x00010100 here and 0x00FFFFFF in
    // the next word.
    g.store(kMessage, kind | from << 8 | mirror << 16 | byte(0) << 24);
    g.store(kMessage + 4, byte(1) | byte(2) << 8 | byte(3) << 16 | byte(4) << 24);
    for (u32 i = 0; i < payload.size(); ++i) g.store(kMessage + 8 + 4 * i, payload[i]);
    // A failed ASSERT leaves only this function, not the calling test, so the checks after a
    // failed send still run and may fail as well.
    ASSERT_EQ(g.call(symbols::sym_AdhocStoreStateMsg, {0, from, kMessage, kind}), 1u) << "kind " << kind;
  }
  // The defaults are the neutral values: flag 0 would clear +564 0x200, and state 0 would clear
  // character-dependent state. With 1 for both, the message changes neither.
  void send_action(int32_t action, int32_t detail = 0, u32 flag = 1, u32 state = 1) {
    send(kActionKind, {static_cast<u32>(action), static_cast<u32>(detail), flag, state});
  }
  void send_position(float x, float y, float z, u32 facing) {
    send(kPositionKind, {bits(x), bits(y), bits(z), facing});
  }
  // Asks for player 1's messages by number, not through the peer's player field, so the answer
  // still refers to the messages sent after a test has changed that field.
  bool waiting(u32 kind) { return g.call(symbols::sym_AdhocHasStateMsg, {1, kind}) != 0; }
  u32 synced() { return g.guest().runtime().memory.load8(peer + kNetSynced); }
  u32 event(u32 offset) { return symbols::sym_GameEventBlock + offset; }
};

// One row describes one condition and what it does to all three receive paths. The link, action
// and position tests walk the same table, so a new row needs a correct expectation for each of
// them.
struct Gate {
  const char* name;
  // Runs on a fresh Wire before the message under test is sent. It may itself send a message of
  // another kind, which is then waiting as well.
  std::function<void(Wire&)> set;
  int32_t received;         // the action message's action
  bool links;               // the link message applied
  // In this table 2 means the action was requested and -1 that it was refused or not served. The
  // third answer, 1 for an action that was only noted, has no row here.
  int32_t action;           // the action's answer
  bool position;            // the position message applied
  // False in just two rows: the companion, whose message stays in the store, and the battle
  // outside wireless play, where nothing is served.
  bool taken = true;        // the action message used up
};

void none(Wire&) {}

// Each rule of the three receive paths, on the fighter standing in action 5.
const std::vector<Gate>& gates() {
  // Built on the first call and then shared by the three tests as const data. The pairs of rows
  // matter: a hosted hold needs both +532 bits, since 0x8000 alone stops nothing and 0x1000000
  // alone stops only the position. Likewise event kinds 1 and 2 block all three paths while kind 8
  // blocks none.
  static const std::vector<Gate> rows = {
      {"a free fighter", none, kNewAction, true, 2, true},
      {"side flag 0x200 stops only the links",
       [](Wire& w) { w.g.store(w.g.battle(kSideFlags), 0x200); }, kNewAction, false, 2, true},
      {"a paired event of kind 1", [](Wire& w) { w.g.store(w.event(kEventKind), 1); }, kNewAction, false, -1, false},
      {"a paired event of kind 2", [](Wire& w) { w.g.store(w.event(kEventKind), 2); }, kNewAction, false, -1, false},
      {"an event of kind 8 is no stop", [](Wire& w) { w.g.store(w.event(kEventKind), 8); }, kNewAction, true, 2, true},
      {"an event start waiting", [](Wire& w) { w.send(kEventStartKind, {1, 0, 0}); }, kNewAction, false, -1, false},
      {"a throw outcome waiting spares the position",
       [](Wire& w) { w.send(kThrowKind, {0x0100, 0, 0, 0, 0, 0, 0}); }, kNewAction, false, -1, true},
      {"a hosted hold (+532 0x8000 and 0x1000000)",
       [](Wire& w) { w.g.store(w.peer + k532, 0x8000 | 0x1000000); }, kNewAction, false, -1, false},
      {"+532 0x8000 alone", [](Wire& w) { w.g.store(w.peer + k532, 0x8000); }, kNewAction, true, 2, true},
      {"+532 0x1000000 alone keeps the position",
       [](Wire& w) { w.g.store(w.peer + k532, 0x1000000); }, kNewAction, true, 2, false},
      {"held by a throw (+532 0x2000000)",
       [](Wire& w) { w.g.store(w.peer + k532, 0x2000000); }, kNewAction, false, -1, false},
      {"in a hit hold (+532 0x100000) keeps the position",
       [](Wire& w) { w.g.store(w.peer + k532, 0x100000); }, kNewAction, true, 2, false},
      {"being held (+560 0x40)", [](Wire& w) { w.g.store(w.peer + k560, 0x40); }, kNewAction, false, -1, true},
      {"in the throw's action (+7004), another received",
       [](Wire& w) { w.g.store(w.peer + kConnect, kCurrentAction); }, kNewAction, false, 2, false},
      {"in the linked action (+7008), the same received",
       [](Wire& w) { w.g.store(w.peer + kLinked, kCurrentAction); }, kCurrentAction, false, -1, false},
      {"an unsynchronised action (0x1000)",
       [](Wire& w) { w.g.store(w.peer + kAction, 0x1000 | kCurrentAction); }, kNewAction, true, -1, true},
      {"before the round runs", [](Wire& w) { w.g.store(w.g.battle(kRoundFlags), 0); }, kNewAction, true, -1, true},
      {"after the round (0x8)", [](Wire& w) { w.g.store(w.g.battle(kRoundFlags), 0x9); }, kNewAction, true, -1, false},
      {"character 77 refuses action 82", [](Wire& w) { w.g.store(w.peer + kCharacter, 77); }, 82, true, -1, true},
      {"character 69 refuses action 83", [](Wire& w) { w.g.store(w.peer + kCharacter, 69); }, 83, true, -1, true},
      {"character 79 takes action 84", [](Wire& w) { w.g.store(w.peer + kCharacter, 79); }, 84, true, 2, true},
      {"character 12 takes action 82", [](Wire& w) { w.g.store(w.peer + kCharacter, 12); }, 82, true, 2, true},
      {"a revival refuses other actions",
       [](Wire& w) { w.g.call(symbols::sym_ChrSetRevival, {w.peer}); }, kNewAction, true, -1, true},
      {"a revival takes action 98", [](Wire& w) { w.g.call(symbols::sym_ChrSetRevival, {w.peer}); }, 98, true, 2, true},
      {"a companion's action is not taken",
       [](Wire& w) { w.g.store(w.peer + kOwner, w.own); }, kNewAction, true, -1, true, false},
      {"outside wireless play nothing is served",
       [](Wire& w) { w.g.store(w.g.battle(kMode), 6); }, kNewAction, false, -1, false, false},
  };
  return rows;
}

TEST(NetApply, TheLinkMessageWaitsForAFreeFighter) {
  for (const Gate& c : gates()) {
    Wire w;
    c.set(w);
    // Names player 0 as target and holder and sets the mirror byte, so an applied message shows in
    // two link fields and in state bit 0x200000.
    w.send(kLinkKind, {}, 1, {0, -1, -1, -1, 0});
    const bool served = w.g.load(w.g.battle(kMode)) == 7;
    // The answer tells that a message was taken, not that it was applied: a refused one also gives
    // 1. Only the row outside wireless play gives 0.
    EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyLinks, {w.peer}), served ? 1u : 0u) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kTarget), c.links ? w.own : 0u) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kHolder), c.links ? w.own : 0u) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kState) & 0x200000, c.links ? 0x200000u : 0u) << c.name;
    // The second call finds the store empty even after a refusal, so a link message that came at a
    // bad moment is not retried on a later frame.
    EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyLinks, {w.peer}), 0u) << c.name << ": nothing waits any more";
  }
}

TEST(NetApply, TheActionMessageIsRequestedOnlyByTheRules) {
  for (const Gate& c : gates()) {
    Wire w;
    c.set(w);
    // Detail 7 is nonzero, so it can be seen whether the detail was written, and it is not -2, the
    // value that requests a current action again.
    w.send_action(c.received, 7);
    EXPECT_EQ(static_cast<int32_t>(w.g.call(symbols::sym_ChrNetApplyAction, {w.peer})), c.action) << c.name;
    // Still waiting only in the companion row. Outside wireless play the message was not taken
    // either, but there the query itself answers that nothing waits.
    EXPECT_EQ(w.waiting(kActionKind), !c.taken && w.g.load(w.g.battle(kMode)) == 7) << c.name;
    const bool requested = c.action == 2;
    EXPECT_EQ(w.g.sload(w.peer + kRequested), requested ? c.received : -1) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kState) & 0x400, requested ? 0x400u : 0u) << c.name;
    // Any positive answer records the action and its detail, whether or not a request follows; a
    // refusal leaves both at 0.
    EXPECT_EQ(w.g.sload(w.peer + kNetAction), c.action > 0 ? c.received : 0) << c.name;
    EXPECT_EQ(w.g.sload(w.peer + kNetDetail), c.action > 0 ? 7 : 0) << c.name;
    // Three outcomes in one byte: 1 after an accepted action, 0 after one that was taken and
    // refused, and the 0xAA from the constructor when no message was taken.
    EXPECT_EQ(w.synced(), c.action > 0 ? 1u : c.taken ? 0u : 0xAAu) << c.name << ": +11401";
  }
}

TEST(NetApply, ThePositionMessageWaitsForAFighterOutOfHoldsAndEvents) {
  for (const Gate& c : gates()) {
    Wire w;
    c.set(w);
    // Sent without an action message, so the height in an applied row is the 2.0 of the message
    // itself.
    w.send_position(1.5f, 2.0f, -0.5f, 0x2000);
    // The answer is 1 in all rows, refused and unserved ones included. Whether the position took
    // effect can only be read from the fighter.
    EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyState, {w.peer}), 1u) << c.name;
    EXPECT_EQ(w.g.real(w.peer + kPosition), c.position ? 1.5f : 0.0f) << c.name;
    EXPECT_EQ(w.g.real(w.peer + kPosition + 4), c.position ? 2.0f : 0.0f) << c.name << ": no action, the message's height";
    EXPECT_EQ(w.g.real(w.peer + kPosition + 8), c.position ? -0.5f : 0.0f) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kFacing), c.position ? 0x2000u : 0u) << c.name;
    EXPECT_FALSE(w.waiting(kPositionKind)) << c.name;
  }
}

TEST(NetApply, ARevivalEndsBeforeItsActionIsTaken) {
  Wire w;
  // The amount given back depends on this: 900 / 3 = 300, stored as -300 in the pending word.
  w.g.store(w.peer + kMaxLife, 900);
  w.g.store(w.peer + kRecovery, 40);
  w.g.call(symbols::sym_ChrSetRevival, {w.peer});
  // A fighter in a revival refuses action 30 but takes 99, and taking it ends the revival: the
  // +564 bit and the recovery word are both cleared in the same call.
  w.send_action(99);
  EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyAction, {w.peer}), 2u);
  EXPECT_EQ(w.g.load(w.peer + k564) & 0x100000, 0u);
  EXPECT_EQ(w.g.load(w.peer + kRecovery), 0u);
  EXPECT_EQ(w.g.sload(w.peer + kPending), -300) << "a third of the life given back";
}

// The height of a received position depends on what became of the action that came with it: landed
// at 0, taken from the message, or left alone.
TEST(NetApply, TheActionsHeightRuleDecidesThePositionsHeight) {
  struct Case {
    const char* name;
    bool action_sent;
    int32_t action, detail;
    float y;
  };
  // The peer stands in action 5. Receiving 5 again is only noted and keeps its height, unless
  // detail -2 turns it into a request. Action 18 is requested too, yet puts the fighter at 0
  // instead of the message's height.
  const Case cases[] = {
      {"requested action 18 lands the fighter", true, 18, 0, 0.0f},
      {"another requested action takes the message's height", true, kNewAction, 0, 2.0f},
      {"the current action only noted keeps the own height", true, kCurrentAction, 0, 0.75f},
      {"detail -2 requests the current action again", true, kCurrentAction, -2, 2.0f},
      {"no action message: the message's height", false, 0, 0, 2.0f},
  };
  for (const Case& c : cases) {
    Wire w;
    // The own height, 0.75, differs from both the 2.0 of the message and the 0 of a landing, so
    // the result shows which of the three was used.
    w.g.storef(w.peer + kPosition + 4, 0.75f);
    if (c.action_sent) w.send_action(c.action, c.detail);
    w.send_position(1.0f, 2.0f, 3.0f, 0x100);
    // One call serves both messages. The action has to be dealt with first, because its outcome
    // decides the height used for the position.
    w.g.call(symbols::sym_ChrNetApplyState, {w.peer});
    EXPECT_EQ(w.g.real(w.peer + kPosition + 4), c.y) << c.name;
    EXPECT_EQ(w.g.real(w.peer + kPosition + 8), 3.0f) << c.name;
  }
}

TEST(NetApply, ANonFinitePositionIsDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const float bad : {nan, inf, -inf}) {
    // Nine combinations: each of the three bad values on each axis, with the other two components
    // finite.
    for (u32 axis = 0; axis < 3; ++axis) {
      Wire w;
      float at[3] = {1.0f, 2.0f, 3.0f};
      at[axis] = bad;
      w.send_position(at[0], at[1], at[2], 0x100);
      w.g.call(symbols::sym_ChrNetApplyState, {w.peer});
      // One bad component drops the whole message. The finite axes are not applied, nor is the
      // facing, but the message is used up all the same.
      for (u32 i = 0; i < 3; ++i) EXPECT_EQ(w.g.real(w.peer + kPosition + 4 * i), 0.0f) << "axis " << axis;
      EXPECT_EQ(w.g.load(w.peer + kFacing), 0u);
      EXPECT_FALSE(w.waiting(kPositionKind));
    }
  }
}

TEST(NetApply, LinksNameFightersByPlayerAndABadPlayerDropsTheMessage) {
  struct Case {
    const char* name;
    u32 mirror, state_before;
    Links links;
    bool applied;
  };
  // Bytes -1 and 0 to 3 are accepted. Players 2 and 3 have no fighter here, so their fields stay 0
  // while the rest of the message, the mirror bit included, still applies. The alternating 0 and 1
  // of the first row would show two neighbouring fields being swapped.
  const Case cases[] = {
      {"each byte its own field", 1, 0, {0, 1, 0, 1, 0}, true},
      {"mirror byte 0 clears the mirror bit", 0, 0x200000, {-1, 0, -1, -1, -1}, true},
      {"a player without a fighter leaves the field", 2, 0, {3, 2, -1, -1, -1}, true},
      {"player byte 4 drops the message", 1, 0, {0, 1, 4, 1, 0}, false},
      {"player byte -2 drops the message", 1, 0, {0, 1, 0, 1, -2}, false},
      {"player byte 127 drops the message", 1, 0, {127, 1, 0, 1, 0}, false},
  };
  // In the order of the link bytes, so index i of the message belongs to field i.
  const u32 fields[5] = {kTarget, kHitLink, kHoldLink, kGrabLink, kHolder};
  for (const Case& c : cases) {
    Wire w;
    w.g.store(w.peer + kState, c.state_before);
    w.send(kLinkKind, {}, c.mirror, c.links);
    EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyLinks, {w.peer}), 1u) << c.name;
    // Any nonzero mirror byte sets the bit, as the row with 2 shows, and 0 clears one set before.
    // A dropped message must leave the state word as it was, even though its mirror byte is 1.
    const u32 mirrored = c.applied ? (c.mirror != 0 ? 0x200000u : 0u) : c.state_before;
    EXPECT_EQ(w.g.load(w.peer + kState), mirrored) << c.name;
    for (int i = 0; i < 5; ++i) {
      const int8_t p = c.links[i];
      const u32 want = c.applied && (p == 0 || p == 1) ? BattleGuest::fighter(static_cast<u32>(p)) : 0u;
      EXPECT_EQ(w.g.load(w.peer + fields[i]), want) << c.name << ": link " << i;
    }
  }
}

TEST(NetApply, AFighterOutsidePlayersZeroToThreeTakesNothing) {
  Wire w;
  w.send(kLinkKind, {}, 1, {0, -1, -1, -1, -1});
  w.send_action(kNewAction);
  w.send_position(1.0f, 2.0f, 3.0f, 0x100);
  // Changed only after the sends, so the three messages lie in the store under player 1 while the
  // fighter claims to be player 4. They must still be there afterwards.
  w.g.store(w.peer + kPlayer, 4);
  EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyLinks, {w.peer}), 0u);
  EXPECT_EQ(static_cast<int32_t>(w.g.call(symbols::sym_ChrNetApplyAction, {w.peer})), -1);
  // Answers 1 although it took nothing; 0 is the answer for a null fighter.
  EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyState, {w.peer}), 1u);
  EXPECT_EQ(w.g.load(w.peer + kTarget), 0u);
  EXPECT_EQ(w.g.real(w.peer + kPosition), 0.0f);
  for (const u32 kind : {kLinkKind, kActionKind, kPositionKind}) EXPECT_TRUE(w.waiting(kind)) << "kind " << kind;
  EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyState, {0}), 0u) << "no fighter";
}

TEST(NetApply, TheActionCarriesTheCharactersOwnState) {
  struct Case {
    const char* name;
    u32 character, flag, state, s564, s560, word1272;
    u32 s564_after, s560_after, word1272_after;
  };
  // The flag byte works for character 1 on +564 0x200. The state word counts only for certain
  // characters: 11, 23, 73 and 81 lose +560 0x20000000, and 25 loses +1272. Only state 0 clears; 1
  // and 2 both keep.
  const Case cases[] = {
      {"flag byte 0 clears +564 0x200", 1, 0, 1, 0x200, 0, 0, 0, 0, 0},
      {"flag byte 1 keeps it", 1, 1, 1, 0x200, 0, 0, 0x200, 0, 0},
      {"character 11: state 0 clears +560 0x20000000", 11, 1, 0, 0, 0x20000000, 0, 0, 0, 0},
      {"character 11: state 1 keeps it", 11, 1, 1, 0, 0x20000000, 0, 0, 0x20000000, 0},
      {"character 23: state 0 clears it", 23, 1, 0, 0, 0x20000000, 0, 0, 0, 0},
      {"character 73: state 0 clears it", 73, 1, 0, 0, 0x20000000, 0, 0, 0, 0},
      {"character 81: state 2 keeps it", 81, 1, 2, 0, 0x20000000, 0, 0, 0x20000000, 0},
      {"character 12: not its rule", 12, 1, 0, 0, 0x20000000, 0, 0, 0x20000000, 0},
      {"character 25: state 0 clears +1272", 25, 1, 0, 0, 0, 6, 0, 0, 0},
      {"character 25: state 1 keeps +1272", 25, 1, 1, 0, 0, 6, 0, 0, 6},
  };
  for (const Case& c : cases) {
    Wire w;
    w.g.store(w.peer + kCharacter, c.character);
    w.g.store(w.peer + k564, c.s564), w.g.store(w.peer + k560, c.s560), w.g.store(w.peer + kCharacterWord, c.word1272);
    // Action 30 differs from the peer's current 5, so each row is answered with 2 and the
    // differences come from the flag, the state and the character alone.
    w.send_action(kNewAction, 0, c.flag, c.state);
    EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyAction, {w.peer}), 2u) << c.name;
    EXPECT_EQ(w.g.load(w.peer + k564), c.s564_after) << c.name;
    EXPECT_EQ(w.g.load(w.peer + k560), c.s560_after) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kCharacterWord), c.word1272_after) << c.name;
  }
}

// The peer holds this console's fighter early in a hold by attack 9: its held-fighter record.
struct HeldGate {
  const char* name;
  // Runs after the test has set up a hold that would be accepted, so it breaks one condition at a
  // time.
  std::function<void(Wire&)> set;
  bool applied;
};

TEST(NetApply, TheHeldRecordAppliesOnlyEarlyInTheSameHold) {
  // Rows that store +532 replace the whole word. They repeat 0x100000 so that the refusal comes
  // from the added bits and not from the hold having ended.
  const HeldGate cases[] = {
      {"in the hold at frame 3", none, true},
      {"after the round", [](Wire& w) { w.g.store(w.g.battle(kRoundFlags), 0x9); }, false},
      {"a paired event of kind 1", [](Wire& w) { w.g.store(w.event(kEventKind), 1); }, false},
      {"a paired event of kind 2", [](Wire& w) { w.g.store(w.event(kEventKind), 2); }, false},
      {"an event start waiting", [](Wire& w) { w.send(kEventStartKind, {1, 0, 0}); }, false},
      {"a hosted hold", [](Wire& w) { w.g.store(w.peer + k532, 0x100000 | 0x8000 | 0x1000000); }, false},
      {"an unsynchronised action", [](Wire& w) { w.g.store(w.peer + kAction, 0x1000 | kCurrentAction); }, false},
      {"held by a throw", [](Wire& w) { w.g.store(w.peer + k532, 0x100000 | 0x2000000); }, false},
      {"in the throw's action", [](Wire& w) { w.g.store(w.peer + kConnect, kCurrentAction); }, false},
      {"in the linked action", [](Wire& w) { w.g.store(w.peer + kLinked, kCurrentAction); }, false},
      {"not in a hold", [](Wire& w) { w.g.store(w.peer + k532, 0); }, false},
      {"four frames into the action", [](Wire& w) { w.g.store(w.peer + kMotionFrame, 4 * 256); }, false},
      {"no grabber", [](Wire& w) { w.g.store(w.peer + kHoldLink, 0); }, false},
      {"another attack of the grabber", [](Wire& w) { w.g.store(w.own + kLanded, 8); }, false},
  };
  for (const HeldGate& c : cases) {
    Wire w;
    w.g.store(w.peer + k532, 0x100000);
    // The motion frame counts in 1/256 of a frame. 3 * 256 + 255 = 1023 is the last accepted
    // value; the row with 4 * 256 = 1024 is one step further and is refused.
    w.g.store(w.peer + kMotionFrame, 3 * 256 + 255);
    w.g.store(w.peer + kHoldLink, w.own);
    w.g.store(w.peer + k548, 0x80000 | 0x1800);
    // The grabber's attack must match the last word of the record. Both are 9 here, and one row
    // changes this side to 8.
    w.g.store(w.own + kLanded, 9);
    c.set(w);
    // Twelve words, 48 bytes, after the header. Index times 4 gives the byte offset in the record:
    // the x at 28, the facing at 40, the attack at 44.
    std::vector<u32> record(12, 0);
    record[0] = 0xFFFFFFFF;          // the reaction word
    record[1] = bits(0.25f);         // the first motion value
    record[7] = bits(-1.5f);         // the position's x
    record[10] = 0x3000;             // the facing
    record[11] = 9;                  // the grabber's attack
    w.send(kHeldKind, record);
    EXPECT_EQ(w.g.call(symbols::sym_ChrNetApplyState, {w.peer}), 1u) << c.name;
    EXPECT_FALSE(w.waiting(kHeldKind)) << c.name << ": used up either way";
    EXPECT_EQ(w.g.real(w.peer + kPosition), c.applied ? -1.5f : 0.0f) << c.name;
    EXPECT_EQ(w.g.load(w.peer + kFacing), c.applied ? 0x3000u : 0u) << c.name;
    // The record's reaction word is all ones, yet bits 11 to 20 (mask 0x001FF800) keep the
    // fighter's own value. With 0x81800 before, the result is 0xFFE007FF | 0x81800 = 0xFFE81FFF.
    EXPECT_EQ(w.g.load(w.peer + k548), c.applied ? (0xFFE007FFu | 0x81800u) : 0x81800u) << c.name;
    EXPECT_EQ(w.g.real(w.peer + kForwardChange), c.applied ? 0.25f : 0.0f) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
