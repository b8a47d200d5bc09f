// What the commands that make and change effect objects (tints, rings, streaks, swing sheets)
// share: their operands' cells and row shapes, and the objects and spawn routines they reach.
#pragma once

#include "effects/commands/eft_cmd_cells.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/spawn.h"

using eft_cmd::fetch;
using eft_cmd::fighter_at;
using eft_cmd::Instr;
using eft_cmd::model_at;
using eft_cmd::RowShape;
