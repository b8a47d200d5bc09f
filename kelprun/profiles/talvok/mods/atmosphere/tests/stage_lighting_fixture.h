#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/settings/settings_state.h"
#include "talvok/stage_look/stage_lighting.h"
#include "talvok_guest_addresses.h"

namespace talvok::test {

using kelprun::u32;

// A battle in guest memory on stage 1 with fighters in slots 0 and 1, the GPU state pointing at
// it, the looks in mode 1 and the native path drawing.
class StageLighting : public ::testing::Test {
 public:
  static constexpr u32 kRecord = 0x09000000;
  kelprun::Runtime runtime{0x2000000};
  SettingsState settings;

 protected:
  void SetUp() override {
    reset_gpu_state();
    reset_stage_atmosphere();
    reset_atmosphere_state();
    GpuState& g = gpu_state();
    g.raster.runtime = &runtime;
    g.captures.settings = &settings;
    g.vulkan.running = g.vulkan.native_on = true;
    g.frame_number = 10;
    settings.live.stage_atmosphere = 1;
    runtime.memory.store32(TALVOK_GUEST_STAGE_WORD, 1);
    fighter(0, {1, 0, 2});
    fighter(1, {-4, 0, 2});
  }
  void TearDown() override {
    reset_gpu_state();
    reset_atmosphere_state();
  }

 public:
  // Slot i in play at a world position, doing the action.
  void fighter(u32 i, std::array<float, 3> at, u32 action = 0) {
    const u32 record = kRecord + 0x4000 * i;
    kelprun::GuestMemory& m = runtime.memory;
    m.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * i, 1);
    m.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * i + 4, record);
    for (u32 c = 0; c < 3; ++c) m.store32(record + 1280 + 4 * c, std::bit_cast<u32>(at[c]));
    m.store32(record + 544, 1);
    m.store32(record + 1512, action);
  }
  static VertexFormat fighter_format() {
    VertexFormat f;
    f.weight_count = 1;
    f.normal = 3;
    f.position = 3;
    return f;
  }
  static VertexFormat stage_format() {
    VertexFormat f;
    f.position = 3;
    return f;
  }
  static DrawState depth_state() {
    DrawState s;
    s.flags.depth_test = 1;
    s.flags.depth_write = 1;
    return s;
  }
  // A view turned about y by 0.5 radians and moved, so that the camera is not at the origin.
  static DrawConstants turned_view() {
    DrawConstants c;
    const float cs = std::cos(0.5f), sn = std::sin(0.5f);
    c.view = {cs, 0, -sn, 0, 1, 0, sn, 0, cs, 1.5f, -2, -30};
    return c;
  }
  void next_frame() { gpu_state().frame_number += 1; }
};

}  // namespace talvok::test
