// A particle pass: count, fill and draw the batches of one pass.
#include "battle/battle_state.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_draw.h"
#include "effects/particles/eft_draw_state.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_owner_rules.h"
#include "effects/particles/eft_parfuncs.h"
#include "render3d/image/img_texture.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

namespace {

constexpr float kSmallest = 1.1920929e-7f;
constexpr uint32_t kNoEffects = 0x20000000;
constexpr uint32_t kHiddenInBattle = 0x8000000;
constexpr uint32_t kOrderOverride = 0x10000;
// 96 bytes, four vertices of 24.
constexpr uint32_t kQuadBytes = 4 * sizeof(EftpsVertex);
constexpr uint32_t kVertexType = GE_VERTEX_TEXTURE_32F | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F;
constexpr int32_t kDrawnOrders = 8;

EftpsBatch* batch_of(ListLink* l) { return static_cast<EftpsBatch*>(l->owner); }

// The pass takes three bits of the key flags and the order eight.
uint32_t pass_of(const EftpsBatch* b) { return (b->key_flags >> kBatchPassShift) & 7; }
uint32_t order_of(const EftpsBatch* b) { return (b->key_flags >> kBatchOrderShift) & 0xFF; }
bool in_pass(const EftpsBatch* b, int32_t pass) {
  return (b->hidden & 1) == 0 && pass_of(b) == static_cast<uint32_t>(pass);
}

// The quads a particle adds to its batch: one, or a trail's segments.
int32_t quads_of(const EftpsParticle* p) {
  // Five stored positions make four quads as a ribbon and one as a streak; fewer than two make
  // none. EftpsDrawTrail must not write more than this.
  if ((p->state & kStateTrail) == 0) return 1;
  const EftpsTrail* t = static_cast<const EftpsTrail*>(p->function_work);
  const int32_t n = t != nullptr ? t->count : 0;
  if (n < 2) return 0;
  return (p->state & kStateRibbon) != 0 ? n - 1 : 1;
}

// An emitter's draw order overrides its batches' (a slot-67 fire of definitions 23-25 also
// turns the depth test on).
void override_order(EftpsBatch* b, const EftpsEmitter* e) {
  // A negative draw_order means the emitter leaves its batch's order alone.
  if (e == nullptr || e->draw_order < 0) return;
  b->key_flags = (b->key_flags & ~kOrderOverride) | static_cast<uint32_t>(e->draw_order) << kBatchOrderShift;
  if (b->slot == 67 && e->definition >= 23 && e->definition <= 25) b->key_flags |= 1;
}

// Walks every particle list, each a ring closed by its head node. count and fill share this filter
// so that the room reserved matches what is drawn. The next node is read after the visit, so a
// visitor must not unlink the particle.
template <typename Visit>
void for_each_drawn(Visit visit) {
  for (uint32_t n = 0; n < kParticleLists; ++n) {
    EftpsNode* head = EftpsParticleList(n);
    for (EftpsNode* node = head->next; node != head; node = node->next) {
      EftpsParticle* p = node->self;
      if (p->size < kSmallest) continue;
      if (p->emitter != nullptr && EftpsParticleHidden(p, p->emitter) != 0) continue;
      visit(p);
    }
  }
}

void count(int32_t pass) {
  for_each_drawn([pass](EftpsParticle* p) {
    EftpsBatch* b = p->batch;
    if (b == nullptr) return;
    // Has to happen before draw, which picks batches by the order bits changed here.
    override_order(b, p->emitter);
    if (in_pass(b, pass)) b->wanted += quads_of(p);
  });
}

void fill(int32_t pass) {
  for_each_drawn([pass](EftpsParticle* p) {
    EftpsBatch* b = p->batch;
    // The buffer is taken at a batch's first particle, for the total that count found: 10 quads
    // take 960 bytes.
    if (b == nullptr || !in_pass(b, pass) || b->wanted <= 0) return;
    // Without room in the list the batch is not drawn.
    if (b->quads == nullptr) b->quads = ge_list_data(gu_list(), static_cast<size_t>(b->wanted) * kQuadBytes);
    if (b->quads == nullptr) return;
    // A new stamp for each particle makes frame_matrix rebuild a frame that is not held, instead
    // of reusing the matrix of the particle before.
    EftPassNextStamp();
    if ((p->state & kStateTrail) != 0) {
      EftpsDrawTrail(p, b);
    } else {
      EftpsDrawParticle(p, b);
    }
  });
}

void draw(int32_t pass) {
  ListLink* list = EftpsBatchList();
  // One walk of the list per order, lowest first, so higher orders are drawn over lower ones. A
  // batch with an order of 8 or more is not drawn.
  for (int32_t order = 0; order < kDrawnOrders; ++order) {
    for (ListLink* l = list->prev; l != list; l = l->prev) {
      const EftpsBatch* b = batch_of(l);
      if (!in_pass(b, pass) || b->wanted <= 0 || b->filled <= 0 || b->filled > b->wanted) continue;
      if (order_of(b) != static_cast<uint32_t>(order) || b->quads == nullptr || b->texture == nullptr) continue;
      EftpsBatchSetState(b);
      // Each quad is a strip of its own, four vertices repeated `filled` times, so no triangles
      // join one quad to the next.
      gu_draw_array_n(GE_PRIM_TRIANGLE_STRIP, kVertexType, 4, b->filled, nullptr, b->quads);
    }
  }
}

}  // namespace

