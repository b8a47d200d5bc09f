// The sceAtrac3plus handlers: ids, set-up, the queries and the decode call, with the time
// each takes on virtual time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "atrac_call_support.h"
#include "atrac_calls.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/audio/sas.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::i64;
using kelprun::Runtime;

namespace {

// Returns an id below kAtracIds or an error code in the same value, so callers must compare with
// kAtracIds before using it as an index.
u32 take_id(Runtime& runtime, u32 codec) {
  AtracState& state = atrac_state();
  if (state.context_memory == 0) {
    runtime.record_error("sceAtrac: no context memory; av_atrac3plus was not loaded with sceUtilityLoadModule");
    return kAtracErrorNoId;
  }
  for (u32 n = 0; n < kAtracIds; ++n) {
    AtracId& id = state.ids[n];
    // Each slot serves only the codec the table gives it, and a slot with 0 serves none. With the
    // default table a third ATRAC3plus id is refused even while ATRAC3 slots are free.
    if (state.codecs[n] != static_cast<i32>(codec) || id.in_use) continue;
    // Cleared before it is marked, so that no samples, frame count or decoder record of an earlier
    // user remain.
    id = AtracId{};
    id.in_use = true;
    id.context = state.context_memory + kAtracContextBytes * n;
    kelprun::GuestMemory& memory = runtime.memory;
    if (memory.in_range(id.context, kAtracContextBytes)) {
      // Only the codec, the state and second_phase of the info record are written, at their
      // offsets in AtracContextInfo. The NO_DATA state makes checked_id refuse the id until a
      // set-up has filled in the rest.
      memory.store16(id.context + kAtracInfoOffset + 26, codec);
      memory.store8(id.context + kAtracInfoOffset + 21, kAtracNoData);
      memory.store8(id.context + kAtracInfoOffset + 22, 0);
    }
    ++state.counters.ids_allocated;
    return n;
  }
  return kAtracErrorNoId;
}

// Both halves must go: the record in the state and the live decoder kept outside it. The guest's
// context memory is left as it is.
void release_id(u32 n) {
  atrac_state().ids[n] = AtracId{};
  release_decoder(n);
}

std::string state_line(const AtracContextInfo& info, i32 skipped) {
  return "state " + std::string(atrac_state_name(info.state)) + ", buffered " + std::to_string(info.buffered) +
         " bytes, first sample " + std::to_string(info.first_sample) + ", end sample " +
         std::to_string(info.end_sample) + ", loop " + std::to_string(info.loop_start) + ".." +
         std::to_string(info.loop_end) + ", skipped " + std::to_string(skipped) + " frames";
}

std::string summary_line(const AtracWaveSummary& s) {
  std::string line = std::string(codec_name(s.codec)) + ", " + std::to_string(s.channels) + " ch, " +
                     std::to_string(s.bytes_per_frame) + "-byte frames, data at " + std::to_string(s.data_offset) +
                     ", file " + std::to_string(s.file_size) + " bytes, end sample " + std::to_string(s.end_sample);
  if (s.loop_end < 0 && s.loop_start < 0) return line + ", no loop";
  return line + ", loop " + std::to_string(s.loop_start) + ".." + std::to_string(s.loop_end);
}

// The file check's outcome for the log; false when the file is not usable (v0 set).
bool check_file(Runtime& runtime, AllegrexContext& ctx, u32 buffer, u32 size, AtracWaveSummary& summary,
                std::string& log) {
  // This check only fills the summary for the log and the codec choice; atrac_setup walks the file
  // again by itself.
  const u32 error = parse_atrac_wave(runtime.memory, buffer, size, summary);
  if (error == 0) {
    log += summary_line(summary);
    return true;
  }
  log += "not usable (" + (summary.error.empty() ? std::string("too small or bad pointer") : summary.error) +
         ") -> " + hex(error);
  ctx.v0() = error;
  return false;
}

// Prints the log line and charges the set-up's time. On success v0 is left alone, so the caller
// must have put its result there first; on an error it is overwritten with the code.
void finish_setup(Runtime& runtime, AllegrexContext& ctx, u32 id, u32 result, std::string& log) {
  AtracId& atrac = atrac_state().ids[id];
  const AtracContextInfo info = read_context_info(runtime.memory, atrac.context);
  const u64 base = atrac_setup_base(info.codec, info.channels);
  if (result != 0) {
    log += " -> " + hex(result);
    std::printf("%s\n", log.c_str());
    ctx.v0() = result;
    // Of the errors only this one costs engine time: the base plus 214 for ATRAC3plus or 169 for
    // ATRAC3, before scaling. The others return at once.
    if (result == kAtracErrorFrame) {
      wait_for_engine(runtime, ctx, base + (info.codec == kCodecAtrac3plus ? 214 : 169));
    }
    return;
  }
  std::printf("%s\n", log.c_str());
  // Each frame decoded during the set-up is paid for on top of the base: two frames add twice the
  // frame cost. The max keeps a negative count from becoming a huge unsigned number.
  const u64 cost = base + atrac_frame_cost(info.codec, info.channels, info.bytes_per_frame) *
                              static_cast<u64>(std::max(atrac.frames_decoded_at_setup, 0));
  wait_for_engine(runtime, ctx, cost);
}

}  // namespace

