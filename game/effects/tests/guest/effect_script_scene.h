// The effect-script scenes that the golden pictures show, shared by the program that draws
// them and the test that writes their scripts: each case one instance started on models of
// the disc's pack, its frames run, then one frame shown.
#pragma once

#include <stdint.h>

enum EffectScriptSceneCase : uint32_t {
  kScriptKeyframes,  // the prop raised and turned by its stepped keyframe player
  kScriptTurn,       // the figure turned by an animator, a quarter turn in all
  kScriptFaceCamera,  // the figure's root facing the camera every frame
  kScriptBounce,     // a block thrown up and falling back, bouncing on the ground
  kScriptSubModels,  // two sub-models reserved from a block, each placed by its binding
  kScriptColourFade,  // the panel's plain square halfway through a fade of its material colour
  kScriptTextureScroll,  // the panel's checker halfway through a scroll of its texture
  kScriptHit,        // a hit on the turning figure: the effect commands' trail ribbon, streak,
                     // burst of sparks, ring, lightning, flash and camera shake
  kScriptHitSequence,  // the same hit from a sequence program beside the instance that turns the
                       // figure: the same frames
  kScriptHitSwing,   // a kind-2 hit of a fighter on the turning figure: its swing sheet, and a
                     // registered listener program's answer to its event
  kScriptSceneCases
};

// The frames each case runs before it is shown.
static const uint32_t kScriptSceneFrames[kScriptSceneCases] = {20, 10, 2, 10, 2, 10, 10, 16, 16, 16};
// The frame of the swing case's hit.
static const uint32_t kScriptSwingHitFrame = 10;
// The first frame shown is the graphics' start; the cases follow.
static const uint32_t kScriptSceneFirstFrame = 2;

// Frames case `which` shows: the hit's streak is filled in its draw passes, so the hits show
// every frame they run, their golden picture the last; the others one.
constexpr uint32_t script_scene_shown(uint32_t which) {
  return which >= kScriptHit ? kScriptSceneFrames[which] : 1;
}

// The frame number of case `which`'s golden picture.
constexpr uint32_t script_scene_frame(uint32_t which) {
  uint32_t frame = kScriptSceneFirstFrame - 1;
  for (uint32_t c = 0; c <= which; ++c) frame += script_scene_shown(c);
  return frame;
}

// The scripts' image ("scripts.scene" on the disc): the case count, each case's effect program
// as a byte offset from the image's start, the headers of the hit's sequence program and of the
// swing case's listener program the same way, then the programs.
struct EffectScriptImageHead {
  uint32_t count;
  uint32_t programs[kScriptSceneCases];
  uint32_t hit_sequence;
  uint32_t hit_listener;
};

// When the disc holds the scripts' image ("scripts.scene"): every case in order, each on a
// fresh world over the disc's pack of `bytes` bytes, and 1; else 0.
int effect_script_scenes_from_disc(const uint8_t* pack, uint32_t bytes);
