// The spawn routines: each turns a parameter block of the effect data into a running effect
// object of one kind: its creator, then the block's words into the object's fields (lengths
// in hundredths, frame counts in 1/256 frame where the kind counts so), its nodes and
// textures. Each answers the object, or null when its creator failed.
#pragma once

#include <stdint.h>

#include "effects/objects/eft_chain_band.h"
#include "effects/objects/eft_lightning.h"
#include "effects/objects/eft_ring.h"
#include "effects/objects/eft_ring_band.h"
#include "effects/objects/eft_ripple.h"
#include "effects/objects/eft_screen_wave.h"
#include "effects/objects/eft_spline_band.h"
#include "effects/objects/eft_strands.h"
#include "effects/objects/eft_streak.h"
#include "effects/objects/eft_swing.h"
#include "effects/objects/eft_tether.h"
#include "effects/objects/eft_tint.h"
#include "effects/objects/eft_trail_ribbon.h"
#include "effects/objects/eft_weapon_trail.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Block words: 0 flags, 2 pass mask, 3 task list, 4 fade-in, 5 hold, 6 fade-out (frames, every
// channel), 7 colour, 8-11 shape (f32), 12 kill id, 13 kill code. Variant 0 colours channels
// 0-3, variant 1 channels 1-4; any other variant makes nothing.
EftTint* EftSpawnTint(void* unused, FighterObject* owner, int32_t variant, const uint32_t* block);

// Block words: 0 flags, 1 pass mask, 2 task list, 4 frames, 5 segments, 6 texture repeat, 7-10
// start shape, 11-14 end shape, 15-18 accelerations, 19-21 strength start, end, acceleration,
// 22 inner and 23 outer colour, 24-25 wave phase start and end (degrees), 26 draw repeat.
EftRingBand* EftSpawnRingBand(const uint32_t* block);

// The tether with its texture from block words 5-7.
EftTether* EftSpawnTether(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b, const uint32_t* block);

// Block words: 0 flags, 1 task list, 2 delay, 3 fade-in, 4 life (negative endless), 5 fade-out
// (frames), 6-9 phase speeds, 10-13 amplitudes, 14-17 phase steps (f32), 18 colour, 19 kill code.
EftScreenWave* EftSpawnScreenWave(FighterObject* owner, const uint32_t* block, uint32_t tag);

// Block words: 0 flags, 1 tag, 2 pass mask, 3 task list, 4-6 colours, 7 segments, 8 rings, 9-10
// amplitudes, 11 phase speed, 12 phase spread (f32), 13-14 start and end radius (f32,
// hundredths), 15 delay, 16 fade-in, 17 life (-1 endless), 18 fade-out (frames), 19 draw repeat,
// 20 kill code. The centre follows the model's node (refreshed), or with flag 0x400000 is fixed
// by it (the identity without a node, the offset then a world point).
EftRipple* EftSpawnRipple(FighterObject* owner, ModelInstance* model, int32_t node, const SdkVec3* offset,
                          const uint32_t* block);

// The chain band with texture 1 from block words 10-12 and, with its second pass, texture 2
// from words 20-22.
EftChainBand* EftSpawnChainBand(FighterObject* owner, ModelInstance* model, const uint32_t* block,
                                const uint32_t* nodes);

// The weapon trail with its texture from block words 5-7.
EftWeaponTrail* EftSpawnWeaponTrail(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b,
                                    ModelInstance* model_c, const uint32_t* block);

// Block words: 0 flags, 1 spawn word, 2 centre and 3 edge colour, 4 u per length, 5 v factor,
// 6 spin speed, 7 damping, 8-11 widths and offsets at head and tail (f32, hundredths), 12 delay,
// 13 fade-in, 14 life, 15 fade-out (frames), 16 draw repeat, 17 kill code. The sampled point is
// the offset (hundredths) on the model's node (refreshed), where its first sample lies.
EftTrail* EftSpawnTrailRibbon(FighterObject* owner, ModelInstance* model, int32_t node, const SdkVec3* offset,
                              const uint32_t* block);

