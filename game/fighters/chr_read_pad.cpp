// The raw word of a fighter's frame: the mirror bit from its side of the camera, the source
// record (own pad, a peer's in wireless play, pad 0, the computer's pad) and the mapping.
#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/pin.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "fighters/chr_status.h"
#include "fighters/cpu/cpu_tables.h"
#include "fighters/fighter_input.h"
#include "network/adhoc_link.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/view_camera.h"

namespace {

constexpr uint32_t kRemoved = 0x80, kInputOff = 0x80000, kMirrored = 0x200000, kHeldSource = 0x100000;  // +528
constexpr uint32_t kNoMirror556 = 0x4000;                                                                // +556
constexpr uint32_t kNoMirror564 = 0x20000, kMirrorByView = 0x80;                                        // +564
constexpr uint32_t kFacingSwap = 0x10000;                                                                // +540
constexpr uint32_t kKeepSides = 0x200;  // status slots' flag word A
constexpr int32_t kWirelessMode = 7, kSeveralConsoles = 2;
constexpr int32_t kPadZero51 = 51, kPadZero52 = 52;

// Pad bits to the button table's entries: square, triangle, circle, cross, L, R.
struct ButtonEntry {
  uint32_t pad;
  int32_t entry;
};
constexpr ButtonEntry kButtons[] = {{0x8000, 0}, {0x1000, 1}, {0x2000, 2}, {0x4000, 3}, {0x100, 4}, {0x200, 7}};

// Recognised by its address further down, so "no pad" must be answered with this very object, not
// a zeroed copy.
const PadRecord kZeroPad = {};

// The offset is a byte offset in the fighter, 532 or more and a multiple of 4: 564 gives word 8.
uint32_t& status(FighterObject* f, uint32_t offset) { return f->status[(offset - 532) / 4]; }

BattleCamera* camera() { return reinterpret_cast<BattleCamera*>(GameBattle.camera); }

bool wireless_several() { return GameBattle.game_mode == kWirelessMode && AdhocGetLinkKind() == kSeveralConsoles; }

// The fighter stands on the mirrored side: left of the view, or facing against the camera.
bool mirrored_side(FighterObject* f) {
  ViewCamera* view = ViewGetCurrent();
  if (view == nullptr) return false;
  const SdkMat4* m = ViewMatrix(view);
  if ((status(f, 564) & kMirrorByView) != 0) {
    SdkVec3 at = {f->position[0], f->position[1], f->position[2]}, in_view;
    MtxTransformPoint(&in_view, m, &at);
    return in_view.x < 0.0f;
  }
  const int32_t yaw = MathAtan2Angle16(m->rows[0].x, m->rows[0].z);
  // The cast wraps the difference into a signed 16-bit angle: 0x9000 becomes -0x7000 and counts as
  // not mirrored.
  return static_cast<int16_t>(f->facing - (yaw - 0x4000)) > 0;
}

// The early returns keep the previous mirror bit. Once it has been cleared, a fighter that keeps
// its sides, or a battle without a camera, stays unmirrored.
void update_mirror(FighterObject* f) {
  const BattleCamera* cam = camera();
  if (cam != nullptr && CamIsEventActive(cam)) return;
  if ((status(f, 556) & kNoMirror556) != 0 || (status(f, 564) & kNoMirror564) != 0 || (f->state_flags & kHeldSource) != 0) return;
  // With several consoles linked, each one works out the bit for its own player's fighter alone.
  if (wireless_several() && f->player != AdhocGetOwnIndex()) return;
  f->state_flags &= ~kMirrored;
  if (ChrStatusFlagsA(f, kKeepSides) != 0 || cam == nullptr) return;
  if (mirrored_side(f)) f->state_flags |= kMirrored;
}

// The pad record the fighter's pad index reads; the zeroed record when there is none.
const PadRecord* source_record(const FighterObject* f) {
  const int32_t pad = f->pad_index;
  if (pad < 0 || pad > 3) return &kZeroPad;
  if (GameBattle.game_mode != kWirelessMode) return &GamePads.records[pad];
  const int32_t own = AdhocGetOwnIndex();
  if (AdhocGetLinkKind() == kSeveralConsoles) {
    // The local console's pad is record 0, the other players follow in order.
    if (own == 0) return &GamePads.records[pad];
    if (own != 1) return &kZeroPad;
    const int32_t p = f->player;
    if (p < 0 || p > 3) return &kZeroPad;
    // With own index 1, player 1 reads record 0, player 0 reads record 1, and players 2 and 3 read
    // the records of their own number.
    return &GamePads.records[p == own ? 0 : (p < own ? p + 1 : p)];
  }
  const bool swapped = GameBattle.game_sub_mode == 2 ? own == 1 : AdhocIsGuest() != 0;
  if (!swapped) return &GamePads.records[pad];
  if (pad > 1) return &kZeroPad;
  // Flipping the lowest bit exchanges pads 0 and 1; higher pads were turned away above.
  return &GamePads.records[pad ^ 1];
}

}  // namespace

