/*
 * Plays a list of {buttons, frames} pairs onto the virtual pad, one pair at a time. CpuSeqStep
 * walks the list without a bound of its own and relies on CpuSeqStart having found the end marker.
 * The list is not copied, so it must outlive its playing.
 */
#include "fighters/cpu/cpu_data_bound.h"
#include "fighters/cpu/cpu_pad.h"

namespace {

constexpr int32_t kSeqEnd = -1;
constexpr uint32_t kAirborne = 0x4, kHitStates = 0x700000;

// Whether the sequence's end marker lies within its bound.
bool ends_in_bound(const FighterObject* fighter, const int32_t* sequence) {
  // Only the first word of a pair can end the list; a -1 in the frames place is passed over.
  const uint32_t pairs = CpuDataEntries(fighter, sequence, 8);
  for (uint32_t i = 0; i < pairs; ++i) {
    if (sequence[2 * i] == kSeqEnd) return true;
  }
  return false;
}

}  // namespace

extern "C" {

int32_t CpuSeqStart(FighterObject* fighter, const int32_t* sequence) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr || sequence == nullptr) return 0;
  s->seq_frames = 0;
  if ((fighter->status[kFighterStatus540] & kAirborne) != 0 || sequence[0] == kSeqEnd ||
      !ends_in_bound(fighter, sequence)) {
    s->seq = nullptr;
    return 0;
  }
  s->seq = sequence;
  return 1;
}

const int32_t* CpuSeqGet(FighterObject* fighter) {
  const CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? s->seq : nullptr;
}

void CpuSeqStep(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr || fighter->stop_counter != 0 || fighter->hit_stop != 0) return;
  if ((fighter->status[kFighterStatus532] & kHitStates) != 0) s->seq = nullptr;
  const int32_t* p = s->seq;
  if (p == nullptr) return;
  s->pad.buttons = static_cast<uint32_t>(p[0]);
  // A pair of 3 frames is written on three calls and left on the third. The count rises before the
  // test, so frames must be at least 1.
  if (++s->seq_frames != p[1]) return;
  p += 2;
  s->seq_frames = 0;
  s->seq = p[0] == kSeqEnd ? nullptr : p;
}

}  // extern "C"
