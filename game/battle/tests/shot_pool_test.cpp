// The shot pool and its ids, making and freeing shots in their owners' lists, the searches
// and counts over a fighter's shots, ending by tag and cancelling others' shots; the free-list
// pair the pools share.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

// Shot record offsets.
constexpr u32 kNodeLink = 0, kNodeData = 4, kNodeNext = 12, kValue72 = 72, kReactionIds = 904, kChangeAt = 924,
              kValue1088 = 1088, kBounceTiming = 1100, kBounceScaled = 1104, kBounceGravity2 = 1112, kWords1124 = 1124,
              kEffectType = 1156, kEffectNumber = 1160, kShotBytes = 3668;
// ShotSystem offsets.
constexpr u32 kPool = 0, kPoolIds = 4, kLastCreated = 404, kStarted = 408;
// Stands in for a task: tests store its address in a shot and watch its life count, without
// setting up a real one.
constexpr u32 kPoolTaskRecord = BattleGuest::kScratch + 0x1000;

// Three fighters with empty shot lists, a zeroed parameter record and a filled pool. Tests share
// that parameter record, so words stored in it hold for every later create.
struct Shots {
  BattleGuest g;
  u32 a, b, c;
  Shots() {
    g.call(symbols::sym_shot_heap_start, {});
    a = g.add(0, 0);
    b = g.add(1, 1);
    c = g.add(2, 2);
    for (u32 f : {a, b, c}) g.call(symbols::sym_shot_list_init, {f});
    for (u32 i = 0; i < 236; i += 4) g.store(kParams + i, 0);
    g.call(symbols::sym_ShotPoolInit, {});
  }
  u32 sys(u32 offset) { return g.load(symbols::sym_GameShots + offset); }
  // The arguments left out are zero, so a plain create makes a shot of kind 0 without a model. A
  // result of 0 means that no shot could be made.
  u32 create(u32 owner, u32 kind = 0, u32 type = 0, u32 number = 0) {
    return g.call(symbols::sym_ShotCreate, {owner, kind, type, number, 0, kParams});
  }
  // Walks the guest's list itself, without its search functions. A node holds the shot in its
  // first word and the next node at +8, and the node whose first word is 1 ends the list.
  std::vector<u32> list(u32 owner) {
    std::vector<u32> shots;
    // The limit lies above the 90 shots of the pool, so it only matters for a broken list that
    // never reaches its end node.
    for (u32 node = g.load(owner + kFighterShotList + 8); g.load(node) != 1 && shots.size() < 100; node = g.load(node + 8))
      shots.push_back(g.load(node));
    return shots;
  }
  static constexpr u32 kFighterShotList = 11012;
};

TEST(PoolLinks, TakeAndGiveWorkOnTheItemsLinkWords) {
  BattleGuest g;
  // An item's first word is its link to the next, and the head is a single word holding the first
  // item, so the chain needs no memory of its own.
  const u32 head = BattleGuest::kScratch, first = head + 0x10, second = head + 0x20;
  g.store(head, first);
  g.store(first, second);
  g.store(second, 0);
  EXPECT_EQ(g.call(symbols::sym_PoolTake, {head}), first);
  EXPECT_EQ(g.load(head), second);
  EXPECT_EQ(g.call(symbols::sym_PoolTake, {head}), second);
  EXPECT_EQ(g.load(head), 0u);
  EXPECT_EQ(g.call(symbols::sym_PoolTake, {head}), 0u) << "an empty chain gives nothing";
  EXPECT_EQ(g.load(head), 0u);
  // Given back in the order second, first, they come out as first, then second: the item given
  // last is the next one taken.
  g.call(symbols::sym_PoolGive, {head, second});
  g.call(symbols::sym_PoolGive, {head, first});
  EXPECT_EQ(g.load(head), first);
  EXPECT_EQ(g.load(first), second);
  EXPECT_EQ(g.load(second), 0u);
}

