// Writes the motion and keyframe tests' files into two folders, the seeds of fuzz_motion_bank
// and fuzz_keyframes (there with the leading byte that picks the kind: 0 .bam, 1 .tuv / .mil).
#include <cstdio>
#include <fstream>
#include <string>

#include "motion_cases.h"

namespace {

bool write_seed(const std::string& path, int kind, const std::vector<kelprun::u8>& file) {
  std::ofstream out(path, std::ios::binary);
  if (kind >= 0) out.put(static_cast<char>(kind));
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace talvok::asset_writer;
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_motion_seeds <bank folder> <keyframe folder>\n");
    return 2;
  }
  const std::string banks = argv[1];
  const std::string keyframes = argv[2];
  bool ok = write_seed(banks + "/sample.mot", -1, write_mot(motion_test::sample_bank()));
  for (const bool short_keys : {false, true}) {
    const std::string form = short_keys ? "_short" : "_float";
    ok = ok && write_seed(keyframes + "/sample" + form + ".bam", 0, write_bam(motion_test::sample_bam(short_keys)));
    ok = ok && write_seed(keyframes + "/sample" + form + ".tuv", 1, write_tuv(motion_test::sample_components(short_keys)));
  }
  return ok ? 0 : 1;
}
