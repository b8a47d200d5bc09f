#pragma once
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/overlay/overlay_layer.h"

// The disc's menu pictures drawn into the layer (straight alpha, blended, nearest neighbour).
namespace talvok {

struct PictureRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The source rectangle scaled into the destination; source pixels outside the picture (a disc
// may hold a smaller one) are skipped. Marks the destination rows.
void overlay_blit_picture(const OverlaySurface& s, const PictureView& picture, PictureRect source,
                          PictureRect destination);
// The source cut at its edge and the destination at its own; corners keep their size when the
// edges are equal, edges and middle stretch.
void overlay_nine_slice(const OverlaySurface& s, const PictureView& picture, PictureRect source, int source_edge,
                        PictureRect destination, int destination_edge);
// The picture's inner part inset by e, framed by the tag frame's nine-slice.
void overlay_framed_picture(const OverlaySurface& s, const PictureView& picture, PictureRect inner,
                            PictureRect destination, int e);

}  // namespace talvok