// Block words: 0 common and 1 kind flags, 2 pass mask, 3 task list, 5 circles, 6-9 sizes X and Y
// from and to (f32), 10 duration (frames), 11 loop mode, 12-13 curves, 14-15 u and v scale (f32),
// 16 inner and 17 outer colour, 18 fade-in, 19 life (-1 endless), 20 fade-out (frames), 21 kill
// code, 22-23 pulse low and high (f32); then, unless kind flag 0x80, a circle entry of 8 words
// each {node, offset (f32 x 3), repeat, scale, x scale (f32), orientation}, from `items` or
// after the block. A null block is the plain white disc.
EftRing* EftSpawnRing(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* items);

// Block words: 0 common and 1 kind flags, 2 spawn word, 3 task list, 4 edges, 5 reference edge,
// 6 frames, 7 sub-steps, 8 shrink (f32), 9 lead-in, 10 life, 11 fade-out (frames), 12 kill code;
// an edge entry of 5 words each {node, point (f32 x 3, hundredths), colour}, from `edges` or
// after the block. The edges follow the nodes of the sheet's model: the given one, or the
// owner's without one.
EftSwing* EftSpawnSwing(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* edges);

// Block words: 0 common and 1 kind flags, 2 pass mask, 3 task list, 5 frames, 6 sub-steps, 7
// centre and 8 edge colour, 9 delay, 10 life, 11 fade-out (frames), 12 kill code, 13 width (f32,
// hundredths), 14 taper (f32), 15 draw repeat. The point: the entry {node, x, y, z (f32,
// hundredths)} on the model's node (refreshed).
EftStreak* EftSpawnStreak(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* entry);

// Block words: 0 shared and 1 kind flags, 3-4 spread (f32 degrees), 5-7 texture, 8 life
// (frames), 9 bolt hold, 10 bolt fade, 11 bolts per emission, 12 points, 13 new points bound,
// 14 emit interval, 15 width and 16 segment length (f32, hundredths), 17 texture U scale, 18 jag
// (f32 degrees), 19 branch chance, 20 kill code (mode 0). Mode 0, entry {start node, direction
// node, pitch, yaw}: one emitter between the nodes. Modes 1 and 2, entries {node, count, pitch,
// radii} and {node, point, count, pitch, radii}: count emitters evenly around the node (on its
// ground or its point) from a random angle. Answers the last emitter made, or null.
EftLightning* EftSpawnLightning(FighterObject* owner, ModelInstance* model, int32_t mode, const uint32_t* block,
                                const uint32_t* entry);

// Block words: 0 flags, 1 tag, 2 nodes (2-8), 3 segments per span (1-16), 4 delay, 5 life (0 or
// less none), 6 fade-out (frames), 7-8 widths at the first and last node (f32, hundredths), 9
// kill code; a node entry of 5 words each {bone, offset (f32 x 3, hundredths), colour}.
EftSplineBand* EftSpawnSplineBand(FighterObject* owner, ModelInstance* model, const uint32_t* block, const uint32_t* nodes);

// Only while the draw-enable word allows node strands (bit 0x8). `groups` is a sequence of node
// groups, each a count and node indices ended by a negative word: -1 another group follows,
// anything lower ends it. One strand effect a group, stopping at the first that fails. Block
// words: 0 common and 1 kind flags, 4-6 texture, 7 strands, 8 points a strand, 9 speed, 10
// half-width, 11 spacing, 12 radius jitter (f32, hundredths), 13 alpha (f32), 14 release
// interval, 15 loop frames, 16 kill code. Answers the last effect made, or null.
EftStrands* EftSpawnStrands(FighterObject* owner, ModelInstance* model, void* unused, const uint32_t* block,
                            const int32_t* groups, const float* radius_list);

// The swing sheet that follows a hit on `fighter`, by its character and current motion; the
// node goes to the signal words some characters ask for.
EftSwing* EftHitSwing(FighterObject* fighter, int32_t node);
// A two-edge sheet's edge points set to the fighter's character's pair.
void EftHitSwingEdges(EftSwing* sheet, const FighterObject* fighter);

SDK_EXTERN_C_END
