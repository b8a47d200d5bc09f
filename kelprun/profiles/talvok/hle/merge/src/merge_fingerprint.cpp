#include "talvok/merge/merge_fingerprint.h"

#include "kelprun/checksums.h"

#include "talvok/merge/merge_config.h"

namespace talvok {

std::string merge_fingerprint() {
  const MergeConfig& merge = merge_config();
  std::string text;
  for (const MergePack& pack : merge.packs) {
    if (pack.left_as_on_disc) continue;
    std::string patches;
    for (const MergePatch& patch : pack.patches) {
      if (patch.section == "fast boot") continue;
      patches += patch.entry + "@" + std::to_string(patch.offset) + "=" + std::to_string(patch.value) + ";";
    }
    const bool supplied = !pack.data_file.empty() && !pack.bytes.empty();
    if (patches.empty() && pack.pictures.empty() && !supplied && !pack.added) continue;
    text += "p:" + pack.path + ":" + std::to_string(pack.pictures.size()) + ";" + patches;
    if (supplied) {
      text += std::to_string(pack.bytes.size()) + ":" +
              std::to_string(kelprun::state_hash(pack.bytes.data(), pack.bytes.size())) + ";";
    }
  }
  for (const MergeMemoryWord& word : merge.memory_words) {
    text += "m:" + std::to_string(word.address) + "=" + std::to_string(word.value) + ";";
  }
  for (const MergeHold& hold : merge.holds) {
    text += "h:" + std::to_string(hold.address) + "&" + std::to_string(hold.bits) + ";";
  }
  return text;
}

}  // namespace talvok
