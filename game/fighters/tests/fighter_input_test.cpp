// The fighter input routines (ChrReadPadButtons, fighter_input_from_pad, the input log) run
// recompiled beside the host model of their description (input_model.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "battle_record.h"
#include "fighters_guest.h"
#include "guest_fighter_area.h"
#include "input_model.h"
#include "support/clock_at_zero.h"

namespace fighters_test {
namespace {

using InputFighter = input_model::Fighter;
using input_model::Log;
using InputWorld = input_model::World;

// Each fighter gets 0x3000 (12288) bytes, more than the 11712 the constructor clears, so clearing
// fighter 0 cannot reach fighter 1.
constexpr u32 kFighterStride = 0x3000;
// The camera object's 0x2000 cleared bytes end exactly where kView begins, so enlarging one region
// means moving the next.
constexpr u32 kCpuState = GuestCall::kInput + 0x20000, kCameraObject = GuestCall::kInput + 0x21000,
              kView = GuestCall::kInput + 0x23000;
constexpr u32 kViewFrame = 176, kCpuPadButtons = 20 + 16;
constexpr u32 kSubMode = 16, kBattleWord40 = 40;
// AdhocLink: the alternate own index.
constexpr u32 kAltOwnIndex = 12;
constexpr u32 kButtonTables = 0x20, kPadBytes = 104, kInputBlock = 7024, kInputBytes = 168;

// The presets as the description gives them: square, triangle, circle, cross, L at words 0-4, R at 7.
constexpr u32 kPresets[3][10] = {{0x10, 0x20, 0x40, 0x80, 0x1000000, 0, 0, 0x2000000, 0, 0},
                                 {0x10, 0x80, 0x40, 0x20, 0, 0, 0, 0, 0, 0},
                                 {0x10, 0x20, 0x40, 0x80, 0x60, 0, 0, 0x30, 0, 0}};

// Keeps one guest and one model in step: the helpers do the same work on both sides and the expect
// methods compare the results. A test changes world or fighters on the host, then calls put() or
// frame() so that the guest sees the change.
class InputRun {
 public:
  InputRun() {
    g.call(symbols::sym_col_start, {0x10000, 0, 0});
    test_support::register_clock_at_zero(g.guest().runtime());
    g.call(symbols::sym_input_start, {});
    g.call(symbols::sym_ChrInputLogClear, {1});
    for (u32 i = 0; i < 2; ++i) {
      // The cleared range covers every offset put() writes, the highest being the target at
      // +11372.
      for (u32 w = 0; w < 11712; w += 4) g.store(fighter(i) + w, 0);
      // Six 84-byte entries start at +740. The word 4 bytes into each becomes 0 in the first and
      // all ones in the other five; put() later writes status_a into the first entry, at +756.
      for (u32 s = 0; s < 6; ++s) g.store(fighter(i) + 740 + 84 * s + 4, s == 0 ? 0 : ~0u);
      fighters[i].player = fighters[i].pad_index = static_cast<int>(i);
    }
    fighters[0].target = &fighters[1];
    fighters[1].target = &fighters[0];
    for (u32 w = 0; w < 0x2000; w += 4) g.store(kCameraObject + w, 0);
    for (u32 w = 0; w < 0x200; w += 4) g.store(kView + w, 0);
    for (int p = 0; p < 4; ++p) preset(p, 0);
  }
  static u32 fighter(u32 i) { return kFighters + kFighterStride * i; }
  // The index comes from pointer subtraction, so f must be null or point into this run's own
  // array; &fighters[1] gives kFighters + 0x3000.
  u32 address_of(const InputFighter* f) const { return f == nullptr ? 0 : fighter(static_cast<u32>(f - fighters)); }

  // The guest loads the preset with its own routine while the model copies kPresets, so a
  // difference between the two shows up as a mapping mismatch. n must be 0 to 2.
  void preset(int player, int n) {
    g.call(symbols::sym_ChrLoadButtonPreset, {static_cast<u32>(player), static_cast<u32>(n)});
    for (int i = 0; i < 10; ++i) world.tables[player][i] = kPresets[n][i];
  }
  // Reaches both sides at once, unlike the world's other fields, which wait for put().
  void link(int kind, int own) {
    world.link_kind = kind;
    world.own_index = own;
    g.call(symbols::sym_AdhocSetLinkKind, {static_cast<u32>(kind)});
    g.call(symbols::sym_AdhocSetSessionForm, {4, static_cast<u32>(own)});
    // The battle set-up's alternate index, this console's index in sub-mode 2, is the same.
    g.store(symbols::sym_GameAdhocLink + kAltOwnIndex, static_cast<u32>(own));
  }

