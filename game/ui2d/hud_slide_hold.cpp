/*
 * Defines the two sides' hold counters, which start at zero.
 */
#include "ui2d/hud_slide_hold.h"

int32_t HudSlideHold[2];
