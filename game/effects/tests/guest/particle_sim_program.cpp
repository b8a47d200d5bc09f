// Emitters, particles and the manager task as a guest program: each input case loads a
// ".par" into its slot with its batch specs and runs a script of steps over the started
// effect system, reporting the records it asks for. Heap and file lie at fixed addresses,
// so both builds report the same words.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/eft_manager.h"
#include "effects/system/effect_system.h"
#include "files/res_cache.h"
#include "render3d/image/img_texture.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "shared/pause_state.h"

extern PauseState GamePause;

namespace {

constexpr uint32_t kMark = 0xEEEE0000u;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kFileBytes = 32u << 10;
constexpr uint32_t kMaxSpecs = 64;
constexpr uint32_t kMaxOps = 1024;
constexpr uint32_t kMaxEmitters = 16;
constexpr uint32_t kListWords = 4096;
constexpr uint32_t kTextureAddressFirst = 0xA0, kTextureAddressLast = 0xAF;

// Room for every effect pool (the script bindings' among them) and the particles the cases make.
FIXED_ADDRESS alignas(64) uint8_t arena[1u << 20];
FIXED_ADDRESS alignas(64) uint8_t sys_area[128u << 10];
FIXED_ADDRESS alignas(16) uint8_t file[kFileBytes];
FIXED_ADDRESS EftBatchSpec specs[kMaxSpecs];
FIXED_ADDRESS uint32_t ops[kMaxOps];
FIXED_ADDRESS SdkMat4 points[kAttachPoints];
FIXED_ADDRESS EftpsEmitter* emitters[kMaxEmitters];
FIXED_ADDRESS ImgTexture texture;
FIXED_ADDRESS uint32_t display_list[kListWords];

// The script's steps: an opcode, then its operand words.
enum Op : uint32_t {
  kCreate = 1,       // list, slot, definition: the next emitter
  kPoke = 2,         // emitter, byte offset, word
  kFrames = 3,       // n: the manager's frame step n times
  kParticles = 4,    // every live particle
  kEmitters = 5,     // every live emitter
  kBatches = 6,      // every batch's use count
  kMessage = 7,      // message, kill code, draw-enable word: the manager's answer
  kSeeds = 8,        // seed A, seed B
  kParfunc = 9,      // emitter, type
  kTrails = 10,      // every live particle's ring
  kIds = 11,         // n: the last of n new ids
  kAttachAt = 12,    // point, x, y, z
  kPause = 13,       // the pause value
  kTimeScale = 14,   // frames, scale
  kRunTasks = 15,    // n: every task list stepped n times
  kScale = 16,       // the time scale and the count of timed scales
  kFreeEmitter = 17,  // emitter: freed through the kill call
  kSendList = 18,     // list, message, kill code
  kTextures = 19,     // every batch gets a texture
  kDraw = 20          // pass: the manager's draw message, then the display list's words
};

uint32_t bits(float value) {
  uint32_t out;
  memcpy(&out, &value, 4);
  return out;
}

void put_vec(const SdkVec4& v) {
  result_put(bits(v.x));
  result_put(bits(v.y));
  result_put(bits(v.z));
}

uint32_t colour_word(EftRgba c) { return c.r | c.g << 8 | c.b << 16 | static_cast<uint32_t>(c.a) << 24; }

template <typename Visit>
void each_particle(Visit visit) {
  uint32_t count = 0;
  for (uint32_t n = 0; n < kParticleLists; ++n) {
    for (EftpsNode* node = EftpsParticleList(n)->next; !EftpsIsSentinel(node); node = node->next) ++count;
  }
  result_put(count);
  for (uint32_t n = 0; n < kParticleLists; ++n) {
    for (EftpsNode* node = EftpsParticleList(n)->next; !EftpsIsSentinel(node); node = node->next) visit(node->self);
  }
}

void report_particle(const EftpsParticle* p) {
  result_put(p->state);
  result_put(bits(p->life));
  put_vec(p->position);
  put_vec(p->velocity);
  result_put(bits(p->size));
  result_put(bits(p->rotation));
  result_put(colour_word(p->colour1));
  result_put(p->cell | static_cast<uint32_t>(p->list) << 8 | static_cast<uint32_t>(p->pc) << 16);
  result_put(p->id);
  result_put(bits(p->wait));
}

void report_trail(const EftpsParticle* p) {
  const EftpsTrail* t = static_cast<const EftpsTrail*>(p->function_work);
  if (t == nullptr) {
    result_put(kNone);
    return;
  }
  result_put(static_cast<uint32_t>(t->head) | static_cast<uint32_t>(t->count) << 8 | static_cast<uint32_t>(t->length) << 16);
  for (int32_t i = 0; i < t->count; ++i) result_put(bits(t->positions[i].x));
}

void report_emitters() {
  uint32_t count = 0;
  for (EftpsEmitter* e = EftpsEmitterLive(); e != nullptr; e = e->next) ++count;
  result_put(count);
  for (EftpsEmitter* e = EftpsEmitterLive(); e != nullptr; e = e->next) {
    result_put(e->id);
    result_put(bits(e->life));
    result_put(bits(e->accumulator));
    result_put(bits(e->rate));
    result_put(static_cast<uint32_t>(e->particle_count));
  }
}

void report_batches() {
  for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next) {
    result_put(static_cast<uint32_t>(static_cast<const EftpsBatch*>(l->owner)->in_use));
  }
}