void sce_atrac_get_atrac_id(Runtime& runtime, AllegrexContext& ctx) {
  const u32 codec = ctx.a0();
  if (codec != kCodecAtrac3plus && codec != kCodecAtrac3) {
    std::printf("[atrac] get id for codec %s -> invalid codec type\n", hex(codec).c_str());
    ctx.v0() = kAtracErrorCodec;
    return;
  }
  const u32 id = take_id(runtime, codec);
  if (id >= kAtracIds) {
    std::printf("[atrac] get id for codec %s (%s) -> %s (no free id)\n", hex(codec).c_str(), codec_name(codec),
                hex(id).c_str());
  } else {
    std::printf("[atrac] get id for codec %s (%s) -> id %u, context at %s\n", hex(codec).c_str(), codec_name(codec),
                id, hex(atrac_state().ids[id].context).c_str());
  }
  ctx.v0() = id;
}

void sce_atrac_release_atrac_id(Runtime&, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  // The range test comes first because the id is straight from the guest and indexes the array.
  const bool in_use = id < kAtracIds && atrac_state().ids[id].in_use;
  std::printf("[atrac] release id %d%s\n", static_cast<i32>(id), in_use ? "" : " -> not in use");
  if (!in_use) {
    ctx.v0() = kAtracErrorBadId;
    return;
  }
  release_id(id);
  ctx.v0() = 0;
}

// The checks run in a fixed order, id, file, codec, and the first to fail decides v0. A failed
// set-up keeps the id taken, unlike in sce_atrac_set_data_and_get_id, where the id is given back.
void sce_atrac_set_data(Runtime& runtime, AllegrexContext& ctx) {
  const u32 buffer = ctx.a1(), size = ctx.a2();
  // Counted before any check, so refused calls are in the number too.
  ++atrac_state().counters.data_sets;
  std::string log = "[atrac] set data id " + std::to_string(static_cast<i32>(ctx.a0())) + " buffer " + hex(buffer) +
                    " size " + std::to_string(size) + ": ";
  AtracId* atrac = id_argument(ctx);
  if (atrac == nullptr) {
    std::printf("%sbad id\n", log.c_str());
    return;
  }
  const u32 id = id_number(atrac);
  AtracWaveSummary summary;
  if (!check_file(runtime, ctx, buffer, size, summary, log)) {
    std::printf("%s\n", log.c_str());
    return;
  }
  // The slot's codec comes from the table and not from the file, so a usable file of the other
  // codec is still refused here.
  if (static_cast<i32>(summary.codec) != atrac_state().codecs[id]) {
    std::printf("%s -> the id is for the other codec\n", log.c_str());
    ctx.v0() = kAtracErrorWrongCodec;
    return;
  }
  const u32 result = atrac_setup(runtime, id, buffer, size, size, 2);
  if (result == 0) {
    log += " -> " + state_line(read_context_info(runtime.memory, atrac->context), atrac->frames_decoded_at_setup);
  }
  // Set before finish_setup, whose wait keeps v0 as it finds it.
  ctx.v0() = 0;
  finish_setup(runtime, ctx, id, result, log);
}

