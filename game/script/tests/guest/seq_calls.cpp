// The guest entries the script fuzzer calls: the machine set up once on a fresh heap, with
// the test commands (but the looping ones) in the command table and the fixture pool the
// structured programs reach through registers 2-18 (its motion player playing the bank the
// fuzzer hands over), then for each input a program from its bytes run for 16 frames. Structured programs run with 2D bindings current: a 16-part layout,
// a 241-entry text table and two registered packs, the task ring stepped after each frame;
// afterwards their layout, table, shared words, text manager and texture slots, and what the
// save menus hold between frames, are freed before the heap's ring is checked. The menus' groups also find the 2D programs' module
// started with a program in slot 1, the pool's fighter as player 0 and a model part; once
// the run's instances and tasks are ended, every task, pool item and block the run made must
// be back. The fighter groups' programs run on the fighter fixture's two fighters (made for
// each run, in slots 0 and 1), with the heap's ring checked after the frames. The battle groups'
// programs run on the two test fighters (fighter 1 a computer player), a chain owner, a shot and
// the shot records, with the heap's ring checked.
#include "battle/battle_state.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_pool.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "fighter_fixture.h"
#include "fighters/cpu/cpu_state.h"
#include "files/res_cache.h"
#include "network/save_dialog.h"
#include "fighters/chr_slots.h"
#include "fighters/stage_collision.h"
#include "fighters/stage_object.h"
#include "guest_test.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/model_instance.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/fog_state.h"
#include "script/seq_layout_access.h"
#include "script/seq_save_work.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"
#include "stage_fixture.h"
#include "test_commands.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"
#include "ui2d/layout_model_task.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"
#include "ui2d/ui2d_script.h"

