// Group 28, sound: mix levels and volume settings, the request records' level and pan, music
// commands, sound effects and voices played or queued (some from a random pick of an inline
// list), fighters' voices, slots loaded and unloaded, sound-effect banks released, the streams'
// queries, waits and fades, the random track picker. Every call is the sound layer's.
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "fighters/chr_play_voice.h"
#include "fighters/chr_slots.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "script/seq_commands.h"
#include "core/base/seq_numbers.h"
#include "shared/fighter_object.h"
#include "sound/bgm_streams.h"
#include "sound/chr_voice.h"
#include "sound/snd_pending_ids.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"
#include "sound/sound_sets.h"
#include "sdk/sync.h"

namespace {

constexpr int32_t kListEnd = -9999;  // an inline list ends at the first word below it
constexpr int32_t kLastStream = 3;
constexpr int32_t kVoiceKind = 2;
constexpr float kFullLevel = 1.0f;
constexpr uint32_t kUsesOwnerVoice = kFighterCompanion | kFighterSharesOwnerVitals;
constexpr int32_t kVoiceBankBase = 22;
constexpr int kMusicOperands = 6;
constexpr uint32_t kStreamBit1 = 0x2, kStreamBit2 = 0x4;  // event flag and status bits 1 and 2
constexpr SceUInt kPollOr = 0;

// A random entry of the inline list at `at`: `found` is false for a list with only its end.
struct ListPick {
  int32_t entry = 0;
  bool found = false;
  uint32_t* next = nullptr;
};
ListPick pick_from_list(const SeqCmd& cmd, uint32_t* at) {
  uint32_t* end = at;
  SeqCheckWords(cmd, end, 1);
  while (static_cast<int32_t>(*end) >= kListEnd) SeqCheckWords(cmd, ++end, 1);
  ListPick pick;
  pick.next = end + 1;
  const auto count = static_cast<int32_t>(end - at);
  if (count == 0) return pick;
  pick.entry = static_cast<int32_t>(at[game_rand_range(0, count)]);
  pick.found = true;
  return pick;
}

SndRequest* request_at(const SeqCmd& cmd, const uint32_t* operand) { return SeqObject<SndRequest>(cmd, operand); }

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }
uint32_t* two_ignored(const SeqCmd& cmd) { return SeqOperands<2>(cmd).next; }

uint32_t* mix_level_set(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  SndSetMixLevel(SeqFloat(in.op[0]), SeqInt(in.op[1]));
  return in.next;
}
uint32_t* mix_level_get(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const float level = SndGetMixLevel(SeqInt(in.op[0]));
  memcpy(&cmd.thread->r[kSeqResult], &level, sizeof level);
  return in.next;
}
uint32_t* volume_get(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SndGetVolumeSetting(SeqInt(in.op[0])));
  return in.next;
}
uint32_t* volume_set(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  SndSetVolumeSetting(SeqInt(in.op[0]), SeqInt(in.op[1]));
  return in.next;
}
// Stream 0's activity; the other streams leave the results as they are.
uint32_t* stream_active(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  if (SeqInt(in.op[0]) == 0) SeqSetResult(cmd.thread, static_cast<uint32_t>(BgmIsStreamActive(0)));
  return in.next;
}
uint32_t* first_idle_stream(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  int32_t idle = -1;
  for (int32_t n = SeqInt(in.op[0]); n >= 0 && n <= kLastStream && idle < 0; ++n) {
    if (SndStreamBusy(n) == 0) idle = n;
  }
  SeqSetResult(cmd.thread, static_cast<uint32_t>(idle));
  return in.next;
}
uint32_t* stream_track(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SndStreamTrack(SeqInt(in.op[0])));
  return in.next;
}

