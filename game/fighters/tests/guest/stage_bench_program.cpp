// A stage of 1,000 triangles in four parts (a floor quarter of 240 triangles and ten wall
// triangles each) for the stage collision benchmark, in both builds. Input: {frames, mode};
// each frame, mode bit 0 casts 100 ground rays, bit 1 makes two fighters' wall push-outs,
// bit 2 tests a 12-capsule attack set against 16 spheres. Output: the frames run, then a
// checksum of every answer.
#include <stdint.h>

#include "core/base/heap.h"
#include "fighters/hit_set.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_ray.h"
#include "fighters/stage_collision.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace {

// Builds a stage collision image in static memory, a fixed attack set of capsules and a row of
// spheres, then runs the query kinds picked by the mode and folds their answers into one checksum.
// build_stage must fill the image before StgColCreateFromData reads it, and build_attack must run
// before the first volume test. The frame loop only queries: it counts no hit and ticks no set, so
// a frame's work depends on its number and the mode alone.
constexpr int kParts = 4, kCellsX = 12, kCellsZ = 10, kWalls = 10;
constexpr int kFloorTriangles = 2 * kCellsX * kCellsZ, kTriangles = kFloorTriangles + kWalls;
constexpr int kVertices = (kCellsX + 1) * (kCellsZ + 1) + 2 * (kWalls / 2 + 1);
// The 8 and the 12 are the sizes of a ColList and an SdkVec3 as build_stage takes them. The sum
// has to follow any change there, since Writer keeps no end to compare with.
constexpr uint32_t kImageBytes = sizeof(ColHeader) + kParts * (8 + 12 * kVertices + sizeof(ColMesh) +
                                                             kTriangles * sizeof(ColTriangle) + sizeof(ColPart));

alignas(64) uint8_t main_area[0x40000];
alignas(16) uint8_t image[kImageBytes];
alignas(16) uint8_t capsules[12 * sizeof(ColCapsule)];
alignas(16) uint8_t spheres[16][sizeof(ColSphere)];
SdkMat4 sphere_frames[16];
SdkVec3 points[12];
HitVolumeSet set;
FighterObject target;
float step = 1.0f;

// Hands out consecutive pieces of a buffer: take returns the current place and moves past count
// items, adding no padding between types.
struct Writer {
  uint8_t* at;
  template <typename T>
  T* take(uint32_t count = 1) {
    T* out = reinterpret_cast<T*>(at);
    at += sizeof(T) * count;
    return out;
  }
};

// Part p covers the quarter of x, z in -12..12 with the sign pair (sx, sz); its walls stand
// on the arena's edge x = 12 sx.
void build_stage() {
  Writer w{image};
  ColHeader* h = w.take<ColHeader>();
  *h = {0xFFFE0100, kParts, kParts, 0, kParts, static_cast<int32_t>(kImageBytes), nullptr, nullptr, nullptr, nullptr};
  ColList* lists = w.take<ColList>(kParts);
  for (int p = 0; p < kParts; ++p) {
    // Bit 0 of p mirrors x and bit 1 mirrors z, so part 2 has the signs (1, -1).
    const float sx = (p & 1) ? -1.0f : 1.0f, sz = (p & 2) ? -1.0f : 1.0f;
    lists[p].count = kVertices;
    SdkVec3* v = w.take<SdkVec3>(kVertices);
    int n = 0;
    // x runs fastest, so grid point (x, z) has index z * 13 + x, which the triangles below rely
    // on. The heights go from 0 to 0.08: x = 1, z = 0 gives 7 % 5 = 2 and so 0.04.
    for (int z = 0; z <= kCellsZ; ++z)
      for (int x = 0; x <= kCellsX; ++x) v[n++] = {sx * x, 0.02f * static_cast<float>((x * 7 + z * 3) % 5), sz * 1.2f * z};
    // Each step adds a low and then a high vertex, so from index 143 on the odd ones are low and
    // the even ones high.
    for (int k = 0; k <= kWalls / 2; ++k) {
      v[n++] = {12.0f * sx, 0.0f, sz * 2.4f * k};
      v[n++] = {12.0f * sx, 4.0f, sz * 2.4f * k};
    }
  }
  ColMesh* meshes = w.take<ColMesh>(kParts);
  for (int p = 0; p < kParts; ++p) {
    memset(&meshes[p], 0, sizeof meshes[p]);
    meshes[p].triangles = kTriangles;
    // The field holds the list's index, not an address; the part's mesh field below does the same.
    meshes[p].vertex_list = reinterpret_cast<ColList*>(static_cast<uintptr_t>(p));
  }
  for (int p = 0; p < kParts; ++p) {
    // Floors up-facing and walls facing the arena whatever the quarter's mirror.
    const bool flip = ((p & 1) != 0) != ((p & 2) != 0);
    ColTriangle* t = w.take<ColTriangle>(kTriangles);
    memset(t, 0, sizeof(ColTriangle) * kTriangles);
    int n = 0;
    for (int z = 0; z < kCellsZ; ++z) {
      for (int x = 0; x < kCellsX; ++x) {
        const int a = z * (kCellsX + 1) + x, b = a + 1, c = a + kCellsX + 1, d = c + 1;
        // Mirroring one axis reverses the winding and mirroring both restores it, so parts 1 and 2
        // swap the last two corners. The first cell gives 0, 13, 1 and 1, 13, 14 in part 0, but 0,
        // 1, 13 and 1, 14, 13 in part 1.
        t[n].vertices[0] = a, t[n].vertices[1] = flip ? b : c, t[n].vertices[2] = flip ? c : b, ++n;
        t[n].vertices[0] = b, t[n].vertices[1] = flip ? d : c, t[n].vertices[2] = flip ? c : d, ++n;
      }
    }
    const int first = (kCellsX + 1) * (kCellsZ + 1);
    for (int k = 0; k < kWalls / 2; ++k) {
      const int a = first + 2 * k;
      t[n].vertices[0] = a, t[n].vertices[1] = flip ? a + 3 : a + 2, t[n].vertices[2] = flip ? a + 2 : a + 3, ++n;
      t[n].vertices[0] = a, t[n].vertices[1] = flip ? a + 1 : a + 3, t[n].vertices[2] = flip ? a + 3 : a + 1, ++n;
    }
  }
  ColPart* parts = w.take<ColPart>(kParts);
  for (int p = 0; p < kParts; ++p) {
    memset(&parts[p], 0, sizeof parts[p]);
    parts[p].mesh = reinterpret_cast<ColMesh*>(static_cast<uintptr_t>(p));
  }
}