namespace {

constexpr uint32_t kFrames = 16;
constexpr uint32_t kSpin = 9;
constexpr uint32_t kJump = 13;
constexpr uint32_t kProgramBytes = 64u << 10;
constexpr int32_t kHeapBroken = -2;  // the structured run's answer for a broken heap ring
constexpr int32_t kNotBack = -3;     // and for a task, pool item or block the run kept
constexpr uint32_t kKept = 256;       // the most tasks and blocks a set-up holds
constexpr uint32_t kCacheEntries = 64;

alignas(64) uint8_t arena[2u << 20];
alignas(64) uint8_t system_arena[128u << 10];
alignas(16) uint8_t program[kProgramBytes];
SeqCommandFn test_commands;

// The pool: the battle camera, a fighter without a model or target, the fog and the light
// slots, the stage's host model, the stage (holding that model) and a collision object of two
// box parts on the active list (both outside the main heap), a model part without a model, a
// motion player on the host model, then scratch blocks for vectors and matrices.
constexpr uint32_t kPoolRegisters = 17;
constexpr uint32_t kPoolObjects = 9;
constexpr uint32_t kPoolMotion = 8;
constexpr uint32_t kScratchBlocks = kPoolRegisters - kPoolObjects;
constexpr uint32_t kScratchBytes = 128;
constexpr int32_t kModelPartList = 3;
alignas(16) BattleCamera pool_camera;
alignas(16) FighterObject pool_fighter;
alignas(16) uint8_t pool_scratch[kScratchBlocks][kScratchBytes];
uint32_t pool[kPoolRegisters];

// The battle groups' pool: the fixture's six registers (the fighters, the battle state, a
// parameter table, scratch, the slot table), fighter 1's chain owner, scratch for the model
// part's register no structured program names, a zeroed shot, then the scratch blocks. The
// computer player's state is reached through fighter 1, not handed over: its 596 bytes on the
// heap would let a program's displaced writes break the ring.
FighterFixture battle_fixture;
ObjectSlot battle_slot_0;
ChainOwner battle_owner;
ChainJoint battle_joints[kFighterFixtureJoints];
alignas(16) ShotObject battle_shot;
uint32_t battle_pool[kPoolRegisters];

void fill_battle_pool() {
  uint32_t registers[kFighterFixtureWords];
  FighterFixtureRegisters(battle_fixture, registers);
  memcpy(battle_pool, registers, sizeof registers);
  battle_pool[kFighterFixtureWords] = reinterpret_cast<uint32_t>(&battle_owner);
  battle_pool[kFighterFixtureWords + 2] = reinterpret_cast<uint32_t>(&battle_shot);
  for (uint32_t i = kFighterFixtureWords + 1; i < kPoolRegisters; ++i) {
    if (i != kFighterFixtureWords + 2) battle_pool[i] = reinterpret_cast<uint32_t>(pool_scratch[i % kScratchBlocks]);
  }
}

// The test fighters with fighter 1 a computer player and its chain owner, the shot records
// started; slot 0 goes back to the stage pool's fighter, and to fighter 0 for battle runs.
// False when a fighter or the computer player's state was not made.
bool make_battle_fixture() {
  ResInit(kCacheEntries);
  battle_fixture = FighterFixtureCreate();
  if (battle_fixture.fighters[0] == nullptr || battle_fixture.fighters[1] == nullptr ||
      CpuCreateState(battle_fixture.fighters[1]) == nullptr) {
    return false;
  }
  FighterFixtureMakeOwner(battle_fixture.fighters[1], &battle_owner, battle_joints);
  ShotPoolInit();
  battle_slot_0 = ChrSlotTable()[0];
  fill_battle_pool();
  return true;
}

// The motion player's bank (converted in place) and the memory its block is made in. A
// program may hand the player to any command, which writes the fields of the record it takes
// its operand for: the memory is the player's own, outside the main heap, and reaches from the
// player as far as the largest of the pool's records (a fighter's), so no such write reaches
// the heap. (A camera's eye move at +600 lies past the player's 224-byte block.)
constexpr uint32_t kMotionBankBytes = 4096;
alignas(16) uint8_t pool_motion_bank[kMotionBankBytes];
alignas(16) uint8_t pool_motion_memory[sizeof(HeapBlock) + sizeof(FighterObject)];

// One player with one bank slot over `model`, playing the bank's first motion looped; null
// when the bank does not fit or convert, or the player cannot be made or played.
MotionPlayer* make_motion_player(ModelInstance* model, const uint8_t* bank, uint32_t size) {
  if (size > sizeof pool_motion_bank) return nullptr;
  memcpy(pool_motion_bank, bank, size);
  auto* file = reinterpret_cast<MotionFile*>(pool_motion_bank);
  if (MotConvert(file, size) != 0) return nullptr;
  // MotCreate takes its block from the main heap: for that call, the player's memory is it.
  const Heap main = MainHeap;
  HeapInit(&MainHeap, pool_motion_memory, sizeof pool_motion_memory);
  MotionPlayer* player = MotCreate(model, 1, 1);
  MainHeap = main;
  if (player == nullptr) return nullptr;
  MotSetBank(player, 1, 0, file);
  player->flags |= kMotLoop;
  return MotPlay(player, file->first, 0.0f) >= 0 ? player : nullptr;
}

// Slot 1's program: one thread that holds, and its entries 0 and 1 at that same instruction.
constexpr int32_t kFixtureSlot = 1;
alignas(16) uint32_t slot_program[] = {1, 0, 8, 0, 0};
const uint32_t slot_entries[] = {16, 16};

constexpr SdkVec3 kBoxMin = {-1.0f, 0.0f, -1.0f}, kBoxMax = {1.0f, 2.0f, 1.0f};

// The pool's collision object and its two parts are taken from pools in memory of their own:
// the game's pools are main-heap blocks, whose header a program that steps the object's
// register back a few bytes and writes there would break. Given back, they join the game's
// pools like any item. (An item's stride is at most 32 bytes more than the item.)
constexpr int32_t kCollisionParts = 2;
alignas(16) uint8_t pool_collision_objects[sizeof(ItemPool) + sizeof(StageCollisionObject) + 32];
alignas(16) uint8_t pool_collision_parts[sizeof(ItemPool) + kCollisionParts * (sizeof(StageCollisionPart) + 32)];

// A stage whose model 0 is the host model, current in the battle state; a volume object.
void make_stage(uint32_t model, uint32_t stage) {
  auto* object = reinterpret_cast<StageObject*>(stage);
  memcpy(object->script_words, &model, sizeof model);
  GameBattle.stage_object = stage;
  StgColInit();
  StageCollision& c = GameStageCollision;
  ItemPool* const objects = c.objects;
  ItemPool* const parts = c.parts;
  c.objects = reinterpret_cast<ItemPool*>(pool_collision_objects);
  c.parts = reinterpret_cast<ItemPool*>(pool_collision_parts);
  ItemPoolInit(c.objects, 1, sizeof(StageCollisionObject));
  ItemPoolInit(c.parts, kCollisionParts, sizeof(StageCollisionPart));
  StageCollisionObject* collision = StgColAllocObject();
  if (collision != nullptr && StgColAllocParts(collision, kCollisionParts) != 0) {
    for (int32_t part = 0; part < kCollisionParts; ++part) {
      StgColSetPartVolume(collision, part, nullptr, &kBoxMin, &kBoxMax, 0);
    }
    StgColAddToScene(collision);
  }
  c.objects = objects;
  c.parts = parts;
  pool[6] = reinterpret_cast<uint32_t>(collision);
}

// The 2D bindings of the structured runs and the two packs' slot ids.
constexpr uint32_t kFixtureParts = 16, kFixtureEntries = 241, kFixturePackImages = 4;
constexpr uint32_t kFixturePacks[] = {9, 10};
SeqBindings fixture_bindings;

// False when the motion player was not made.
bool fill_pool(const uint8_t* bank, uint32_t bank_size) {
  pool[0] = reinterpret_cast<uint32_t>(&pool_camera);
  pool[1] = reinterpret_cast<uint32_t>(&pool_fighter);
  pool[2] = reinterpret_cast<uint32_t>(&GameFog);
  pool[3] = reinterpret_cast<uint32_t>(&LightSlots[0]);
  uint32_t stage_fixture[kStageFixtureWords];
  StageFixtureBuild(stage_fixture);
  pool[4] = stage_fixture[0];
  pool[5] = stage_fixture[10];
  make_stage(pool[4], pool[5]);
  pool[7] = reinterpret_cast<uint32_t>(LytModelTaskCreate(kModelPartList, nullptr, 0));
  MotionPlayer* player = make_motion_player(reinterpret_cast<ModelInstance*>(pool[4]), bank, bank_size);
  pool[kPoolMotion] = reinterpret_cast<uint32_t>(player);
  for (uint32_t i = 0; i < kScratchBlocks; ++i) pool[kPoolObjects + i] = reinterpret_cast<uint32_t>(pool_scratch[i]);
  return player != nullptr;
}

// The test commands without the two that can loop (a program of straight code ends within
// its 64 KiB): they end the thread. The machine's own limit of 2^24 commands a turn is
// checked by its tests; reached here it would make one input take minutes.
uint32_t* bounded_commands(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  const uint32_t sub = (*pc >> 8) & 0xFF;
  if (sub != kSpin && sub != kJump) return test_commands(context, thread, pc);
  thread->r[kSeqPc] = 0;
  return nullptr;
}

}  // namespace