void sce_atrac_set_data_and_get_id(Runtime& runtime, AllegrexContext& ctx) {
  const u32 buffer = ctx.a0();
  // A size with the top bit set is taken as 0x10000000: 0xFFFFFFFF becomes 256 MiB, and the real
  // end is then left to the file walk.
  const u32 size = static_cast<i32>(ctx.a1()) < 0 ? 0x10000000 : ctx.a1();
  ++atrac_state().counters.data_sets;
  std::string log = "[atrac] set data and get id, buffer " + hex(buffer) + " size " + std::to_string(size) + ": ";
  AtracWaveSummary summary;
  if (!check_file(runtime, ctx, buffer, size, summary, log)) {
    std::printf("%s\n", log.c_str());
    return;
  }
  // Taken only after the file check, both because the codec is known from it and so that a bad
  // file uses up no id.
  const u32 id = take_id(runtime, summary.codec);
  if (id >= kAtracIds) {
    std::printf("%s -> no free id %s\n", log.c_str(), hex(id).c_str());
    ctx.v0() = id;
    return;
  }
  const u32 result = atrac_setup(runtime, id, buffer, size, size, 2);
  // The guest never learns the id on this path, so it must be released here or the slot would stay
  // taken. No engine time is charged.
  if (result != 0) {
    release_id(id);
    ctx.v0() = result;
    log += " -> " + hex(result);
    std::printf("%s\n", log.c_str());
    return;
  }
  AtracId& atrac = atrac_state().ids[id];
  log += " -> id " + std::to_string(id) + ", " +
         state_line(read_context_info(runtime.memory, atrac.context), atrac.frames_decoded_at_setup);
  ctx.v0() = id;
  finish_setup(runtime, ctx, id, 0, log);
}

// Shares the six slots out anew between the codecs. It is refused while an id is in use, before
// the table is touched, so no id loses its slot's codec under it.
void sce_atrac_reinit(Runtime& runtime, AllegrexContext& ctx) {
  AtracState& state = atrac_state();
  const i32 atrac3 = static_cast<i32>(ctx.a0()), plus = static_cast<i32>(ctx.a1());
  std::printf("[atrac] reinit: %d ATRAC3 ids, %d ATRAC3plus ids -> ", atrac3, plus);
  for (const AtracId& id : state.ids) {
    if (!id.in_use) continue;
    std::printf("busy, ids are in use\n");
    ctx.v0() = kErrorReinitBusy;
    return;
  }
  const bool was_initialised = state.ids_initialised;
  // Being in an interrupt matters only when ids are asked for after a deinit, the case that waits
  // at the end.
  if (!was_initialised && (atrac3 > 0 || plus > 0) && in_interrupt()) {
    std::printf("in interrupt\n");
    ctx.v0() = kErrorReinitInInterrupt;
    return;
  }
  // Slots not given out below keep 0, which take_id matches with no codec. After a deinit this
  // alone makes every request for an id fail.
  state.codecs.fill(0);
  if (atrac3 == 0 && plus == 0) {
    state.ids_initialised = false;
    std::printf("deinit\n");
    ctx.v0() = 0;
    wait_for(runtime, ctx, 200);
    return;
  }
  // An ATRAC3plus id takes two of the six slots, an ATRAC3 id one.
  i32 slots = static_cast<i32>(kAtracIds), next = 0;
  u32 result = 0;
  // Fills the table from the front until the count is met or the slots run out. What was given
  // before a shortage stays. A negative count gives nothing.
  const auto give = [&](i32 count, i32 cost, u32 codec) {
    for (i32 i = 0; i < count; ++i) {
      if (slots < cost) {
        result = kErrorReinitTooMany;
        return;
      }
      slots -= cost;
      state.codecs[next++] = static_cast<i32>(codec);
    }
  };
  // ATRAC3plus is served first. Asking for 2 and 3 ATRAC3 uses 4 slots, then 2, and the third
  // ATRAC3 id finds none left: four ids are given and the result is kErrorReinitTooMany.
  give(plus, 2, kCodecAtrac3plus);
  give(atrac3, 1, kCodecAtrac3);
  std::printf("%d ids, result %s\n", next, hex(result).c_str());
  // Set even when the result is an error, as the ids given so far can be used.
  state.ids_initialised = true;
  ctx.v0() = result;
  // The 400 µs are charged only when coming back from a deinit with at least one id; sharing out
  // again without one takes no time.
  if (!was_initialised && next > 0) wait_for(runtime, ctx, 400);
}

}  // namespace talvok
