/*
 * Holds the HUD's shared state and the helpers that the gauge draws and steps build on. A handler
 * first resolves its four slot parts and gives up if that fails, then advances counters, reads the
 * battle's flags and draws through one quad helper. Most animation state lives in the parts' user
 * words, which scripts can also change, so the counter helpers accept values outside their normal
 * range.
 */
#include "ui2d/hud_parts.h"

#include "battle/battle_state.h"
#include "core/spine/pause.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "network/adhoc_link.h"
#include "ui2d/layout.h"
#include "ui2d/widgets.h"

HudState GameHud;

namespace hud {
namespace {

constexpr uint32_t kHudHiddenBits = 0x14000000u;
constexpr uint32_t kHiddenFromHud = 0x80000000u;
constexpr uint32_t kSidePartner[kHudSides] = {0x4, 0x8};
constexpr int32_t kHoldFrames = 10, kDrainStep = 200;
constexpr float kRampStep = 0.026f;
constexpr int32_t kShineStep = 40, kShineLow = -1200, kShineHigh = 1200;

}  // namespace

// The handler's own part is slot 3, and its user ints 10-12 index the other three in the current
// layout. On false the array may be only partly filled, so callers must return without using it.
bool slot_parts(LayoutPart* part, LayoutPart* slots[kHudSlots]) {
  if (LytCurrent == nullptr) return false;
  for (int i = 0; i < kHudSlots - 1; ++i) {
    slots[i] = LytGetPart(LytCurrent, part->user_int[kSlot0 + i]);
    if (slots[i] == nullptr) return false;
  }
  slots[kHudSlots - 1] = part;
  return true;
}

bool paused() { return GamePause.value != 0; }

// The counters are script-visible words: their arithmetic wraps rather than overflows.
void advance_counters(LayoutPart* const slots[kHudSlots]) {
  if (paused()) return;
  int32_t& frames = slots[kHudSlots - 1]->user_int[kFrames];
  frames = static_cast<int32_t>(static_cast<uint32_t>(frames) + 1u);
  for (int i = 0; i < kHudSlots; ++i) {
    LayoutPart* p = slots[i];
    // From 0 the ramp reaches 1 on the 39th unpaused step and then stays there.
    const float ramp = p->user_float[kFillRamp] + kRampStep;
    p->user_float[kFillRamp] = ramp > 1.0f ? 1.0f : ramp;
    // The offset falls from 1200 to -1200 by 40 and restarts at the top. The subtraction is done
    // in 64 bits so that an extreme script value cannot overflow.
    const int64_t shine = int64_t{p->user_int[kShine]} - kShineStep;
    p->user_int[kShine] = shine < kShineLow ? kShineHigh : static_cast<int32_t>(shine);
  }
}

bool four_players() { return (GameBattle.battle_flags & static_cast<uint32_t>(kBattleFlagFourPlayers)) != 0; }

bool hidden_by_rules() { return (GameBattle.round_flags & kHudHiddenBits) != 0; }

bool hidden(const FighterObject* fighter) { return ChrTestTimedState(fighter, kHiddenFromHud, kChrAllTimedStates) != 0; }

bool has_partner(int32_t side) { return (GameBattle.side_flags & kSidePartner[side]) != 0; }

// The console's own player comes first and the rest follow in ascending order: own = 2 gives 2, 0,
// 1, 3.
void four_player_order(int32_t order[kHudSlots]) {
  const int32_t own = GameBattle.game_mode == kGameModeWireless ? AdhocGetOwnIndex() : 0;
  order[0] = own;
  int32_t n = 1;
  for (int32_t p = 0; p < kHudSlots; ++p) {
    if (p != own) order[n++] = p;
  }
}

// With trail 10000, fill 9500 and counter 0, the first eight released calls keep the trail, then
// it goes 9800, 9600, 9500 and the counter returns to 0. A trail that was being held has counter
// 1, so it starts to drain on the first released call.
int32_t trail_step(int32_t trail, int32_t fill, int32_t* counter, bool released) {
  if (!released) {
    *counter = 1;
    return trail;
  }
  if (fill < trail && *counter <= 0) *counter = kHoldFrames;
  if (*counter > 1) --*counter;
  if (*counter >= 2) return trail;
  const int64_t drained = int64_t{trail} - kDrainStep;
  // Reaching the fill, or a fill above the trail, ends here: the trail snaps to the fill and the
  // next loss starts a new wait.
  if (drained > fill) return static_cast<int32_t>(drained);
  *counter = 0;
  return fill;
}

int32_t pulse_step(int32_t counter, int32_t top) { return counter >= top || counter < 0 ? 0 : counter + 2; }

// Elements 12 and 13 are the matrix's translation, so drawing follows the part's tweens.
float x_of(const LayoutPart* part) { return part->matrix[12]; }
float y_of(const LayoutPart* part) { return part->matrix[13]; }

void draw(const Quad& q, const float* cell, float w, float h, float x, float y) {
  const uint32_t colours[4] = {q.colour, q.colour, q.colour, q.colour};
  LytDrawImageQuad(nullptr, 0, q.image, q.mode, q.layer, colours, cell, w, h, x, y, q.scale, q.scale, q.anchor);
}

}  // namespace hud

// Any side other than 0 or 1 reads as 0, without touching the array.
extern "C" int32_t HudSideLockWord(int32_t side) {
  return side == 0 || side == 1 ? GameHud.slide_hold[side] : 0;
}