extern "C" {

// 1 when the battle groups' fighters and the pool's motion player (over the `.mot` bank of
// `bank_size` bytes at `bank`) were made.
uint32_t fuzz_seq_start(const uint8_t* bank, uint32_t bank_size) {
  FighterFixtureBoot(arena, sizeof arena - 16, system_arena, sizeof system_arena);
  TestCommandsInstall();
  test_commands = SeqCommandTable[137];
  SeqCommandTable[137] = bounded_commands;
  Ui2dScriptInit();
  Ui2dScriptSetScript(kFixtureSlot, SeqStartPlainSub(reinterpret_cast<uint8_t*>(slot_program), 0, 5, 0));
  Ui2dScriptSetEntries(kFixtureSlot, slot_entries);
  const bool battle = make_battle_fixture();
  for (FighterStatusSlot& slot : pool_fighter.status_slots) slot.kind = -1;
  ChrSlotTable()[0] = {1, {0, 0, 0}, &pool_fighter};
  const bool moving = fill_pool(bank, bank_size);
  return battle && moving ? 1 : 0;
}

// The live threads after the last frame, or -1 when the program did not start. The program
// area is zero past the bytes: the fuzzer puts the RAM fuzz_seq_start left back before each
// input.
namespace {

// Every block links back to the one before it, has a known state and a size in whole
// headers, and the walk comes round within the blocks the arena can hold.
bool ring_sound(Heap* heap) {
  const uint32_t most = sizeof arena / sizeof(HeapBlock);
  uint32_t walked = 0;
  for (HeapBlock* block = heap->sentinel.next; block != &heap->sentinel; block = block->next) {
    const bool state_known = block->state == kHeapFree || block->state == kHeapUsed || block->state == kHeapUsedAligned;
    if (!state_known || block->next->prev != block || block->size % sizeof(HeapBlock) != 0) return false;
    if (++walked > most) return false;
  }
  return true;
}

void bind_fixture() {
  fixture_bindings.layout = LytCreate(kFixtureParts);
  fixture_bindings.text_table = SeqWordTableNew(kFixtureEntries);
  for (const uint32_t id : kFixturePacks) TexRegisterEmpty(kFixturePackImages, id, nullptr);
  SeqCurBindings = &fixture_bindings;
}

// What the 2D commands may have made, given back: the bindings' layout and table, the shared
// array and the triangle batch, the text manager, and every texture slot.
void free_fixture() {
  SeqFreeBindings(&fixture_bindings);
  SeqLayoutWords& shared = SeqLayoutShared;
  if (shared.shared_array != nullptr) HeapFree(&MainHeap, shared.shared_array);
  SeqLayoutSharedReset();
  Draw2dPoolFree();
  TxtStop();
  for (uint32_t i = 0; i < kTexPackSlots; ++i) TexReleaseSlot(i);
  SeqCurBindings = nullptr;
}

// What the save menus hold from frame to frame (the dialog's buffers and pictures, the file
// their script loaded), given back as their way out gives it.
void free_save_holdings() {
  SaveFreeBuffers();
  SaveFreeIcons();
  if (SeqSaveWork.file != 0) HeapFree(&MainHeap, reinterpret_cast<void*>(SeqSaveWork.file));
  SeqSaveWork.file = 0;
}

// The tasks in the ring and the main heap's used blocks, by address.
struct Kept {
  const void* tasks[kKept];
  const void* blocks[kKept];
  uint32_t task_count, block_count;
};

Kept kept_before;
Kept kept_after;

void take_kept(Kept& kept) {
  kept.task_count = kept.block_count = 0;
  for (const TaskHeader* h = TaskRing[0].next; h != &TaskRing[0] && kept.task_count < kKept; h = h->next) {
    if (h->handler != nullptr) kept.tasks[kept.task_count++] = h;
  }
  const uint32_t most = sizeof arena / sizeof(HeapBlock);
  uint32_t walked = 0;
  for (const HeapBlock* b = MainHeap.sentinel.next; b != &MainHeap.sentinel && ++walked <= most; b = b->next) {
    if (b->state != kHeapFree && kept.block_count < kKept) kept.blocks[kept.block_count++] = b;
  }
}

bool among(const void* item, const void* const* items, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (items[i] == item) return true;
  }
  return false;
}

// Every task the run made, ended and stepped out of the ring; the run's instances stopped.
void end_what_the_run_made() {
  Ui2dScriptStopList(-1);
  take_kept(kept_after);
  for (uint32_t i = 0; i < kept_after.task_count; ++i) {
    if (!among(kept_after.tasks[i], kept_before.tasks, kept_before.task_count)) {
      TaskSend(const_cast<TaskHeader*>(static_cast<const TaskHeader*>(kept_after.tasks[i])) + 1, kTaskStop);
    }
  }
  TaskRunAll();
  TaskRunAll();
}

uint32_t free_instances() {
  uint32_t n = 0;
  const ItemPool* items = GameUi2dScripts.pool;
  for (const uint32_t* item = items->free_head; item != nullptr && n <= items->count;
       item = reinterpret_cast<const uint32_t*>(*item)) {
    ++n;
  }
  return n;
}

// Nothing the run made is left: no task or used block that was not there before, and every
// instance's pool item free.
bool all_back() {
  take_kept(kept_after);
  for (uint32_t i = 0; i < kept_after.task_count; ++i) {
    if (!among(kept_after.tasks[i], kept_before.tasks, kept_before.task_count)) return false;
  }
  for (uint32_t i = 0; i < kept_after.block_count; ++i) {
    if (!among(kept_after.blocks[i], kept_before.blocks, kept_before.block_count)) return false;
  }
  return free_instances() == kUi2dScriptPoolItems;
}

// What a program is handed: nothing, the stage and 2D pool, or the battle groups' pool.
enum class Pool { kNone, kStage, kBattle };

int32_t run_program(const uint8_t* bytes, uint32_t size, Pool pool_kind) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  const bool staged = pool_kind == Pool::kStage;
  if (staged) take_kept(kept_before);
  if (pool_kind == Pool::kBattle) ChrSlotTable()[0] = battle_slot_0;
  SeqContext context;
  SeqInit(&context, program, nullptr, 0, nullptr);
  if (context.records == nullptr) return -1;
  if (staged) {
    memcpy(&context.records[1].r[2], pool, sizeof pool);
    bind_fixture();
  } else if (pool_kind == Pool::kBattle) {
    memcpy(&context.records[1].r[2], battle_pool, sizeof battle_pool);
  }
  int32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    live = SeqRunFrame(&context, 0);
    if (pool_kind == Pool::kNone) continue;
    if (staged) SeqStepLayout(&context, 0);
    TaskRunAll();
  }
  if (staged) {
    end_what_the_run_made();
    free_fixture();
    free_save_holdings();
  }
  SeqFree(&context, 0);
  if (pool_kind == Pool::kNone) return live;
  HeapCheck(&MainHeap);
  if (!ring_sound(&MainHeap)) return kHeapBroken;
  return !staged || all_back() ? live : kNotBack;
}