float as_float(uint32_t w) {
  float f;
  memcpy(&f, &w, 4);
  return f;
}

// Runs the step at ops[at]; returns the index of the next one.
uint32_t run_op(uint32_t at, uint32_t* made) {
  const uint32_t* a = &ops[at + 1];
  switch (ops[at]) {
    case kCreate: {
      EftpsEmitter* e = EftpsEmitterCreate(a[0], a[1], a[2]);
      if (*made < kMaxEmitters) emitters[(*made)++] = e;
      result_put(e != nullptr ? e->id : kNone);
      return at + 4;
    }
    case kPoke:
      if (a[0] < *made && emitters[a[0]] != nullptr && a[1] < sizeof(EftpsEmitter)) {
        memcpy(reinterpret_cast<uint8_t*>(emitters[a[0]]) + a[1], &a[2], 4);
      }
      return at + 4;
    case kFrames:
      for (uint32_t i = 0; i < a[0]; ++i) EftManagerTask(GameEffects.manager, kTaskStep);
      return at + 2;
    case kParticles: each_particle(report_particle); return at + 1;
    case kEmitters: report_emitters(); return at + 1;
    case kBatches: report_batches(); return at + 1;
    case kMessage:
      GameSysWork.kill_code = a[1];
      GameSysWork.draw_enable = a[2];
      result_put(static_cast<uint32_t>(EftManagerTask(GameEffects.manager, a[0])));
      return at + 4;
    case kSeeds: GameEftSeeds = {a[0], a[1]}; return at + 3;
    case kParfunc:
      if (a[0] < *made && emitters[a[0]] != nullptr) emitters[a[0]]->parfuncs = EftpsGetParfunc(a[1]);
      return at + 3;
    case kTrails: each_particle(report_trail); return at + 1;
    case kIds: {
      uint16_t id = 0;
      for (uint32_t i = 0; i < a[0]; ++i) id = EftpsNextId();
      result_put(id);
      return at + 2;
    }
    case kAttachAt:
      sdk_mat4_identity(&points[a[0] & 7]);
      points[a[0] & 7].rows[3] = {as_float(a[1]), as_float(a[2]), as_float(a[3]), 1.0f};
      GameEftAttach[a[0] & 7].matrix = &points[a[0] & 7];
      return at + 5;
    case kPause: GamePause.value = static_cast<int16_t>(a[0]); return at + 2;
    case kTimeScale: EftTimeScaleStart(static_cast<int32_t>(a[0]), as_float(a[1])); return at + 3;
    case kRunTasks:
      for (uint32_t i = 0; i < a[0]; ++i) TaskRunAll();
      return at + 2;
    case kScale:
      result_put(bits(EftTimeScale()));
      result_put(static_cast<uint32_t>(GameEffects.time_scale_tasks));
      return at + 1;
    case kFreeEmitter:
      if (a[0] < *made && emitters[a[0]] != nullptr) EftpsEmitterKill(emitters[a[0]]);
      return at + 2;
    case kSendList:
      GameSysWork.kill_code = a[2];
      TaskSendList(static_cast<int>(a[0]), a[1], 0);
      return at + 4;
    case kTextures:
      for (ListLink* l = EftpsBatchList()->next; l != EftpsBatchList(); l = l->next) {
        static_cast<EftpsBatch*>(l->owner)->texture = &texture;
      }
      return at + 1;
    case kDraw: {
      ge_list_begin(gu_list(), display_list, kListWords);
      GameSysWork.draw_enable = 0x28;
      EftManagerTask(GameEffects.manager, 0x10u << (a[0] & 3));
      const uint32_t words = static_cast<uint32_t>(gu_list()->next - display_list);
      result_put(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(display_list)));
      result_put(words);
      // The texture's address words without their address, which the two builds place apart.
      for (uint32_t i = 0; i < words; ++i) {
        const uint32_t cmd = display_list[i] >> 24;
        result_put(cmd >= kTextureAddressFirst && cmd <= kTextureAddressLast ? cmd << 24 : display_list[i]);
      }
      return at + 2;
    }
    default:
      return kMaxOps;
  }
}

