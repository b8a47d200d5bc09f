#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/col_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

// The fighters' test assets: a one-bone body model (its bone the root node "Y", a board of
// the colour standing on it) and a pack of two of them, "first.gmo" (grey) and "second.gmo"
// (blue; one model each: instances of one model share its bones), with a stage room
// "room.col" when given.
namespace fighter_assets {

std::vector<kelprun::u8> one_bone_model(kelprun::u32 colour);
// The pack's members: the two models and the room when given.
std::vector<talvok::disc_writer::FpkMember> fighters_members(
    const std::optional<talvok::asset_writer::ColFile>& room = std::nullopt);
std::string fighters_pack(const std::optional<talvok::asset_writer::ColFile>& room = std::nullopt);

// The characters' codes by id, from the game's character table (a CSV file).
std::map<int, std::string> character_codes(const std::string& csv_path);
// A character package whose script holds, with a global area of `words` words (2928: a
// fighter object's).
std::string holding_package(int words = 2928);

}  // namespace fighter_assets
