/*
 * Builds the benchmark's model, motion bank and keyframe file in memory from formulas, so each run
 * gets identical bytes. The model's bones and the tracks' and records' nodes are all counted from
 * 0 to kMotionBenchNodes - 1, which keeps them matched by index. The files are then paired with
 * their names and packed behind the frame count.
 */
#include "motion_bench_scene.h"

#include "instance_bench_scene.h"
#include "instance_models.h"
#include "talvok/asset_writer/keyframe_writer.h"
#include "talvok/asset_writer/motion_writer.h"

namespace instance_test {

namespace {

using kelprun::u32;
using kelprun::u8;
namespace aw = talvok::asset_writer;

// Bank keys are 1/16 s apart, so the last lies at 31/16 = 1.9375 s, just inside the motion's 2.0 s
// end.
constexpr u32 kKeys = 32;

std::vector<std::string> bone_names() {
  std::vector<std::string> names;
  for (u32 i = 0; i < kMotionBenchNodes; ++i) names.push_back("b_" + std::to_string(i));
  return names;
}

aw::MotBankSpec bank() {
  aw::MotMotionSpec motion{true, 0.1f, 2.0f, {}};
  for (u32 n = 0; n < kMotionBenchNodes; ++n) {
    for (u32 flags : {0x2000001u, 0x2000002u, 0x2000004u}) {
      aw::MotTrackSpec track{flags, static_cast<kelprun::i16>(n), {}, {}};
      for (u32 k = 0; k < kKeys; ++k) {
        // The sum shifts the pattern from node to node: node 5, key 4 gives 9 % 7 = 2, hence the
        // value {2, 1.25, 0.5, 20}.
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
  for (u32 n = 0; n < kMotionBenchNodes; ++n) {
    aw::BamRecordSpec record;
    record.node = static_cast<u8>(n);
    for (auto& channel : record.channels) {
      for (u32 k = 0; k < kKeys; ++k) channel.push_back({static_cast<float>(k), {{1.0f * k, 0.5f, 0.25f * n}}});
    }
    file.records.push_back(record);
  }
  return file;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<u8>>> motion_bench_files() {
  return {{"f.gmo", named_model(bone_names(), {})}, {"a.mot", aw::write_mot(bank())}, {"k.bam", aw::write_bam(keyframes())}};
}

std::vector<u8> motion_frames_input(u32 frames) { return frames_input(frames, motion_bench_files()); }

}  // namespace instance_test
