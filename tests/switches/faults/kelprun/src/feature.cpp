// A tree with one of each fault the switch check must find.
#include <cstdlib>

#include "kelprun/env.h"

bool read_by_hand() { return std::getenv("TALVOK_BY_HAND") != nullptr; }
void only_set() { setenv("TALVOK_NEVER_READ", "1", 1); }
bool unlisted() { return kelprun::env_flag("TALVOK_UNLISTED"); }
bool listed() { return kelprun::env_flag("TALVOK_LISTED_TWICE"); }
