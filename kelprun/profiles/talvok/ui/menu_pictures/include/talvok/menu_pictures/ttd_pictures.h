#pragma once
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"

namespace talvok {

// The picture of that name in a .ttd picture set, decoded: false when the set has no such
// record (see find_picture) or its TIM2 image does not decode.
bool find_ttd_picture(const std::vector<u8>& dictionary, const std::string& name, MenuPicture& out);

}  // namespace talvok
