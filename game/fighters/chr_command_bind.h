// Binding one command of the list into its match state, inside the package's data block.
#pragma once

#include "fighters/package_block.h"

// Command `index`'s state from its entry: false (the state untouched) for an index past the
// list, past 51 or outside the block. Byte code outside the block leaves the command idle.
bool ChrBindCommandIn(FighterObject* fighter, const PackageBlock& block, int32_t index);
