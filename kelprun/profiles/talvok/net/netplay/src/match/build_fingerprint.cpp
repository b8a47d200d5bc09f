/*
 * Hashes everything two copies must share to play together into one number: build, tick rate,
 * merge and translation. A translated 60 Hz build without a merge hashes its identification
 * followed by ":60:en".
 */
#include "talvok/netplay/build_fingerprint.h"

#include <string>

#include "kelprun/checksums.h"
#include "talvok/determinism/determinism.h"
#include "talvok/merge/merge_fingerprint.h"
#include "talvok/merge/translation.h"
#include "talvok/replay/replay.h"

namespace talvok {

kelprun::u64 netplay_fingerprint() {
  std::string text = build_identification();
  text += sixty_hz_active() ? ":60" : ":30";
  if (const std::string merge = merge_fingerprint(); !merge.empty()) {
    text += ":merge" + std::to_string(kelprun::state_hash(merge.data(), merge.size()));
  }
  if (translation_on()) text += ":en";
  return kelprun::state_hash(text.data(), text.size());
}

}  // namespace talvok
