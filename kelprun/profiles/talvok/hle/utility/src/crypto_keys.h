#pragma once
#include <array>

#include "kelprun/types.h"

// The engine's fixed key material. The handheld's own values are not this host's to know;
// each value here is made up, the first 16 bytes of SHA-256 of a fixed label, so any engine
// built from this table agrees with any other. Saves protected by a handheld therefore do
// not decrypt. Never logged.
namespace talvok {

enum class KeyMaterial : kelprun::u32 {
  kSlot,       // the 128 slots, the label followed by the slot number
  kMaskPairA1,  // cipher mode 3, before the header key's decryption
  kMaskPairA2,  // cipher mode 3, after it
  kMaskPairB1,  // cipher mode 5
  kMaskPairB2,
  kFinalMaskC,  // hash mode 3
  kFinalMaskD,  // hash mode 5
};

std::array<kelprun::u8, 16> key_material(KeyMaterial what, kelprun::u32 slot = 0);

}  // namespace talvok
