// The commands that make screen ripples (14), trail ribbons (15), screen waves (16), curve
// beams (20), shock rings and shatters (21) from an effect script: each object against its
// spawn routine's or creator's from the same block, field by field but for what each object
// owns (its list links, heap blocks and the ripple's random colours), then each changing row's
// field, null objects taking the same words and unknown sub-codes stopping the instance.
#include "core/base/task.h"
#include "effects/commands/eft_commands.h"
#include "effects/objects/eft_beam.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "object_blocks.h"
#include "script_program.h"
#include "shared/fighter_object.h"

namespace script_test {
namespace {

constexpr uint32_t kBlockAt = 128;  // the block's word in the program buffer
constexpr uint32_t kPointsAt = 192;
constexpr uint32_t imm = kImm << 24;
constexpr uint32_t kReg3 = 3u << 24;
constexpr uint32_t kListLink = 12;  // the shards' list head of shatters and shock rings

FIXED_ADDRESS FighterObject screen_owner;

// Both results the object, and the object equal to `spawned` in [from, to).
void put_made(EftScript* s, const void* spawned, uint32_t from, uint32_t to) {
  const void* m = made<void>(s);
  result_put(s->threads[0]->r[28] == s->threads[0]->r[27] && m != nullptr);
  result_put(m != nullptr && spawned != nullptr && same_bytes(m, spawned, from, to));
}

template <uint32_t N>
void put_block(const uint32_t (&block)[N]) {
  memcpy(&program[kBlockAt], block, sizeof block);
}

void ripples(EftScript* s) {
  const uint32_t block[21] = {0x400004, 9, 0x80, kList, 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 24, 4, f32(0.01f),
                              f32(0.02f), f32(10.0f), f32(90.0f), f32(120.0f), f32(150.0f), 0, 0, 60, 8, 1, 0};
  put_block(block);
  const uint32_t owner = address(&screen_owner), offset = kBlockAt * 4;
  result_put(run(s, {cmd(14, 0, kImm), owner, imm, 0, offset, 5, f32(1), f32(2), f32(3)}));
  EftRipple* r = made<EftRipple>(s);
  if (r == nullptr) return;
  const SdkVec3 at = {1, 2, 3};
  const EftRipple* spawned = EftSpawnRipple(&screen_owner, nullptr, 5, &at, &program[kBlockAt]);
  // The random colours are drawn anew for each ripple.
  const bool rest = r != nullptr && same_bytes(r, spawned, __builtin_offsetof(EftRipple, angles), sizeof *r);
  put_made(s, spawned, 0, __builtin_offsetof(EftRipple, random_colours));
  result_put(rest);
  const uint32_t a = address(r);
  SdkMat4 m;
  sdk_mat4_identity(&m);
  m.rows[3] = {7, 8, 9, 1};
  result_put(run(s, {cmd(14, 1, kImm), a, 0x40}));
  result_put(run(s, {cmd(14, 4, kImm), a, imm, 0x30, imm, 0x4}));
  result_put(run(s, {cmd(14, 5, kImm), a, imm, f32(2.5f)}));
  result_put(run(s, {cmd(14, 6, kImm), a, imm, address(&m)}));
  result_put(run(s, {cmd(14, 7, kImm), a, imm, 1, imm, f32(45)}));
  result_put(run(s, {cmd(14, 7, kImm), a, imm, 3, imm, f32(99)}));
  result_put(run(s, {cmd(14, 8, kImm), a, imm, 0, imm, f32(2)}));
  result_put(run(s, {cmd(14, 9, kImm), a, imm, 2, imm, f32(0.5f)}));
  result_put(run(s, {cmd(14, 10, kImm), a, imm, 2}));
  result_put(r->pass_mask);
  result_put(r->flags);
  result_put(f32(r->radius));
  put_vec3({r->fixed.rows[3].x, r->fixed.rows[3].y, r->fixed.rows[3].z});
  put_vec3({r->angles[0], r->angles[1], r->angles[2]});
  result_put(f32(r->angular_speeds[0]));
  result_put(f32(r->angular_damping[2]));
  result_put(static_cast<uint32_t>(r->rotation_order));
  // Following a node, row 6 overwrites the node's matrix; 2 and 3 ask to fade and to end.
  SdkMat4 node;
  sdk_mat4_identity(&node);
  r->flags &= ~kEftRippleFixed;
  r->node_matrix = &node;
  result_put(run(s, {cmd(14, 6, kImm), a, imm, address(&m)}));
  result_put(f32(node.rows[3].y));
  result_put(run(s, {cmd(14, 2, kImm), a}));
  result_put(run(s, {cmd(14, 3, kImm), a}));
  result_put(r->flags & 0x60000);
  r->node_matrix = nullptr;
  // A null ripple takes the same words.
  result_put(run(s, {cmd(14, 7, kImm), 0, imm, 1, imm, f32(45)}));
}

void trail_ribbons(EftScript* s) {
  uint32_t block[18];
  trail_ribbon_block(block);
  put_block(block);
  const uint32_t owner = address(&screen_owner), offset = kBlockAt * 4;
  // 20 frames of 8 samples keep the whole history of 128; 3 of 2 keep 6.
  result_put(run(s, {cmd(15, 0, kImm), owner, imm, 0, offset, 0, f32(1), f32(2), f32(3), 20, 8}));
  EftTrail* t = made<EftTrail>(s);
  if (t == nullptr) return;
  const SdkVec3 at = {1, 2, 3};
  EftTrail* spawned = EftSpawnTrailRibbon(&screen_owner, nullptr, 0, &at, &program[kBlockAt]);
  if (spawned != nullptr) spawned->sample_count = 128, spawned->samples_per_frame = 8;
  put_made(s, spawned, 0, sizeof *t);
  result_put(run(s, {cmd(15, 0, kImm), owner, imm, 0, offset, 0, f32(1), f32(2), f32(3), 3, 2}));
  result_put(static_cast<uint32_t>(made<EftTrail>(s)->sample_count));
  const uint32_t a = address(t);
  result_put(run(s, {cmd(15, 2, kImm), a, 5, 0x12345, 7}));
  result_put(run(s, {cmd(15, 3, kImm), a, f32(30)}));
  result_put(static_cast<uint32_t>(t->delay));
  result_put(static_cast<uint32_t>(t->life));
  result_put(static_cast<uint32_t>(t->fade_out));
  result_put(f32(t->spin_angle));
  result_put(run(s, {cmd(15, 4, kImm), a, imm, f32(45)}));
  result_put(f32(t->spin_angle));
  // 5: launched from the newest sample along the vector in r3-r5.
  t->centres[0] = {4, 5, 6};
  s->threads[0]->r[3] = static_cast<int32_t>(f32(1)), s->threads[0]->r[4] = static_cast<int32_t>(f32(2));
  s->threads[0]->r[5] = static_cast<int32_t>(f32(3));
  result_put(run(s, {cmd(15, 5, kImm), a, kReg3}));
  put_vec3(t->velocity);
  put_vec3(t->position);
  result_put(run(s, {cmd(15, 6, kImm), a, 0x20}));
  result_put(run(s, {cmd(15, 7, kImm), a, imm, 0x11111111, imm, 0x22222222}));
  result_put(t->pass_mask);
  result_put(t->centre_colour);
  result_put(t->edge_colour);
  // 10 looks at the screen, 1 at an image (none found here): each clears the other's bit.
  result_put(run(s, {cmd(15, 10, kImm), a, imm, f32(0.5f), imm, f32(0.25f)}));
  result_put(t->flags);
  result_put(f32(t->screen_u_scale));
  result_put(f32(t->screen_v_scale));
  result_put(run(s, {cmd(15, 1, kImm), a, 0, 0, 0}));
  result_put(t->flags);
  result_put(run(s, {cmd(15, 8, kImm), a}));
  result_put(run(s, {cmd(15, 9, kImm), a}));
  result_put(t->flags & 0x60000);
  result_put(run(s, {cmd(15, 2, kImm), 0, 5, 6, 7}));
}

void waves_and_beams(EftScript* s) {
  uint32_t wave[20];
  screen_wave_block(wave, 0.01f);
  put_block(wave);
  const uint32_t owner = address(&screen_owner), offset = kBlockAt * 4;
  result_put(run(s, {cmd(16, 0, kImm), owner, offset}));
  EftScreenWave* first = made<EftScreenWave>(s);
  EftScreenWave* spawned_first = EftSpawnScreenWave(&screen_owner, &program[kBlockAt], 18);
  put_made(s, spawned_first, 0, sizeof(EftScreenWave));
  // The pool holds two waves: these two go before the next two.
  if (first != nullptr) TaskDelete(first);
  if (spawned_first != nullptr) TaskDelete(spawned_first);
  result_put(run(s, {cmd(16, 1, kImm), owner, offset, 77}));
  EftScreenWave* w = made<EftScreenWave>(s);
  if (w == nullptr) return;
  put_made(s, EftSpawnScreenWave(&screen_owner, &program[kBlockAt], 77), 0, sizeof *w);
  result_put(run(s, {cmd(16, 2, kImm), address(w), 0x20}));
  result_put(w->pass_mask);
  result_put(run(s, {cmd(16, 2, kImm), 0, 0x20}));
  // A beam of four control points in the Bezier mode, value 3.
  const uint32_t beam[16] = {0x8, 4, 8, 0xFF0000FF, 0x4000FF00, 0, 0, 0, f32(10.0f), f32(50.0f), 4, 1, 0, 0, 0, 0};
  put_block(beam);
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t point[4] = {f32(static_cast<float>(i)), f32(1), 0, 0};
    memcpy(&program[kPointsAt + 4 * i], point, sizeof point);
  }
  result_put(run(s, {cmd(20, 0, kImm), owner, imm, 3, imm, 0, 1, offset, kPointsAt * 4}));
  const EftBeam* b = made<EftBeam>(s);
  const EftBeam* spawned = EftBeamCreate(&screen_owner, 3, 1, &program[kBlockAt], &program[kPointsAt]);
  put_made(s, spawned, 0, __builtin_offsetof(EftBeam, points));
  result_put(b != nullptr && spawned != nullptr &&
             same_bytes(b, spawned, __builtin_offsetof(EftBeam, offset), sizeof *b) &&
             memcmp(b->points, spawned->points, 4 * sizeof(SdkVec3)) == 0);
}

void screen_breaks(EftScript* s) {
  uint32_t shatter[34];
  shatter_block(shatter, 16, 4);
  put_block(shatter);
  const uint32_t offset = kBlockAt * 4;
  SdkMat4 identity, m;
  sdk_mat4_identity(&identity);
  sdk_mat4_identity(&m);
  m.rows[3] = {1, 2, 3, 1};
  // A shatter without a matrix stands at the origin, with one where it says.
  result_put(run(s, {cmd(21, 2, kImm), 0, offset}));
  put_made(s, EftShatterCreate(&identity, &program[kBlockAt]), kListLink, __builtin_offsetof(EftShatter, capture));
  result_put(run(s, {cmd(21, 2, kImm), address(&m), offset}));
  put_made(s, EftShatterCreate(&m, &program[kBlockAt]), kListLink, __builtin_offsetof(EftShatter, capture));
  uint32_t ring[33] = {0x4, kList, 12, 3, 1, 0, 4, 0, 0, 100, 101, 1, 1, 0};
  for (uint32_t k = 14; k < 29; ++k) ring[k] = f32(static_cast<float>(k) * 0.1f);
  ring[29] = 0xFF40FF80, ring[30] = 0x8040FF80;
  put_block(ring);
  result_put(run(s, {cmd(21, 1, kImm), address(&m), offset}));
  put_made(s, EftShockRingCreate(&m, &program[kBlockAt]), kListLink, __builtin_offsetof(EftShockRing, inner_u));
  // A shock ring is not made without a matrix: both results 0.
  result_put(run(s, {cmd(21, 1, kImm), 0, offset}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[27]) | static_cast<uint32_t>(s->threads[0]->r[28]));
}

}  // namespace

