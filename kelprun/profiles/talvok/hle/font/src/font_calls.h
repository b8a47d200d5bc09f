/*
 * Declares the handlers that the service registers for the game. The new lib call gives the
 * library handle that the done, open, list and alternate character calls take, and open gives the
 * font handle that close takes. Each handler reads its arguments from the context and leaves its
 * result there.
 */
#pragma once
#include "kelprun/allegrex_context.h"

namespace kelprun {
// A forward declaration is enough, as the handlers take the runtime by reference.
class Runtime;
}

namespace talvok {

// The sceLibFont handlers (arguments in a0 to t2, result in v0).
void sce_font_new_lib(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_done_lib(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
// The font handle comes back in v0 and the error code through the address in a3.
void sce_font_open(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_close(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_set_alt_character_code(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_get_font_list(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
// The count comes back in v0, so an error code goes to the address in a1.
void sce_font_get_num_font_list(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_get_font_info(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_get_char_info(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_font_get_char_glyph_image_clip(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

}  // namespace talvok
