#pragma once
// The sceAudio handlers and what the channel, output2 and mixer files share.
#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

void sce_audio_ch_reserve(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_output2_reserve(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_output_blocking(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_output_panned_blocking(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_output2_output_blocking(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_ch_release(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_output2_release(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_set_channel_data_len(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_audio_get_channel_rest_len(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

// Whether any channel has a block to play.
bool audio_channel_busy();

}  // namespace talvok