  // The world and the fighters' words that the routines read, from the model into the guest.
  void put() {
    // The button tables, the link kind and the log are not copied here: preset(), link() and the
    // guest's own log routines keep those in step.
    const u32 battle = symbols::sym_GameBattle;
    g.store(battle + kGameMode, static_cast<u32>(world.game_mode));
    g.store(battle + kSubMode, static_cast<u32>(world.sub_mode));
    g.store(battle + kBattleWord40, world.battle_word40);
    g.store(battle + kBattleCamera, world.camera ? kCameraObject : 0);
    g.store(symbols::sym_GameView, kView);
    for (u32 c = 0; c < 3; ++c) g.store(kView + kViewFrame + 4 * c, bits(world.view_row0[c]));
    for (u32 p = 0; p < 4; ++p) {
      const u32 record = symbols::sym_GamePads + kPadBytes * p;
      g.store(record + 16, world.pads[p].buttons);
      for (u32 w = 0; w < 14; ++w) g.guest().runtime().memory.store16(record + 32 + 2 * w, static_cast<kelprun::u16>(world.pads[p].words[w]));
    }
    g.store(kCpuState + kCpuPadButtons, world.cpu_pad.buttons);
    for (u32 i = 0; i < 2; ++i) {
      const InputFighter& f = fighters[i];
      const u32 at = fighter(i);
      g.store(at + 4, static_cast<u32>(f.player));
      g.store(at + 8, static_cast<u32>(f.pad_index));
      g.store(at + 11108, static_cast<u32>(f.controller));
      // Both fighters point at the one computer state, so two computer-driven fighters would read
      // the same buttons.
      g.store(at + 11116, kCpuState);
      g.store(at + 7192, static_cast<u32>(f.input_source));
      // This word is input and result at once: expect_fighter() checks it after the frame, and the
      // model's value goes back in on the next put(), mirror bit included.
      g.store(at + 528, f.w528);
      g.store(at + 540, f.w540);
      g.store(at + 552, f.w552);
      g.store(at + 556, f.w556);
      g.store(at + 564, f.w564);
      g.store(at + 740 + 16, f.status_a);
      g.store(at + 10948, static_cast<u32>(f.hit_stop));
      g.store(at + 1328, static_cast<u32>(f.facing));
      for (u32 c = 0; c < 3; ++c) g.store(at + 1280 + 4 * c, bits(f.position[c]));
      g.store(at + 11372, address_of(f.target));
    }
  }
  // Copies nothing to the guest itself, so put() must have run since the last change to world or
  // fighters.
  void read_pad(u32 i) {
    g.call(symbols::sym_ChrReadPadButtons, {fighter(i)});
    input_model::read_pad(world, fighters[i]);
  }
  void input(u32 i) {
    g.call(symbols::sym_fighter_input_from_pad, {fighter(i)});
    input_model::input_from_pad(world, log, fighters[i]);
  }
  // Only the model's log_play needs this; the guest routine gets just the fighter and finds the
  // rest in its memory. An input source of 2 means no partner.
  InputFighter* partner(u32 i) { return fighters[i].input_source == 2 ? nullptr : fighters[i].target; }
  // One control pass of both fighters: the pads read, the log played, the input words built,
  // the log recorded; then the guest's records against the model's.
  void frame(const std::string& where) {
    // Each phase finishes for both fighters before the next begins. Playback may look at the
    // partner, so both pads must already be read, and recording comes last, once both input words
    // are built.
    put();
    for (u32 i = 0; i < 2; ++i) read_pad(i);
    for (u32 i = 0; i < 2; ++i) {
      g.call(symbols::sym_ChrInputLogPlay, {fighter(i)});
      input_model::log_play(world, log, fighters[i], partner(i));
    }
    for (u32 i = 0; i < 2; ++i) input(i);
    g.call(symbols::sym_ChrInputLogRecord, {});
    input_model::log_record(world, log);
    // A failed ASSERT in these helpers returns from the helper only, so the remaining checks still
    // run and callers must test HasFatalFailure() to stop.
    expect_fighter(0, where);
    expect_fighter(1, where);
    expect_log(where);
  }
  // The guest's input block and status word A against the model's.
  void expect_fighter(u32 i, const std::string& where) {
    const InputFighter& f = fighters[i];
    // The block as compared: 11 words at 0 to 43, 12 signed halfwords at 44 to 67, then three
    // arrays of 32 one-byte counters at 68, 100 and 132, one counter for each button bit.
    std::vector<kelprun::u8> block(kInputBytes);
    g.guest().runtime().memory.copy_out(fighter(i) + kInputBlock, block);
    u32 words[11];
    std::memcpy(words, block.data(), sizeof words);
    const u32 want[11] = {f.raw, f.held_previous, f.held, f.pressed, f.changed, f.released,
                          f.repeat, f.short_latch, f.long_latch, f.raw_previous, f.pad_raw};
    for (int w = 0; w < 11; ++w) ASSERT_EQ(words[w], want[w]) << where << " fighter " << i << " word +" << 7024 + 4 * w;
    std::int16_t values[12];
    std::memcpy(values, block.data() + 44, sizeof values);
    for (int v = 0; v < 12; ++v) ASSERT_EQ(values[v], f.values[v]) << where << " fighter " << i << " value " << v;
    for (int b = 0; b < 32; ++b) {
      ASSERT_EQ(block[68 + b], f.hold[b]) << where << " hold " << b;
      ASSERT_EQ(block[100 + b], f.short_frames[b]) << where << " short " << b;
      ASSERT_EQ(block[132 + b], f.long_frames[b]) << where << " long " << b;
    }
    ASSERT_EQ(g.load(fighter(i) + 528), f.w528) << where << " fighter " << i << " +528";
  }
  void expect_log(const std::string& where) {
    const u32 at = symbols::sym_GameInputLog;
    ASSERT_EQ(g.load(at), static_cast<u32>(log.mode)) << where;
    ASSERT_EQ(g.load(at + 4), address_of(log.watched)) << where;
    ASSERT_EQ(g.load(at + 8), static_cast<u32>(log.position)) << where;
    ASSERT_EQ(g.load(at + 12), static_cast<u32>(log.count)) << where;
    // Only the first count entries are compared; whatever lies beyond them in the guest's buffer
    // does not matter.
    for (int n = 0; n < log.count; ++n) ASSERT_EQ(g.load(at + 16 + 4 * n), log.words[n]) << where << " entry " << n;
  }

