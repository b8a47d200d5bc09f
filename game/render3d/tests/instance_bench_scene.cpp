/*
 * Builds the input of a frame program: two header words, then a pack of model files. The scene's
 * files are made from generated bone and part names, packed in memory and padded, so the same
 * frame count gives the same bytes.
 */
#include "instance_bench_scene.h"

#include "instance_models.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace instance_test {

using kelprun::u32;
using kelprun::u8;

std::vector<std::pair<std::string, std::vector<u8>>> bench_scene_files() {
  std::vector<std::string> bones, parts;
  for (u32 i = 0; i < kBenchBones; ++i) bones.push_back(i == 0 ? "Y" : "b_" + std::to_string(i));
  // Parts 0, 5, 10 and 15 become GMOP_o00, GMOP_o02, GMOP_o01 and GMOP_o00, so the order numbers
  // are neither rising nor unique.
  for (u32 i = 0; i < kBenchParts; ++i) parts.push_back(i % 5 == 0 ? "GMOP_o0" + std::to_string(i % 3) : "p" + std::to_string(i));
  return {{"f.gmo", named_model(bones, parts)}, {"stage.gmo", named_model({"Y", "X"}, {"floor", "GMOP_rz0b1"}, false)}};
}

std::vector<u8> frames_input(u32 frames, const std::vector<std::pair<std::string, std::vector<u8>>>& files) {
  std::vector<talvok::disc_writer::FpkMember> members;
  for (const auto& [path, bytes] : files) members.push_back({path, std::string(bytes.begin(), bytes.end()), false});
  const std::string pack = talvok::disc_writer::write_fpk(members);
  // The size is the pack's own, before padding.
  const u32 head[2] = {frames, static_cast<u32>(pack.size())};
  std::vector<u8> in(reinterpret_cast<const u8*>(head), reinterpret_cast<const u8*>(head) + sizeof head);
  in.reserve(sizeof head + pack.size() + 3);
  in.insert(in.end(), pack.begin(), pack.end());
  // 8 header bytes and a 13-byte pack make 21, rounded up to 24.
  in.resize((in.size() + 3) & ~std::size_t{3});
  return in;
}

std::vector<u8> bench_frames_input(u32 frames) { return frames_input(frames, bench_scene_files()); }

}  // namespace instance_test
