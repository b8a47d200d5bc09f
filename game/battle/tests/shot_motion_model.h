#pragma once
// The motion tests' field: the double-precision geometry (shot_vector_model.h) and the
// field's reads of a shot's vectors one update at a time.
#include <gtest/gtest.h>

#include "shot_field.h"
#include "shot_vector_model.h"

namespace battle_test {

constexpr u32 kMainX = kTaskMain, kMainZ = kTaskMain + 32, kMainPos = kTaskMain + 48, kStartPoint = 224;

struct Motion : ShotField {
  V vec(u32 at) { return {g.real(at), g.real(at + 4), g.real(at + 8)}; }
  void put(u32 at, V v) {
    g.storef(at, static_cast<float>(v.x));
    g.storef(at + 4, static_cast<float>(v.y));
    g.storef(at + 8, static_cast<float>(v.z));
  }
  void put(u32 at, const M& m) {
    put(at, m.x), put(at + 16, m.y), put(at + 32, m.z), put(at + 48, m.p);
    for (u32 row = 0; row < 4; ++row) g.storef(at + 16 * row + 12, row == 3 ? 1.0f : 0.0f);
  }
  void update(u32 task) { g.call(symbols::sym_shot_update_bits, {task}); }
  void expect_near(const V& a, const V& b, const char* what, int n) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what << ", update " << n;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what << ", update " << n;
    EXPECT_NEAR(a.z, b.z, kTolerance) << what << ", update " << n;
  }
};

}  // namespace battle_test