// The pool of 90 runs out before the 100 ids do, so this failure comes from the records, not the
// ids.
TEST(ShotPool, NinetyShotsAreMadeAndTheNinetyFirstIsNot) {
  Shots t;
  ASSERT_NE(t.sys(kPool), 0u);
  EXPECT_EQ(t.sys(kStarted) & 0xFF, 1u);
  std::vector<u32> made;
  for (int i = 0; i < 90; ++i) {
    const u32 shot = t.create(t.a);
    ASSERT_NE(shot, 0u) << i;
    EXPECT_EQ(t.g.sload(shot + kShotId), 1000 + i);
    made.push_back(shot);
  }
  EXPECT_EQ(t.create(t.a), 0u);
  EXPECT_EQ(t.sys(kLastCreated), made.back()) << "a failed creation keeps the last shot";
  // The comparison covers order too: a shot put at the front of the list would fail it.
  EXPECT_EQ(t.list(t.a), made) << "each shot is appended to its owner's list";
  // A freed record is the next one made, with its id slot free again.
  t.g.call(symbols::sym_ShotFree, {made[7]});
  EXPECT_EQ(t.g.load(made[7] + kShotClass), 0u);
  EXPECT_EQ(t.list(t.a).size(), 89u);
  // The freed record goes to another fighter, so it must have left its former owner's list;
  // otherwise both lists would hold it.
  EXPECT_EQ(t.create(t.b), made[7]);
  // Ids from 1090 on are free as well, but slot 7 is the lowest free one, so its old id returns.
  EXPECT_EQ(t.g.sload(made[7] + kShotId), 1007);
  EXPECT_EQ(t.list(t.b), std::vector<u32>{made[7]});
}

// Takes ids straight from the table with no shots made, because the pool would run out at 90.
TEST(ShotPool, IdsRunOutAfterAHundredAndAreReleasedByValue) {
  Shots t;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_ShotIdTake, {})), 1000 + i);
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_ShotIdTake, {})), -1);
  // The ids are released in descending order on purpose: taking the last one released first would
  // return 1017 too, but so would only the lowest-slot rule after the next change of order, so the
  // table's slots decide.
  t.g.call(symbols::sym_ShotIdRelease, {1042});
  t.g.call(symbols::sym_ShotIdRelease, {1017});
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_ShotIdTake, {})), 1017) << "the lowest free slot first";
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_ShotIdTake, {})), 1042);
  // A taken slot holds its own id and a free one -1, so id 1042 sits in slot 42.
  EXPECT_EQ(t.g.sload(symbols::sym_GameShots + kPoolIds + 4 * 42), 1042);
  // A shot made with no id left carries -1.
  EXPECT_EQ(t.g.sload(t.create(t.a) + kShotId), -1);
}

TEST(ShotPool, InitAgainKeepsThePoolsAndResetFreesThem) {
  Shots t;
  const u32 pool = t.sys(kPool), tasks = t.g.load(symbols::sym_ShotTaskPool);
  ASSERT_NE(tasks, 0u);
  t.create(t.a);
  // A second init keeps both pool addresses but forgets the last shot and frees the ids, even
  // though a shot is still in use.
  t.g.call(symbols::sym_ShotPoolInit, {});
  EXPECT_EQ(t.sys(kPool), pool);
  EXPECT_EQ(t.g.load(symbols::sym_ShotTaskPool), tasks);
  EXPECT_EQ(t.sys(kLastCreated), 0u);
  EXPECT_EQ(t.g.sload(symbols::sym_GameShots + kPoolIds), -1) << "every id freed";
  // The reset has to clear the addresses as well as the started byte; an init that keeps pools
  // already there would otherwise go on using freed ones.
  t.g.call(symbols::sym_ShotResetAll, {});
  EXPECT_EQ(t.sys(kPool), 0u);
  EXPECT_EQ(t.g.load(symbols::sym_ShotTaskPool), 0u);
  EXPECT_EQ(t.sys(kStarted) & 0xFF, 0u);
  EXPECT_EQ(t.create(t.a), 0u) << "no pool, no shot";
  // The pools can be made again after a reset without starting the heap a second time.
  t.g.call(symbols::sym_ShotPoolInit, {});
  EXPECT_NE(t.create(t.a), 0u);
}

