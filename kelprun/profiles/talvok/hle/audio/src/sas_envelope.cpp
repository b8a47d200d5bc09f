// The ADSR envelope of a SAS voice: its rates from the game's two envelope words.
#include "talvok/audio/sas.h"

namespace talvok {

u32 sas_adsr_rate(u32 code, u32 base_shift) {
  if (code == 127) return 0;
  const i32 rate = static_cast<i32>((7 - (code % 4)) << base_shift) >> (code / 4);
  return rate == 0 ? 1 : static_cast<u32>(rate);
}

void sas_set_envelope(SasEnvelope& envelope, u32 word1, u32 word2) {
  word1 &= 0xFFFF;
  word2 &= 0xFFFF;
  envelope.attack_rate = sas_adsr_rate((word1 >> 8) & 0x7F, 26);
  envelope.attack_curve = (word1 & 0x8000) != 0 ? kSasBentIncrease : kSasLinearIncrease;

  const u32 decay = (word1 >> 4) & 0xF;
  // Zero is its own case because an unshifted 0x80000000 does not fit a signed 32-bit value.
  envelope.decay_rate = decay == 0 ? 0x7FFFFFFF : 0x80000000u >> decay;
  envelope.decay_curve = kSasExponentialDecrease;
  envelope.sustain_level = static_cast<i32>(((word1 & 0xF) + 1) << 26);

  envelope.sustain_curve = (word2 >> 14) & 3;
  // The curve must be stored first, since it picks the base shift here.
  envelope.sustain_rate = sas_adsr_rate((word2 >> 6) & 0x7F,
                                        envelope.sustain_curve == kSasExponentialDecrease ? 24 : 26);

  const u32 release = word2 & 0x1F;
  const bool exponential = (word2 & 0x20) != 0;
  envelope.release_curve = exponential ? kSasExponentialDecrease : kSasLinearDecrease;
  if (release == 31) {
    envelope.release_rate = 0;
  } else if (exponential) {
    envelope.release_rate = release == 0 ? 0x7FFFFFFF : 0x80000000u >> release;
  } else if (release == 30) {
    envelope.release_rate = 0x40000000;
  } else if (release == 29) {
    // The general shift would give 0 for 29, as 0x10000000 is already down to 1 at 28.
    envelope.release_rate = 1;
  } else {
    envelope.release_rate = 0x10000000u >> release;
  }
}

}  // namespace talvok
