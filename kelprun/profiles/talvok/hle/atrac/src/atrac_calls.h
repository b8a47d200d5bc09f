/*
 * Declares the handlers that carry out the guest's calls on ATRAC ids. They share one signature,
 * so a single table can hold them all, and they return nothing: sce_atrac_decode_data, for one,
 * takes its arguments from the registers in ctx and leaves its result code in v0. What one call
 * leaves for the next lies in the id's record in guest memory and in the shared AtracState.
 */
#pragma once
// The sceAtrac3plus handlers (registered from one table in atrac_service.cpp).
#include "kelprun/allegrex_context.h"

namespace kelprun {
// Declared but not defined here, so a source that reaches into the runtime, for example for its
// memory, has to include kelprun/runtime.h itself.
class Runtime;
}

namespace talvok {

void sce_atrac_get_atrac_id(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_release_atrac_id(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_set_data(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_set_data_and_get_id(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_reinit(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_set_loop_num(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_loop_status(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_internal_error_info(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_next_decode_position(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_next_sample(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_remain_frame(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_second_buffer_info(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_set_second_buffer(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_sound_sample(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_stream_data_info(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_add_stream_data(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_get_buffer_info_for_resetting(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_reset_play_position(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void sce_atrac_decode_data(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

}  // namespace talvok
