// The effect random numbers and data sets, recompiled and under qemu-mipsel, against a host
// generator and the batches each fixture's definitions and specs must give.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "game_particles_program_program.h"
#include "result_parts.h"
#include "support/guest_program_run.h"
#include "talvok/asset_writer/par_writer.h"

namespace {

namespace aw = talvok::asset_writer;
using effect_test::parts;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kMark = effect_test::kEffectLogMark;
constexpr u32 N = 0xFFFFFFFFu;
constexpr u32 kBuildTwice = 1, kWithOwner = 2, kFillCheck = 4, kFreeAll = 8;
constexpr u32 kBlendAdd = 1u << 22, kBatchBit = 1u << 24;
constexpr u32 kPar = 16, kSectionHead = 16, kDefBytes = 60, kGroupBytes = 28;

// The host's generator: seed x 214013 + 2531011, the draw its high half.
struct Lcg {
  u32 seed = 0;
  u32 next() {
    seed = seed * 214013u + 2531011u;
    return seed >> 16;
  }
};

u32 fnv(u32 hash, u32 word) {
  for (int i = 0; i < 4; ++i) hash = (hash ^ ((word >> (8 * i)) & 0xFF)) * 16777619u;
  return hash;
}

std::vector<u32> expected_draws() {
  Lcg a, b;
  u32 unit = 2166136261u, ranged = unit, integer = unit, wide = unit;
  for (int i = 0; i < 10000; ++i) unit = fnv(unit, std::bit_cast<u32>(static_cast<float>(b.next()) / 65536.0f));
  for (int i = 0; i < 10000; ++i) {
    ranged = fnv(ranged, std::bit_cast<u32>(-3.0f + (static_cast<float>(a.next()) * 8.0f) / 65536.0f));
  }
  for (int i = 0; i < 10000; ++i) integer = fnv(integer, static_cast<u32>(-7 + static_cast<int>((a.next() * 1007u) >> 16)));
  a.seed = 0x89ABCDEFu;
  for (int i = 0; i < 10000; ++i) wide = fnv(wide, static_cast<u32>(-40000 + static_cast<int>((a.next() * 110000u) >> 16)));
  return {unit, ranged, integer, wide, a.seed, b.seed, 0, kMark};
}

u32 round16(std::size_t n) { return static_cast<u32>((n + 15) & ~std::size_t{15}); }

aw::ParDef def(kelprun::u16 group, u32 flags = 0) {
  aw::ParDef d;
  d.group = group;
  d.flags = flags;
  return d;
}

struct Case {
  const char* what;
  u32 ops;
  std::vector<u8> par;
  std::vector<std::pair<kelprun::i32, u32>> specs;
  std::vector<u32> expected;  // up to the case's mark
  std::vector<u8> extra = {};  // an extra table, given to the set beside its file
};

std::vector<u8> set(const aw::ParPtl& ptl, const std::vector<std::optional<aw::ParGroup>>& groups) {
  return aw::write_par({{"ptl", aw::write_ptl_section(ptl)}, {"txg", aw::write_txg_section(groups)}});
}

std::vector<std::optional<aw::ParDef>> many(u32 count, bool distinct_groups) {
  std::vector<std::optional<aw::ParDef>> defs;
  for (u32 i = 0; i < count; ++i) defs.push_back(def(static_cast<kelprun::u16>(distinct_groups ? i : 0)));
  return defs;
}

// A dense set of four definitions in slot 5: two that merge, an additive one of group 1 and
// one whose flag bit 24 sets batch bit 2; sorted by order, 3, 1 and 0 become C, B, A.
Case merging_case() {
  const aw::ParPtl ptl{0, 5, 0, {def(0), def(0), def(1, kBlendAdd), def(0, kBatchBit)}};
  const std::vector<std::optional<aw::ParGroup>> groups = {aw::ParGroup{4}, aw::ParGroup{16}};
  const u32 ptl_at = kPar + kSectionHead, defs_at = ptl_at + 8 + 4 * 4;
  const u32 txg_at = ptl_at + round16(aw::write_ptl_section(ptl).size()) + kSectionHead;
  const u32 groups_at = txg_at + 4 + 4 * 2;
  std::vector<u32> e = {1, 5, 4, 2};
  for (u32 i = 0; i < 4; ++i) e.push_back(defs_at + i * kDefBytes);
  e.insert(e.end(), {groups_at, groups_at + kGroupBytes, 3});
  e.insert(e.end(), {0x104, 5, 0, 0, 2, 0, 0, 1, N});
  e.insert(e.end(), {0x2080, 5, 1, 1, 1, 1, 0, 5, N});
  e.insert(e.end(), {0x6100, 5, 0, 0, 2, 3, 0, 30, N});
  e.insert(e.end(), {1, 2, 2, 1, 0, 29, 0, 0, 0});
  return {"equal keys merge and the list sorts by order", kFillCheck, set(ptl, groups),
          {{10, 0x6100}, {20, 0x6100}, {5, 0x2080}, {0, 0x100}}, e};
}

// Layout 0x41 from index 2 with a hole at 3, in slot 7, built twice; the default pair for all.
Case first_index_case() {
  aw::ParPtl ptl{0x41, 7, 2, {def(0), std::nullopt, def(0)}};
  // A section whose name holds "ptl" inside a longer one comes first and wins.
  const std::vector<u8> par = aw::write_par({{"xptlx", aw::write_ptl_section(ptl)},
                                             {"ptl", aw::write_ptl_section({0, 9, 0, {}})},
                                             {"txg", aw::write_txg_section({aw::ParGroup{}})}});
  const u32 defs_at = kPar + kSectionHead + 12 + 4 * 3;
  std::vector<u32> e = {1, 7, 5, 1, N, N, defs_at, N, defs_at + kDefBytes};
  const u32 txg_at = kPar + kSectionHead + round16(aw::write_ptl_section(ptl).size()) + kSectionHead +
                     round16(aw::write_ptl_section({0, 9, 0, {}}).size()) + kSectionHead;
  e.push_back(txg_at + 8);
  e.insert(e.end(), {1, 0x100, 7, 0, 0, 2, 0, 0, 400, N, 2, N, N, 0, N, 0, 1, 0, 0, 0});
  return {"a first-index table with a hole, built twice", kBuildTwice, par, {{-1, 0}}, e};
}

// The builder's tables hold 42 keys and 41 definitions a batch: the rest get no batch.
Case limit_case(const char* what, u32 defs, bool distinct, u32 batches, u32 capacity_each) {
  std::vector<std::optional<aw::ParGroup>> groups(distinct ? defs : 1, aw::ParGroup{});
  aw::ParPtl ptl{0, 1, 0, many(defs, distinct)};
  Case c{what, kFreeAll, set(ptl, groups), {{-1, 0}}, {}};
  std::vector<u32>& e = c.expected;
  const u32 ptl_at = kPar + kSectionHead, defs_at = ptl_at + 8 + 4 * defs;
  const u32 txg_at = ptl_at + round16(aw::write_ptl_section(ptl).size()) + kSectionHead;
  e = {1, 1, defs, static_cast<u32>(groups.size())};
  for (u32 i = 0; i < defs; ++i) e.push_back(defs_at + i * kDefBytes);
  for (u32 i = 0; i < groups.size(); ++i) e.push_back(txg_at + 4 + 4 * static_cast<u32>(groups.size()) + i * kGroupBytes);
  e.push_back(batches);
  for (u32 b = 0; b < batches; ++b) e.insert(e.end(), {0x100, 1, distinct ? b : 0, 0, 2, 0, 0, capacity_each, N});
  e.push_back(1);
  for (u32 i = 0; i < defs && i < 48; ++i) e.push_back(distinct ? (i < 42 ? i : N) : (i < 41 ? 0 : N));
  e.insert(e.end(), {0, 0, 0});
  return c;
}

// An extra table relocated on both levels against its own start; the slot keeps it + 4.
Case extra_case() {
  const aw::ParPtl ptl{0, 3, 0, {def(0)}};
  const std::vector<std::optional<aw::ParGroup>> groups = {aw::ParGroup{}, aw::ParGroup{}, aw::ParGroup{}};
  const u32 at = 48u << 10;
  const u32 defs_at = kPar + kSectionHead + 12;
  const u32 txg_at = kPar + kSectionHead + round16(aw::write_ptl_section(ptl).size()) + kSectionHead;
  // Entry 0, three list offsets (4, 5, 6 words in), then group 0's list {2, 0x40, 0} and
  // group 2's {1, 0x80}.
  const std::vector<u8> extra = aw::write_extra_table({std::vector<u32>{0x40, 0}, std::nullopt, std::vector<u32>{0x80}});
  std::vector<u32> e = {1, 3, 1, 3, defs_at};
  for (u32 g = 0; g < 3; ++g) e.push_back(txg_at + 4 + 12 + g * kGroupBytes);
  e.insert(e.end(), {at + 4, at + 16, 2, at + 0x40, N, N, at + 28, 1, at + 0x80});
  e.insert(e.end(), {1, 0x100, 3, 0, 0, 2, 0, 0, 200, N, 1, 0, 0, 0, 0});
  return {"an extra table", 0, set(ptl, groups), {{-1, 0}}, e, extra};
}

Case owner_case() {
  const aw::ParPtl ptl{0, 2, 0, {def(0)}};
  const u32 defs_at = kPar + kSectionHead + 12;
  const u32 txg_at = kPar + kSectionHead + round16(aw::write_ptl_section(ptl).size()) + kSectionHead;
  return {"batches of an owner go with its id", kWithOwner, set(ptl, {aw::ParGroup{}}), {{7, 0x100}},
          {1, 2, 1, 1, defs_at, txg_at + 8, 1, 0x100, 2, 0, 0, 2, 0, 0, 7, 103, 1, 0, 0, 0, 0}};
}

// Sets whose tables reach past their sections are refused before relocation.
std::vector<Case> refused_cases() {
  std::vector<u8> past = aw::write_ptl_section({0, 1, 0, {def(0)}});
  past[8] = static_cast<u8>(past.size() - kDefBytes + 4);  // the definition's last word out
  std::vector<u8> unaligned = aw::write_ptl_section({0, 1, 0, {def(0)}});
  unaligned[8] += 2;
  std::vector<u8> huge = aw::write_ptl_section({0, 1, 0, {def(0)}});
  huge[4 + 3] = 0x40;  // 0x40000001 offsets
  std::vector<u8> into_table = aw::write_ptl_section({0, 1, 0, {def(0)}});
  into_table[8] = 4;  // a definition over the table
  std::vector<u8> group_past = aw::write_txg_section({aw::ParGroup{}});
  group_past[4] = static_cast<u8>(group_past.size() - kGroupBytes + 4);
  std::vector<u8> wrap = aw::write_ptl_section({0x40, 1, 0, {def(0)}});
  wrap[4] = wrap[5] = wrap[6] = wrap[7] = 0xFF;  // first + count past 32 bits
  const std::vector<u8> ptl = aw::write_ptl_section({0, 1, 0, {def(0)}});
  const std::vector<u8> txg = aw::write_txg_section({aw::ParGroup{}});
  auto par = [](const std::vector<u8>& p, const std::vector<u8>& t) { return aw::write_par({{"ptl", p}, {"txg", t}}); };
  return {{"a definition past its section", 0, par(past, txg), {}, {0}},
          {"an unaligned definition", 0, par(unaligned, txg), {}, {0}},
          {"more offsets than the section holds", 0, par(huge, txg), {}, {0}},
          {"a definition over its own table", 0, par(into_table, txg), {}, {0}},
          {"a group past its section", 0, par(ptl, group_past), {}, {0}},
          {"a first index whose sum wraps", 0, par(wrap, txg), {}, {0}},
          {"no txg", 0, aw::write_par({{"ptl", ptl}}), {}, {0}},
          {"one section as ptl and txg", 0, aw::write_par({{"ptltxg", ptl}}), {}, {0}},
          {"a header slot past the table", 0, par(aw::write_ptl_section({0, 200, 0, {def(0)}}), txg), {}, {1, N}}};
}

std::vector<Case> cases() {
  std::vector<Case> all = {merging_case(), first_index_case(), owner_case(), extra_case(),
                           limit_case("43 keys: 42 batches", 45, true, 42, 200),
                           limit_case("42 definitions of one key: 41 in the batch", 43, false, 1, 41 * 200)};
  for (Case& c : refused_cases()) all.push_back(std::move(c));
  return all;
}

std::vector<u8> input(const std::vector<Case>& all) {
  std::vector<u8> in;
  auto put = [&in](u32 w) { in.insert(in.end(), reinterpret_cast<const u8*>(&w), reinterpret_cast<const u8*>(&w) + 4); };
  for (const Case& c : all) {
    put(c.ops);
    put(static_cast<u32>(c.par.size()));
    put(static_cast<u32>(c.specs.size()));
    put(static_cast<u32>(c.extra.size()));
    in.insert(in.end(), c.par.begin(), c.par.end());
    in.resize((in.size() + 3) & ~std::size_t{3}, 0);
    const std::vector<u8> specs = aw::write_batch_specs(c.specs);
    in.insert(in.end(), specs.begin(), specs.end());
    in.insert(in.end(), c.extra.begin(), c.extra.end());
  }
  return in;
}

// {u0, v0, u1, v1} of cell c in a grid of columns x rows.
std::vector<u32> cell(u32 columns, u32 rows, u32 c) {
  const float x = static_cast<float>(c % columns), y = static_cast<float>(c / columns);
  const float w = static_cast<float>(columns), h = static_cast<float>(rows);
  return {std::bit_cast<u32>(x / w), std::bit_cast<u32>(y / h), std::bit_cast<u32>((x + 1) / w),
          std::bit_cast<u32>((y + 1) / h)};
}

std::vector<u32> expected_cells() {
  // 1 x 1; 2 x 1; three cells in 2 x 2, the fourth shown as the third; five in 4 x 2, the
  // seventh shown as the fifth; 4 x 4, past it the last; a count past 16 is 16; a count of 0
  // the whole texture.
  const std::vector<std::vector<u32>> rows = {cell(1, 1, 0), cell(2, 1, 1), cell(2, 2, 2), cell(2, 2, 2),
                                              cell(2, 2, 3), cell(4, 2, 4), cell(4, 4, 15), cell(4, 4, 15),
                                              cell(4, 4, 5), cell(1, 1, 0)};
  std::vector<u32> out;
  for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
  return out;
}

void check(const std::vector<u32>& log, const std::vector<Case>& all) {
  const std::vector<std::vector<u32>> got = parts(log);
  ASSERT_EQ(got.size(), all.size() + 3) << "a part for the draws, the cells and each case";
  std::vector<u32> draws = expected_draws();
  draws.pop_back();
  EXPECT_EQ(got[0], draws) << "the seeds' draws";
  EXPECT_EQ(got[1], expected_cells()) << "the cell layouts";
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(got[i + 2], all[i].expected) << all[i].what;
}

TEST(GameParticles, RecompiledAsTheModelsAndQemuAsRecompiled) {
  const std::vector<Case> all = cases();
  const std::vector<u8> in = input(all);
  const auto run = test_support::run_recompiled(game_particles_program_program(), {}, 200000000, in);
  ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> recompiled = test_support::result_words(run.result);
  check(recompiled, all);
  const std::vector<u32> qemu = test_support::result_words(
      test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_PARTICLES_PROGRAM_LINUX_ELF, in));
  EXPECT_EQ(qemu, recompiled);
}

}  // namespace
