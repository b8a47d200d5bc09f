// Blocks of effect objects that both the objects' golden scenes and their benchmark spawn,
// each written into the caller's array.
#pragma once

#include <stdint.h>

// Lightning from a node toward another: spread 0 to 40, bolts held 2 frames and fading 8,
// 8 bolts of 12 points (3 new at a time) every 10 frames, width 6, segments 12 hundredths,
// jag 30, branching at 0.1.
void lightning_block(uint32_t (&block)[21]);
// A ribbon of 3 units, half-width 0.9, the white head fading to a half-clear tail.
void trail_ribbon_block(uint32_t (&block)[18]);
// A tether between ends given later (no node matrices), 8 hundredths wide at both, sagging
// 20 and lagging 6 frames, orange at end A to half-clear white at end B.
void tether_block(uint32_t (&block)[25]);
// Four waves across the screen, phase speeds 0.05 to 0.2 and steps 0.3, of `amplitude`.
void screen_wave_block(uint32_t (&block)[20], float amplitude);
// The shatter's disc of `columns` x `rings`, a ring a frame, breaking once complete into
// long-lived shards that fade; its first words are flags, list, columns, rings, repeat, life,
// fade-out, delay, shard after-life, shard life from and to, grow and break intervals, break
// delay.
void shatter_block(uint32_t (&block)[34], uint32_t columns, uint32_t rings);
// A weapon trail of 8 x 8 points unrolled over 8 frames, with its tail.
void weapon_trail_block(uint32_t (&block)[62]);
