// Keyframe files: the load check, the .bam bisection against a plain search, the values
// between keys (two keys at one time: the lower key), the .tuv / .mil linear search, values,
// key times and values of both key forms, and the finders' fatal stops.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "half_keys.h"
#include "motion_cases.h"
#include "motion_guest.h"

namespace motion_test {
namespace {

using namespace talvok::asset_writer;

constexpr i32 kBam = 0;
constexpr i32 kComponents = 1;

// The pair a plain search finds: (last, last) past the end, (0, 1) at or before the start,
// (k, k) on a key, else the bracketing keys.
std::pair<i32, i32> plain_pair(const std::vector<float>& t, float time) {
  // The list must hold at least one key. With exactly one, a time before it would yield (0, 1)
  // though there is no key 1, so the test asserts that case on its own instead of through this
  // helper.
  const i32 last = static_cast<i32>(t.size()) - 1;
  if (time >= t[last]) return {last, last};
  if (time <= t[0]) return {0, 1};
  for (i32 k = 1; k <= last; ++k) {
    // Equality is tested before less-than, so a time on a key pairs that key with itself: with
    // keys at 0, 4 and 8, time 4 gives (1, 1) and 5 gives (1, 2).
    if (time == t[k]) return {k, k};
    if (time < t[k]) return {k - 1, k};
  }
  return {last, last};
}

TEST(Keyframes, BamBisectionFindsThePlainSearchsPairAndValues) {
  for (const bool short_keys : {false, true}) {
    SCOPED_TRACE(short_keys ? "16-bit keys" : "float keys");
    const BamFileSpec spec = sample_bam(short_keys);
    const std::vector<u8> file = write_bam(spec);
    MotionGuest guest;
    const u32 base = guest.place(file);
    ASSERT_EQ(guest.fits(base, static_cast<u32>(file.size()), kBam), 1);
    std::vector<float> times;
    for (const BamKeySpec& key : spec.records[0].channels[0]) times.push_back(key.time);
    // Half steps are exact in binary floating point, so the sweep gathers no rounding error and
    // lands exactly on keys at whole or half times, which the (k, k) case needs.
    for (float time = -1.0f; time <= 18.0f; time += 0.5f) {
      i32 lo = -9;
      i32 hi = -9;
      ASSERT_TRUE(guest.bam_find(base, 0, 0, time, lo, hi)) << time;
      EXPECT_EQ(std::make_pair(lo, hi), plain_pair(times, time)) << time;
      for (i32 c = 0; c < 3; ++c) {
        const auto& keys = spec.records[0].channels[0];
        const double a = short_keys ? widen(keys[lo].value[c]) : keys[lo].value[c];
        const double b = short_keys ? widen(keys[hi].value[c]) : keys[hi].value[c];
        // Equal indices skip the division, whose divisor would be 0. Both differences are
        // magnitudes, so before the first key the value moves towards key 1: with values 2 at time
        // 0 and 6 at time 4, time -1 gives u = 0.25 and the value 3, not 1.
        const double u = lo == hi ? 0.0 : std::fabs(time - keys[lo].time) / std::fabs(keys[hi].time - keys[lo].time);
        const double want = a - u * (a - b);  // before the first key: from (0, 1) onward
        EXPECT_NEAR(guest.bam_value(base, 0, 0, lo, hi, c, time), want, 1e-5) << time;
      }
    }
    i32 lo = 0;
    i32 hi = 0;
    EXPECT_FALSE(guest.bam_find(base, 0, 1, 1.0f, lo, hi)) << "a channel without keys";
    BamFileSpec single = spec;
    single.records[0].channels[1] = {{3.0f, {{7, 7, 7}}}};
    const std::vector<u8> single_file = write_bam(single);
    const u32 single_base = guest.place(single_file, true);
    ASSERT_TRUE(guest.bam_find(single_base, 0, 1, 1.0f, lo, hi));
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 0)) << "one key before its time pairs with itself";
    EXPECT_EQ(guest.bam_value(single_base, 0, 1, lo, hi, 0, 1.0f), 7.0f);
    // Keys 1 and 2 share time 4 with different values: the lower key's value, no division.
    EXPECT_EQ(guest.bam_value(base, 0, 2, 1, 2, 0, 4.0f), 2.0f);
    // These pairs are passed in by hand. Index -1 stands for no key on that side, so the other
    // key's value comes back unblended: 1 from key 0, then 5 from key 3.
    EXPECT_EQ(guest.bam_value(base, 0, 2, -1, 0, 0, 4.0f), 1.0f) << "lo -1: the higher key";
    EXPECT_EQ(guest.bam_value(base, 0, 2, 3, -1, 0, 4.0f), 5.0f) << "hi -1: the lower key";
  }
}

