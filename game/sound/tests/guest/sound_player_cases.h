// The sound player program's cases beside its own (sound_player_program.cpp): each notes words
// with put for the host test to compare.
#pragma once

#include <stdint.h>

#include "guest_test.h"

inline void put(int32_t value) { result_put(static_cast<unsigned>(value)); }

// The stream table and its busy test, around a start and a stop of the player.
void streams_case();
// Seventeen music picks and the eighteenth.
void picks_case();
// Fighters' voice requests, their upkeep, voice banks and mapped sound ids.
void voices_case();
// Pan from a screen point, levels by kind and the stops by bank and of all records.
void levels_case();
// The request records as the boot load and the player's start leave them.
void clears_case();
// The library started before the player, then while the player already runs.
void late_library_case();
// The player started for a stretch of virtual time: its elapsed microseconds.
void output_case();