TEST(ShotCreate, TakesTheParameterWordsAndClearsTheRest) {
  Shots t;
  // A used record with every byte set comes back cleared but for its link word.
  const u32 used = t.create(t.a);
  t.g.call(symbols::sym_ShotFree, {used});
  // The fill starts at 4 because a free record's first word links the pool's chain; overwriting it
  // would lose the records behind it.
  for (u32 i = 4; i < kShotBytes; i += 4) t.g.store(used + i, 0xA5A5A5A5u);
  // The values differ from one another, so two parameters swapped on the way into the shot would
  // show.
  const std::pair<u32, u32> words[] = {{0, 0x11}, {4, 0x22}, {8, 0x33}, {152, 7}, {156, 8}, {160, 55}, {164, 0x3F000000},
                                       {168, 0x40000000}, {172, 3}, {176, 12}, {180, 250}, {184, static_cast<u32>(-50)},
                                       {188, 0x3E800000}, {192, 0x77}, {196, 0x88}};
  for (auto [offset, value] : words) t.g.store(kParams + offset, value);
  t.g.store(t.a + kAction, 321);
  const u32 s = t.g.call(symbols::sym_ShotCreate, {t.a, 4, 2, 17, 0x09000000, kParams});
  // The record freed last is the first to be reused, so this creation gets the one that was
  // filled.
  ASSERT_EQ(s, used);
  const std::pair<u32, u32> expected[] = {
      {kShotClass, 0x11}, {kShotMode, 0x22}, {kShotBehaviour, 0x33}, {kShotState, kNoAimTarget}, {kShotKind, 4},
      {kShotOwner, t.a}, {kShotModel, 0x09000000}, {kValue72, 55}, {kShotTimeStep, bits(1.0f)},
      {kShotVolumeScale, 0x3F000000}, {kReactionIds, 7}, {kReactionIds + 4, 8}, {kShotAttackId, 321}, {kChangeAt, static_cast<u32>(-1)}, {kValue1088, 0x40000000},
      {kBounceCount, 3}, {kBounceTiming, 12}, {kBounceScaled, bits(0.01f * 250)}, {kBounceScaled + 4, bits(0.01f * -50)},
      {kBounceGravity2, 0x3E800000}, {kWords1124, 0x77}, {kWords1124 + 4, 0x88}, {kEffectType, 2}, {kEffectNumber, 17}};
  for (auto [offset, value] : expected) EXPECT_EQ(t.g.load(s + offset), value) << "+" << offset;
  // Leftovers are counted and checked once, so a record that was never cleared gives one failure
  // and not hundreds.
  u32 stray = 0;
  for (u32 i = 4; i < kShotBytes; i += 4) {
    // These words hold the list node's links and the id; they are legitimately set but have no
    // value in the table above.
    bool listed = i == kNodeData || i == kNodeData + 4 || i == kNodeNext || i == kShotId;
    for (auto [offset, value] : expected) listed = listed || offset == i;
    if (!listed && t.g.load(s + i) != 0) ++stray;
  }
  EXPECT_EQ(stray, 0u) << "words left over from the record's last use";
  EXPECT_NE(t.g.load(s + kNodeLink), 0xA5A5A5A5u);
  // With an aim target the no-target bit stays clear.
  t.g.store(t.a + kTarget, t.b);
  EXPECT_EQ(t.g.load(t.create(t.a) + kShotState) & kNoAimTarget, 0u);
}

