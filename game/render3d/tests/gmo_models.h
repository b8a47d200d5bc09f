#pragma once
#include <vector>

#include "talvok/asset_writer/gmo_model_builder.h"

// Models the GMO tests, fuzzer seeds and benchmark share.
namespace gmo_test {

// A model with every kind of object and every chunk the loader reads.
talvok::asset_writer::GmoModelSpec full_model();
// A small embedded picture (a 4x4 5650 GIM).
std::vector<kelprun::u8> small_gim();

}  // namespace gmo_test
