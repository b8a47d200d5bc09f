/*
 * Opens a pack held in memory through the disc file path, and creates the fighters' body models by
 * name. The two functions share no state of their own: the models come from the resources loaded
 * beforehand.
 */
#include "tests/guest/battle_harness/harness_world.h"

#include "core/platform/platform.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kResources = 32, kBankEntries = 8;
const char* const kModelNames[2] = {"first", "second"};

}  // namespace

extern "C" {

int32_t HarnessOpenPack(const void* pack, uint32_t size, void* bank, uint32_t bank_bytes) {
  SysVramReset();
  SysGfxResume();
  FpackTableInit(kFpackSlots);
  FdbInit(kBankEntries);
  FdbSetMemory(bank, bank_bytes);
  FileSetSource(kFileSourceDisc);
  TexSlotInit(kTexSlots);
  ResInit(kResources);
  // The bank entry's name must match the one FpackOpen asks for below.
  if (FdbAdd("fpack/m.fpk", pack, size, 1) == nullptr) return 0;
  return FpackOpen("fpack/m.fpk", 0) >= 0 ? 1 : 0;
}

int32_t HarnessGiveModel(FighterObject* fighter, int32_t n) {
  if (fighter == nullptr || n < 0 || n > 1) return 0;
  ModelInstance* model = MdlCreate(kModelNames[n], 0, 1);
  if (model == nullptr) return 0;
  MdlUpdatePose(model);
  // The fighter holds the address as a 32-bit word, which draw_frame casts back to a
  // ModelInstance.
  fighter->model = reinterpret_cast<uint32_t>(model);
  return 1;
}

}  // extern "C"