void report_screen_commands() {
  const int pools[] = {kEftPoolRipple, kEftPoolTrail, kEftPoolScreenWave, kEftPoolBeam, kEftPoolShatter, kEftPoolShockRing};
  uint32_t free_before[6];
  for (int i = 0; i < 6; ++i) free_before[i] = free_items(GameEffects.pools[pools[i]]);
  memset(&screen_owner, 0, sizeof screen_owner);
  screen_owner.slot = 1;
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  ripples(s);
  trail_ribbons(s);
  waves_and_beams(s);
  screen_breaks(s);
  // Unknown sub-codes stop the instance, each in a new one.
  const uint32_t unknown[][2] = {{14, 11}, {15, 11}, {16, 3}, {20, 1}, {21, 0}};
  EftScriptFree(s);
  for (const auto& u : unknown) {
    EftScript* t = EftScriptStart(1, 0, 0, kList);
    t->program_base = reinterpret_cast<uint8_t*>(program);
    result_put(run(t, {cmd(u[0], u[1], kImm), 0}));
    result_put((t->flags & kEftFaulted) != 0);
    EftScriptFree(t);
  }
  EftKillAll();
  TaskSendList(kList, kTaskStep, 0);
  for (int i = 0; i < 6; ++i) result_put(free_items(GameEffects.pools[pools[i]]) == free_before[i]);
}

}  // namespace script_test
