/*
 * Moves a voice's envelope height from key-on to off. sas_advance_envelope picks the curve and
 * rate of the current state, sas_envelope_step computes the new height without limiting it, and
 * the state machine then clamps it or changes state. A new state's curve first acts on the next
 * call.
 */
#pragma once
// One step of a SAS voice's envelope: a curve applied to the height, and the state machine
// that runs it once per output sample (inline: the voice loop's innermost work).
#include "talvok/audio/sas_state.h"

namespace talvok {

inline i64 sas_envelope_step(i64 height, u32 curve, u32 rate_bits) {
  const i64 rate = static_cast<i32>(rate_bits);
  switch (curve) {
    case kSasLinearIncrease:
      return height + rate;
    case kSasLinearDecrease:
      return height - rate;
    case kSasBentIncrease:
      return height + (height <= 0x30000000 ? rate : rate / 4);
    // Falls in proportion to the height: with rate 0x1000, by 0x400 at full height and 0x200 at
    // half.
    case kSasExponentialDecrease:
      return height + (((kSasFullHeight - height) * rate) >> 32) -
             static_cast<i64>((rate_bits + 3u) >> 2);
    // The added 0x4000 keeps the height rising near full, where the product fades to 0.
    case kSasExponentialIncrease:
      return height + ((-(rate * (height - kSasFullHeight))) >> 32) + 0x4000;
    case kSasDirect:
      return rate;
    default:
      return height;
  }
}

inline void sas_advance_envelope(SasEnvelope& e) {
  switch (e.state) {
    case kSasKeyOnPending:
      e.height = 0;
      e.state = kSasKeyOnDelay;
      return;
    case kSasKeyOnDelay:
      // The height serves as the step counter here, so it goes back to 0 before the attack.
      if (++e.height >= 31) {
        e.height = 0;
        e.state = kSasAttack;
      }
      return;
    case kSasAttack:
      e.height = sas_envelope_step(e.height, e.attack_curve, e.attack_rate);
      if (e.height >= kSasFullHeight) {
        e.height = kSasFullHeight;
        e.state = kSasDecay;
      } else if (e.height < 0) {
        // Rates are read as signed, so an attack can fall below 0; the height stays negative into
        // the decay.
        e.state = kSasDecay;
      }
      return;
    case kSasDecay:
      e.height = sas_envelope_step(e.height, e.decay_curve, e.decay_rate);
      if (e.height < e.sustain_level) e.state = kSasSustain;
      return;
    case kSasSustain:
      e.height = sas_envelope_step(e.height, e.sustain_curve, e.sustain_rate);
      if (e.height <= 0) {
        e.height = 0;
        e.state = kSasRelease;
      }
      return;
    case kSasRelease:
      e.height = sas_envelope_step(e.height, e.release_curve, e.release_rate);
      if (e.height <= 0) {
        e.height = 0;
        e.state = kSasOff;
      }
      return;
    default:
      return;
  }
}

}  // namespace talvok
