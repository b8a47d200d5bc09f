// The wireless session's messages, recompiled: setups built and read back from the links' send
// queues, judged and taken into the player entries, and the small exchanges (settings, READY,
// choices, values, match options) as the scripts poll them, with malformed messages dropped.
#include <gtest/gtest.h>

#include <cstring>

#include "kelprun/hle.h"
#include "adhoc_battle_words.h"
#include "adhoc_channel_frames.h"
#include "network/fuzz/adhoc_state_calls.h"

namespace {

using namespace adhoc_state;
using kelprun::u16;

// Drives the session's message code in a guest image and checks its answers, its send queues and
// the memory it leaves behind. `Session` prepares a two-player guest, `setup` and `words_bytes`
// build messages, `deliver` hands them to the receive function, and a later poll judges or takes
// what waits. The state lives in guest memory (peer records, stores, player entries, option rows),
// so a test writes its fields before the call that reads them. Among the polls' answers, `kNone`
// reports a closed link, a mismatch or a lapsed countdown, while 0 or `kNotYet` means there is
// nothing to take yet.
constexpr u32 kNotYet = 0xFFFFFFFE;
// 59 words of 4 bytes: words 0 to 57 are content and word 58 is their sum.
constexpr u32 kSetupBytes = 236;
// Player entries, options record and battle state fields.
constexpr u32 kEntryBytes = 440, kEntryCharacter = 8, kForm = 12, kPlayerFlags = 16, kSide = 336, kControl = 340,
              kPairing = 348, kStats = 416;
// `kRows` starts two rows of ten words, 40 bytes a player, so player 1's row begins at 0x20 + 40 =
// 0x48.
constexpr u32 kRows = 0x20, kTimeLimit = 0x1A1C, kSettingsWord = 0x1A20, kSpeed = 0x1A24, kTimeOption = 0x1A34,
              kFlagWord = 0x1A4C, kRuleId = 100, kPairNames = 0x12FC;
// The session stores (`NetStores`) and the session (`NetSession`).
constexpr u32 kHostSettings = 1252, kCountdown = 1504, kMismatches = 44;

Bytes words_bytes(std::initializer_list<u32> words) {
  Bytes out;
  for (const u32 w : words) {
    // Low byte first, whatever the host's byte order: 236 becomes EC 00 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(w >> (8 * i)));
  }
  return out;
}

// The index counts words, not bytes, and nothing checks it against the size, so a caller makes
// sure the message is long enough first. The copy avoids reading through a misaligned pointer.
u32 word_of(const Bytes& bytes, std::size_t index) {
  u32 w = 0;
  std::memcpy(&w, bytes.data() + 4 * index, 4);
  return w;
}

// A guest with two players and a freshly reset session, seen from one console. The tests reach
// guest memory through the public `g` and the address helpers below.
class Session {
 public:
  // `own_index` 0 is the room's host (link 0 listens); `links` peers connected.
  Session(u32 own_index, u32 links, u32 mode_word = 2) : g(2, own_index, links) {
    // The mode word decides which characters and colours a setup may carry. The default of 2
    // refuses character 63, which mode 1 accepts.
    g.call(symbols::sym_AdhocSetModeWord, {mode_word});
    // Player 0's row has to be filled before the reset that follows, because the session's own
    // values are that row as it stood when the session began. Written later, the expectations on
    // `own_row` would not hold.
    for (u32 i = 0; i < 10; ++i) g.store(symbols::sym_GameOptions + kRows + 4 * i, 100 + i);
    g.call(symbols::sym_NetResetSession, {});
  }
  u32 entry(u32 player, u32 field) { return symbols::sym_GamePlayerEntries + kEntryBytes * player + field; }
  u32 options(u32 field) { return symbols::sym_GameOptions + field; }
  u32 stores(u32 field) { return symbols::sym_GameNetStores + field; }
  u32 call(u32 function, std::initializer_list<u32> args = {}) { return g.call(function, args); }
  // Calls the session's receive function directly with the bare payload, so no channel header is
  // involved. Taking the message into the entries is a separate call, which lets a test look at
  // the state between the two.
  void deliver(u32 link, const Bytes& message) {
    g.call(symbols::sym_adhoc_state_session_frame, {link, g.put(0, message), static_cast<u32>(message.size())});
  }
  // The channel-0 messages waiting on the link's stream, emptied.
  std::vector<Bytes> sent(u32 link) {
    std::vector<Bytes> out;
    for (const auto& [channel, payload] : adhoc_frames::channel_frames(g.take_queue(kStream, link))) {
      EXPECT_EQ(channel, 0) << "the session's channel";
      out.push_back(payload);
    }
    return out;
  }
  // Clears the first byte of the link's 40-byte peer record, which is what the polls read as a
  // closed link. No disconnect is run, so data already stored for the link stays where it was.
  void close(u32 link) { g.store_byte(symbols::sym_GameAdhocPeers + 40 * link, 0); }
  // The link's data flag: set when a message is received and cleared when a poll consumes it. For
  // link 1 it is byte 40 + 2 = 42 of the peer records.
  u32 pending(u32 link) { return g.byte(symbols::sym_GameAdhocPeers + 40 * link + 2); }
  std::vector<u32> row(u32 player) {
    std::vector<u32> out;
    // Player 1's value 3, for example, is at 0x20 + 40 + 12 = 0x54 in the options.
    for (u32 i = 0; i < 10; ++i) out.push_back(g.load(options(kRows + 40 * player + 4 * i)));
    return out;
  }

