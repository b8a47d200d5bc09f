#pragma once
#include <string>

namespace talvok {

// The rank label of a ranked SP figure, from the server's table (data/ranks.csv).
const std::string& rank_label_for(int sp);

}  // namespace talvok
