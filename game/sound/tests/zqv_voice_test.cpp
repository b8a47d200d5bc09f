// The zqv voice table recompiled: the allocator's own cases, then random allocations,
// releases and ticks over three categories and group modes 0-2 against a host model.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

// Step from one voice record to the next in the guest's table. The tests read the word at offset
// 4, with the in-use flag in bit 0 and the priority in the high half, then the group at 8 and the
// age at 12.
constexpr u32 kVoiceBytes = 56;

// The allocator as the layer defines it, with the random groups' generator.
class VoiceModel {
 public:
  struct Voice {
    int id = 0;
    bool in_use = false;
    int priority = 0;
    int group = 0;
    int age = 0;
    bool steal = false;
    int steal_data = 0;
    int owner = 0;
  };
  struct Range {
    int first, last, count, cursor;
  };
  struct Steal {
    int voice, data, reassigned;
    bool operator==(const Steal&) const = default;
  };

  explicit VoiceModel(int count) : voices(static_cast<std::size_t>(count)) {
    for (int i = 0; i < count; ++i) voices[i].id = i;
  }
  void set_range(int category, int first, int last) {
    categories[category] = {first, last, last - first + 1, first};
  }
  int alloc(int owner, int category, int priority, int group, int mode, int limit, int index) {
    // The second channel and a negative priority drop the group, so the voice is also stored with
    // group 0.
    if (index != 0 || priority < 0) group = 0;
    Range& range = categories[category];
    Voice* chosen = group != 0 ? group_choice(range, priority, group, mode, limit) : plain(range, priority);
    // A refusal leaves before the cursor moves, so it changes no voice and no range.
    if (chosen == nullptr) return -1;
    // The cursor follows the first choice, even if another voice is handed out below. With voices
    // 0 and 1 taken in a range of 0 to 3 and 0 chosen, it becomes 1, the search then finds 2, and
    // the cursor stays at 1.
    range.cursor = chosen->id >= range.last ? range.first : chosen->id + 1;
    if (chosen->in_use && chosen->steal) {
      // The stopped member still counts as in use here, so plain() gives it back only if no voice
      // is free and it is the best one to steal; the same voice is then recorded twice.
      Voice* other = group != 0 ? plain(range, priority) : nullptr;
      steals.push_back({chosen->id, chosen->steal_data, other != nullptr ? 1 : 0});
      if (other != nullptr) {
        chosen = other;
        if (chosen->in_use && chosen->steal) steals.push_back({chosen->id, chosen->steal_data, 0});
      }
    }
    *chosen = {chosen->id, true, priority, group, 0, false, 0, owner};
    return chosen->id;
  }
  // Only a mode 2 choice with a member to steal draws a number, so an extra call would shift the
  // later draws away from the guest's.
  int rand() {
    seed = seed * 1664525u + 1u;
    return static_cast<int>((seed >> 12) & 32767u);
  }

  std::vector<Voice> voices;
  Range categories[4] = {};
  std::vector<Steal> steals;
  uint32_t seed = 1;