  StateGuest g;
};

// A setup of the type for the player with the character and colour, its sum right.
Bytes setup(u32 type, u32 player, u32 character, u32 colour) {
  // Zero-filled, so words not set here add nothing to the sum. A test that patches a zero word
  // therefore only has to add the new value to word 58.
  std::vector<u32> w(59, 0);
  w[0] = type;
  w[2] = player;
  w[3] = character;
  w[4] = colour;
  w[5] = 0x40000000;
  w[15] = 1;
  // 200 to 209 cannot be confused with the session's own 100 to 109, so a row read back shows
  // which side its values came from.
  for (u32 i = 0; i < 10; ++i) w[38 + i] = 200 + i;
  // Words 53 to 57 land in the player's stats, so `kStats + 8` receives word 55, which is 12.
  for (u32 i = 0; i < 5; ++i) w[53 + i] = 10 + i;
  // The sum stops before its own word. For `setup(4, 0, 12, 1)` it is 0x40000000 + 4 + 12 + 1 + 1
  // + 2045 + 60 = 0x4000084B. It is unsigned, so a larger total would simply wrap.
  for (u32 i = 0; i < 58; ++i) w[58] += w[i];
  Bytes out(kSetupBytes);
  std::memcpy(out.data(), w.data(), kSetupBytes);
  return out;
}

std::vector<u32> own_row() { return {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}; }
std::vector<u32> sent_row() { return {200, 201, 202, 203, 204, 205, 206, 207, 208, 209}; }

// The clock tick the host's setup carries the low word of.
constexpr kelprun::u64 kTick = 0x123456789ABCull;

// Answers the guest's clock call with a fixed tick, so the word taken from it can be compared
// exactly. It has to be registered before the setup is sent.
void serve_clock(kelprun::Runtime& runtime) {
  kelprun::register_hle(runtime, "sceRtc", 0x3F7AD767, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
    const u32 at = ctx.gpr(kelprun::AllegrexContext::kA0);
    // The guest passes an address in its first argument register and expects 64 bits there, low
    // word first: 0x56789ABC, then 0x1234.
    r.memory.store32(at, static_cast<u32>(kTick));
    r.memory.store32(at + 4, static_cast<u32>(kTick >> 32));
    ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
  });
}

TEST(AdhocSessionMsgs, TheHostsSetupCarriesTheEntryTheMatchSettingsAndARightSum) {
  Session s(0, 1);
  serve_clock(s.g.guest().runtime());
  // The values differ from zero so that a field left out of the message shows up as a wrong word.
  s.g.store(s.entry(1, kEntryCharacter), 45);
  s.g.store(s.entry(1, kForm), 2);
  s.g.store(s.entry(1, kSide), 1);
  s.g.store(s.entry(1, kControl), 1);
  s.g.store(s.options(kTimeOption), 3);
  s.g.store(s.options(kTimeLimit), 2);
  s.g.store(s.options(kSpeed), 1);
  s.g.store(s.options(kFlagWord), 1);
  // The arguments are the player and the message type, which come back as words 2 and 0 of the
  // setup.
  s.call(symbols::sym_NetSendSetup, {1, 4});
  const std::vector<Bytes> sent = s.sent(0);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), kSetupBytes);
  // Recomputed from the received words rather than from the entry, so the check holds for whatever
  // else the sender put in the message.
  u32 sum = 0;
  for (u32 i = 0; i < 58; ++i) sum += word_of(m, i);
  EXPECT_EQ(word_of(m, 58), sum);
  const std::vector<std::pair<u32, u32>> words = {{0, 4},  {2, 1},  {3, 45}, {4, 2},    {7, 1},    {15, 1},
                                                  {34, 3}, {35, 2}, {36, 1}, {37, 1},   {38, 100}, {47, 109},
                                                  {48, 0x56789ABC}, {51, kNone}, {52, kNone}};
  for (const auto& [index, want] : words) EXPECT_EQ(word_of(m, index), want) << "word " << index;
  EXPECT_EQ(s.g.load(s.entry(0, kPairing)), kNone) << "the pairing query's answer kept in the entries";
  // Comparing the whole message also covers the tick and the sum: the resend repeats the stored
  // bytes.
  EXPECT_EQ(s.call(symbols::sym_NetResendSetup), 1u);
  EXPECT_EQ(s.sent(0), sent) << "the last setup again";

  // Type 1 uses the same 236-byte layout, but the side and the host's settings stay zero although
  // the entry and the options still hold them.
  s.call(symbols::sym_NetSendSetup, {1, 1});
  const Bytes character = s.sent(0).at(0);
  EXPECT_EQ(word_of(character, 3), 45u);
  EXPECT_EQ(word_of(character, 15), 0u) << "a character setup carries no side";
  EXPECT_EQ(word_of(character, 34), 0u) << "nor the host's settings";
}