  FightersGuest g;
  InputWorld world;
  Log log;
  InputFighter fighters[2];
};

TEST(FighterInput, PadButtonsMapThroughEachPresetAndPlayer) {
  InputRun run;
  // Mostly single bits, so that a wrong mapping names its button; 0xF3F0 presses all the listed
  // buttons below 0x10000 together.
  const u32 raws[] = {0x10, 0x20, 0x40, 0x80, 0x10000, 0x20000, 0x40000, 0x80000, 0x8000, 0x1000,
                      0x2000, 0x4000, 0x100, 0x200, 0xF3F0, 0x0F, 0x0};
  for (int n = 0; n < 3; ++n) {
    // Rotating by n gives every player each preset once over the three passes; with n = 1, players
    // 0 to 3 get presets 1, 2, 0 and 1. Players -1 and 4 below probe both ends outside the tables.
    for (int player = 0; player < 4; ++player) run.preset(player, (n + player) % 3);
    for (int player = -1; player <= 4; ++player) {
      for (u32 raw : raws) {
        const u32 got = run.g.call(symbols::sym_ChrMapPadButtons, {static_cast<u32>(player), raw});
        EXPECT_EQ(got, input_model::map_buttons(run.world, player, raw)) << "preset set " << n << " player " << player << " raw " << raw;
      }
    }
  }
  // A player outside the tables keeps the directions alone.
  EXPECT_EQ(run.g.call(symbols::sym_ChrMapPadButtons, {4, 0x8030}), 9u);
}

// The hold counter of a mask's lowest bit less n; an empty mask reads no counter.
TEST(FighterInput, HeldFramesReadTheLowestBitsCounter) {
  InputRun run;
  const u32 f = InputRun::fighter(0);
  // Offset 7092 is the input block's hold array, 7024 + 68. The guest is little-endian, so the low
  // byte 0x09 belongs to bit 0.
  run.g.store(f + 7092, 0x0C0B0A09);  // counters of bits 0-3: 9, 10, 11, 12
  struct Case {
    u32 fighter, mask, n, want;
  };
  // Mask 0xC has bit 2 as its lowest, whose counter is 11, so n = 2 gives 9. The result may go
  // negative, as 12 - 20 = -8 does, and a null fighter counts as zero frames, like an empty mask.
  const Case cases[] = {{f, 0x1, 0, 9}, {f, 0xC, 2, 9}, {f, 0x8, 20, static_cast<u32>(-8)},
                        {f, 0, 3, static_cast<u32>(-3)}, {0, 0x1, 4, static_cast<u32>(-4)}};
  for (const Case& c : cases) {
    EXPECT_EQ(run.g.call(symbols::sym_ChrButtonHeldFrames, {c.fighter, c.mask, c.n}), c.want)
        << "mask " << c.mask << " n " << c.n;
  }
}

TEST(FighterInput, PadRecordsInWirelessPlayFollowTheLinkKind) {
  struct Case {
    int link, own, sub_mode, pad_index, player, want_record;  // -1 the zeroed record
  };
  // In the link 1 rows, own index 1 exchanges records 0 and 1, and pad index 2 gets the zeroed
  // record. In the link 2 rows, own index 0 or 1 leaves the pad index as it is, while 2 gets the
  // zeroed record.
  const Case cases[] = {{1, 0, 0, 0, 0, 0},  {1, 0, 0, 1, 1, 1},  {1, 1, 2, 0, 0, 1},  {1, 1, 2, 1, 1, 0},
                        {1, 1, 2, 2, 2, -1}, {2, 0, 0, 2, 2, 2},  {2, 1, 0, 0, 1, 0},  {2, 1, 0, 1, 0, 1},
                        {2, 1, 0, 3, 3, 3},  {2, 2, 0, 0, 0, -1}, {1, 0, 0, 5, 0, -1}};
  for (const Case& c : cases) {
    // A fresh run for each case, so no held or previous buttons carry over from the case before.
    InputRun run;
    run.world.game_mode = 7;
    run.world.sub_mode = c.sub_mode;
    run.link(c.link, c.own);
    // Each pad holds a different button, so the mapped word reveals which record was read.
    for (int p = 0; p < 4; ++p) run.world.pads[p].buttons = 0x10u << p;  // up, right, down, left
    run.fighters[0].pad_index = c.pad_index;
    run.fighters[0].player = c.player;
    // Not this console's player on a several-console link: no mirroring, as on the others.
    run.put();
    run.read_pad(0);
    // The record chosen by the link supplies the buttons, but the fighter's own pad index chooses
    // the mapping table.
    const u32 want = c.want_record < 0 ? 0 : input_model::map_buttons(run.world, c.pad_index, 0x10u << c.want_record);
    // Offset 7064 is word 10 of the input block (7024 + 40), the one expect_fighter() compares
    // with pad_raw.
    EXPECT_EQ(run.g.load(InputRun::fighter(0) + 7064), want)
        << "link " << c.link << " own " << c.own << " sub-mode " << c.sub_mode << " pad " << c.pad_index;
    EXPECT_EQ(run.fighters[0].pad_raw, want) << "model";
  }
}

TEST(FighterInput, SixHundredRandomFramesThroughBothRoutines) {
  InputRun run;
  // The fixed seed lets a failing frame be reproduced in the same build. An added or removed draw
  // shifts all later frames.
  std::mt19937 rng(67);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  const int kinds[] = {0, 0, 51, 52, 9};
  const float rows[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  int mirrored = 0, repeated = 0;
  for (int frame = 0; frame < 600; ++frame) {
    InputWorld& w = run.world;
    // Modes, link, presets and controllers hold for 40 frames at a time, giving 15 settings in the
    // run and leaving room for hold counters and repeats to build up within each.
    if (frame % 40 == 0) {
      w.game_mode = chance(25) ? 7 : (chance(50) ? 0 : 8);
      w.sub_mode = chance(50) ? 2 : 0;
      run.link(1 + static_cast<int>(rng() % 2), static_cast<int>(rng() % 3));
      w.camera = chance(80);
      const float* row = rows[rng() % 4];
      for (int c = 0; c < 3; ++c) w.view_row0[c] = row[c];
      w.battle_word40 = chance(50) ? 0x20 : 0;
      for (int p = 0; p < 4; ++p) run.preset(p, static_cast<int>(rng() % 3));
      for (InputFighter& f : run.fighters) f.controller = kinds[rng() % 5];
    }
    for (auto& pad : w.pads) {
      // Flips one of the low 20 bits in about 60 of 100 frames and leaves the rest alone, so
      // buttons stay down across frames; fresh random words would hardly ever be held long enough
      // to repeat.
      pad.buttons ^= (1u << (rng() % 20)) & (chance(60) ? ~0u : 0u);
      for (auto& word : pad.words) word = static_cast<std::int16_t>(rng() % 512) - 256;
    }
    w.cpu_pad.buttons = chance(70) ? w.cpu_pad.buttons : static_cast<u32>(rng()) & 0x030000FFu;
    // Each state bit is on in a few frames; the mirror bit is the routines' own.
    auto some = [&](std::initializer_list<u32> bits, int percent) {
      u32 word = 0;
      for (u32 bit : bits) word |= chance(percent) ? bit : 0u;
      return word;
    };
    for (InputFighter& f : run.fighters) {
      f.w528 = (f.w528 & 0x200000) | some({0x100000, 0x80000, 0x2000, 0x80}, 3);
      f.w540 = some({0x10000}, 15);
      f.w552 = some({0x10000, 0x20000}, 4);
      f.w556 = some({0x4000}, 4);
      f.w564 = some({0x20000}, 4) | some({0x80}, 30);
      f.status_a = some({0x200}, 5);
      f.hit_stop = chance(3) ? 1 : 0;
      f.facing = static_cast<std::int32_t>(rng() % 0x10000);
      f.position[0] = static_cast<float>(static_cast<int>(rng() % 200) - 100);
    }
    run.frame("frame " + std::to_string(frame));
    // Stops at the first mismatch, since a wrong counter or latch would carry into the following
    // frames and bury the cause.
    if (HasFatalFailure()) return;
    for (const InputFighter& f : run.fighters) {
      mirrored += (f.w528 & 0x200000) != 0;
      // A repeat bit that is not also newly pressed can only come from a held button.
      repeated += (f.repeat & ~f.pressed) != 0;
    }
  }
  // The frames reached the mirrored side and the held-button repeats.
  EXPECT_GT(mirrored, 100);
  EXPECT_GT(repeated, 100);
}

// The computer's pad reaches the input word unmapped, so it presses the log's keys.
TEST(FighterInput, TheLogRecordsPlaysLoopsAndHandsWordsOver) {
  InputRun run;
  run.world.game_mode = 0;
  run.fighters[0].controller = 9;
  std::mt19937 rng(450);
  int frame = 0;
  // Fighter 1 gets random buttons through pad 1 on each step, so playback on the opponent has live
  // input to replace.
  auto step = [&](u32 cpu_buttons) {
    run.world.cpu_pad.buttons = cpu_buttons;
    run.world.pads[1].buttons = static_cast<u32>(rng()) & 0xF3F0u;
    run.frame("log frame " + std::to_string(frame++));
  };
  step(0x4000);  // recording starts on fighter 0
  ASSERT_EQ(run.log.mode, 1);
  // The mask keeps the random buttons below the log's keys (0x4000, 0x8000, 0x20000, 0x40000), so
  // nothing here stops the recording early. 455 steps run past the limit of 450.
  for (int i = 0; i < 455 && !::testing::Test::HasFatalFailure(); ++i) step(static_cast<u32>(rng()) & 0x000000FFu);
  ASSERT_EQ(run.log.count, 450) << "the 451st frame is not stored";
  ASSERT_EQ(run.log.mode, 0);
  step(0);
  step(0x8000);  // played once on fighter 0
  ASSERT_EQ(run.log.mode, 2);
  for (int i = 0; i < 460 && !::testing::Test::HasFatalFailure(); ++i) step(0);
  ASSERT_EQ(run.log.mode, 0) << "a single playback stops at the count";
  step(0x40000);  // looped on the opponent
  ASSERT_EQ(run.log.mode, 3);
  // 500 steps exceed the 450 stored words, so the loop has to wrap at least once to be still
  // running.
  for (int i = 0; i < 500 && !::testing::Test::HasFatalFailure(); ++i) step(0);
  ASSERT_EQ(run.log.mode, 3) << "a loop starts again";
  step(0x20000);  // a key while it runs stops it
  ASSERT_EQ(run.log.mode, 0);
  // Hand-over: fighter 0 takes its partner's raw word, the mirror bits choosing the swap.
  run.fighters[0].input_source = 1;
  // The three flips have periods of 10, 15 and 20 steps, so the 60 steps pass through six of the
  // eight combinations of these bits.
  for (int i = 0; i < 60 && !::testing::Test::HasFatalFailure(); ++i) {
    if (i % 10 == 0) run.fighters[1].w540 ^= 0x10000;
    if (i % 15 == 0) run.fighters[0].w540 ^= 0x10000;
    if (i % 20 == 0) run.fighters[0].w564 ^= 0x80;
    step(static_cast<u32>(rng()) & 0x003000FFu);
  }
  // Emptied, a playback key stops the log at once.
  run.g.call(symbols::sym_ChrInputLogClear, {1});
  // The model's log must be reset along with the guest's, or expect_log() would fail on the next
  // step.
  run.log = Log{};
  step(0x8000);
  EXPECT_EQ(run.log.mode, 0);
}

}  // namespace
}  // namespace fighters_test
