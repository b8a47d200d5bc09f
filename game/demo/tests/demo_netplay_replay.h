#pragma once
#include <filesystem>

namespace demo_child {

// The demo's free battle, recorded once into the build folder by the suite's fixture test;
// empty when it has not been recorded.
std::filesystem::path recorded_demo_replay();

}  // namespace demo_child
