// The HUD scenes' battle: four hand-built fighters in the slot table (side 0's lead hit, its
// partner at 75 percent, side 1's lead in boost), the battle state of a two-side tag battle,
// and the layouts of the two-side and the four-player HUD over them.
#pragma once

#include <stdint.h>

#include "fighters/chr_slots.h"
#include "ui2d/layout.h"

extern FighterObject HudFixtureFighters[4];

void HudFixtureBattle(void);
// Parts 0-3 the life gauges' slots (3 the kind-100 part), 4-7 the special gauges' (7 the
// kind-101 part), 8 the record panel at (180, record_y).
Layout* HudFixtureTwoSides(float record_y);
// The four-player HUD: parts 0-3 the life gauges' slots at y 120, 4-7 the special gauges' at
// y 170, their fill ramps full.
Layout* HudFixtureFourPlayers(void);
// The battle flags and game mode of a four-player battle of game mode 7, or of the tag battle.
void HudFixtureFourPlayerMode(bool on);
