#pragma once
#include <string>
#include <vector>

#include "talvok/disc_writer/fpk_writer.h"

namespace instance_test {

// The instance scenes' pack (guest/instance_scene.h): "figure.gmo", a chain whose parts are
// each drawn by the bone of their own name, one ordered and one "_rz0b1"; "block.gmo", with a
// back face the model culls (only the draw without culling shows it) and a part whose name tag
// turns culling on (only the flat draw, which leaves tags alone, shows it).
std::string instance_scene_pack();
// The battle scene's pack (guest/battle_scene_program.cpp): the same models and "turns.mot",
// whose motion 0 turns a model's root a half turn about y in a second and whose motion 1
// tilts it a quarter turn about z; and "prop.gmo", one bone, with "rise.bam", which raises it
// by 1 and turns it a quarter about y over 30 frames.
std::string battle_scene_pack();
// The battle scene pack's members, for packs that add to them.
std::vector<talvok::disc_writer::FpkMember> battle_scene_members();

}  // namespace instance_test
