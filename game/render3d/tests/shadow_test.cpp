// The render-state cache's setters, pending words, dirty bits and GE words and the flush that
// issues exactly the dirty states; shadows: the pool, task states, passes, the camera's
// orbit mode and the disc, shrinking and polygon fans they write.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "instance_guest.h"
#include "instance_models.h"

namespace {

using namespace instance_test;

// The committed and the pending states are two arrays of 19 words back to back: 0xAD4 + 19 * 4 =
// 0xB20.
constexpr u32 kRendDirty = 0xACC, kRendMask = 0xAD0, kCommitted = 0xAD4, kRendPending = 0xB20;
constexpr u32 kFighter = InstanceGuest::kData + 0x4000;  // 11712 bytes
constexpr u32 kCamera = InstanceGuest::kData + 0x8000;

// The game's sine table at a 16-bit angle.
double wrapped_table_sin(int32_t a) { return std::sin((((a & 0xFFFF) + 2) >> 2 & 0x3FFF) * 2 * M_PI / 16384); }
// The angle is rounded to a table step first and the quarter of 4096 steps added after, so sine
// and cosine share the same rounding.
double wrapped_table_cos(int32_t a) {
  return std::sin((((((a & 0xFFFF) + 2) >> 2) + 4096) & 0x3FFF) * 2 * M_PI / 16384);
}

// Reads the cache in the guest's system work area and the command list beside it, so a test can
// compare what a setter recorded with what it issued.
class CacheTest : public ::testing::Test {
 protected:
  u32 sys() { return g.call(symbols::sym_instance_sys_work, {}); }
  std::vector<u32> pending() { return g.words(sys() + kRendPending, 19); }
  // The command numbers of the words written since list_begin.
  std::multiset<u32> commands() {
    const u32 n = g.call(symbols::sym_instance_list_size, {});
    std::multiset<u32> out;
    // The top byte of a list word is its command. A multiset ignores the order but still notices a
    // command issued twice.
    for (u32 w : g.words(InstanceGuest::kList, n)) out.insert(w >> 24);
    return out;
  }
  InstanceGuest g;
};

TEST_F(CacheTest, TheFrameDefaultsAreCommittedAndPending) {
  g.list_begin();
  g.call(symbols::sym_RendRecordFrameDefaults, {});
  const std::vector<u32> defaults = {0, 1, 6, 0, 255, 7, 0, 2, 3, 0, 0, 7, 1, 0, 1, 0, 0, 4, 0};
  EXPECT_EQ(pending(), defaults);
  EXPECT_EQ(g.words(sys() + kCommitted, 19), defaults);
  // No dirty bit is left, so a flush would find no state of these to issue again.
  EXPECT_EQ(g.word(sys() + kRendDirty), 0u);
}

TEST_F(CacheTest, SettersRecordPendingWordsAndDirtyBitsAndIssueAtOnce) {
  // `first` is the index of the first pending word the setter changes and `words` what it writes
  // from there on.
  struct Case {
    const char* what;
    u32 function;
    std::vector<u32> args;
    u32 first;
    std::vector<u32> words;
    u32 dirty;
    std::multiset<u32> commands;
  };
  const std::vector<Case> cases = {
      {"blend mode 2", symbols::sym_RendSetBlendMode, {2}, 6, {0, 2, 10, 0xFFFFFFFF, 0xFFFFFFFF}, 0x10, {223, 224, 225, 33}},
      {"blend mode 3", symbols::sym_RendSetBlendMode, {3}, 6, {2, 2, 10, 0xFFFFFFFF, 0xFFFFFFFF}, 0x10, {223, 224, 225, 33}},
      {"blend mode 4", symbols::sym_RendSetBlendMode, {4}, 6, {1, 1, 3, 0, 0}, 0x10, {223, 224, 225, 33}},
      {"blend mode 9", symbols::sym_RendSetBlendMode, {9}, 6, {0, 2, 10, 0, 0}, 0x10, {223, 224, 225, 33}},
      {"depth mode 3", symbols::sym_RendSetDepthMode, {3}, 5, {7}, 0x8, {222, 35, 231}},
      {"depth mode 5", symbols::sym_RendSetDepthMode, {5}, 5, {7}, 0x8, {222}},
      {"depth function", symbols::sym_RendSetDepthFunc, {4}, 5, {4}, 0x8, {222}},
      {"wrap", symbols::sym_RendSetTexWrap, {1, 0}, 15, {1, 0}, 0x80, {199}},
      {"texture function", symbols::sym_RendSetTexFunc, {3, 0}, 13, {3, 0}, 0x40, {201}},
      {"shade model", symbols::sym_DrawSetShadeModel, {0}, 1, {0}, 0x2, {80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets pending, committed and dirty back to the defaults, so no case sees the one before. The
    // list starts after it, which keeps the defaults' own commands out of the count.
    g.call(symbols::sym_RendRecordFrameDefaults, {});
    g.list_begin();
    if (c.args.size() == 1) g.call(c.function, {c.args[0]});
    if (c.args.size() == 2) g.call(c.function, {c.args[0], c.args[1]});
    EXPECT_EQ(g.words(sys() + kRendPending + 4 * c.first, static_cast<u32>(c.words.size())), c.words);
    EXPECT_EQ(g.word(sys() + kRendDirty), c.dirty);
    EXPECT_EQ(commands(), c.commands);
    // Looks up the default of the first changed word. Indices beyond 6 are clamped to its 0, which
    // is right for the two that occur, 13 and 15, as both default to 0.
    EXPECT_EQ(g.word(sys() + kCommitted + 4 * c.first), (std::vector<u32>{0, 1, 6, 0, 255, 7, 0})[std::min(c.first, 6u)])
        << "committed only by the flush";
  }
}

TEST_F(CacheTest, TheFlushReissuesExactlyTheDirtyStatesAndTheMask) {
  g.list_begin();
  g.call(symbols::sym_RendRecordFrameDefaults, {});
  g.call(symbols::sym_RendSetBlend, {1, 0, 3, 0x112233, 0x445566});
  g.call(symbols::sym_RendSetTexWrap, {1, 1});
  // The setters have already issued their commands; starting the list again leaves only those of
  // the flush to count.
  g.list_begin();
  g.call(symbols::sym_RendFlushState, {});
  // The blend's three commands and the wrap's one, for the two states made dirty above.
  std::multiset<u32> want = {223, 224, 225, 199};
  // The saved enabled states: every state's enable command, the scissor box for the scissor.
  for (u32 command = 23; command <= 40; ++command) want.insert(command);
  want.insert(56), want.insert(81);
  want.insert(212), want.insert(213);
  EXPECT_EQ(commands(), want);
  EXPECT_EQ(g.word(sys() + kRendDirty), 0u);
  EXPECT_EQ(g.words(sys() + kCommitted, 19), pending());
  const GeRun run = g.run_list();
  // The arguments 1, 0 and 3 land at bit 8, bit 0 and bit 4, which makes 0x130.
  EXPECT_EQ(run.registers[223] & 0xFFFFFF, 0x130u | 1u << 8);
  EXPECT_EQ(run.registers[224] & 0xFFFFFF, 0x112233u);
  EXPECT_EQ(run.registers[199] & 0xFFFFFF, 0x101u);
}

// Adds a model, a fighter made by hand in guest memory and the shadow pool. Tests create shadows,
// run their task or draw them, and read the vertices written.
class ShadowTest : public CacheTest {
 protected:
  void SetUp() override {
    g.reset({{"s.gmo", named_model({"Y", "b_1"}, {"a"})}});
    g.call(symbols::sym_TaskInit, {});
    g.call(symbols::sym_MdlSystemInit, {});
    g.call(symbols::sym_ShadowInit, {50});
    model = g.call(symbols::sym_MdlCreate, {g.string("s"), 0, 1});
    ASSERT_NE(model, 0u);
    // Cleared word by word, so every field a test does not set reads as 0.
    for (u32 i = 0; i < 11712; i += 4) g.set_word(kFighter + i, 0);
    g.set_word(kFighter + 4, 1);   // player
    g.set_word(kFighter + 12, 1);  // team
    g.set_word(kFighter + 88, model);
    g.set_word(g.call(symbols::sym_instance_game_state, {}) + 80, 1);  // slot 0 shown
  }
  void place_root(float x, float y, float z) {
    const u32 root = g.word(model + kNodeStates);
    g.put_floats(root + 32, {x, y, z, 0});
    // Marks the root as changed and gives it kind 0x10; without the update that follows, the
    // shadows would still see the old position.
    g.set_word(root, g.word(root) | 0xE10);
    g.call(symbols::sym_MdlUpdatePose, {model});
  }
  u32 create(u32 fighter, u32 instance, u32 flags, float radius, u32 node = 0) {
    // The guest takes the node before the radius, and the radius as the bit pattern of a float.
    // The helper puts the node last so that it can default to 0.
    return g.call(symbols::sym_instance_shadow_create, {fighter, instance, flags, node, bits(radius)});
  }
  std::vector<float> vertex(u32 index, u32 v) {
    // Each shadow has 256 bytes and each vertex 16: the colour word first, then x, y and z from
    // byte 4.
    return g.floats(g.call(symbols::sym_instance_shadow_verts, {}) + 256 * index + 16 * v + 4, 3);
  }
  u32 colour(u32 index, u32 v) { return g.word(g.call(symbols::sym_instance_shadow_verts, {}) + 256 * index + 16 * v); }
  void draw_all(u32 pass) {
    g.list_begin();
    g.call(symbols::sym_ShadowDrawAll, {pass});
  }
  u32 model = 0;
};

TEST_F(ShadowTest, ThePoolStartsEmptyAndFillsUpToFifty) {
  const u32 pool = g.call(symbols::sym_instance_shadows, {});
  // The pool starts with its capacity, followed by the address of its array of entries, where 0 is
  // a free one.
  EXPECT_EQ(g.word(pool), 50u);
  for (u32 i = 0; i < 50; ++i) EXPECT_EQ(g.word(g.word(pool + 4) + 4 * i), 0u);
  EXPECT_EQ(create(0, 0, 0, 1), 0u) << "neither fighter nor model";
  for (u32 i = 0; i < 50; ++i) ASSERT_NE(create(0, model, 0, 1), 0u) << i;
  EXPECT_EQ(create(0, model, 0, 1), 0u) << "full";
  g.call(symbols::sym_ShadowInit, {80});
  EXPECT_EQ(g.word(pool), 50u) << "at most the 50 the vertex buffers hold";
}

TEST_F(ShadowTest, TaskStatesRunStopAndDelete) {
  const u32 shadow = create(kFighter, 0, 0x20000, 1);
  EXPECT_EQ(g.word(shadow + 8), 0x30000u) << "shrinking implies the disc";
  // No instance was passed in, so the model comes from the fighter.
  EXPECT_EQ(g.word(shadow + 16), model);
  EXPECT_EQ(g.word(shadow + 20), 1u);
  EXPECT_EQ(g.call(symbols::sym_ShadowTask, {shadow, 0}), 0u);
  EXPECT_EQ(g.word(shadow + 4), 1u);
  // A targeted stop for another team is not this shadow's; for its own it is.
  const u32 block = g.call(symbols::sym_instance_sys_work, {}) + 0x170;
  g.put_words(block, {0, 1});
  EXPECT_EQ(g.call(symbols::sym_ShadowTask, {shadow, 0x80000000}), 0u);
  // The second word stays 1 in both blocks; the first decides between ignoring the stop and
  // obeying it.
  g.put_words(block, {1, 1});
  EXPECT_EQ(g.call(symbols::sym_ShadowTask, {shadow, 0x80000000}), 1u);
  EXPECT_EQ(g.word(shadow + 4), 240u);
  // A stopped shadow is not gone at once: it passes from 240 to 241 and still holds its pool
  // entry. The call after that returns 1 and frees it.
  g.call(symbols::sym_ShadowTask, {shadow, 0});
  EXPECT_EQ(g.word(shadow + 4), 241u);
  const u32 pool = g.word(g.call(symbols::sym_instance_shadows, {}) + 4);
  EXPECT_EQ(g.word(pool), shadow);
  EXPECT_EQ(g.call(symbols::sym_ShadowTask, {shadow, 0}), 1u);
  EXPECT_EQ(g.word(pool), 0u) << "the entry is free again";
  const u32 model_only = create(0, model, 0, 1);
  EXPECT_EQ(g.call(symbols::sym_ShadowTask, {model_only, 0x80000000}), 0u) << "no fighter answers no target";
  // Message 1 names no target and so stops a shadow without a fighter too.
  EXPECT_EQ(g.call(symbols::sym_ShadowTask, {model_only, 1}), 1u);
  EXPECT_EQ(g.word(model_only + 4), 240u);
}

TEST_F(ShadowTest, DiscShrinkingAndPolygonFans) {
  place_root(1, 8, 2);
  create(0, model, 0x10000, 1);
  create(0, model, 0x20000, 1);
  create(0, model, 0, 0.5f);
  draw_all(0);
  for (u32 index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    // The centre follows the root in x and z but lies just above the ground, although the root is
    // 8 units up.
    EXPECT_EQ(vertex(index, 0), (std::vector<float>{1, 0.05f, 2}));
    // The disc kinds fade from opaque black to nothing at the rim, the plain polygon from a dark
    // grey to the same grey with zero alpha.
    EXPECT_EQ(colour(index, 0), index < 2 ? 0xFF000000u : 0xFF181818u);
    // The disc keeps its radius of 1, the shrinking one is down to 0.2 at height 8, and the
    // polygon has the 0.5 it was created with.
    const double r = index == 0 ? 1 : index == 1 ? 0.2 : 0.5;
    for (u32 i = 0; i < 13; ++i) {
      const auto v = vertex(index, 1 + i);
      // Steps of -30 degrees: point 3 is at -90, so it lies at x 1 and z 2 - r. Point 12 comes
      // round to -360 and closes the fan on point 0.
      const int32_t a = static_cast<int32_t>(-30.0f * static_cast<float>(i) * 182.04444f);
      EXPECT_NEAR(v[0], 1 + r * wrapped_table_cos(a), 1e-5) << i;
      EXPECT_NEAR(v[1], 0.05, 1e-6);
      EXPECT_NEAR(v[2], 2 + r * wrapped_table_sin(a), 1e-5) << i;
      EXPECT_EQ(colour(index, 1 + i), index < 2 ? 0u : 0x00181818u);
    }
  }
  place_root(1, 12, 2);
  draw_all(0);
  // Rim point 0 lies along x, at 1 + 0.2.
  EXPECT_NEAR(vertex(1, 1)[0], 1.2, 1e-4) << "at 0.2 beyond ten units";
}

TEST_F(ShadowTest, PassesTheOrbitCameraAndHiddenModels) {
  place_root(0, 0, 0);
  create(0, model, 0x40000, 1);  // second pass
  create(kFighter, 0, 0, 1);
  create(0, model, 0x80000, 1);  // ground follows the root
  draw_all(0);
  // A vertex colour of 0 means the buffer was never written for this shadow.
  EXPECT_EQ(colour(0, 0), 0u) << "not in pass 0";
  EXPECT_EQ(colour(1, 0), 0xFF181818u);
  draw_all(1);
  EXPECT_EQ(colour(0, 0), 0xFF181818u);
  place_root(0, 3, 0);
  const u32 verts = g.call(symbols::sym_instance_shadow_verts, {});
  // The orbit camera draws no shadow; a hidden model or fighter none of its own.
  g.set_word(kCamera + 8, 10);
  // The drawing finds the camera through this pointer, so its mode has to be set in the block it
  // leads to.
  g.set_word(g.call(symbols::sym_instance_battle, {}) + 4656, kCamera);
  draw_all(0);
  // Height of the third shadow's centre. The root is at 3 by now, so the old 0.05 shows that
  // nothing was written; once the mode is cleared it becomes 3 + 0.05.
  EXPECT_NEAR(g.real(verts + 256 * 2 + 8), 0.05f, 1e-6);
  g.set_word(kCamera + 8, 0);
  draw_all(0);
  EXPECT_NEAR(g.real(verts + 256 * 2 + 8), 3.05f, 1e-5) << "on the root's height";
  g.set_word(kFighter + 552, 0x8);
  g.set_word(model, g.word(model) | 0x1);
  // Moving the root makes a draw visible: the shadow that follows it would go to 5.05 instead of
  // staying at 3.05.
  place_root(0, 5, 0);
  draw_all(0);
  EXPECT_NEAR(g.real(verts + 256 * 1 + 8), 0.05f, 1e-6);
  EXPECT_NEAR(g.real(verts + 256 * 2 + 8), 3.05f, 1e-5) << "hidden: not drawn again";
}

TEST_F(ShadowTest, TheDrawingTestHidesByRule) {
  const u32 state = g.call(symbols::sym_instance_game_state, {});
  const u32 battle = g.call(symbols::sym_instance_battle, {});
  struct Case {
    const char* what;
    // The first two are words of the game state and the battle, the others words of the fighter.
    // The hit stop hides only with both the round bit and a count, and 0x1000000 in s564 exempts
    // the fighter. Round bit 0x2000000 hides team 1 but not team 0.
    u32 display, round, hit_stop, s564, s528, s552, team;
    u32 want;
  } const cases[] = {
      {"shown", 1, 0, 0, 0, 0, 0, 1, 1},          {"display 0", 0, 0, 0, 0, 0, 0, 1, 0},
      {"display 2", 2, 0, 0, 0, 0, 0, 1, 0},      {"hit stop", 1, 0x800000, 3, 0, 0, 0, 1, 0},
      {"hit stop kept", 1, 0x800000, 3, 0x1000000, 0, 0, 1, 1},
      {"all hidden", 1, 0x1000000, 0, 0, 0, 0, 1, 0}, {"others", 1, 0x2000000, 0, 0, 0, 0, 1, 0},
      {"team 0", 1, 0x2000000, 0, 0, 0, 0, 0, 1}, {"+528", 1, 0, 0, 0, 0x80, 0, 1, 0},
      {"+552", 1, 0, 0, 0, 0, 0x2, 1, 0},
  };
  for (const Case& c : cases) {
    // Every case writes all seven words, so none inherits a value from the case before.
    g.set_word(state + 80, c.display);
    g.set_word(battle + 32, c.round);
    g.set_word(kFighter + 10948, c.hit_stop);
    g.set_word(kFighter + 564, c.s564);
    g.set_word(kFighter + 528, c.s528);
    g.set_word(kFighter + 552, c.s552);
    g.set_word(kFighter + 12, c.team);
    EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {kFighter}), c.want) << c.what;
  }
}

}  // namespace
