// Fighter objects made from their characters' packages and taken out again (script group
// 70, sub-command 2): the object is the global area of the character's own script.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"
#include "shared/player_entry.h"

SDK_EXTERN_C_BEGIN

enum { kFighterTaskList = 13 };

// Player 0-3, or -1 for a companion object, from the entry. Null when the package's script
// does not start, its global area is smaller than a fighter object, the player or the
// entry's team is out of range or no slot or team node is free (the script's task ended then).
FighterObject* create_fighter(int32_t player, const PlayerEntry* entry);
void destroy_fighter(FighterObject* fighter);
// The package number of a character (0 none); with `path`, the package's resource path.
int32_t ChrBuildPackagePath(char* path, int32_t character, int32_t mode);
// Clears (created) or sets the no-fighter bit of the pad the object in slots 0-3 reads.
void ChrMarkPadOwner(const FighterObject* fighter, int32_t created);

SDK_EXTERN_C_END