bool read_case(uint32_t* size, uint32_t* op_words) {
  uint32_t head[3];
  if (guest_input_read(head, sizeof head) == 0 || head[0] > kFileBytes || head[1] > kMaxSpecs || head[2] > kMaxOps) {
    return false;
  }
  *size = head[0];
  *op_words = head[2];
  memset(file, 0, kFileBytes);
  memset(specs, 0, sizeof specs);
  memset(ops, 0, sizeof ops);
  return guest_input_read(file, (head[0] + 3) & ~3u) != 0 && guest_input_read(specs, head[1] * sizeof(EftBatchSpec)) != 0 &&
         guest_input_read(ops, head[2] * 4) != 0;
}

void run_case(uint32_t size, uint32_t op_words) {
  EftDataSet set = {nullptr, file, ResParChunk(file, size, "ptl"), ResParChunk(file, size, "ref"),
                    ResParChunk(file, size, "txg"), nullptr};
  if (EftDataSetFits(&set) == 0) {
    result_put(kNone);
    return;
  }
  EftDataLoad(&set);
  EftpsBuildBatches(&set, nullptr, specs, -1);
  uint32_t made = 0;
  for (uint32_t at = 0; at < op_words;) at = run_op(at, &made);
}

// Everything freed between cases, the heap checked, the seeds, the pause and the time scale
// reset.
void end_case() {
  static_cast<EftManager*>(GameEffects.manager)->time_scale = 1.0f;
  EftpsFreeAllParticles();
  EftpsEmitterKillAll();
  EftpsFreeAllBatches();
  memset(GameEftAttach, 0, sizeof GameEftAttach);
  GamePause.value = 0;
  EftRandReset();
  HeapCheck(&MainHeap);
  result_put(HeapUsedBlocks(&MainHeap));
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  TaskInit();
  MathInitTables();
  GameEffects.started = 0;
  EftSystemInit();
  GameSysWork.draw_enable = 0x28;
  uint32_t size = 0, op_words = 0;
  while (read_case(&size, &op_words)) {
    run_case(size, op_words);
    end_case();
    result_put(kMark);
  }
  EftSystemTerm();
  HeapCheck(&MainHeap);
  result_put(HeapUsedBlocks(&MainHeap));
  result_put(kMark + 1);
}