// The last argument chooses between a search from the list's start, 0, and one that goes on behind
// the last match, 1.
TEST(ShotQueries, FindByKindWalksOnFromTheLastMatch) {
  Shots t;
  std::vector<u32> s;
  for (u32 kind : {0u, 1u, 0u, 2u, 0u}) s.push_back(t.create(t.a, kind));
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 0, 0}), s[0]);
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 0, 1}), s[2]);
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 0, 1}), s[4]);
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 0, 1}), 0u) << "the list's end";
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 0, 0}), s[0]) << "a new search starts over";
  // The place is remembered for the walk and not for each kind: after the match at s[0], going on
  // with kind 2 finds s[3].
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 2, 1}), s[3]);
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.a, 5, 0}), 0u);
  EXPECT_EQ(t.g.call(symbols::sym_ShotFindByKind, {t.b, 0, 0}), 0u);
}

// Each count must leave something out: the other fighter's shot has effect number 5 too, s1 has
// another tag and kind, and s2 another effect number.
TEST(ShotQueries, CountsByEffectNumberTagAndOwnKindZero) {
  Shots t;
  EXPECT_EQ(t.g.call(symbols::sym_ChrHasNoShots, {t.a}), 1u);
  const u32 s0 = t.create(t.a, 0, 0, 5), s1 = t.create(t.a, 1, 0, 5), s2 = t.create(t.a, 0, 0, 6);
  t.create(t.b, 0, 0, 5);
  t.g.store(s0 + kShotTag, 9);
  t.g.store(s2 + kShotTag, 9);
  t.g.store(s1 + kShotTag, 8);
  EXPECT_EQ(t.g.call(symbols::sym_ChrHasNoShots, {t.a}), 0u);
  EXPECT_EQ(t.g.call(symbols::sym_ShotCountByValue, {t.a, 5}), 2u);
  EXPECT_EQ(t.g.call(symbols::sym_ShotCountByTag, {t.a, 9}), 2u);
  EXPECT_EQ(t.g.call(symbols::sym_ShotCountByTag, {t.a, 7}), 0u);
  EXPECT_EQ(t.g.call(symbols::sym_ShotCountOwnKind0, {t.a, 0}), 2u);
  // Only the owner word changes and the shot stays in the first fighter's list, so the count has
  // to look at both.
  t.g.store(s2 + kShotOwner, t.b);
  EXPECT_EQ(t.g.call(symbols::sym_ShotCountOwnKind0, {t.a, 0}), 1u) << "a shot in the list owned by another";
}

// The ended shot comes first in the list and carries the tag, so the search must pass over it and
// not stop there.
TEST(ShotQueries, ExpireByTagEndsTheFirstLiveShotOfTheTag) {
  Shots t;
  const u32 ended = t.create(t.a), live = t.create(t.a), later = t.create(t.a);
  for (u32 s : {ended, live, later}) {
    t.g.store(s + kShotTag, 4);
    // All three share one task record, so its life count can't tell which shot was ended; the
    // state words checked below do.
    t.g.store(s + kShotTask, kPoolTaskRecord);
  }
  t.g.store(ended + kShotState, kEnded);
  t.g.store(live + kShotState, kLifeHeld | 0x40);
  t.g.store(live + kShotPause, 30);
  t.g.store(live + kShotPauseMode, 2);
  t.g.storef(live + kShotSetStart, 5.0f);
  t.g.store(later + kShotState, kLifeHeld);
  t.g.store(kPoolTaskRecord + kTaskLife, 100);
  t.g.call(symbols::sym_ShotExpireByTag, {t.a, 4});
  EXPECT_EQ(t.g.load(kPoolTaskRecord + kTaskLife), 1u);
  // Only the held bit is cleared. The 0x40 was set to show that the rest of the state is kept.
  EXPECT_EQ(t.g.load(live + kShotState), 0x40u);
  EXPECT_EQ(t.g.load(live + kShotPause), 0u);
  EXPECT_EQ(t.g.load(live + kShotPauseMode), 0u);
  EXPECT_EQ(t.g.real(live + kShotSetStart), -1.0f) << "its set is reset";
  EXPECT_EQ(t.g.load(later + kShotState), kLifeHeld) << "only the first";
  // A shot of the tag without a task still ends its pause.
  t.g.store(later + kShotTask, 0);
  // The live shot loses the tag so that the search gets as far as the later one, which has no task
  // whose life could be set to 1.
  t.g.store(live + kShotTag, 0);
  t.g.call(symbols::sym_ShotExpireByTag, {t.a, 4});
  EXPECT_EQ(t.g.load(later + kShotState), 0u);
}

