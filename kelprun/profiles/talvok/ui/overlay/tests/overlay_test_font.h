#pragma once
// A system font for the overlay's tests: printable ASCII and the two arrows of the training
// panel's help line, drawn once from the pinned machine fonts into a PGF file.
#include "talvok/font/pgf_font.h"

namespace talvok::testing {

const PgfFont& overlay_test_font();

}  // namespace talvok::testing
