// The battle harness's two-fighter scene: the characters' packages loaded from the disc's
// common pack become fighters 0 and 1 (players 0 and 1, teams 0 and 1, button preset 0) with
// the pack's body
// models, facing each other on the ground, each tracking the other, optionally in the pack's
// stage room; then a number of frames, each after a vertical blank and the pad update, run
// through HarnessBattleFrame or HarnessBattlePasses with the scene's own steps, and recorded; one of them may be
// drawn, the two models under the test scenes' lights through a view from the side.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/harness_frames.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// What a scene's characters do that the harness's steps do not: the selection's answer in the
// fighters' own steps (the chain's place, before the speeds; the battle's passes ask the chain
// itself) and the speeds a character script sets for the action just committed.
typedef void (*HarnessSelect)(struct FighterObject* fighter);
typedef void (*HarnessActionSpeeds)(struct FighterObject* fighter);
// A scene's own step before or after each frame's passes, given the frame's number.
typedef void (*HarnessFrameHook)(int32_t frame);

typedef struct HarnessSceneSpec {
  int32_t characters[2];
  float apart;          // fighter 0 at z = -apart / 2, fighter 1 at +apart / 2
  int32_t room;         // 1: the pack's "room" is the stage
  float body_radius;    // the list B sphere that sizes the push-out
  HarnessSelect select;
  HarnessActionSpeeds speeds;
  int32_t drawn_frame;  // the frame drawn after it ran (seen from the side), -1 none
  int32_t battle_passes;          // 1: the frames run the battle's passes (HarnessBattlePasses)
  HarnessFrameHook before_frame;  // null for none
  HarnessFrameHook after_frame;   // null for none; runs before the frame is recorded and drawn
} HarnessSceneSpec;

// The frames recorded so far (at most kHarnessMaxFrames).
extern HarnessFrame HarnessFrames[kHarnessMaxFrames];
extern int32_t HarnessFrameCount;
// The video-memory offset of the drawn frame's buffer, -1 until it is drawn.
extern int32_t HarnessDrawnBuffer;

// The game's start-up the scene stands on: a 4 MiB heap, the maths tables, the pads, the
// tasks, the script machine, the disc's files and tables, and the common pack loaded.
void HarnessGameStartUp(void);
// After the game's start-up with the pack loaded: 1, or 0 when a fighter, a model or the room
// could not be made.
int32_t HarnessSceneStart(const HarnessSceneSpec* spec);
void HarnessSceneRun(int32_t frames);
// After the start: waits out the vertical blanks before the scene's first frame; 0 when the
// start already ran past them.
int32_t HarnessWaitFirstVblank(void);
// A scene program's whole run: the game's start-up, the scene's start, `prepare` (the
// program's own set-up; null for none) and the wait for the first frame's vblank; the
// result's first word is 1 when they went through (0: the start failed or ran past that
// vblank), then `frames` frames run and their count follows.
void HarnessRunScene(const HarnessSceneSpec* spec, void (*prepare)(void), int32_t frames);

SDK_EXTERN_C_END
