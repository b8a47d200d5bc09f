#pragma once
#include "kelprun/types.h"

namespace talvok {

// This build as other copies must match it to play or watch together: the hash of the build
// identification, the logic rate (":60" or ":30"), the data merge (":merge" and the hash of its
// fingerprint, when one is active) and the translation pack (":en" when it is on).
kelprun::u64 netplay_fingerprint();

}  // namespace talvok