 private:
  // A free voice comes first, searched from the cursor round the range whatever the priorities;
  // only a full range leads to stealing.
  Voice* plain(const Range& range, int priority) {
    int id = range.cursor;
    for (int n = 0; n < range.count; ++n) {
      if (!voices[id].in_use) return &voices[id];
      id = id == range.last ? range.first : id + 1;
    }
    Voice* best = nullptr;
    // Stealing scans from first, not from the cursor. A larger number is less important: a request
    // of 5 may take a 5 or a 9 and takes the 9. A negative request needs a strictly larger
    // priority, so -1 can't take a -1, and it ignores age. Full ties keep the lowest index.
    for (int i = range.first; i <= range.last; ++i) {
      Voice& v = voices[i];
      const bool allowed = priority >= 0 ? v.priority >= priority : v.priority > priority;
      if (!allowed) continue;
      if (best == nullptr || v.priority > best->priority ||
          (priority >= 0 && v.priority == best->priority && v.age > best->age))
        best = &v;
    }
    return best;
  }
  Voice* group_choice(const Range& range, int priority, int group, int mode, int limit) {
    limit = std::max(limit, 1);
    std::vector<Voice*> members, eligible;
    for (int i = range.first; i <= range.last; ++i) {
      // The size of members decides whether the group is full, so it includes notes this request
      // may not steal. Mode 1 demands a strictly larger priority, so notes of equal priority stay.
      Voice& v = voices[i];
      if (!v.in_use || v.group != group) continue;
      members.push_back(&v);
      if (mode == 1 ? v.priority > priority : v.priority >= priority) eligible.push_back(&v);
    }
    if (static_cast<int>(members.size()) < limit) return plain(range, priority);
    if (mode == 2) {
      // Returning first avoids a division by zero and leaves the generator untouched.
      if (eligible.empty()) return nullptr;
      return eligible[static_cast<std::size_t>(rand()) % eligible.size()];
    }
    Voice* best = nullptr;
    // Unlike plain(), the >= lets the highest index win when priority and age are equal.
    for (Voice* v : eligible)
      if (best == nullptr || v->priority > best->priority ||
          (v->priority == best->priority && v->age >= best->age))
        best = v;
    return best;
  }
};

class ZqvVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.call(symbols::sym_zqvSetDebugFlag, {1});
    ASSERT_EQ(g.icall(symbols::sym_zqvVoTableInit, {kVoices}), 1);
    table = g.call(symbols::sym_zqvVoGetTable, {});
    // The arguments are the first voice and a count: kind 1 gets 0 to 15 and kind 2 gets 16 to 23,
    // together all 24 voices.
    g.icall(symbols::sym_zqvVoSetKindRange, {1, 0, 16});
    g.icall(symbols::sym_zqvVoSetKindRange, {2, 16, 8});
    g.clear_print();
  }
  void TearDown() override { g.call(symbols::sym_zqvVoTableTerm, {}); }

  i32 alloc(int owner, int category, int priority, int group = 0, int mode = 0, int limit = 0,
            int index = 0, int kind = 1) {
    const i32 voice = g.icall(symbols::sym_zqvVoAlloc,
                              {u32(kind), u32(owner), u32(category), u32(priority), u32(group),
                               u32(mode), u32(limit), u32(index)});
    // The owner is the callback's argument, so a recorded steal names the allocation that lost its
    // voice. After -1 there is no voice to register it for.
    if (voice >= 0) g.call(symbols::sym_zqvVoSetStealCallback, {u32(voice), symbols::sym_zqv_test_steal, u32(owner)});
    return voice;
  }
  void release(i32 voice) { g.call(symbols::sym_zqv_voice_release, {u32(voice)}); }
  void tick() { g.call(symbols::sym_zqv_voice_age, {}); }
  void category(int category, int a, int b) {
    g.call(symbols::sym_zqvVoSetCategoryRange, {u32(category), 1, u32(a), u32(b)});
  }
  std::vector<VoiceModel::Steal> steals() {
    std::vector<VoiceModel::Steal> out;
    const u32 n = std::min(g.var(symbols::sym_zqv_steal_calls), 64u);  // the guest keeps 64
    for (u32 i = 0; i < n; ++i) {
      const u32 at = symbols::sym_zqv_steals + 12 * i;
      out.push_back({i32(g.word(at)), i32(g.word(at + 4)), i32(g.word(at + 8))});
    }
    return out;
  }
  i32 priority_of(i32 voice) {
    return static_cast<int16_t>(g.word(table + kVoiceBytes * u32(voice) + 4) >> 16);
  }

  static constexpr u32 kVoices = 24;
  ZqvGuest g;
  u32 table = 0;
};

TEST_F(ZqvVoiceTest, KindRangesGiveEveryCategoryTheirRange) {
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetKindFirst, {2}), 16);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetKindLast, {2}), 23);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetCategoryLast, {31, 1}), 15);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoSetKindRange, {8, 0, 4}), 0);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoSetKindRange, {3, 0, 0}), 0);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetKindFirst, {9}), 0);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetCategoryFirst, {32, 1}), 0);
}

