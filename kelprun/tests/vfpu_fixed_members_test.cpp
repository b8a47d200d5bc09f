/*
 * Checks the register helpers that take register number and size as template arguments against the
 * ones that take them at run time. A member table drives each comparison: for_each_member
 * instantiates a lambda for every entry, so a new entry is compared without further edits, though
 * the count checks have to be raised. Writes, stores and moves start from two equal contexts, send
 * one through each route and compare the results bit for bit. The register helpers run under the
 * heavy prefixes of busy_context, the whole instructions under the neutral ones of valued_context.
 */
#include "kelprun/vfpu_fixed_registers.h"


#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <utility>

#include "kelprun/vfpu_fixed_ops.h"
#include "kelprun/vfpu_ops.h"
#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"

namespace kelprun {
namespace {

// Calls f.template operator()<member>() for every member of a family.
template <const auto& Members, typename F>
void for_each_member(F&& f) {
  // The index sequence turns each table position into a constant, because a member has to be a
  // template argument of the call. The comma fold makes the calls in table order.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f.template operator()<Members[I]>(), ...);
  }(std::make_index_sequence<std::size(Members)>());
}

// Distinct register patterns and prefixes that change every lane: the source prefix reverses
// with lane 1 negated and lane 2 absolute, the target takes constants in lanes 0 and 3.
AllegrexContext busy_context() {
  AllegrexContext context{};
  // Even words become floats just above 2.0 and odd words floats just below -2.0, with the word
  // number in the low bits. A read from a wrong word shows in the bits and, between neighbours, in
  // the sign too.
  for (u32 w = 0; w < 128; ++w) vfpu_word(context, w) = (w & 1 ? 0xC0000000 : 0x40000000) + w;
  vfpu_control(context, kVfpuSourcePrefix) = 0x2041B;
  // Bits 12 and 15 make lanes 0 and 3 constants, and bits 8 and 11 pick those constants from the
  // upper half of the table. Lanes 1 and 2 pass straight through.
  vfpu_control(context, kVfpuTargetPrefix) = 0x99E7;
  vfpu_control(context, kVfpuDestinationPrefix) = 0x4C7;  // modes 3, 1, 0, 3; lane 2 masked
  vfpu_control(context, kVfpuCondition) = 0x25;
  return context;
}

bool same_context(const AllegrexContext& a, const AllegrexContext& b) {
  // Comparing bytes tells -0 from +0 and lets equal NaN patterns match, which a float comparison
  // would not do.
  return std::memcmp(a.words, b.words, sizeof a.words) == 0;
}

std::size_t count_which(std::span<const VfpuFixedMember> members, u32 which) {
  std::size_t n = 0;
  for (const VfpuFixedMember& m : members) n += m.which == which;
  return n;
}

TEST(VfpuFixedRegisters, FamiliesHaveTheirMembers) {
  EXPECT_EQ(std::size(kVfpuReadFixedMembers), 57u);
  // 40 and 23 add up to the 63 below, so no prefixed member carries a third value of which.
  EXPECT_EQ(count_which(kVfpuReadFixedPrefixedMembers, kVfpuApplySource), 40u);
  EXPECT_EQ(count_which(kVfpuReadFixedPrefixedMembers, kVfpuApplyTarget), 23u);
  EXPECT_EQ(std::size(kVfpuReadFixedPrefixedMembers), 63u);
  EXPECT_EQ(std::size(kVfpuWriteFixedMembers), 59u);
  EXPECT_EQ(std::size(kVfpuStoreQuadFixedMembers), 12u);
  EXPECT_EQ(std::size(kVfpuMoveToFixedMembers), 13u);
  EXPECT_EQ(std::size(kVfpuMoveFromFixedMembers), 11u);
  // Every prefixed read is built on a raw read of the same register.
  for (const VfpuFixedMember& m : kVfpuReadFixedPrefixedMembers) {
    EXPECT_TRUE(vfpu_has_member(kVfpuReadFixedMembers, m.number, m.size)) << m.number;
  }
  // Register 104 is a member at size 1 but not at size 4, so the lookup has to match the size as
  // well as the number.
  EXPECT_TRUE(vfpu_has_member(kVfpuReadFixedMembers, 104, 1));
  EXPECT_FALSE(vfpu_has_member(kVfpuReadFixedMembers, 104, 4));
  EXPECT_FALSE(vfpu_has_member(kVfpuReadFixedPrefixedMembers, 104, 1, kVfpuApplyTarget));
}

TEST(VfpuFixedRegisters, ReadsMatchTheOperationsByNumber) {
  for_each_member<kVfpuReadFixedMembers>([]<VfpuFixedMember M>() {
    const AllegrexContext context = busy_context();
    // Both arrays start with the same filler and are compared whole, so the two routes must also
    // agree on the lanes past M.size.
    float fixed[4] = {7.0f, 7.0f, 7.0f, 7.0f}, by_number[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    vfpu_read_fixed<M.number, M.size>(context, fixed);
    vfpu_read_vector(context, by_number, M.number, M.size);
    EXPECT_EQ(std::memcmp(fixed, by_number, sizeof fixed), 0) << M.number << " size " << M.size;
    // Compared with the register word itself, so that a mistake shared by both reads does not
    // pass.
    EXPECT_EQ(std::bit_cast<u32>(fixed[0]), vfpu_word(context, vfpu_lane_index(M.number, M.size, 0)));
  });
  for_each_member<kVfpuReadFixedPrefixedMembers>([]<VfpuFixedMember M>() {
    const AllegrexContext context = busy_context();
    float fixed[4] = {}, by_number[4] = {};
    vfpu_read_fixed_prefixed<M.number, M.size, M.which>(context, fixed);
    vfpu_read_vector_prefixed(context, by_number, M.number, M.size, M.which);
    EXPECT_EQ(std::memcmp(fixed, by_number, sizeof fixed), 0)
        << M.number << " size " << M.size << " which " << M.which;
    // Reading applies a prefix without using it up. The reset belongs to the write, as the writes
    // test expects of vfpu_write_fixed.
    EXPECT_TRUE(same_context(context, busy_context()));
  });
}

TEST(VfpuFixedRegisters, PrefixAppliersMatchTheOperationByNumber) {
  const AllegrexContext context = busy_context();
  auto check = [&]<u32 Which, u32 Size>() {
    float fixed[4] = {1.0f, -2.0f, 3.0f, -4.0f}, by_number[4] = {1.0f, -2.0f, 3.0f, -4.0f};
    vfpu_apply_prefix_fixed<Which, Size>(context, fixed);
    // The argument order differs: the template takes Which before Size, this function the size
    // before which.
    vfpu_apply_prefix(context, by_number, Size, Which);
    EXPECT_EQ(std::memcmp(fixed, by_number, sizeof fixed), 0) << Which << " " << Size;
  };
  // Small sizes matter because the prefixes select lanes past them: at size 1 the reversed source
  // selection asks for lane 3.
  check.operator()<0, 1>();
  check.operator()<0, 2>();
  check.operator()<0, 3>();
  check.operator()<0, 4>();
  check.operator()<1, 1>();
  check.operator()<1, 2>();
  check.operator()<1, 3>();
  check.operator()<1, 4>();
}

TEST(VfpuFixedRegisters, WritesMatchTheOperationByNumber) {
  for_each_member<kVfpuWriteFixedMembers>([]<VfpuFixedMember M>() {
    AllegrexContext fixed = busy_context(), by_number = busy_context();
    // For a quad the busy destination prefix stores -1.0, 0.5, the old lane 2 and 1.0: mode 3
    // clamps to [-1, 1], mode 1 to [0, 1], and the masked 9.0 is dropped.
    const float result[4] = {-3.0f, 0.5f, 9.0f, 2.0f};
    vfpu_write_fixed<M.number, M.size>(fixed, result);
    vfpu_write_vector(by_number, result, M.number, M.size);
    EXPECT_TRUE(same_context(fixed, by_number)) << M.number << " size " << M.size;
    EXPECT_EQ(vfpu_control(fixed, kVfpuSourcePrefix), kVfpuNeutralPrefix);
    // Lane 0 is saturated by mode 3 and stored.
    EXPECT_EQ(vfpu_load_lane(fixed, vfpu_lane_index(M.number, M.size, 0)), -1.0f);
  });
}

TEST(VfpuFixedRegisters, RawStoresAndMovesTouchOneRegisterAndNoPrefix) {
  for_each_member<kVfpuStoreQuadFixedMembers>([]<VfpuFixedMember M>() {
    AllegrexContext context = busy_context(), expected = busy_context();
    // The NaN and the -0.0 have to arrive with their bits unchanged. 5.0 and 6.0 sit in lanes that
    // the destination prefix masks and clamps, so a store that obeyed the prefix would differ.
    const float quad[4] = {std::bit_cast<float>(0xFFC00001u), -0.0f, 5.0f, 6.0f};
    vfpu_store_quad_fixed<M.number>(context, quad);
    for (u32 i = 0; i < 4; ++i) vfpu_store_lane(expected, vfpu_lane_index(M.number, 4, i), quad[i]);
    EXPECT_TRUE(same_context(context, expected)) << M.number;
  });
  for_each_member<kVfpuMoveToFixedMembers>([]<VfpuFixedMember M>() {
    AllegrexContext context = busy_context(), expected = busy_context();
    // This pattern is a signalling NaN. Float arithmetic on the way could set its quiet bit and
    // change the word.
    vfpu_move_to_fixed<M.number>(context, 0x7F812345);
    vfpu_word(expected, vfpu_single_index(M.number)) = 0x7F812345;
    EXPECT_TRUE(same_context(context, expected)) << M.number;
  });
  for_each_member<kVfpuMoveFromFixedMembers>([]<VfpuFixedMember M>() {
    const AllegrexContext context = busy_context();
    EXPECT_EQ(vfpu_move_from_fixed<M.number>(context), vfpu_read_bits(context, M.number));
    EXPECT_EQ(vfpu_move_from_fixed<M.number>(context),
              vfpu_word(context, vfpu_single_index(M.number)));
  });
}

// Finite distinct values in every register and neutral prefixes, for the whole-instruction members.
AllegrexContext valued_context() {
  AllegrexContext context{};
  // Values run from -20.0 to 43.5 in steps of 0.5, so products and sums of four products are exact
  // in a float and the expected results do not depend on rounding.
  for (u32 w = 0; w < 128; ++w) vfpu_store_lane(context, w, static_cast<float>(w) * 0.5f - 20.0f);
  vfpu_reset_prefixes(context);
  // Bit 0 set makes the conditional moves take S, and a compare that fails has to clear it.
  vfpu_control(context, kVfpuCondition) = 1;
  return context;
}

// The context expected when the vector `number` of `size` receives `values`.
AllegrexContext with_vector(AllegrexContext context, u32 number, u32 size, const float* values) {
  // The context is a copy, so the caller's own stays usable as input of the call under test. The
  // lanes are stored raw, with no prefix applied.
  for (u32 i = 0; i < size; ++i) vfpu_store_lane(context, vfpu_lane_index(number, size, i), values[i]);
  return context;
}

TEST(VfpuFixedOps, FamiliesHaveTheirMembers) {
  EXPECT_EQ(std::size(kVfpuCondMoveFixedMembers), 2u);
  EXPECT_EQ(std::size(kVfpuCompareFixedMembers), 5u);
  EXPECT_EQ(std::size(kVfpuDotFixedMembers), 16u);
  EXPECT_EQ(std::size(kVfpuScaleFixedMembers), 8u);
}

TEST(VfpuFixedOps, MembersUseTheirRegisters) {
  for_each_member<kVfpuCondMoveFixedMembers>([]<VfpuFixedOpMember M>() {
    AllegrexContext context = valued_context();
    float s[4] = {};
    vfpu_read_vector(context, s, M.s, M.size);
    // Built before the call because D may be the same register as S.
    const AllegrexContext expected = with_vector(context, M.d, M.size, s);
    vfpu_cond_move_fixed<M.d, M.s, M.size>(context);
    EXPECT_TRUE(same_context(context, expected)) << M.d << " " << M.s;
  });
  for_each_member<kVfpuDotFixedMembers>([]<VfpuFixedOpMember M>() {
    AllegrexContext context = valued_context();
    // Zeros past M.size add nothing when all four lanes are summed.
    float s[4] = {}, t[4] = {};
    vfpu_read_vector(context, s, M.s, M.size);
    vfpu_read_vector(context, t, M.t, M.size);
    const float d = vfpu_dot4(s, t);
    const AllegrexContext expected = with_vector(context, M.d, 1, &d);
    vfpu_dot_fixed<M.d, M.s, M.t, M.size>(context);
    EXPECT_TRUE(same_context(context, expected)) << M.d << " " << M.s << " " << M.t;
  });
  for_each_member<kVfpuScaleFixedMembers>([]<VfpuFixedOpMember M>() {
    AllegrexContext context = valued_context();
    float s[4] = {}, d[4] = {};
    vfpu_read_vector(context, s, M.s, M.size);
    const float t = vfpu_load_lane(context, vfpu_single_index(M.t));
    for (u32 i = 0; i < M.size; ++i) d[i] = s[i] * t;
    const AllegrexContext expected = with_vector(context, M.d, M.size, d);
    vfpu_scale_fixed<M.d, M.s, M.t, M.size>(context);
    EXPECT_TRUE(same_context(context, expected)) << M.d << " " << M.s << " " << M.t;
  });
  for_each_member<kVfpuCompareFixedMembers>([]<VfpuCompareMember M>() {
    // S and T are set apart from every other register so that only these two decide.
    for (const auto& [s, t] : {std::pair{0.0f, 0.0f}, std::pair{-1.0f, 1.0f}, std::pair{1.0f, -1.0f}}) {
      AllegrexContext context = valued_context();
      // T is stored first, then S, and both are read back, because a member may use one register
      // for both. With the pair (-1, 1) such a member sees -1 twice.
      vfpu_store_lane(context, vfpu_single_index(M.t), t);
      vfpu_store_lane(context, vfpu_single_index(M.s), s);
      const float s_value = vfpu_load_lane(context, vfpu_single_index(M.s));
      const float t_value = vfpu_load_lane(context, vfpu_single_index(M.t));
      bool result = s_value >= t_value;
      if (M.test == VfpuCompareTest::equals_zero) result = s_value == 0.0f;
      if (M.test == VfpuCompareTest::less_than) result = s_value < t_value;
      vfpu_compare_fixed<M.test, M.s, M.t>(context);
      EXPECT_EQ(vfpu_control(context, kVfpuCondition), result ? 0x31u : 0u) << M.s << " " << s;
    }
  });
}

}  // namespace
}  // namespace kelprun