extern "C" {

// Two raw bits stand for each direction and either is enough. A player without a button table
// still gets directions. Table entries are ORed in whole, so one button can set several bits and
// two buttons can share one.
uint32_t ChrMapPadButtons(int32_t player, uint32_t raw) {
  uint32_t word = 0;
  if ((raw & 0x10010) != 0) word |= kInputUp;
  if ((raw & 0x20040) != 0) word |= kInputDown;
  if ((raw & 0x40080) != 0) word |= kInputBack;
  if ((raw & 0x80020) != 0) word |= kInputForward;
  if (player < 0 || player >= kButtonTablePlayers) return word;
  const uint32_t* table = GameOptions.control_layouts[player];
  for (const ButtonEntry& b : kButtons) {
    if ((raw & b.pad) != 0) word |= table[b.entry];
  }
  return word;
}

GAME_CODE_PIN(CHR_READ_PAD_BUTTONS) void ChrReadPadButtons(FighterObject* f) {
  // During hit stop nothing is updated, raw_previous and the mirror bit included.
  if ((f->state_flags & kRemoved) != 0 || f->hit_stop != 0) return;
  update_mirror(f);
  const PadRecord* record = source_record(f);
  const bool held = (f->state_flags & kHeldSource) != 0;
  bool mapped = false;
  if (f->controller == 0) {
    // With no source the zeroed record is stored and there is nothing to map. A held source keeps
    // the word already in pad_raw, which must not be mapped a second time.
    mapped = record != &kZeroPad && !held;
  } else if (f->controller == kPadZero51 || f->controller == kPadZero52) {
    if (!held) {
      record = &GamePads.records[0];
      mapped = true;
      if (f->controller == kPadZero52 && f->pad_index != 0) f->state_flags ^= kMirrored;
    }
  } else {
    // The computer's word is stored as it comes, with neither button mapping nor side swapping.
    record = CpuGetPad(wireless_several() && AdhocIsGuest() != 0 ? nullptr : f);
  }
  FighterInput& in = f->input;
  in.raw_previous = in.raw;
  if (!held) in.pad_raw = record->buttons;
  // This comes after the copy so that it also silences a held word.
  if ((f->state_flags & kInputOff) != 0) in.pad_raw = 0;
  if (!mapped) return;
  // Mapping goes first because the swaps below work on the mapped word, not on raw pad bits.
  in.pad_raw = ChrMapPadButtons(f->pad_index, in.pad_raw);
  if ((f->state_flags & kMirrored) != 0) in.pad_raw = ChrInputSwapSides(in.pad_raw);
  // A second swap, separate from the mirror: a mirrored fighter with the +540 bit goes through
  // both.
  if (ChrStatusFlagsA(f, kKeepSides) == 0 && (status(f, 540) & kFacingSwap) != 0) in.pad_raw = ChrInputSwapSides(in.pad_raw);
}

}  // extern "C"
