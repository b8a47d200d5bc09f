/*
 * Scans a table up to its negative end row; the first row with the character decides.
 */
#include "fighters/fighter_traits.h"

extern "C" {

int32_t ChrCharHasTrait(int32_t character, uint32_t traits) {
  for (const ChrTraitRow* row = kGdFighterTraits; row->character >= 0; ++row) {
    if (row->character == character) return (row->traits & traits) != 0 ? 1 : 0;
  }
  return 0;
}

}  // extern "C"