TEST(ShotQueries, EndByIdEndsTheFirstShotOfTheIdOnItsNextCount) {
  Shots t;
  const u32 first = t.create(t.a), second = t.create(t.a), other = t.create(t.b);
  // Each of the first fighter's shots has its own task here, so the life counts show which of the
  // two was ended.
  const u32 later_task = kPoolTaskRecord + 0x200;
  // The same id is forced on three shots, which ShotIdTake would not hand out, to show that the
  // search stops at the first and keeps to one fighter's list.
  for (u32 s : {first, second, other}) t.g.store(s + kShotId, 1050);
  t.g.store(first + kShotTask, kPoolTaskRecord);
  t.g.store(second + kShotTask, later_task);
  for (u32 s : {first, second, other}) {
    t.g.store(s + kShotState, kLifeHeld | 0x40);
    t.g.store(s + kShotPause, 30);
    t.g.store(s + kShotPauseMode, 2);
    t.g.storef(s + kShotSetStart, 5.0f);
  }
  t.g.store(kPoolTaskRecord + kTaskLife, 100);
  t.g.store(later_task + kTaskLife, 100);
  t.g.call(symbols::sym_ShotEndById, {t.a, 1049});
  EXPECT_EQ(t.g.load(kPoolTaskRecord + kTaskLife), 100u) << "no shot of that id";
  t.g.call(symbols::sym_ShotEndById, {t.b, 1051});
  // A fighter of 0 must be accepted and end nothing.
  t.g.call(symbols::sym_ShotEndById, {0, 1050});
  t.g.call(symbols::sym_ShotEndById, {t.a, 1050});
  EXPECT_EQ(t.g.load(kPoolTaskRecord + kTaskLife), 1u);
  EXPECT_EQ(t.g.load(first + kShotState), 0x40u) << "no longer held";
  EXPECT_EQ(t.g.load(first + kShotPause), 0u);
  EXPECT_EQ(t.g.load(first + kShotPauseMode), 0u);
  // This is where it differs from ShotExpireByTag, which puts the set's start to -1.
  EXPECT_EQ(t.g.real(first + kShotSetStart), 5.0f) << "its set stays as it is";
  EXPECT_EQ(t.g.load(later_task + kTaskLife), 100u) << "only the first";
  EXPECT_EQ(t.g.load(second + kShotState), kLifeHeld | 0x40);
  EXPECT_EQ(t.g.load(other + kShotState), kLifeHeld | 0x40) << "another fighter's shot, or another id";
}

TEST(ShotQueries, CancelOthersAsksTheOtherFightersLiveShotsToEnd) {
  Shots t;
  const u32 own = t.create(t.a), other = t.create(t.b), ended = t.create(t.b), kept = t.create(t.c), third = t.create(t.c);
  t.g.store(ended + kShotState, kEnded);
  // The bit used for an ended shot in the state word has another meaning in the class word: there
  // it lets the shot outlive the cancelling.
  t.g.store(kept + kShotClass, kEnded);
  t.g.call(symbols::sym_ShotCancelOthers, {t.a});
  EXPECT_EQ(t.g.load(own + kShotState) & kCancel, 0u);
  EXPECT_EQ(t.g.load(other + kShotState) & kCancel, kCancel);
  // The whole word is compared, so a shot that has already ended must not get the cancel bit on
  // top.
  EXPECT_EQ(t.g.load(ended + kShotState), kEnded);
  EXPECT_EQ(t.g.load(kept + kShotState) & kCancel, 0u) << "a shot that survives cancellation";
  // This shot follows the surviving one in the same list, so skipping a shot must not end the
  // walk.
  EXPECT_EQ(t.g.load(third + kShotState) & kCancel, kCancel);
}

}  // namespace
}  // namespace battle_test