TEST(Keyframes, ComponentSearchValuesAndKeysInBothForms) {
  for (const bool short_keys : {false, true}) {
    SCOPED_TRACE(short_keys ? "16-bit keys" : "float keys");
    const std::vector<u8> file = write_tuv(sample_components(short_keys));
    MotionGuest guest;
    const u32 base = guest.place(file);
    ASSERT_EQ(guest.fits(base, static_cast<u32>(file.size()), kComponents), 1);
    struct Case {
      i32 component;
      float time;
      i32 lo, hi;
      float value;  // component 1 read negated
    };
    // Component 0 follows time / 2 from its first key at 0.5 to its last at 2, so 0.75 gives
    // 0.375. Outside that range the end key's value holds: 0.25 at time 0.25 and 1 at time 5. A
    // time before the first key pairs as (-1, 0) here, where the .bam finder gives (0, 1).
    const Case cases[] = {
        {0, 0.25f, -1, 0, 0.25f}, {0, 0.5f, 0, 0, 0.25f}, {0, 0.75f, 0, 1, 0.375f},
        {0, 1.5f, 1, 2, 0.75f},   {0, 2.0f, 2, 2, 1.0f},  {0, 5.0f, 2, 2, 1.0f},
        {1, 2.0f, 0, 1, -0.5f},   {1, 0.0f, -1, 0, -0.75f}, {3, 7.0f, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "component " << c.component << " time " << c.time);
      i32 lo = 0;
      i32 hi = 0;
      ASSERT_TRUE(guest.mil_find(base, 1, 1, c.component, c.time, lo, hi));
      EXPECT_EQ(lo, c.lo);
      EXPECT_EQ(hi, c.hi);
      float value = 0;
      ASSERT_TRUE(guest.tuv_value(base, 1, 1, c.component, c.time, value));
      EXPECT_NEAR(value, c.value, 1e-6);
    }
    float untouched = 0;
    EXPECT_FALSE(guest.tuv_value(base, 1, 1, 2, 1.0f, untouched)) << "no keys: nothing written";
    // The local starts at 0, so 12345 can only come from the guest helper: it is what the output
    // slot held before the call, handed back although the search failed.
    EXPECT_EQ(untouched, 12345.0f);
    EXPECT_EQ(guest.mil_count(base, 1, 1, 0), 3);
    EXPECT_EQ(guest.mil_count(base, 0, 0, 0), 0);
    EXPECT_EQ(guest.mil_time(base, 1, 1, 0, 2), 2.0f);
    EXPECT_EQ(guest.mil_value(base, 1, 1, 1, 0), 0.75f);
  }
}

TEST(Keyframes, MilColoursWriteEachAnimatedComponentsByteUnlessTheMaterialKeepsIt) {
  const std::vector<u8> file = write_mil(sample_components(false));
  MotionGuest guest;
  const u32 base = guest.place(file);
  // At 1.5: component 0 0.75 (alpha), 1 0.625 (bits 0-7), 2 no keys, 3 1.0 (bits 16-23).
  const struct {
    // Each flag preserves one byte of 0x11223344: 0x80 the alpha, 0x100 bits 0-7, 0x400 bits
    // 16-23. With no flags, 0.75 becomes 0xBF (191 of 255) and 0.625 becomes 0x9F (159), while
    // 0x33 stays because component 2 has no keys.
    u32 material_flags, colour;
  } cases[] = {{0, 0xBFFF339F}, {0x100, 0xBFFF3344}, {0x80 | 0x400, 0x1122339F}, {0x780, 0x11223344}};
  for (const auto& c : cases) {
    EXPECT_EQ(guest.mil_colour(base, 1, 1, c.material_flags, 1.5f, 0x11223344), c.colour)
        << std::hex << "material flags 0x" << c.material_flags;
  }
}

