// Guest entry points that the game-data tests call one at a time: the table fill, the
// resource and pack paths, the computer players' level and the voice pairs.
#include <stdint.h>

#include "gamedata/gd_ai_level.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_tables.h"
#include "gamedata/gd_voices.h"
#include "guest_test.h"

extern "C" {

void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(GdTablesInit),       reinterpret_cast<const void*>(build_resource_path),
      reinterpret_cast<const void*>(GdBuildPackPath),    reinterpret_cast<const void*>(GdBuildCompactPath),
      reinterpret_cast<const void*>(GdAiLevel),          reinterpret_cast<const void*>(GdVoiceNumber),
      reinterpret_cast<const void*>(GdCharClass),        reinterpret_cast<const void*>(GdCharPickable)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
