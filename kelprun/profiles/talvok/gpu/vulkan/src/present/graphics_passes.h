#pragma once
#include "kelprun/types.h"
#include "talvok/vulkan/vulkan_renderer.h"

// Which grade a picture is drawn with and which of the graphics passes run on it.
namespace talvok {

// `effects` bits of the present pass.
inline constexpr kelprun::u32 kSharpenEffect = 1;
inline constexpr kelprun::u32 kBloomEffect = 2;
inline constexpr kelprun::u32 kOcclusionEffect = 4;

enum PresentGrade : int {
  kGradePlain = 0,
  kGradeAltArt = 1,
  kGradeAltArtLight = 2,  // the alternate art on a frame that drew its light pictures
  kGradeGraphics = 3,     // the graphics passes without the alternate art
};

struct GraphicsChoice {
  int grade = kGradePlain;
  bool passes = false;  // the graphics passes run
  kelprun::u32 effects = 0;
};

struct PictureKind {
  bool alt_art = false;
  bool host_screen = false;
  bool light_frame = false;  // the last frame drew the alternate art's light pictures
  bool bloom_ready = false;
};

// Occlusion is asked for here; the present clears it when the picture has no usable depth.
GraphicsChoice choose_graphics(const GraphicsSettings& settings, const PictureKind& kind);

}  // namespace talvok