// Registers 2-18: the fixture's registers, then its two fighters again and again.
void fighter_registers(SeqThread& thread) {
  const FighterFixture fixture = FighterFixtureCreate();
  uint32_t registers[kFighterFixtureWords];
  FighterFixtureRegisters(fixture, registers);
  for (uint32_t i = 0; i < kPoolRegisters; ++i) {
    thread.r[2 + i] = i < kFighterFixtureWords ? registers[i] : registers[i % kFighterFixtureFighters];
  }
}

int32_t run_fighters(const uint8_t* bytes, uint32_t size) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqContext context;
  SeqInit(&context, program, nullptr, 0, nullptr);
  if (context.records == nullptr) return -1;
  fighter_registers(context.records[1]);
  int32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    live = SeqRunFrame(&context, 0);
    TaskRunAll();
  }
  SeqFree(&context, 0);
  HeapCheck(&MainHeap);
  return ring_sound(&MainHeap) ? live : kHeapBroken;
}

}  // namespace

int32_t fuzz_seq_run(const uint8_t* bytes, uint32_t size) { return run_program(bytes, size, Pool::kNone); }

// The same with the pool in thread 1's registers 2-18 and the heap checked after the frames.
int32_t fuzz_seq_run_pooled(const uint8_t* bytes, uint32_t size) { return run_program(bytes, size, Pool::kStage); }

// The same with the battle groups' pool, fighter 0 in slot 0.
int32_t fuzz_seq_run_battle(const uint8_t* bytes, uint32_t size) { return run_program(bytes, size, Pool::kBattle); }

// The fighter groups' program on the two fighters, the heap's ring checked after the frames.
int32_t fuzz_seq_run_fighters(const uint8_t* bytes, uint32_t size) { return run_fighters(bytes, size); }

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_start)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run_pooled)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run_fighters)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run_battle)));
}

}  // extern "C"