TEST(AdhocSessionMsgs, ATakenSetupFillsTheEntryAndAWrongSumStopsTheTake) {
  struct Case {
    const char* name;
    int sum_off;
    u32 want;
  };
  // The two runs differ by one in word 58 and in nothing else, so the refusal can come only from
  // the sum.
  for (const Case& c : {Case{"a right sum", 0, 1}, Case{"word 58 one off", 1, kNone}}) {
    Session s(1, 1);
    Bytes m = setup(4, 0, 12, 1);
    std::vector<u32> extra = {3, 2};  // host words 34, 35
    std::memcpy(m.data() + 4 * 34, extra.data(), 8);
    // Words 34 and 35 were zero when `setup` summed them, so adding 3 and 2 makes the sum right
    // again. `sum_off` then spoils it by one in the second case.
    u32 sum = word_of(m, 58) + 3 + 2 + c.sum_off;
    std::memcpy(m.data() + 4 * 58, &sum, 4);
    s.deliver(0, m);
    EXPECT_EQ(s.call(symbols::sym_NetTakeSetups, {1}), c.want) << c.name;
    // The mismatch counter rises with the wrong sum and stays at 0 after a good take.
    EXPECT_EQ(s.g.load(symbols::sym_GameNetSession + kMismatches), c.want == 1 ? 0u : 1u) << c.name;
    if (c.want != 1) {
      // The take stops before it writes the entry, so the character is still the 0 it began with.
      EXPECT_EQ(s.g.load(s.entry(0, kEntryCharacter)), 0u) << c.name;
      continue;
    }
    EXPECT_EQ(s.g.load(s.entry(0, kEntryCharacter)), 12u);
    EXPECT_EQ(s.g.load(s.entry(0, kForm)), 1u);
    EXPECT_EQ(s.g.load(s.entry(0, kPlayerFlags)), 0x40000000u);
    EXPECT_EQ(s.g.load(s.entry(0, kSide)), 1u);
    EXPECT_EQ(s.g.load(s.entry(0, kStats + 8)), 12u);
    EXPECT_EQ(s.g.load(s.stores(kHostSettings)), 3u) << "the host's word 34 kept";
    EXPECT_EQ(s.row(0), sent_row()) << "side 1: player 0 plays the host's values";
    EXPECT_EQ(s.row(1), own_row());
    EXPECT_EQ(s.pending(0), 0u) << "the link's data taken";
  }
}

