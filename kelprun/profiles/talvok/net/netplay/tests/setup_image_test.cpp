/*
 * Checks how two copies of the game come to start the same battle. The joiner's picks are read
 * from its guest memory, the host builds one set-up image from them and its own game, and both
 * copies write that image into memory. Pair runs this hand-over directly between two states,
 * without a line. The Bootstrap tests run netplay_bootstrap over a fake line instead, with a clock
 * that moves only when the code sleeps, so that long waits take no real time.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "fake_peer_line.h"
#include "setup_words.h"
#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/lobby_poll.h"

namespace talvok {
namespace {

using kelprun::GuestMemory;
using kelprun::u32;

// Guest addresses used both to fill a game and to check it afterwards. The word checked at
// 0x08A40A60 is the one right after kStage.
constexpr u32 kBattle = 0x08A41448;
constexpr u32 kStage = 0x08A40A5C;
constexpr u32 kSetupArea = 0x08A44338;

// A copy's game after its own menus: its fighters, a stage, the options; `own` marks its words.
std::unique_ptr<GuestMemory> game(u32 own, u32 stage, u32 seed, u32 damage) {
  auto memory = std::make_unique<GuestMemory>(0x2000000);
  for (u32 n = 0; n < 4; ++n) {
    memory->store32(kEntries + 440 * n + 8, own + n);      // character
    memory->store32(kEntries + 440 * n + 340, 1);          // CPU flag
    // Differs between the copies (entry 0: 0x08900010 and 0x08900020), so a pointer carried over
    // from the other game would show.
    memory->store32(kEntries + 440 * n + 16, 0x08900000 + own * 16 + n);  // a guest pointer
  }
  memory->store32(kBattle + 4, own == 1 ? 0x0F0 : 0x108);
  memory->store32(kBattle + 20, own * 1000);
  memory->store32(kBattle + 3168 + 372 + 4, own * 11);  // set-up record 1
  memory->store32(kStage, stage);
  memory->store32(kSeed, seed);
  memory->store32(kDamageSettingWord, damage);
  memory->store32(kDamageFactorWord, own * 100);
  memory->store32(kSetupArea, 77);
  memory->store32(kSetupArea + 4, 0x08A00000);
  return memory;
}

// The two games disagree on stage, seed, damage and fighters, so agreement after the exchange can
// only come from the image. Both states write to the one log, and they start from the same
// lobby_fingerprint.
struct Pair {
  std::ostringstream log;
  NetplayState host, joiner;
  std::unique_ptr<GuestMemory> host_game = game(1, 12, 0, 3);
  std::unique_ptr<GuestMemory> joiner_game = game(2, 30, 555, 0);

  Pair() {
    for (NetplayState* s : {&host, &joiner}) {
      s->log = &log;
      s->lobby_fingerprint = 0xABCD;
    }
    host.is_host = true;
  }
  // The joiner's picks into the host's image, the image carried over, both applied.
  void exchange() {
    read_joiner_picks(joiner, *joiner_game);
    host.joiner_picks = joiner.joiner_picks;
    host.joiner_side_flags = joiner.joiner_side_flags;
    host.joiner_setup = joiner.joiner_setup;
    build_pair_image(host, *host_game);
    joiner.setup_image = host.setup_image;
    host_seed = apply_setup_image(host, *host_game);
    joiner_seed = apply_setup_image(joiner, *joiner_game);
  }
  u32 host_seed = 0, joiner_seed = 0;
};

// Entry 1 is 3, the joiner's own entry 1 (2 + 1), where the host had 2; entry 3 is 5, where the
// host had 4. Each side thus supplies the fighters at its own positions rather than its first two.
TEST(SetupImage, BothCopiesHoldTheSameBattleButKeepTheirOwnPointers) {
  Pair pair;
  pair.exchange();
  EXPECT_EQ(pair.host_seed, 0x13579BDFu);  // a seed word of 0 is replaced
  EXPECT_EQ(pair.joiner_seed, 0x13579BDFu);
  EXPECT_EQ(pair.joiner_game->load32(kSeed), 0x13579BDFu);
  EXPECT_EQ(pair.host.fingerprint, pair.joiner.fingerprint);
  EXPECT_NE(pair.host.fingerprint, 0u);
  for (GuestMemory* m : {pair.host_game.get(), pair.joiner_game.get()}) {
    // Entries 0 and 2 are the host's, 1 and 3 the joiner's; humans are not CPU players.
    EXPECT_EQ(m->load32(kEntries + 8), 1u);
    EXPECT_EQ(m->load32(kEntries + 440 + 8), 3u);
    EXPECT_EQ(m->load32(kEntries + 880 + 8), 3u);
    EXPECT_EQ(m->load32(kEntries + 1320 + 8), 5u);
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(m->load32(kEntries + 440 * n + 340), 0u) << n;
    // Comes to 0x1FB. The host's word 0x0F0 lacks the 0x108 bits that the joiner's has, so they
    // show that the joiner's side flags were merged in; the low bits 3 are set on top.
    EXPECT_EQ(m->load32(kBattle + 4), (0x0F0u & ~0x108u) | 0x108u | 3u);
    EXPECT_EQ(m->load32(kBattle + 12), 6u);
    EXPECT_EQ(m->load32(0x08A40A60), 6u);
    EXPECT_EQ(m->load32(kBattle + 20), 1000u);
    EXPECT_EQ(m->load32(kBattle + 3168 + 372 + 4), 22u);  // the joiner's set-up record 1
    EXPECT_EQ(m->load32(kStage), 12u);
    EXPECT_EQ(m->load32(kSetupArea), 0u);
    // The word beside it, 77, is cleared, but a value that points into guest memory has to survive
    // the clearing.
    EXPECT_EQ(m->load32(kSetupArea + 4), 0x08A00000u);  // a pointer in the set-up block stays
  }
  EXPECT_EQ(pair.host_game->load32(kEntries + 16), 0x08900010u);
  EXPECT_EQ(pair.joiner_game->load32(kEntries + 16), 0x08900020u);
  EXPECT_NE(pair.log.str().find("[netplay] bootstrap complete: stage 12, seed 13579bdf, fingerprint "), std::string::npos);
}

TEST(SetupImage, ForcedDamageOptionsAreSavedOnceOverARematch) {
  Pair pair;
  pair.exchange();
  EXPECT_EQ(pair.joiner_game->load32(kDamageSettingWord), 3u);
  EXPECT_EQ(pair.joiner_game->load32(kDamageFactorWord), 100u);
  EXPECT_TRUE(pair.joiner.options_saved);
  // The joiner's words from before they were forced: setting 0 and factor 2 * 100. The forced ones
  // are the host's 3 and 100.
  EXPECT_EQ(pair.joiner.saved_options, (std::array<u32, 2>{0, 200}));
  pair.exchange();  // the rematch finds the forced words and must not keep them
  // Saving again at the rematch would give {3, 100} here, and the player's own options would be
  // lost.
  EXPECT_EQ(pair.joiner.saved_options, (std::array<u32, 2>{0, 200}));
  EXPECT_EQ(pair.host.saved_options, (std::array<u32, 2>{3, 100}));

  // A damage setting of 0 leaves each copy's words.
  Pair plain;
  plain.host_game->store32(kDamageSettingWord, 0);
  plain.joiner_game->store32(kDamageSettingWord, 2);
  plain.exchange();
  EXPECT_EQ(plain.joiner_game->load32(kDamageSettingWord), 2u);
  EXPECT_EQ(plain.joiner_game->load32(kDamageFactorWord), 200u);
  // Nothing was overwritten, so there is nothing to put back later.
  EXPECT_FALSE(plain.joiner.options_saved);
}

TEST(SetupImage, AnImageOutsideTheGamesTablesIsNotPlausible) {
  Pair pair;
  read_joiner_picks(pair.joiner, *pair.joiner_game);
  pair.host.joiner_picks = pair.joiner.joiner_picks;
  build_pair_image(pair.host, *pair.host_game);
  // The untouched image has to pass first; otherwise a refusal below would not prove that the
  // changed word caused it.
  EXPECT_TRUE(setup_image_plausible(pair.host));
  const struct {
    std::size_t at;
    u32 value;
  } faults[] = {{440 * 2 + 8, 97}, {6672, 5}, {6676, 0}, {1760 + 12, 2}};
  // Byte offsets into the image. The four 440-byte entries come first, so 440 * 2 + 8 is the
  // character of entry 2, and the battle block begins at 1760, which makes 1760 + 12 its word at
  // offset 12.
  for (const auto& f : faults) {
    // A new copy for each fault, so that one word at a time is wrong.
    NetplayState bad = pair.host;
    std::memcpy(bad.setup_image.data() + f.at, &f.value, 4);
    EXPECT_FALSE(setup_image_plausible(bad)) << f.at;
  }
}

TEST(Bootstrap, AJoinerRefusesAnImplausibleSetupWithReasonFive) {
  std::ostringstream log;
  NetplayState host;
  host.setup_image.fill(0);
  const u32 mode = 6, bad_mode = 9;
  std::memcpy(host.setup_image.data() + 1760 + 12, &mode, 4);
  // The words at 1760 + 12 and 6676 hold 6, the value a built image has at the battle block's
  // offset 12; the 9 is the one put in to be refused.
  std::memcpy(host.setup_image.data() + 6672, &bad_mode, 4);
  std::memcpy(host.setup_image.data() + 6676, &mode, 4);
  NetplayState joiner;
  joiner.log = &log;
  joiner.online = joiner.from_lobby = true;
  kelprun::i64 clock = 0;
  joiner.now = [&] { return clock; };
  joiner.sleep = [&](kelprun::i64 ns) { clock += ns; };
  testing::FakePeerLine line;
  // All chunks are queued beforehand, so the joiner gets the whole image and the refusal concerns
  // its contents, not a missing part.
  for (std::size_t n = 0; n < kSetupChunks; ++n) line.incoming.push_back({0, setup_chunk_datagram(host, n)});
  auto memory = game(2, 30, 555, 0);
  u32 seed = 0;
  EXPECT_FALSE(netplay_bootstrap(joiner, line, *memory, seed));
  EXPECT_TRUE(joiner.aborted);
  EXPECT_EQ(joiner.end_reason, 5);
  EXPECT_EQ(memory->load32(kStage), 30u);  // nothing written
  // Byte 4 is the datagram's type, after the four letters; the joiner must not have sent type 7
  // for a set-up it refused.
  EXPECT_TRUE(std::none_of(line.sent.begin(), line.sent.end(), [](const auto& d) { return d.bytes[4] == 7; }));
}

TEST(Bootstrap, WaitsEndByLeaveSilenceOrTimeLimit) {
  const struct {
    const char* name;
    bool leave;
    kelprun::i64 silent_ms;
    int reason;
  } cases[] = {{"leave", true, 0, 0}, {"silence", false, 5000, 3}, {"time limit", false, 0, 5}};
  for (const auto& c : cases) {
    std::ostringstream log;
    NetplayState host;
    host.log = &log;
    host.online = host.from_lobby = host.is_host = true;
    kelprun::i64 clock = 0;
    host.now = [&] { return clock; };
    // The code's sleep is stretched a thousandfold, so the 240 s limit is reached in a few hundred
    // loops.
    host.sleep = [&](kelprun::i64 ns) { clock += ns * 1000; };  // one loop is a second
    testing::FakePeerLine line;
    line.silent_ms = c.silent_ms;
    if (c.leave) line.incoming.push_back({0, std::vector<kelprun::u8>{'T', 'N', 'P', '1', 3, 1, 0, 0, 0}});
    auto memory = game(1, 12, 1, 0);
    u32 seed = 0;
    EXPECT_FALSE(netplay_bootstrap(host, line, *memory, seed)) << c.name;
    EXPECT_EQ(host.end_reason, c.reason) << c.name;
    EXPECT_NE(log.str().find("[netplay] bootstrap: peer left or timed out waiting for joiner picks"), std::string::npos);
    if (c.reason == 5) {
      // Nanoseconds: at least 240 s must have passed on the fake clock, so the limit did not cut
      // the wait short.
      EXPECT_GE(clock, 240'000'000'000) << c.name;
    }
  }
  NetplayState offline;
  testing::FakePeerLine line;
  auto memory = game(1, 12, 1, 0);
  u32 seed = 0;
  EXPECT_FALSE(netplay_bootstrap(offline, line, *memory, seed));
  // A copy that is not online is turned away at no cost: the call returns false, but the state is
  // not marked as aborted.
  EXPECT_FALSE(offline.aborted);
}

}  // namespace
}  // namespace talvok
