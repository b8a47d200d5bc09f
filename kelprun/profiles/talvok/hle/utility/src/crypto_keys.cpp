/*
 * Derives 16 fixed bytes for a KeyMaterial value by finding its label, hashing the text and
 * cutting the digest short. Nothing is cached, and equal arguments give equal bytes.
 */
#include "crypto_keys.h"

#include <algorithm>
#include <string>

#include "kelprun/sha256.h"

namespace talvok {
namespace {

struct KeyLabel {
  KeyMaterial what;
  const char* label;
};

// The label text is the hash input, so changing one character, even the slot label's trailing
// space, changes the key. key_material relies on each KeyMaterial value having a row.
constexpr KeyLabel kLabels[] = {
    {KeyMaterial::kSlot, "talvok crypto engine key slot "},
    {KeyMaterial::kMaskPairA1, "talvok savedata cipher mode 3 mask before"},
    {KeyMaterial::kMaskPairA2, "talvok savedata cipher mode 3 mask after"},
    {KeyMaterial::kMaskPairB1, "talvok savedata cipher mode 5 mask before"},
    {KeyMaterial::kMaskPairB2, "talvok savedata cipher mode 5 mask after"},
    {KeyMaterial::kFinalMaskC, "talvok savedata hash mode 3 final mask"},
    {KeyMaterial::kFinalMaskD, "talvok savedata hash mode 5 final mask"},
};

}  // namespace

std::array<kelprun::u8, 16> key_material(KeyMaterial what, kelprun::u32 slot) {
  const auto row = std::find_if(std::begin(kLabels), std::end(kLabels), [what](const KeyLabel& l) { return l.what == what; });
  std::string label = row->label;
  // Slot 5 hashes the label ending in "slot 5"; other kinds ignore `slot`.
  if (what == KeyMaterial::kSlot) label += std::to_string(slot);
  kelprun::Sha256 hash;
  hash.update({reinterpret_cast<const kelprun::u8*>(label.data()), label.size()});
  const auto digest = hash.finish();
  std::array<kelprun::u8, 16> key;
  std::copy_n(digest.begin(), 16, key.begin());
  return key;
}

}  // namespace talvok
