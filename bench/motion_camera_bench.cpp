// One frame of a battle's animation, recompiled: four fighters' motion players (60 nodes, a
// track on every channel of every node) stepped and their instances posed, and a 60-record
// .bam model stepped. A frame's budget at 60 frames a second is 16.683 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "instance_guest.h"
#include "instance_models.h"
#include "talvok/asset_writer/keyframe_writer.h"
#include "talvok/asset_writer/motion_writer.h"

namespace {

using instance_test::InstanceGuest;
using kelprun::u32;
namespace symbols = instance_test::symbols;
namespace aw = talvok::asset_writer;

constexpr u32 kNodes = 60, kFighters = 4, kKeys = 32;
constexpr u32 kLoop = 0x8, kKeyframes = 812, kMatrixMode = 0x2, kNodeStates = 92, kNodeBytes = 320;

std::vector<std::string> bone_names() {
  std::vector<std::string> names;
  for (u32 i = 0; i < kNodes; ++i) names.push_back("b_" + std::to_string(i));
  return names;
}

// A two-second motion: translation, scale and rotation tracks on every node, a key every 1/16 s.
aw::MotBankSpec bank() {
  aw::MotMotionSpec motion{true, 0.1f, 2.0f, {}};
  for (u32 n = 0; n < kNodes; ++n) {
    for (u32 flags : {0x2000001u, 0x2000002u, 0x2000004u}) {
      aw::MotTrackSpec track{flags, static_cast<kelprun::i16>(n), {}, {}};
      for (u32 k = 0; k < kKeys; ++k) {
        const float v = static_cast<float>((n + k) % 7);
        track.times.push_back(static_cast<float>(k) / 16.0f);
        track.values.push_back({v, 1.0f + v / 8.0f, 0.5f, 10.0f * v});
      }
      motion.tracks.push_back(track);
    }
  }
  return {0, 0, {motion}};
}

aw::BamFileSpec keyframes() {
  aw::BamFileSpec file;
  for (u32 n = 0; n < kNodes; ++n) {
    aw::BamRecordSpec record;
    record.node = static_cast<kelprun::u8>(n);
    for (auto& channel : record.channels) {
      for (u32 k = 0; k < kKeys; ++k) channel.push_back({static_cast<float>(k), {{1.0f * k, 0.5f, 0.25f * n}}});
    }
    file.records.push_back(record);
  }
  return file;
}

struct Frame {
  InstanceGuest guest;
  std::vector<std::pair<u32, u32>> fighters;  // instance, player
  u32 prop = 0;
  u32 timer = InstanceGuest::kData;
  bool made = false;
  Frame() {
    guest.reset({{"f.gmo", instance_test::named_model(bone_names(), {})},
                 {"a.mot", aw::write_mot(bank())},
                 {"k.bam", aw::write_bam(keyframes())}},
                8u << 20);
    guest.call(symbols::sym_MdlSystemInit, {});
    const u32 data = guest.call(symbols::sym_MotFindData, {guest.string("a", 1), 0});
    for (u32 f = 0; f < kFighters; ++f) {
      const u32 instance = guest.call(symbols::sym_MdlCreate, {guest.string("f"), 0, 1});
      const u32 player = guest.call(symbols::sym_MotCreate, {instance, 1, 1});
      if (instance == 0 || player == 0 || data == 0) return;
      guest.call(symbols::sym_MotSetBank, {player, 1, 0, data});
      guest.set_word(player, guest.word(player) | kLoop);
      guest.call(symbols::sym_instance_mot_play, {player, 0, 0});
      fighters.push_back({instance, player});
    }
    prop = guest.call(symbols::sym_MdlCreate, {guest.string("f"), 0, 1});
    const u32 entry = guest.call(symbols::sym_find_resource, {guest.string("k", 2), 0x8});
    if (prop == 0 || entry == 0) return;
    guest.set_word(prop + kKeyframes, entry);
    const u32 states = guest.word(prop + kNodeStates);
    for (u32 n = 0; n < kNodes; ++n) guest.set_word(states + n * kNodeBytes, guest.word(states + n * kNodeBytes) | kMatrixMode);
    guest.put_words(timer, {1, 0, instance_test::bits(30.0f), 0, instance_test::bits(1.0f), instance_test::bits(1.0f)});
    made = true;
  }
  void step() {
    for (const auto& [instance, player] : fighters) {
      guest.call(symbols::sym_MotStep, {player});
      guest.call(symbols::sym_MdlUpdatePose, {instance});
    }
    guest.call(symbols::sym_BamStep, {prop, timer, 0});
  }
};

void BM_MotionFrame(benchmark::State& state) {
  Frame frame;
  if (!frame.made) {
    state.SkipWithError("the fighters were not made");
    return;
  }
  for (auto _ : state) frame.step();
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
