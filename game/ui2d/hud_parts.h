// What the HUD gauge kinds share: their slot parts, the battle's tests, the damage trail's
// hold and drain, the slots of a four-player battle and one quad through the image helper.
#pragma once

#include <stdint.h>

#include "shared/fighter_object.h"
#include "ui2d/hud_gauges.h"

struct LayoutPart;

namespace hud {

// User words of the slot parts.
enum : int {
  kTrail0 = 1,       // life: trails of layers 0-2 at 1-3 (four-player: 1-2)
  kBlink = 2,        // special: the level icon's blink counter
  kHold4 = 3,        // life, four-player: the trail's hold counter
  kHold = 4,         // life, two-side: the trail's hold counter
  kShine = 5,
  kSwapped = 6,      // life: the side's gauges swapped; special: the slide state
  kSlideState = 6,
  kFrames = 7,       // life: slot 3's frame counter; special: the slide wait
  kSlideWait = 7,
  kSlot0 = 10,       // user ints 10-12: the layout indexes of the parts of slots 0-2
  kFillRamp = 4,     // user float 4
};

constexpr int32_t kFill = 10000;  // a full bar in trail units
constexpr uint32_t kWhite = 0xffffffffu;

// The parts of slots 0-3 (3 = `part`); false when an index lies outside the current layout.
bool slot_parts(LayoutPart* part, LayoutPart* slots[kHudSlots]);
// Slot 3's frame counter, the fill ramps and the shine offsets, unless the scripts are paused.
void advance_counters(LayoutPart* const slots[kHudSlots]);
bool paused();
bool four_players();
// The rule flags that hide the HUD.
bool hidden_by_rules();
// The fighter has the timed state that hides it from the HUD.
bool hidden(const FighterObject* fighter);
bool has_partner(int32_t side);
// The players shown by slots 0-3 of a four-player battle.
void four_player_order(int32_t order[kHudSlots]);
// One frame of a damage trail (in 1/10000 bar) over a bar filled to `fill`: while `released`
// is false it holds (counter 1); once it is, a trail above the fill waits 10 frames and then
// drains by 200 a frame down to the fill.
int32_t trail_step(int32_t trail, int32_t fill, int32_t* counter, bool released);
// +2 a frame, after `top` back to 0 (a negative count starts again at 0).
int32_t pulse_step(int32_t counter, int32_t top);
float x_of(const LayoutPart* part);
float y_of(const LayoutPart* part);

struct Quad {
  int32_t image;
  uint32_t mode;
  int32_t layer;
  uint32_t colour;
  float scale;
  uint32_t anchor;
};
// The cell (u0, v0, u1, v1) drawn w x h at (x, y).
void draw(const Quad& q, const float* cell, float w, float h, float x, float y);

}  // namespace hud
