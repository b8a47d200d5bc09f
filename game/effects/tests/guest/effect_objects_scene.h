// The effect objects' scenes that the golden pictures show, shared by the program that draws
// them and the test that checks their frames: each case one shown frame after the frames it
// steps first, every kind of effect object in at least one case.
#pragma once

#include <stdint.h>

enum EffectObjectsSceneCase : uint32_t {
  kObjectsFlash,        // a white flash tint, half faded
  kObjectsVignette,     // a dark fan vignette
  kObjectsRingBand,     // a ring band widening into a cone
  kObjectsRing,         // two pulsing flat rings on a node
  kObjectsImageRings,   // a textured ring, and a refraction ring over the checker's far edge
  kObjectsSwing,        // a swing sheet swept by a moving node
  kObjectsStreak,       // a streak behind a moving node, with its head cap
  kObjectsTether,       // a sagging tether between two nodes
  kObjectsLightning,    // bolts between two nodes
  kObjectsStrands,      // strands flowing along a chain of nodes
  kObjectsTrailRibbon,  // a ribbon behind a moving node
  kObjectsSplineBand,   // a band through four nodes
  kObjectsRipple,       // a ripple over the checker's far edge
  kObjectsWave,         // the screen wave over the checker
  kObjectsShatter,      // the screen shattering, its first rings broken
  kObjectsShockRing,    // a shock ring breaking into shards
  kObjectsWeaponTrail,  // a weapon trail unrolled, with its tail
  kObjectsChainBand,    // a tapered chain band along three nodes
  kObjectsBeam,         // beams in curve modes 0, 1 and 2
  kObjectsFlare,        // a lens flare of type 0
  kObjectsSceneCases
};

// The first frame shown is the graphics' start; the cases follow.
static const uint32_t kObjectsSceneFirstFrame = 2;
// The streak moves and grows in the frames it is drawn in: its case shows them all.
static const uint32_t kObjectsStreakFrames = 12;

// Frames case `which` shows, its golden picture the last of them.
constexpr uint32_t objects_scene_frames(uint32_t which) {
  return which == kObjectsStreak ? kObjectsStreakFrames : 1;
}

// The frame number of case `which`'s golden picture.
constexpr uint32_t objects_scene_frame(uint32_t which) {
  uint32_t frame = kObjectsSceneFirstFrame - 1;
  for (uint32_t c = 0; c <= which; ++c) frame += objects_scene_frames(c);
  return frame;
}

// Every case in order, each on a fresh world over the disc's pack of `bytes` bytes.
void effect_objects_scenes(const uint8_t* pack, uint32_t bytes);
