#pragma once
#include <vector>

#include "talvok/gpu/draw_list.h"
#include "talvok/vulkan/batch_2d_job.h"

// The 2D exact path's CPU half: the primitives of one target's batch, with every triangle row's
// covered columns and interpolation weights decided as the software rasterizer decides them.
namespace talvok {

// The lists of the batch under construction; emptied, not freed, for each batch.
struct Batch2DLists {
  std::vector<Batch2DState> states;
  std::vector<Batch2DPrim> prims;
  std::vector<Batch2DSpan> spans;
  std::vector<float> weights;  // pairs
  void clear();
};

// The draw state's record as the 2D shaders read it; `first_prim` and `prim_count` 0.
Batch2DState batch_2d_state(const DrawState& s);
// Appends one rectangle spanned by a (first) and b (second), or nothing; the number appended.
int batch_2d_rectangle(Batch2DLists& lists, const DrawState& s, const DrawVertex& a, const DrawVertex& b);
// Appends one triangle with its spans and weights, or nothing; the number appended.
int batch_2d_triangle(Batch2DLists& lists, const DrawState& s, const DrawVertex& v0, const DrawVertex& v1,
                      const DrawVertex& v2);

}  // namespace talvok