void build_attack() {
  HitSetInitCapsules(&set, 0, 0, &step, capsules, points, 12);
  // The window is opened by the tick before any capsule is added, because a capsule added earlier
  // is not testable until the tests open.
  HitSetStartWindow(&set, 1, 0, 0.0f, 0.0f, 1.0e6f);
  HitSetTick(&set);
  for (int i = 0; i < 12; ++i) {
    const SdkVec3 a = {0.3f * i, 1.0f, 0.0f}, b = {0.3f * i, 1.5f, 0.4f};
    HitSetAddCapsule(&set, nullptr, &a, nullptr, &b, 0.1f);
  }
  for (int s = 0; s < 16; ++s) {
    memset(&sphere_frames[s], 0, sizeof sphere_frames[s]);
    for (int i = 0; i < 4; ++i) (&sphere_frames[s].rows[i].x)[i] = 1.0f;
    // The spheres stand at z = 2 with radius 0.15, while the capsules reach no further than z =
    // 0.5. No pair touches, so a hit cannot cut a test short.
    sphere_frames[s].rows[3] = {0.5f * s, 0.2f + 0.1f * (s % 3), 2.0f, 1.0f};
    ColMakeSphere(spheres[s], &sphere_frames[s], nullptr, 0.15f);
  }
}

uint32_t bits_of(float f) {
  uint32_t w;
  memcpy(&w, &f, 4);
  return w;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head)) {
    result_put(0xBAD);
    return;
  }
  HeapInit(&MainHeap, main_area, sizeof main_area);
  build_stage();
  StgColInit();
  if (StgColCreateFromData(image, kStgColEnabled, 0) == nullptr) {
    result_put(0xBAD);
    return;
  }
  build_attack();
  uint32_t sum = 0, frames = 0;
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    // The shift runs from 0 to 0.49 and starts over every 50 frames.
    const float shift = 0.01f * static_cast<float>(t % 50);
    for (int i = 0; (head[1] & 1) && i < 100; ++i) {
      // Ray 37 starts at x = 4.4 plus the shift and z = -4.4. The start height of 3 is above the
      // floor's highest point.
      const SdkVec3 p = {-11.0f + 2.2f * (i % 10) + shift, 3.0f, -11.0f + 2.2f * (i / 10)};
      sum = sum * 31 + bits_of(StgColGroundHeight(&p));
    }
    for (int f = 0; (head[1] & 2) && f < 2; ++f) {
      // At shift 0 each start is 0.3 from its wall, inside the 0.5 passed to the call; at 0.49 it
      // is 0.79 away.
      const SdkVec3 start = {f == 0 ? 11.7f - shift : -11.7f + shift, 1.0f, 3.0f * f + 1.0f}, end = {0, 1, 0};
      // Starting out as the start point keeps the x summed below defined even if the call leaves
      // it alone.
      SdkVec3 out = start, normal = {0, 0, 0};
      const ColTriangle* tri = nullptr;
      sum = sum * 31 + static_cast<uint32_t>(StgColMoveSphere(&start, &end, 0, &out, &normal, &tri, 0.5f, 0.5f));
      sum = sum * 31 + bits_of(out.x);
    }
    for (int s = 0; (head[1] & 4) && s < 16; ++s) {
      sum = sum * 31 + static_cast<uint32_t>(HitSetTestVolume(nullptr, &set, spheres[s], &target, 0, 0));
    }
  }
  result_put(frames);
  result_put(sum);
}