extern "C" {

int EftDrawEnabled(void) { return (GameBattle.battle_flags & kNoEffects) == 0; }

// The emitter must not be null. The battle and view rules test the emitter, but the closing owner
// rules test the particle's own owner.
int EftpsParticleHidden(const EftpsParticle* p, const EftpsEmitter* e) {
  const uint32_t rules = e->rules;
  if ((rules & (kRuleHidden | kRuleHiddenToo)) != 0) return 1;
  if ((rules & kRuleHiddenInBattleFlag) != 0 && (EftBattleFlags() & kHiddenInBattle) != 0) return 1;
  // This rule hides the particle while the emitter's sphere is in view, not while it is out of
  // view. Without a camera it has no effect.
  if ((rules & kRuleHiddenInView) != 0 && GameEftPass.camera != nullptr &&
      ViewIsPointVisible(GameEftPass.camera, &e->position, e->visibility_radius) != 0) {
    return 1;
  }
  return EftOwnerRulesHide(rules, p->owner);
}

void EftpsBatchSetState(const EftpsBatch* b) {
  gu_enable(GU_TEXTURE_2D);
  const EftpsTexGroup* group = EftDataSlotGroup(static_cast<uint32_t>(b->slot), static_cast<uint32_t>(b->group));
  // Without a group the environment colour is plain white.
  gu_tex_env_color(group != nullptr ? group->env_colour : 0xFFFFFFFFu);
  gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGB);
  ImgBindTexture(static_cast<const ImgTexture*>(b->texture));
  // Blends 0-2 become renderer modes 1-3; any other value keeps the mode already set.
  if (b->blend >= 0 && b->blend <= 2) RendSetBlendMode(b->blend + 1);
  constexpr int32_t kDepthModes[] = {0, 3, 2, 1};  // by (writes << 1) | test
  // Test alone picks mode 3, writes alone mode 2, both together mode 1.
  RendSetDepthMode(kDepthModes[b->key_flags & kBatchDepthModes]);
  gu_enable(GU_ALPHA_TEST);
}

void EftpsDrawPass(int32_t pass) {
  if (EftDrawEnabled() == 0) return;
  EftPassBegin();
  ListLink* list = EftpsBatchList();
  for (ListLink* l = list->next; l != list; l = l->next) {
    EftpsBatch* b = batch_of(l);
    if (!in_pass(b, pass)) continue;
    // Reset before counting: `wanted` is summed up from zero, and fill takes new list memory only
    // when `quads` is null, so an old pointer would lead into an earlier display list.
    b->quads = nullptr;
    b->filled = 0;
    b->wanted = 0;
  }
  count(pass);
  fill(pass);
  // Starts from cleared state switches; EftpsBatchSetState turns on the ones a batch needs.
  gu_set_enabled_states(0);
  draw(pass);
  RendFlushState();
}

}  // extern "C"
