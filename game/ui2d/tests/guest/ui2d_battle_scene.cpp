// A battle's 2D frame for the benchmark: the four-player HUD over the HUD scenes' fighters,
// 8 instances of the menu item program (each driving 16 sprites of its own layout), and a
// shooting scene whose 32 actors orbit and whose 80 items fly, items that leave or hit fired
// again so that all 80 stay in use. A frame runs the tasks (the instances' manager), updates
// the HUD, steps the scene and its parts, and draws the three passes into the test's list.
#include "core/base/task.h"
#include "script/seq_vm.h"
#include "ui2d/layout.h"
#include "ui2d/scn_scene.h"
#include "ui2d/tex_packs.h"
#include "ui2d/ui2d_script.h"
#include "menu_item_task.h"
#include "scn_fixture.h"
#include "ui2d_bench_scenes.h"
#include "ui2d_hud_fixture.h"

namespace {

constexpr int32_t kSlot = 1;
constexpr uint32_t kHudAtlas = 0x1f, kMarksAtlas = 0x1e;
constexpr uint32_t kInstances = kUi2dScriptPoolItems;
constexpr uint32_t kSceneParts = 1 + kScnActors + kScnItems;  // the player, the actors, the items

alignas(16) uint8_t program[kMenuItemBytes];
ResEntry resource;
uint32_t entries[1];
Layout* hud;
Layout* scene_layout;
LayoutPart* scene_parts;
uint32_t fired;

// An item in flight from one of the ring's points towards the screen's edge.
void fire(void) {
  const float dx = static_cast<float>(static_cast<int32_t>(fired % 7) - 3) * 0.2f;
  const float dy = fired % 2 == 0 ? 1.0f : -1.0f;
  const ScnItemSpawnArgs spawn = {kScnItemPlayerSide | kScnItemHitsActors, 0, 0, 0.0f, {dx * 0.5f, 0.0f, 0.0f}, {0, 0, 0}, {dx, dy, 0.0f}};
  fired += 1;
  ScnItem* spawned = ScnItemSpawn(&spawn, nullptr);
  if (spawned != nullptr) spawned->speed = 0.01f + 0.002f * static_cast<float>(fired % 5);
}

bool scene(void) {
  if (scn_setup() == nullptr) return false;
  scene_layout = scn_layout(kSceneParts);
  if (scene_layout == nullptr) return false;
  scene_parts = scene_layout->parts;
  for (uint32_t i = 0; i < kSceneParts; ++i) {
    LytPartSetup(&scene_parts[i], kTexNoImage, 0, static_cast<int32_t>(i % 4), kLytWorld);
    LytPartSetSize(&scene_parts[i], 8.0f, 8.0f);
  }
  if (ScnPlayerCreate(&scene_parts[0]) == nullptr) return false;
  for (uint32_t i = 0; i < kScnActors; ++i) {
    if (ScnActorNew(&scene_parts[1 + i]) == nullptr) return false;
  }
  for (uint32_t i = 0; i < kScnItems; ++i) {
    if (ScnItemNew(&scene_parts[1 + kScnActors + i]) == nullptr) return false;
  }
  for (uint32_t i = 0; i < kScnActors; ++i) {
    const SdkVec3 at = {0.0f, 0.0f, 0.0f}, angles = {0.0f, 0.0f, 0.0f};
    ScnActor* actor = ScnActorSpawn(7, 0, 0, nullptr, &at, &angles);
    if (actor == nullptr) return false;
    const SdkVec3 centre = {0.0f, 0.2f, 0.0f}, radii = {0.8f + 0.02f * static_cast<float>(i), 0.5f, 0.0f};
    ScnActorOrbit(actor, &centre, &radii, 11.25f * static_cast<float>(i), 2.0f, 0);
  }
  for (uint32_t i = 0; i < kScnItems; ++i) fire();
  return ScnItemsAlive(0) == static_cast<int32_t>(kScnItems);
}

bool instances(void) {
  void* task = MenuItemTask(program, &resource);
  if (task == nullptr) return false;
  entries[0] = seq_menu_item_at_item;
  Ui2dScriptSetScript(kSlot, task);
  Ui2dScriptSetEntries(kSlot, entries);
  for (uint32_t i = 0; i < kInstances; ++i) {
    Ui2dScriptInstance* b = Ui2dScriptCreate(kSlot, static_cast<int32_t>(i % kUi2dScriptLists), 0);
    if (b == nullptr) return false;
    for (uint32_t k = 0; k < kUi2dScriptParts; ++k) Ui2dBenchPart(&b->parts[k], k);
  }
  return true;
}

void step_scene(void) {
  ScnBackgroundStep();
  ScnPlayerStep();
  for (ScnActor* a = GameScn.actors; a != GameScn.actors + kScnActors; ++a) ScnActorStep(a);
  for (ScnItem* item = GameScn.items; item != GameScn.items + kScnItems; ++item) {
    ScnItemStep(item);
    if ((item->flags & kScnItemActive) == 0) fire();
  }
}

}  // namespace

extern "C" {

int32_t ui2d_battle_setup(void) {
  SeqVmInit();
  TexRegisterEmpty(1, kHudAtlas, nullptr);
  TexRegisterEmpty(1, kMarksAtlas, nullptr);
  HudFixtureBattle();
  HudFixtureFourPlayerMode(true);
  hud = HudFixtureFourPlayers();
  if (hud == nullptr) return -1;
  if (!instances()) return -2;
  fired = 0;
  if (!scene()) return -3;
  return 0;
}

uint32_t ui2d_battle_in_use(void) {
  uint32_t instances = 0, actors = 0;
  for (const ListLink& head : GameUi2dScripts.lists) {
    for (const ListLink* link = head.next; link != &head; link = link->next) ++instances;
  }
  for (const ScnActor* a = GameScn.actors; a != GameScn.actors + kScnActors; ++a) actors += a->state != kScnActorFree;
  return instances << 16 | actors << 8 | static_cast<uint32_t>(ScnItemsAlive(0));
}

uint32_t ui2d_battle_frame(void) {
  TaskRunAll();
  LytUpdateParts(hud, nullptr, 0, 256, 0, 0);
  step_scene();
  LytUpdateParts(scene_layout, nullptr, 0, 256, 0, 0);
  return Ui2dBenchDraw();
}

}  // extern "C"