TEST_F(ZqvVoiceTest, InvalidCategoryRangesAreReportedAndChangeNothing) {
  // The arguments are category, kind, first and last. In turn: first after last, category 32, a
  // kind without a range, a last voice of 16 where the kind ends at 15, and a negative first.
  for (const auto& args : std::vector<std::vector<u32>>{{0, 1, 4, 2}, {32, 1, 0, 1}, {0, 3, 0, 1},
                                                        {0, 1, 0, 16}, {0, 1, u32(-1), 2}}) {
    g.clear_print();
    g.call(symbols::sym_zqvVoSetCategoryRange, {args[0], args[1], args[2], args[3]});
    EXPECT_NE(g.print_log().find(" : invalid category range ("), std::string::npos) << args[0];
  }
  EXPECT_EQ(g.print_log().substr(g.print_log().find(" : ")), " : invalid category range (0,1,-1,2)\n");
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetCategoryFirst, {0, 1}), 0);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetCategoryLast, {0, 1}), 15);
  category(0, 4, 7);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetCategoryFirst, {0, 1}), 4);
  EXPECT_EQ(g.icall(symbols::sym_zqvVoGetCategoryLast, {0, 1}), 7);
}

TEST_F(ZqvVoiceTest, NotesTakeVoicesRoundRobinEvenAfterOneEnds) {
  category(1, 0, 3);
  EXPECT_EQ(alloc(1, 1, 5), 0);
  release(0);
  EXPECT_EQ(alloc(2, 1, 5), 1);
  EXPECT_EQ(alloc(3, 1, 5), 2);
  EXPECT_EQ(alloc(4, 1, 5), 3);
  EXPECT_EQ(alloc(5, 1, 5), 0) << "the cursor wraps to the first voice";
}

TEST_F(ZqvVoiceTest, StealingTakesTheLeastImportantAndOldest) {
  category(1, 0, 1);
  const i32 a = alloc(1, 1, 3);
  const i32 b = alloc(2, 1, 3);
  EXPECT_EQ(alloc(3, 1, 5), -1) << "priority 5 cannot steal voices of priority 3";
  release(a);
  release(b);
  EXPECT_EQ(alloc(4, 1, 5), 0);
  EXPECT_EQ(alloc(5, 1, 9), 1);
  EXPECT_EQ(alloc(6, 1, 5), 1) << "between 5 and 9 the 9 goes";
  EXPECT_EQ(steals(), (std::vector<VoiceModel::Steal>{{1, 5, 0}}));
  tick();
  const i32 young = alloc(7, 1, 5);  // steals voice 0 (older at equal priority 5)
  EXPECT_EQ(young, 0);
  // Voice 0 has just been taken and is the younger one, which shows that age isn't weighed for -1.
  EXPECT_EQ(alloc(8, 1, -1), 0) << "priority -1 steals whatever its priority, the first on ties";
  EXPECT_EQ(priority_of(0), -1);
}

TEST_F(ZqvVoiceTest, GroupMode0AtItsLimitStopsTheOlderNoteAndTakesAFreeVoice) {
  category(1, 0, 3);
  const i32 first = alloc(1, 1, 4, 7, 0, 2);
  // The tick makes the first note older; with equal ages the tie would go to the second.
  tick();
  const i32 second = alloc(2, 1, 4, 7, 0, 2);
  EXPECT_EQ(alloc(3, 1, 4, 7, 0, 2), 2) << "the free voice";
  EXPECT_EQ(steals(), (std::vector<VoiceModel::Steal>{{first, 1, 1}}));
  (void)second;
}

TEST_F(ZqvVoiceTest, GroupMode0BelowItsLimitTakesAFreeVoice) {
  alloc(1, 1, 4, 7, 0, 2);
  EXPECT_EQ(alloc(2, 1, 4, 7, 0, 2), 1);
  EXPECT_TRUE(steals().empty());
}

TEST_F(ZqvVoiceTest, GroupMode2WithEveryMemberMoreImportantGivesNoVoice) {
  // Three members at priority 2 fill the group, and a request of 6 may not take a 2. The result is
  // -1 although the range still has free voices.
  for (int i = 0; i < 3; ++i) alloc(i, 1, 2, 9, 2, 3);
  EXPECT_EQ(alloc(5, 1, 6, 9, 2, 3), -1);
}

