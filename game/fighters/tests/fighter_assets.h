#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/col_writer.h"

// The fighters' test assets: a one-bone body model (its bone the root node "Y") and a pack of
// two of them, "first.gmo" and "second.gmo" (one model each: instances of one model share
// its bones), with a stage room "room.col" when given.
namespace fighter_assets {

std::vector<kelprun::u8> one_bone_model();
std::string fighters_pack(const std::optional<talvok::asset_writer::ColFile>& room = std::nullopt);

}  // namespace fighter_assets
