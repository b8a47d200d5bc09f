#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

// Writer-made models for the instance tests, the scene and the fuzzer's seeds.
namespace instance_test {

// Bones of these names in a chain (each the child of the one before when `chain`), each at
// one unit along x from its parent; parts of these names, each a quad facing the camera wound
// as a back face, drawn with culling off except the parts in `culled`, which the model's
// culling (on when loaded) drops.
std::vector<kelprun::u8> named_model(const std::vector<std::string>& bones, const std::vector<std::string>& parts,
                                     bool chain = true, const std::vector<std::string>& culled = {});

}  // namespace instance_test
