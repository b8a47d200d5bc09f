/*
 * Tears down the shot pools; clearing the started flag keeps a repeated call from freeing them
 * twice.
 */
#include "battle/shots.h"

ShotSystem GameShots;

extern "C" void ShotResetAll(void) {
  if (GameShots.started != 0) {
    HeapFree(&MainHeap, GameShots.shots);
    HeapFree(&MainHeap, GameShots.tasks);
    GameShots.shots = GameShots.tasks = nullptr;
    GameShots.started = 0;
  }
  GameShots.last_created = nullptr;
}