// The request's level (arg 0) or pan (arg 1) from B, a random float between B and an extra
// operand C, or the default.
uint32_t* request_value(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  SeqInline words{in.next};
  const int32_t how = words.word();
  float value = cmd.arg == 0 ? 1.0f : 0.0f;
  if (how == 0) value = SeqFloat(in.op[1]);
  uint32_t* next = words.at;
  if (how == 1) {
    uint32_t* high = nullptr;
    next = SeqOpNext(cmd, &high, words.at);
    value = game_rand_float(SeqFloat(in.op[1]), SeqFloat(high));
  }
  SndRequest* request = request_at(cmd, in.op[0]);
  if (cmd.arg == 0) {
    SndReqApplyLevel(request, value);
  } else {
    SndReqSetPan(request, value);
  }
  return next;
}
void pan_from(SndRequest* request, const SdkVec3* point) { SndReqSetPanFromPoint(request, point, kFullLevel); }
uint32_t* pan_from_point(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  pan_from(request_at(cmd, in.op[0]), SeqVec(in.op[1]));
  return in.next;
}
uint32_t* pan_from_fighter(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  const auto* fighter = reinterpret_cast<const FighterObject*>(*in.op[1]);
  if (fighter == nullptr || fighter->model == 0) return in.next;
  SdkVec3 position;
  MdlGetRootPos(reinterpret_cast<ModelInstance*>(fighter->model), &position);
  pan_from(request_at(cmd, in.op[0]), &position);
  return in.next;
}
// The matrix's translation row.
uint32_t* pan_from_matrix(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  const float* matrix = reinterpret_cast<const float*>(*in.op[1]);
  if (matrix == nullptr) SeqFatal(cmd.context, cmd.pc, "null object operand");
  pan_from(request_at(cmd, in.op[0]), reinterpret_cast<const SdkVec3*>(matrix + 12));
  return in.next;
}
uint32_t* music_command(const SeqCmd& cmd) {
  const SeqOperands<kMusicOperands> in(cmd);
  SndBgmCommand(SeqInt(in.op[0]), SeqInt(in.op[1]), SeqTruncate(SeqFloat(in.op[2])), SeqTruncate(SeqFloat(in.op[3])));
  return in.next;
}
// A voice request for the list's pick on stream A with extra word B and extra byte C; a list
// with only its end makes none.
uint32_t* request_from_list(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  const ListPick pick = pick_from_list(cmd, in.next);
  if (!pick.found) {
    SeqSetResult(cmd.thread, 0);
    return pick.next;
  }
  const int made = SndReqCreate(kVoiceKind, pick.entry, SeqInt(in.op[0]), SeqInt(in.op[1]), SeqInt(in.op[2]),
                                kFullLevel, 0.0f);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(made));
  return pick.next;
}
uint32_t* play(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  SndPlay(SeqInt(in.op[0]));
  SeqSetResult(cmd.thread, 1);
  return in.next;
}
uint32_t* play_positive(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  const int32_t id = SeqInt(in.op[1]);
  SeqSetResult(cmd.thread, id > 0 ? static_cast<uint32_t>(SndPlay(id)) : 0);
  return in.next;
}
uint32_t* queue_from_list(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const ListPick pick = pick_from_list(cmd, in.next);
  const bool queued = pick.found && pick.entry > 0;
  SeqSetResult(cmd.thread, queued ? static_cast<uint32_t>(SndQueueId(SeqInt(in.op[0]), pick.entry)) : 0);
  return pick.next;
}
// A partner or helper speaks with its owner's player; without an owner nothing happens.
uint32_t* fighter_voice(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  const FighterObject* fighter = SeqObject<FighterObject>(cmd, in.op[0]);
  if ((fighter->state_flags & kUsesOwnerVoice) != 0) fighter = ChrGetOwner(fighter);
  if (fighter == nullptr) return in.next;
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ChrPlayVoice(SeqInt(in.op[1]), fighter->player)));
  return in.next;
}
uint32_t* queue_voice_bank(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  SeqSetResult(cmd.thread, 0);
  const int32_t id = SeqInt(in.op[1]);
  const int32_t rebuilt = ((id >> 8) + kVoiceBankBase) * 256 + (id & 0x7F);
  if (rebuilt > 0) SeqSetResult(cmd.thread, static_cast<uint32_t>(SndQueueId(SeqInt(in.op[0]), rebuilt)));
  return in.next;
}
uint32_t* voice_request(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  SeqInline words{in.next};
  const int32_t flags = words.word(), priority = words.word();
  const int made = SndChrVoiceRequest(SeqObject<FighterObject>(cmd, in.op[0]), SeqInt(in.op[1]),
                                      static_cast<uint32_t>(flags), priority);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(made));
  return words.at;
}
template <void (*fn)(int32_t)>
uint32_t* with_value(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  fn(SeqInt(in.op[0]));
  return in.next;
}
void stop_slot(int32_t slot) { SndStopSlot(slot); }
void release_entry(int32_t n) { SndUnloadSeBank(n); }
void music_volume(int32_t percent) { SndApplyMusicVolume(percent); }
void effects_volume(int32_t percent) { SndSetSeVolume(percent); }
uint32_t* clear_pending(const SeqCmd& cmd) {
  SndReqStopAll(1);
  return cmd.pc + 1;
}
uint32_t* reset_picks(const SeqCmd& cmd) {
  BgmResetPicks();
  return cmd.pc + 1;
}
uint32_t* pick_track(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, static_cast<uint32_t>(BgmPickTrack()));
  return cmd.pc + 1;
}
// The row's arg: 1 the variant is operand C, else 0.
uint32_t* load_bank(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  uint32_t* next = in.next;
  int32_t variant = 0;
  if (cmd.arg != 0) {
    uint32_t* c = nullptr;
    next = SeqOpNext(cmd, &c, in.next);
    variant = SeqInt(c);
  }
  SeqSetResult(cmd.thread, static_cast<uint32_t>(SndLoadSgd(SeqInt(in.op[0]), SeqInt(in.op[1]), variant)));
  return next;
}
uint32_t* unload_slot(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  SndCloseSlot(SeqInt(in.op[0]));
  SeqSetResult(cmd.thread, 1);
  return in.next;
}