TEST_F(ZqvVoiceTest, TheSecondChannelOfAStereoNoteIgnoresTheGroup) {
  // The second call stops voice 0 and gets voice 1, which leaves the cursor at 1, so the plain
  // search passes the busy voice 1 and takes 2.
  for (int i = 0; i < 2; ++i) alloc(i, 1, 2, 9, 0, 1);
  EXPECT_EQ(alloc(5, 1, 2, 9, 0, 1, 1), 2) << "channel index 1: a plain choice";
}

TEST_F(ZqvVoiceTest, UnknownGroupModesAreReported) {
  alloc(0, 1, 2, 3, 0, 1);
  EXPECT_EQ(alloc(1, 1, 2, 3, 5, 1), -1);
  EXPECT_NE(g.print_log().find(" : unknown group mode (5)\n"), std::string::npos);
}

// 10,000 random allocations, releases and ticks over three overlapping categories of the
// SAS kind with group modes 0-2: each result, every voice's fields and every steal call
// against the model.
TEST_F(ZqvVoiceTest, RandomAllocationsFollowTheModel) {
  VoiceModel model(kVoices);
  // Row 0 only keeps the index equal to the category number; the loop starts at 1. Voices 4 to 7
  // belong to categories 1 and 2, and 8 to 11 to categories 2 and 3.
  const int ranges[4][2] = {{0, 15}, {0, 7}, {4, 11}, {8, 15}};
  for (int c = 1; c <= 3; ++c) {
    category(c, ranges[c][0], ranges[c][1]);
    model.set_range(c, ranges[c][0], ranges[c][1]);
  }
  std::mt19937 random(111);
  int owner = 0;
  for (int step = 0; step < 10000; ++step) {
    const unsigned kind = random() % 10;
    if (kind < 6) {
      const int category = 1 + static_cast<int>(random() % 3);
      const int priority = static_cast<int>(random() % 11) - 1;
      const int group = static_cast<int>(random() % 4);
      const int mode = static_cast<int>(random() % 3);
      const int limit = static_cast<int>(random() % 4);
      const int index = random() % 5 == 0 ? 1 : 0;
      ++owner;
      ASSERT_EQ(alloc(owner, category, priority, group, mode, limit, index),
                model.alloc(owner, category, priority, group, mode, limit, index)) << step;
      // Mirrors the callback that the fixture's alloc() registers after a success. Owners don't
      // repeat, so at most one voice matches, and none after -1.
      for (auto& v : model.voices)
        if (v.in_use && v.owner == owner) {
          v.steal = true;
          v.steal_data = owner;
        }
    } else if (kind < 8) {
      const int voice = static_cast<int>(random() % 16);
      release(voice);
      model.voices[voice].in_use = false;
    } else {
      tick();
      for (auto& v : model.voices)
        if (v.in_use) ++v.age;
    }
    for (const auto& v : model.voices) {
      const u32 at = table + kVoiceBytes * u32(v.id);
      ASSERT_EQ((g.word(at + 4) & 1) != 0, v.in_use) << step << " voice " << v.id;
      if (!v.in_use) continue;
      ASSERT_EQ(priority_of(v.id), v.priority) << step;
      ASSERT_EQ(i32(g.word(at + 8)), v.group) << step;
      ASSERT_EQ(i32(g.word(at + 12)), v.age) << step;
    }
  }
  const std::vector<VoiceModel::Steal> seen = steals();
  // begin() + 64 below is valid only with at least 64 steals, so this has to be an ASSERT. Steals
  // past the 64 kept by the guest are checked by their total alone.
  ASSERT_GT(model.steals.size(), 64u) << "the run steals";
  EXPECT_EQ(seen, std::vector<VoiceModel::Steal>(model.steals.begin(), model.steals.begin() + 64));
  EXPECT_EQ(g.var(symbols::sym_zqv_steal_calls), model.steals.size());
}

}  // namespace
}  // namespace zqv_test