TEST(Keyframes, TheLoadCheckRefusesArraysOutsideTheFile) {
  struct Case {
    const char* name;
    i32 kind;
    std::size_t at;  // the word set to `value`
    u32 value;
  };
  const std::vector<u8> bam_file = write_bam(sample_bam(false));
  const std::vector<u8> mil_file = write_mil(sample_components(false));
  // Each case overwrites one word in a fresh copy of its file. 22 is not a multiple of 4, and
  // adding 16 to 0xFFFFFFF0 wraps to 0 in 32 bits, so a bound checked on a wrapped sum would let
  // that offset through.
  const Case cases[] = {
      {"bam records past the end", kBam, 16, 0x10000},
      {"bam record offset off alignment", kBam, 20, 22},
      {"bam key array past the end", kBam, 24 + 8, 0x7FFFFFF0},
      {"groups past the end", kComponents, 16, 0x20000000},
      {"group items past the end", kComponents, 24 + 8, 0x1000},
      {"item key array past the end", kComponents, 24 + 16 + 24 + 24 + 8, 0xFFFFFFF0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> file = c.kind == kBam ? bam_file : mil_file;
    for (u32 i = 0; i < 4; ++i) file[c.at + i] = static_cast<u8>(c.value >> (8 * i));
    MotionGuest guest;
    EXPECT_EQ(guest.fits(guest.place(file), static_cast<u32>(file.size()), c.kind), 0);
  }
  MotionGuest guest;
  EXPECT_EQ(guest.fits(guest.place(bam_file), 23, kBam), 0) << "shorter than the head";
  EXPECT_EQ(guest.fits(guest.place(mil_file), static_cast<u32>(mil_file.size()) - 1, kComponents), 0);
}

TEST(Keyframes, TheFindersStopOnAnUnloadedFileAndARecordOutside) {
  BamFileSpec unloaded = sample_bam(false);
  unloaded.extra_flags = 0x1;
  const std::vector<u8> flagged = write_bam(unloaded);
  const std::vector<u8> plain = write_bam(sample_bam(false));
  MotionGuest guest;
  i32 lo = 0;
  i32 hi = 0;
  const u32 base = guest.place(flagged);
  EXPECT_EQ(guest.fits(base, static_cast<u32>(flagged.size()), kBam), 1) << "the load check leaves flag 0x1 to the finders";
  guest.bam_find(base, 0, 0, 1.0f, lo, hi);
  EXPECT_TRUE(guest.stopped());
  guest.bam_find(guest.place(plain), 1, 0, 1.0f, lo, hi);
  EXPECT_TRUE(guest.stopped());
  // The same guest then reads a loadable file, which shows that stopped() reports the latest call
  // and does not stay set after the two stops before it.
  guest.bam_find(guest.place(plain), 0, 0, 1.0f, lo, hi);
  EXPECT_FALSE(guest.stopped());
}

// The fuzzer's run poses only the skeleton's nodes up to the highest a file's records name (the
// others stay at rest whatever the file holds): those nodes end as a pose of the whole skeleton
// leaves them.
TEST(Keyframes, PosingUpToTheHighestNamedNodeLeavesThoseNodesAsTheWholeSkeletonDoes) {
  struct Case {
    std::vector<u8> nodes;  // the records' nodes
    i32 named;              // the nodes posed
  };
  // The expected count is the highest node plus one, capped at the skeleton's 60, wherever that
  // node stands in the list: {1, 7, 2} gives 8 and {200, 5} gives 60.
  const Case cases[] = {{{3}, 4}, {{0}, 1}, {{1, 7, 2}, 8}, {{59}, 60}, {{200, 5}, 60}, {{12, 60}, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.nodes));
    BamFileSpec spec = sample_bam(false);
    // This is a copy, not a reference, because the clear that follows destroys the original
    // record.
    const BamRecordSpec record = spec.records[0];
    spec.records.clear();
    for (const u8 node : c.nodes) {
      spec.records.push_back(record);
      spec.records.back().node = node;
      spec.records.back().rotation_order = static_cast<u8>(node % 6);
    }
    const std::vector<u8> file = write_bam(spec);
    i32 named = 0;
    MotionGuest whole;
    // 60 poses the whole skeleton; the 0 passed below leaves the count to the highest node named.
    // Both calls get c.named, so the two results cover the same nodes.
    const std::vector<u8> all = whole.keyframe_pose(whole.place(file), 60, c.named, named);
    MotionGuest part;
    const std::vector<u8> posed = part.keyframe_pose(part.place(file), 0, c.named, named);
    ASSERT_FALSE(whole.stopped() || part.stopped());
    EXPECT_EQ(named, c.named);
    // Two empty poses would compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(posed.empty());
    EXPECT_TRUE(all == posed);
  }
}

}  // namespace
}  // namespace motion_test