// The streams, their flags and the wave channels are reached only while sound is on.
bool sound_stream(int32_t n) { return GameSndPlayer.sound_on != 0 && n >= 0 && n <= kLastStream; }
uint32_t* unload_all(const SeqCmd& cmd) {
  SndCloseAllSlots();
  return cmd.pc + 1;
}
template <int (*fn)(int)>
uint32_t* stream_call(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  fn(SeqInt(in.op[0]));
  return in.next;
}
template <int (*fn)(int)>
uint32_t* stream_answer(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const int32_t n = SeqInt(in.op[0]);
  SeqSetResult(cmd.thread, sound_stream(n) && fn(n) != 0 ? 1 : 0);
  return in.next;
}
template <int (*fn)(int)>
uint32_t* stream_start(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const int32_t n = SeqInt(in.op[0]);
  if (sound_stream(n)) fn(n);
  return in.next;
}
// The third word of the stream's record (its file word here), 0 for no stream.
uint32_t* stream_value(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const int32_t n = SeqInt(in.op[0]);
  SeqSetResult(cmd.thread, sound_stream(n) ? SeqWordOf(BgmStreams[n].file) : 0);
  return in.next;
}
// The row's arg is the bit of the stream's event flag: 1 when the poll finds it set.
uint32_t* stream_flag_poll(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const int32_t n = SeqInt(in.op[0]);
  SceUInt bits = 0;
  const bool set = sound_stream(n) && sceKernelPollEventFlag(BgmStreamSide.wait_flags[n], cmd.arg, kPollOr, &bits) == 0;
  SeqSetResult(cmd.thread, set ? 1 : 0);
  return in.next;
}
uint32_t* stream_flag_set(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const int32_t n = SeqInt(in.op[0]);
  if (sound_stream(n)) sceKernelSetEventFlag(BgmStreamSide.wait_flags[n], kStreamBit2);
  return in.next;
}
// Stream 0 holds while it is busy; another while it plays on its wave channel.
uint32_t* stream_wait(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  const int32_t n = SeqInt(in.op[0]);
  if (n == 0) return SndStreamBusy(0) != 0 ? SeqHold(cmd) : in.next;
  if (!sound_stream(n)) return in.next;
  return BgmStreamIsPlaying(n) != 0 ? SeqHold(cmd) : in.next;
}
// r21 only: the track the player entries name is the one stream 0 plays.
uint32_t* named_track_playing(const SeqCmd& cmd) {
  const int32_t named = GamePlayerEntries.words_24[0];
  cmd.thread->r[kSeqCondition] = named >= 0 && named == SndStreamTrack(0) ? 1 : 0;
  return cmd.pc + 1;
}
template <void (*fn)(FighterObject*)>
uint32_t* on_fighter(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  fn(SeqObject<FighterObject>(cmd, in.op[0]));
  return in.next;
}
uint32_t* music_port_stop(const SeqCmd& cmd) {
  const SeqOperands<1> in(cmd);
  SndBgmStopClose();
  return in.next;
}
// Fades: to volume B over C seconds on stream A, or to A over B on streams 0-3 (1-3 when C
// is 0).
uint32_t* stream_fade(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  SndStreamFade(SeqInt(in.op[0]), SeqFloat(in.op[1]), SeqFloat(in.op[2]));
  return in.next;
}
uint32_t* streams_fade(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  for (int32_t n = SeqInt(in.op[2]) == 0 ? 1 : 0; n <= kLastStream; ++n) {
    SndStreamFade(n, SeqFloat(in.op[0]), SeqFloat(in.op[1]));
  }
  return in.next;
}
template <int (*fn)()>
uint32_t* query_dropped(const SeqCmd& cmd) {
  fn();
  return cmd.pc + 1;
}

