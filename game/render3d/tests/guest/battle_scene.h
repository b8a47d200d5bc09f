// The battle scene's cases and the frames each case's camera runs before the drawn one,
// shared by the programs that draw them and the tests that check their frames.
#pragma once

#include <stdint.h>

// The tracking mode with the fighters apart, close together and with the side flipped; the
// timed orbit; a scripted move half done; a recorded path; the tracking mode shaken; a
// scripted move half done in the frame of the fighters' root bones.
enum BattleSceneCase : uint32_t {
  kBattleApart,
  kBattleClose,
  kBattleFlipped,
  kBattleOrbit,
  kBattleMidMove,
  kBattlePath,
  kBattleShaken,
  kBattleBoneMove,
  kBattleSceneCases
};

// The orbit turns twice, the moves go half way, the path reaches its second key.
static const uint32_t kBattleSceneFramesBefore[kBattleSceneCases] = {0, 0, 0, 2, 4, 1, 0, 4};

// Draws the case's frame in the game's main loop from a fresh world on the pack; answers the
// buffer drawn, -1 when the scene could not be set up.
extern "C" int32_t battle_scene_run(const void* pack, uint32_t size, uint32_t which);
