#pragma once
#include <string>

namespace talvok {

// A text equal on two machines exactly when their merges change the game alike: the packs'
// words (fast boot left out), picture counts and supplied files' lengths and hashes, the
// memory words and the held bits. Empty when nothing counts.
std::string merge_fingerprint();

}  // namespace talvok
