/*
 * Loads three utility modules in array order, with no check between loads.
 */
#include "sound/codec_modules.h"

#include "network/module_loads.h"

namespace {

constexpr int kCodecModules[] = {0x300, 0x301, 0x302};

}  // namespace

extern "C" void SndLoadCodecModules(void) {
  for (int module : kCodecModules) SysLoadUtilityModule(module);
}
