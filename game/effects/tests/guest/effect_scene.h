// The particle scenes that the golden pictures show, shared by the program that draws them
// and the test that checks their frames: each case one shown frame (the face-camera frame two,
// under a camera that moves between them) after the frames it simulates first.
#pragma once

#include <stdint.h>

enum EffectSceneCase : uint32_t {
  kEffectBurst,          // rate -40, additive, the 4-cell atlas with random cells and mirrors
  kEffectFountain,       // gravity and drag
  kEffectOrbit,          // an orbit rising round its emitter
  kEffectStretchTurn,    // stretched orbit particles beside turning ones
  kEffectFaceCamera,     // a ring on a face-camera frame ...
  kEffectFaceCameraMoved,  // ... still facing the camera after it moved
  kEffectTrails,         // a streak and a ribbon trail
  kEffectBlendOrders,    // alpha, additive and subtractive batches in orders 2, 1, 0
  kEffectHidden,         // a hidden emitter beside a drawn one
  kEffectColourFade,     // red fading to blue, half way
  kEffectRollback,       // the burst again after its seeds were written back
  kEffectBurstAgain,     // the burst again from the seeds as they run on
  kEffectSceneCases
};

// The first frame shown is the graphics' start; the cases follow, one frame each.
static const uint32_t kEffectSceneFirstFrame = 2;

// Every case in order over the disc's pack of `bytes` bytes, which holds the effect data set.
void effect_particle_scenes(const uint8_t* pack, uint32_t bytes);