// `accepted` and `taken` are separate results. A type 1 setup can fill the entry while the link
// stays unaccepted, as the last case shows with character 7.
TEST(AdhocSessionMsgs, SetupsAreJudgedByTheMatchingModeAndRefusedOnesDropped) {
  struct Case {
    const char* name;
    u32 mode, type, player, link, character, colour;
    u32 accepted, taken;
  };
  const Case cases[] = {
      {"character 63 in mode 2", 2, 4, 1, 0, 63, 0, 0, 0},
      {"character 63 in mode 1", 1, 4, 1, 0, 63, 0, 1, 1},
      {"colour 3 in mode 1", 1, 4, 1, 0, 5, 3, 0, 0},
      {"colour 3 in mode 3", 3, 4, 1, 0, 5, 3, 1, 1},
      {"any setup outside modes 1-3", 0, 4, 1, 0, 5, 0, 0, 0},
      {"a character setup out of range is not taken", 2, 1, 1, 0, 70, 0, 0, 0},
      {"a character setup in range is taken, acceptance unchanged", 2, 1, 1, 0, 7, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Session s(0, 1, c.mode);
    s.deliver(c.link, setup(c.type, c.player, c.character, c.colour));
    EXPECT_EQ(s.call(symbols::sym_NetIsAccepted, {c.link}), c.accepted) << c.name;
    // Only a refused type 4 counts as a mismatch. The type 1 setup with character 70 is dropped as
    // well, yet leaves the counter at 0.
    const u32 refused = c.type == 4 && !c.accepted ? 1 : 0;
    EXPECT_EQ(s.g.load(symbols::sym_GameNetSession + kMismatches), refused) << c.name << ": a refused setup counts";
    // The take answers 1 even where the setup was refused. The entry's character, checked next, is
    // what tells whether anything was stored.
    EXPECT_EQ(s.call(symbols::sym_NetTakeSetups, {0}), 1u) << c.name;
    EXPECT_EQ(s.g.load(s.entry(c.player, kEntryCharacter)), c.taken ? c.character : 0u) << c.name;
  }
}

TEST(AdhocSessionMsgs, LinkZerosRefusedFirstPlayerStaysRefusedUntilItsNextWholeSetup) {
  Session s(1, 1);
  // Character 90 is out of range in the default mode 2, and since the setup is about player 0 on
  // link 0 it sets the marker.
  s.deliver(0, setup(4, 0, 90, 0));
  EXPECT_EQ(s.call(symbols::sym_NetIsAccepted, {0}), 0u);
  // This setup would be valid by itself. It is about player 1, though, and so does not lift the
  // refusal of player 0.
  s.deliver(0, setup(4, 1, 5, 0));
  EXPECT_EQ(s.call(symbols::sym_NetIsAccepted, {0}), 0u) << "link 0 stays refused while the marker is set";
  s.deliver(0, setup(4, 0, 5, 0));
  EXPECT_EQ(s.call(symbols::sym_NetIsAccepted, {0}), 1u) << "player 0's valid setup clears the marker";
  EXPECT_EQ(s.call(symbols::sym_NetIsAccepted, {kNone}), 1u) << "every link accepted";
}

TEST(AdhocSessionMsgs, MalformedMessagesLeaveTheStoresAsTheyWere) {
  struct Case {
    const char* name;
    Bytes message;
  };
  Bytes short_setup = setup(4, 1, 5, 0);
  // Cut after the sum was computed, so the words that remain are intact and the length is what
  // makes the message malformed.
  short_setup.resize(200);
  const Case cases[] = {
      {"a setup short of 236 bytes", short_setup},
      {"a setup for player 4", setup(4, 4, 5, 0)},
      {"a value for player 5", words_bytes({6, 5, 77})},
      {"a value short of its 12 bytes", words_bytes({6, 1})},
      {"a choice short of its guard words", words_bytes({7, 1, 0, 1})},
      {"a READY of 8 bytes", words_bytes({8, 0x44414552})},
      {"host options with rule 52", [] {
         Bytes m = words_bytes({20, 52, 1, 0});
         // Padded to the full 60 bytes of an options message, so that it is the rule and not the
         // length that gets it dropped.
         m.resize(60, 0);
         return m;
       }()},
      {"an unknown type", words_bytes({23, 1, 2, 3, 4})},
      {"three bytes", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Session s(1, 1);
    // Covers bytes 0 to 1503 of the stores, stopping just before the countdown. The option rows,
    // the rule and the player value are compared separately below.
    const Bytes before = s.g.bytes(symbols::sym_GameNetStores, kCountdown);
    const std::vector<u32> row0 = s.row(0);
    const u32 rule = s.g.load(symbols::sym_GameBattle + kRuleId);
    s.deliver(0, c.message);
    const Bytes after = s.g.bytes(symbols::sym_GameNetStores, kCountdown);
    EXPECT_EQ(after, before) << c.name;
    EXPECT_EQ(s.row(0), row0) << c.name;
    EXPECT_EQ(s.g.load(symbols::sym_GameBattle + kRuleId), rule) << c.name;
    EXPECT_EQ(s.call(symbols::sym_NetGetPlayerValue, {1}), 0u) << c.name;
  }
}

// The receiver stores the host's rule as seen from its own side, 26 away: 3 becomes 29, 7 becomes
// 33 and 30 becomes 4. A guest's message, type 21, carries no rule, and the host keeps the one it
// has.
TEST(AdhocSessionMsgs, TheHostsOptionsMirrorTheRuleAndFillTheRowsByItsSide) {
  struct Case {
    const char* name;
    u32 type, rule, own_rule;
    std::vector<u32> row0, row1, own_rule_after;
    u32 bits;
  };
  const Case cases[] = {
      {"rule 3: side 0's host plays player 0", 20, 3, 0, sent_row(), own_row(), {29}, 1},
      {"rule 30: the host on the other side", 20, 30, 0, own_row(), sent_row(), {4}, 1},
      {"rule 7 keeps the own values for both", 20, 7, 0, own_row(), own_row(), {33}, 1},
      {"a guest's values under rule 3", 21, 0, 3, own_row(), sent_row(), {3}, 3},
      {"a guest's values under rule 44", 21, 0, 44, own_row(), own_row(), {44}, 3},
  };
  for (const Case& c : cases) {
    // Type 20 travels from host to guest and type 21 the other way, so the receiving console has
    // to change with the type.
    Session s(c.type == 20 ? 1 : 0, 1);
    s.g.store(symbols::sym_GameBattle + kRuleId, c.own_rule);
    // Four leading words, ten values and a closing 1 make the 15 words, or 60 bytes, of an options
    // message.
    std::vector<u32> w = {c.type, c.type == 20 ? c.rule : kNone, kNone, c.type == 20 ? 2u : kNone};
    for (const u32 v : sent_row()) w.push_back(v);
    w.push_back(1);
    Bytes m(60);
    std::memcpy(m.data(), w.data(), 60);
    s.deliver(0, m);
    EXPECT_EQ(s.row(0), c.row0) << c.name;
    EXPECT_EQ(s.row(1), c.row1) << c.name;
    EXPECT_EQ(s.g.load(symbols::sym_GameBattle + kRuleId), c.own_rule_after[0]) << c.name;
    // The state is a set of bits: type 20 gives 1, type 21 gives 1 + 2 = 3, and type 22 below
    // gives 1 + 4 = 5.
    EXPECT_EQ(s.call(symbols::sym_NetOptionsState), c.bits) << c.name;
    EXPECT_EQ(s.g.load(symbols::sym_GameNetSession), 1u) << c.name << ": the rows came from an exchange";
    if (c.type == 20) EXPECT_EQ(s.g.load(s.options(kSpeed)), 2u) << c.name;
  }
  Session s(1, 1);
  s.deliver(0, words_bytes({22, 0, 0, 1, 1}));
  EXPECT_EQ(s.call(symbols::sym_NetOptionsState), 5u) << "message 22";
  s.call(symbols::sym_NetClearOptionsState);
  EXPECT_EQ(s.call(symbols::sym_NetOptionsState), 0u);
  // With the peer closed the answer is `kNone` rather than 0, so a caller can tell a lost link
  // from an empty state.
  s.close(0);
  EXPECT_EQ(s.call(symbols::sym_NetOptionsState), kNone) << "peer 0 closed";
}

TEST(AdhocSessionMsgs, OptionsAreSentOnlyAsTheirThreeTypesAndRule52IsNotSent) {
  Session s(0, 1);
  s.g.store(symbols::sym_GameBattle + kRuleId, 30);
  s.g.store(s.options(kSpeed), 2);
  s.call(symbols::sym_NetSendOptions, {20});
  std::vector<Bytes> sent = s.sent(0);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 60u);
  EXPECT_EQ((std::vector<u32>{word_of(sent[0], 0), word_of(sent[0], 1), word_of(sent[0], 2), word_of(sent[0], 3),
                              word_of(sent[0], 4)}),
            (std::vector<u32>{20, 30, 1, 2, 100}));
  s.call(symbols::sym_NetSendOptions, {21});
  // In a type 21 message the rule word is `kNone`, although the battle still holds rule 30.
  EXPECT_EQ(word_of(s.sent(0).at(0), 1), kNone);
  s.call(symbols::sym_NetSendOptions, {22});
  EXPECT_EQ(s.sent(0).at(0), words_bytes({22, 0, 0, 1, 1}));
  s.g.store(symbols::sym_GameBattle + kRuleId, 52);
  // Both calls run before the queue is read, so one empty queue shows that neither rule 52 nor
  // type 23 sent anything.
  s.call(symbols::sym_NetSendOptions, {20});
  s.call(symbols::sym_NetSendOptions, {23});
  EXPECT_TRUE(s.sent(0).empty());
}

// The check needs the right text from both links at once, and a link that sent the wrong text has
// to send again.
TEST(AdhocSessionMsgs, ReadyNeedsTheTextFromEveryLinkThenSeedsTheRandomState) {
  Session s(0, 2);
  // A value other than 0, so that the later 0 must come from the seeding.
  s.g.store(symbols::sym_GameMath + 16, 1234);
  s.call(symbols::sym_NetSetCountdown, {100});
  const Bytes ready = words_bytes({8, 0x44414552, 0x59});
  s.deliver(0, ready);
  s.deliver(1, words_bytes({8, 0x44414552, 0x58}));
  EXPECT_EQ(s.call(symbols::sym_NetCheckReady), 0u) << "link 1 holds other text";
  // The wrong text is consumed, while link 0's good message stays pending. That is why only link 1
  // delivers again before the check succeeds.
  EXPECT_EQ(s.pending(1), 0u) << "its data flag cleared";
  EXPECT_EQ(s.pending(0), 1u);
  s.deliver(1, ready);
  EXPECT_EQ(s.call(symbols::sym_NetCheckReady), 1u);
  EXPECT_EQ(s.g.load(symbols::sym_GameMath + 16), 0u) << "seeded with 0";
  EXPECT_EQ(s.pending(0) + s.pending(1), 0u);
  // Success uses up the records, so a further poll reports waiting and not a second success.
  EXPECT_EQ(s.call(symbols::sym_NetCheckReady), 0u) << "the READY records cleared";
  s.call(symbols::sym_NetSendReady);
  EXPECT_EQ(s.sent(1).at(0), ready);
  s.close(1);
  EXPECT_EQ(s.call(symbols::sym_NetCheckReady), kNone) << "a closed link";
  s.call(symbols::sym_NetSetCountdown, {1});
  EXPECT_EQ(s.call(symbols::sym_NetCheckReady), kNone) << "out of time";
}

// A valid choice is 0, 1 or 2, followed by the guard words 0, 1, 2, 3. The result is the largest
// of the start value and the links' choices, as in max(5, 1, 0) = 5 for the second case. An
// invalid message counts as no choice at all.
TEST(AdhocSessionMsgs, ChoicesGiveTheLargestOnceEveryLinkChoseWithItsGuardWords) {
  struct Case {
    const char* name;
    std::vector<u32> first, second;
    u32 start, want;
  };
  const Case cases[] = {
      {"choices 1 and 2", {7, 1, 0, 1, 2, 3}, {7, 2, 0, 1, 2, 3}, 0, 2},
      {"the start value is larger", {7, 1, 0, 1, 2, 3}, {7, 0, 0, 1, 2, 3}, 5, 5},
      {"a guard word wrong", {7, 1, 0, 1, 2, 3}, {7, 2, 0, 1, 2, 4}, 0, kNotYet},
      {"a choice of 3", {7, 1, 0, 1, 2, 3}, {7, 3, 0, 1, 2, 3}, 0, kNotYet},
      {"a choice of -1", {7, 1, 0, 1, 2, 3}, {7, kNone, 0, 1, 2, 3}, 0, kNotYet},
  };
  for (const Case& c : cases) {
    Session s(0, 2);
    s.call(symbols::sym_NetResetChoices);
    // The reset also starts the countdown, so no separate call to set it is needed here.
    EXPECT_EQ(s.g.load(s.stores(kCountdown)), 2400u);
    EXPECT_EQ(s.call(symbols::sym_NetCheckChoices, {c.start}), kNotYet) << c.name << ": none yet";
    s.deliver(0, words_bytes({c.first[0], c.first[1], c.first[2], c.first[3], c.first[4], c.first[5]}));
    s.deliver(1, words_bytes({c.second[0], c.second[1], c.second[2], c.second[3], c.second[4], c.second[5]}));
    EXPECT_EQ(s.call(symbols::sym_NetCheckChoices, {c.start}), c.want) << c.name;
  }
}

// The triple is the host's first setting, time option and speed.
TEST(AdhocSessionMsgs, TheSettingsCheckComparesEachWordOfTheTripleWithItsSettingAndAnswers) {
  struct Case {
    const char* name;
    Bytes triple;
    u32 result;
    std::vector<Bytes> answers;
  };
  const Case cases[] = {
      {"the same settings", words_bytes({4, 3, 1}), 1, {words_bytes({1})}},
      {"another first setting", words_bytes({5, 3, 1}), kNone, {words_bytes({0})}},
      {"another time option than the host's setup carried", words_bytes({4, 2, 1}), kNone, {words_bytes({0})}},
      {"another speed", words_bytes({4, 3, 0}), kNone, {words_bytes({0})}},
      {"a payload of another length is dropped", words_bytes({4, 3, 1, 0}), 0, {}},
  };
  for (const Case& c : cases) {
    Session s(1, 1);
    // The three words are compared with three different places: the options' settings word, the
    // setting kept from the host's setup, and the options' speed. Matching values are 4, 3 and 1.
    s.g.store(s.options(kSettingsWord), 4);
    s.g.store(s.stores(kHostSettings), 3);
    s.g.store(s.options(kSpeed), 1);
    s.call(symbols::sym_NetSetCountdown, {60});
    EXPECT_EQ(s.call(symbols::sym_NetCheckSettings), 0u) << c.name << ": nothing yet";
    s.deliver(0, c.triple);
    EXPECT_EQ(s.call(symbols::sym_NetCheckSettings), c.result) << c.name;
    // The verdict is also sent back as a single word, 1 or 0, and that is what the host waits for.
    // A payload of the wrong length gets no reply.
    EXPECT_EQ(s.sent(0), c.answers) << c.name;
    EXPECT_EQ(s.g.load(symbols::sym_GameNetSession + kMismatches), c.result == kNone ? 1u : 0u) << c.name;
  }
  Session host(0, 1);
  host.g.store(host.options(kSettingsWord), 4);
  host.g.store(host.options(kTimeOption), 5);
  host.g.store(host.options(kSpeed), 6);
  EXPECT_EQ(host.call(symbols::sym_NetSendSettings), 1u);
  EXPECT_EQ(host.sent(0).at(0), words_bytes({4, 5, 6}));
  // The poll that brings the countdown to 0 fails. With 3, two polls can still hear an answer and
  // the third runs out of time.
  host.call(symbols::sym_NetSetCountdown, {3});
  host.deliver(0, words_bytes({1}));
  EXPECT_EQ(host.call(symbols::sym_NetWaitAnswer), 1u);
  host.deliver(0, words_bytes({0}));
  EXPECT_EQ(host.call(symbols::sym_NetWaitAnswer), kNone) << "different settings";
  // The answer 0 counts as a mismatch on the host too.
  EXPECT_EQ(host.g.load(symbols::sym_GameNetSession + kMismatches), 1u);
  EXPECT_EQ(host.call(symbols::sym_NetWaitAnswer), kNone) << "out of time";
}

TEST(AdhocSessionMsgs, ValuesAndThePlayerValueTableTravelAsTheirRecords) {
  Session s(1, 1);
  EXPECT_EQ(s.call(symbols::sym_NetTakeHostValue), kNotYet);
  s.deliver(0, words_bytes({10, 9, 1, 2, 3}));
  EXPECT_EQ(s.call(symbols::sym_NetTakeHostValue), 9u);
  EXPECT_EQ(s.call(symbols::sym_NetTakeHostValue), kNotYet) << "taken once";
  // The refusal is reported by one check, and the next one answers 1.
  s.deliver(0, words_bytes({10, kNone, 1, 2, 3}));
  EXPECT_EQ(s.call(symbols::sym_NetCheckValues), kNone) << "refused";
  EXPECT_EQ(s.call(symbols::sym_NetCheckValues), 1u);
  s.call(symbols::sym_NetSendValue, {4});
  EXPECT_EQ(s.sent(0).at(0), words_bytes({10, 4, 1, 2, 3}));

  s.call(symbols::sym_NetSetPlayerValue, {2, 55});
  // With type 6 the send function queues a 12-byte value record of type, player and value in place
  // of a full setup.
  s.call(symbols::sym_NetSendSetup, {2, 6});
  EXPECT_EQ(s.sent(0).at(0), words_bytes({6, 2, 55}));
  s.deliver(0, words_bytes({6, 3, 66}));
  EXPECT_EQ(s.call(symbols::sym_NetGetPlayerValue, {3}), 66u);
  // Type 5 is shorter still, two words, and the flag read back afterwards is 1.
  s.call(symbols::sym_NetSendSetup, {0, 5});
  EXPECT_EQ(s.sent(0).at(0), words_bytes({5, 1}));
  EXPECT_EQ(s.call(symbols::sym_NetGetType5Flag), 1u);
  EXPECT_EQ(s.call(symbols::sym_NetPeer0State), 1u) << "data waiting on link 0";
  // The reset empties both the player value table and the type 5 flag set above.
  s.call(symbols::sym_NetResetSession);
  EXPECT_EQ(s.call(symbols::sym_NetGetPlayerValue, {3}), 0u);
  EXPECT_EQ(s.call(symbols::sym_NetGetType5Flag), 0u);
  s.close(0);
  EXPECT_EQ(s.call(symbols::sym_NetPeer0State), kNone);
  EXPECT_EQ(s.call(symbols::sym_NetTakeSetups, {0}), kNone) << "a closed link";
}

TEST(AdhocSessionMsgs, AnIdListOfUnknownIdsIsNotTaken) {
  struct Case {
    const char* name;
    u16 code;
    bool taken;
  };
  for (const Case& c : {Case{"ids up to 478", 478, true}, Case{"the blank", 0xFF20, true}, Case{"id 479", 479, false}}) {
    Session s(1, 1);
    Bytes m = setup(4, 1, 5, 0);
    // The tested code sits second, after a valid 1, so the check has to look beyond the first
    // entry of the list.
    const u16 codes[12] = {1, c.code, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE};
    // Byte 98 is the upper half of word 24, so the twelve 16-bit codes run across word boundaries.
    // The sum is therefore recomputed in full instead of being adjusted.
    std::memcpy(m.data() + 98, codes, sizeof codes);
    u32 sum = 0;
    for (u32 i = 0; i < 58; ++i) sum += word_of(m, i);
    std::memcpy(m.data() + 4 * 58, &sum, 4);
    s.deliver(0, m);
    EXPECT_EQ(s.call(symbols::sym_NetTakeSetups, {0}), 1u) << c.name;
    // A player's list is 12 codes of 2 bytes, so player 1's begins 24 bytes in. Bytes 2 and 3 are
    // its second code; 478 reads back as DE 01.
    const Bytes list = s.g.bytes(symbols::sym_GameBattle + kPairNames + 24, 4);
    EXPECT_EQ(list[2] | list[3] << 8, c.taken ? c.code : 0) << c.name;
    EXPECT_EQ(s.g.load(s.entry(1, kEntryCharacter)), 5u) << c.name << ": the rest of the setup is taken";
  }
}

// Player 1 and 3 stand against 0 and 2; each pair on one character in one colour moves the
// second side's colour (0 and 1 swap, 2 gives 0, 3 stays); a four-player battle is left.
TEST(AdhocSessionMsgs, TheSecondSideMovesOffAColourItSharesOnOneCharacter) {
  // The flags go into the battle's first word, and the three lists are indexed by player, 0 to 3.
  struct Case {
    const char* name;
    u32 flags, mode;
    std::vector<u32> characters, colours, want;
  };
  // Its case has two clashing pairs, so the colours would change if the flag were not respected.
  constexpr u32 kFourPlayers = 0x80000000;
  const Case cases[] = {
      {"colour 0 becomes 1", 0, 0, {5, 5, 7, 8}, {0, 0, 0, 0}, {0, 1, 0, 0}},
      {"colour 1 becomes 0, by the second's own colour", 0, 1, {5, 5, 7, 8}, {1, 1, 0, 0}, {1, 0, 0, 0}},
      {"colour 2 becomes 0", 0, 0, {5, 5, 7, 8}, {2, 2, 0, 0}, {2, 0, 0, 0}},
      {"colour 3 stays", 0, 0, {5, 5, 7, 8}, {3, 3, 0, 0}, {3, 3, 0, 0}},
      {"both pairs", 0, 0, {5, 5, 7, 7}, {0, 0, 2, 2}, {0, 1, 2, 0}},
      {"other characters keep their colours", 0, 0, {5, 6, 7, 8}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"another colour is no conflict", 0, 0, {5, 5, 7, 8}, {1, 2, 1, 1}, {1, 2, 1, 1}},
      {"player 3 against player 0", 0, 0, {5, 6, 7, 5}, {1, 1, 1, 1}, {1, 1, 1, 0}},
      {"player 1 against player 2 after player 0", 0, 0, {5, 5, 5, 6}, {0, 0, 1, 0}, {0, 0, 1, 0}},
      {"a four-player battle is left alone", kFourPlayers, 0, {5, 5, 7, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Session s(0, 1);
    s.g.store(symbols::sym_GameBattle, c.flags);
    for (u32 p = 0; p < 4; ++p) {
      s.g.store(s.entry(p, kEntryCharacter), c.characters[p]);
      s.g.store(s.entry(p, kForm), c.colours[p]);
    }
    // Pairs are settled one after another, and a later one can undo an earlier move. In the case
    // with characters 5, 5, 5, 6, player 1 goes from 0 to 1 because of player 0, then back to 0
    // because of player 2.
    s.call(symbols::sym_NetResolveColours, {c.mode});
    std::vector<u32> colours;
    for (u32 p = 0; p < 4; ++p) colours.push_back(s.g.load(s.entry(p, kForm)));
    EXPECT_EQ(colours, c.want) << c.name;
    for (u32 p = 0; p < 4; ++p) EXPECT_EQ(s.g.load(s.entry(p, kEntryCharacter)), c.characters[p]) << c.name;
  }
}

// What the battle rules and fighters read: the own option values, the host's words 34 and 35
// and the options flag, as the session's messages left them.
TEST(AdhocSessionMsgs, TheBattleRulesReadTheOwnOptionsTheHostsSettingsAndTheFlag) {
  Session s(1, 1);
  // The answer is the guest address of ten consecutive words, which are loaded one at a time.
  const u32 own = s.call(symbols::sym_NetGetOwnOptions);
  std::vector<u32> values;
  for (u32 i = 0; i < 10; ++i) values.push_back(s.g.load(own + 4 * i));
  EXPECT_EQ(values, own_row()) << "player 0's row as the session began";
  EXPECT_EQ(s.call(symbols::sym_NetGetHostSettingA), 0u);
  EXPECT_EQ(s.call(symbols::sym_NetGetOptionsFlag), 0u);
  Bytes m = setup(4, 0, 12, 1);
  const u32 host_words[4] = {3, 2, 0, 1};  // words 34-37: time option, limit, speed, flag
  std::memcpy(m.data() + 4 * 34, host_words, sizeof host_words);
  // Four words inside the summed range were overwritten, so the sum is built again; with the old
  // one the take would answer `kNone`.
  u32 sum = 0;
  for (u32 i = 0; i < 58; ++i) sum += word_of(m, i);
  std::memcpy(m.data() + 4 * 58, &sum, 4);
  s.deliver(0, m);
  ASSERT_EQ(s.call(symbols::sym_NetTakeSetups, {1}), 1u);
  EXPECT_EQ(s.call(symbols::sym_NetGetHostSettingA), 3u);
  EXPECT_EQ(s.call(symbols::sym_NetGetHostSettingB), 2u);
  EXPECT_EQ(s.call(symbols::sym_NetGetOptionsFlag), 1u) << "the setup's flag word";
  s.call(symbols::sym_NetResetSession);
  EXPECT_EQ(s.call(symbols::sym_NetGetHostSettingB), 0u) << "cleared with the session";
}

}  // namespace