constexpr SeqSubRow kSoundRows[] = {
    {0, 0, nothing},          {2, 0, with_value<release_entry>},                    {3, 0, unload_all},
    {4, 0, mix_level_set},
    {5, 0, mix_level_get},    {6, 0, volume_get},          {9, 0, stream_call<SndStreamBusy>},
    {10, 0, stream_active},   {11, kStreamBit2, stream_flag_poll},                  {12, 0, stream_wait},
    {13, 0, first_idle_stream}, {14, 0, stream_track},     {16, 0, named_track_playing},    {20, 0, request_value},      {21, 1, request_value},
    {22, 0, pan_from_point},  {23, 0, pan_from_fighter},   {24, 0, pan_from_matrix},
    {26, 0, volume_set},      {30, 0, music_command},      {31, 0, music_command},
    {32, 0, request_from_list}, {33, 0, play},             {34, 0, play_positive},
    {35, 0, queue_from_list}, {36, 0, fighter_voice},      {37, 0, queue_voice_bank},
    {38, 0, voice_request},   {39, 0, on_fighter<SndChrVoiceCancel>},
    {40, 0, on_fighter<SndChrVoiceStopStream>},            {50, 0, music_port_stop},
    {51, 0, stream_call<SndStreamStopAll>},                {52, 0, stream_fade},
    {53, 0, streams_fade},    {54, 0, with_value<SndBgmClearPauseFlag>},
    {55, 0, with_value<SndBgmSetPauseFlag>},               {56, 0, with_value<stop_slot>},
    {57, 0, clear_pending},   {70, 0, reset_picks},        {71, 0, pick_track},
    {72, 0, query_dropped<BgmTrackIsNotPicked>},           {73, 0, query_dropped<BgmMusicIdle>},
    {74, 0, stream_flag_set}, {75, 0, stream_answer<BgmStreamFlag2>},
    {76, 0, stream_start<BgmStreamPlay>},                  {79, 0, stream_value},
    {80, kStreamBit1, stream_flag_poll},
    {90, 0, load_bank},       {91, 0, two_ignored},        {92, 0, unload_slot},
    {93, 1, load_bank},       {94, 0, with_value<music_volume>},
    {95, 0, with_value<effects_volume>},
};
constexpr SeqSubTable kSoundTable = SeqSubTableOf(kSoundRows);

}  // namespace

extern "C" uint32_t* SeqGroupSound(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kSoundTable, context, thread, pc);
}
