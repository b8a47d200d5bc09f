// A fighter's opponent changed, and the colour flash set on its body model's colour.
#include "battle/pair_event_holds.h"
#include "fighters/chr_facing.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kFlashFirst = 11044, kFlashFrame = 11060, kFlashPeriod = 11064, kFlashPasses = 11068,
                   kFlashPhase = 11072;

void put(FighterObject* f, uint32_t offset, uint32_t value) {
  memcpy(reinterpret_cast<uint8_t*>(f) + offset, &value, 4);
}

}  // namespace

extern "C" {

int32_t ChrChangeOpponent(FighterObject* f, FighterObject* opponent) {
  if (f == nullptr || opponent == nullptr || f->target == reinterpret_cast<uint32_t>(opponent)) return 0;
  f->target = reinterpret_cast<uint32_t>(opponent);
  ChrFaceToward(f, opponent, 0);
  return 1;
}

int32_t ChrSetColorFlash(FighterObject* f, uint32_t a, uint32_t b, int32_t t, int32_t p, int32_t n) {
  if (f == nullptr) return 0;
  put(f, kFlashFirst, a);
  put(f, kFlashFirst + 4, b);
  put(f, kFlashFrame, static_cast<uint32_t>(t));
  put(f, kFlashPeriod, static_cast<uint32_t>(p));
  put(f, kFlashPasses, static_cast<uint32_t>(n < 0 ? 1 : n));
  put(f, kFlashPhase, static_cast<uint32_t>(n < 0 ? -1 : 0));
  return 1;
}

}  // extern "C"
