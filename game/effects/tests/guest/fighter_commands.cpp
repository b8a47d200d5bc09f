// Commands 30 (questions), 32 (fighters, body parts, counters) and 23 (the shots' per-slot
// tables, stage bodies, body parts) from an effect script. The
// questions go to list 21, where test tasks answer through their own instance while the
// message is being sent; the body parts are asked of a 22-node model whose reference nodes
// the cases place.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_pool.h"
#include "effects/commands/eft_commands.h"
#include "effects/common/eft_lookups.h"
#include "effects/system/eft_kills.h"
#include "fighters/stage_collision.h"
#include "body_model.h"
#include "script_program.h"
#include "shared/fighter_object.h"

namespace script_test {
namespace {

constexpr uint32_t imm = kImm << 24;
constexpr uint32_t kReg3 = 3u << 24;
constexpr int kAskList = 21;
constexpr uint32_t kUntouched = 0xCAFEu;

FIXED_ADDRESS BodyModel body;
FIXED_ADDRESS FighterObject fighter;
FIXED_ADDRESS FighterObject target;
FIXED_ADDRESS ShotObject shot;
FIXED_ADDRESS ShotObject second_shot;
FIXED_ADDRESS ShotTaskWork task;

constexpr uint32_t kLifeHeld = 0x1000000;

void place(int node, float x, float y, float z) { place_node(body, node, x, y, z); }

EftScript* instance() {
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  return s;
}

uint32_t r(EftScript* s, int n) { return static_cast<uint32_t>(s->threads[0]->r[n]); }
void set_r(EftScript* s, int n, uint32_t v) { s->threads[0]->r[n] = static_cast<int32_t>(v); }

// A test task on the ask list: on the effect message it runs its instruction through its own
// instance and counts the messages it saw.
struct Handler {
  EftScript* s;
  uint32_t words[8];
  uint32_t seen;
};
int handle(void* work, uint32_t message) {
  Handler* h = *static_cast<Handler**>(work);
  if (message != kTaskMsgKill) return 0;
  ++h->seen;
  EftCmdDispatch(h->s, h->s->threads[0], h->words, 1);
  return 0;
}

Handler handlers[2];
void* tasks[2];

void set_handler(int i, const uint32_t (&words)[8]) {
  memcpy(handlers[i].words, words, sizeof words);
  handlers[i].seen = 0;
  set_r(handlers[i].s, 27, kUntouched), set_r(handlers[i].s, 28, kUntouched), set_r(handlers[i].s, 3, kUntouched);
}

// The asker's words taken, its two results (r28 as `kUntouched` when not written), the kill
// words, then per handler what it saw and its answer registers.
void ask(EftScript* s, const uint32_t (&words)[8], uint32_t n) {
  set_r(s, 27, kUntouched), set_r(s, 28, kUntouched);
  result_put(run_words(s, words, n));
  result_put(r(s, 27)), result_put(r(s, 28));
  result_put(GameSysWork.kill_code), result_put(GameSysWork.kill_target), result_put(GameSysWork.msg_owner == nullptr);
  for (const Handler& h : handlers) result_put(h.seen), result_put(r(h.s, 27)), result_put(r(h.s, 28)), result_put(r(h.s, 3));
}

void questions() {
  EftScript* s = instance();
  for (int i = 0; i < 2; ++i) {
    handlers[i].s = instance();
    tasks[i] = TaskCreate(kAskList, handle, 16);
    *static_cast<Handler**>(tasks[i]) = &handlers[i];
  }
  const uint32_t none[8] = {cmd(32, 3, kImm), 0, imm, 0, 0};  // a row that answers nothing
  const uint32_t answer77[8] = {cmd(30, 2, kImm), 77}, answer88[8] = {cmd(30, 2, kImm), 88};
  const uint32_t take[8] = {cmd(30, 5, 3)};
  const uint32_t nested[8] = {cmd(30, 0, kImm), 6, imm, 1, imm, kAskList};
  const uint32_t asking[8] = {cmd(30, 0, kImm), 5, imm, 9, imm, kAskList};
  const uint32_t by_fighter[8] = {cmd(30, 1, kImm), 5, imm, address(&fighter), imm, kAskList};
  const uint32_t offer[8] = {cmd(30, 3, kImm), 5, imm, 9, imm, kAskList, imm, 55};
  const uint32_t offer_by_fighter[8] = {cmd(30, 4, kImm), 5, imm, address(&fighter), imm, kAskList, imm, 56};
  using Instruction = const uint32_t (*)[8];
  struct Case {
    Instruction asker;
    uint32_t words;
    Instruction first, second;
  };
  // No answer; the first of two answers; a nested ask answering 0 and sending nothing; an ask
  // answered again; two handlers taking the offered value; takes during an ask getting
  // nothing; an offer nobody takes.
  const Case cases[] = {{&asking, 6, &none, &none},    {&by_fighter, 6, &answer77, &answer88},
                        {&asking, 6, &nested, &none},   {&asking, 6, &answer88, &none},
                        {&offer, 8, &take, &take},      {&asking, 6, &take, &take},
                        {&offer_by_fighter, 8, &none, &answer77}};
  for (const Case& c : cases) {
    set_handler(0, *c.first), set_handler(1, *c.second);
    ask(s, *c.asker, c.words);
  }
  // Outside any ask: a take answers 0 and leaves its cell; an answer is dropped, so the next
  // ask is not answered.
  set_r(s, 3, kUntouched);
  result_put(run(s, {cmd(30, 5, 3)}));
  result_put(r(s, 27)), result_put(r(s, 3));
  result_put(run(s, {cmd(30, 2, kImm), 7}));
  set_handler(0, none), set_handler(1, none);
  ask(s, asking, 6);
  for (int i = 0; i < 2; ++i) TaskDelete(tasks[i]), EftScriptFree(handlers[i].s);
  EftScriptFree(s);
  EftScript* t = instance();
  result_put(run(t, {cmd(30, 6, kImm), 0}));
  result_put((t->flags & kEftFaulted) != 0);
  EftScriptFree(t);
}

// Sub-code 6: the nearest part to the point in r3-r5, its words and answer.
void nearest(EftScript* s, uint32_t who, float x, float y, float z) {
  set_r(s, 3, f32(x)), set_r(s, 4, f32(y)), set_r(s, 5, f32(z));
  result_put(run(s, {cmd(32, 6, kImm), who, kReg3}));
  result_put(r(s, 27)), result_put(r(s, 28));
}

void body_parts(EftScript* s) {
  const uint32_t f = address(&fighter);
  place(7, 1, 0, 0), place(5, -1, 0, 0), place(3, 0, 0, -3);
  nearest(s, f, 0, 0, 0);      // parts 0 and 1 tie at 1: the lower
  nearest(s, f, -0.5f, 0, 0);  // part 1
  nearest(s, f, 0, 0, -2.9f);  // part 8
  nearest(s, 0, 0, 0, 0);      // no fighter: -1
  body.instance.node_states = nullptr;
  nearest(s, f, 0, 0, 0);      // no node: -1
  body.instance.node_states = body.states;
  // 7: form 0 the node and weight through r3 and r4; form 1 whether the list ends; other
  // forms take the form word only.
  set_r(s, 3, kUntouched), set_r(s, 4, kUntouched);
  result_put(run(s, {cmd(32, 7, kImm), 4, 0, imm, 2, kReg3, 4u << 24}));
  result_put(r(s, 27)), result_put(r(s, 3)), result_put(r(s, 4));
  result_put(run(s, {cmd(32, 7, kImm), 4, 0, imm, 3, kReg3, 4u << 24}));
  result_put(r(s, 27)), result_put(r(s, 3)), result_put(r(s, 4));
  const uint32_t ends[][2] = {{6, 3}, {6, 4}, {9, 0}, {0, 5}};
  for (const auto& e : ends) {
    result_put(run(s, {cmd(32, 7, kImm), e[0], 1, imm, e[1]}));
    result_put(r(s, 27));
  }
  set_r(s, 27, kUntouched);
  result_put(run(s, {cmd(32, 7, kImm), 0, 2}));
  result_put(r(s, 27));
}

// One row's words taken and both results.
void row(EftScript* s, const uint32_t* words, uint32_t n) {
  set_r(s, 27, kUntouched), set_r(s, 28, kUntouched);
  result_put(run_words(s, words, n));
  result_put(r(s, 27)), result_put(r(s, 28));
}
template <uint32_t N>
void row(EftScript* s, const uint32_t (&words)[N]) {
  row(s, words, N);
}

void fighter_rows(EftScript* s) {
  const uint32_t f = address(&fighter);
  // 0-3 take their words and answer nothing; 4 and 5 the stage colour and a byte of it.
  row(s, {cmd(32, 0, kImm), f, 1, 2, 3, 4, 5, 6, 7});
  row(s, {cmd(32, 1, kImm), f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  row(s, {cmd(32, 2, kImm), f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  row(s, {cmd(32, 3, kImm), f, imm, 1, 2});
  const uint32_t c = EftStageColour(0);
  const uint32_t parts[] = {0, 3, 5};
  for (const uint32_t part : parts) {
    set_r(s, 3, kUntouched);
    result_put(run(s, {cmd(32, part == 3 ? 5 : 4, 3), part}));
    result_put(r(s, 3) == (part == 0 ? c : part == 3 ? (c >> 16) & 0xFF : kUntouched));
  }
  // 8: airborne, not falling, status word 0 without 0x8; a zero check or no fighter: 0.
  const uint32_t statuses[][2] = {{2, 0}, {6, 0}, {2, 8}, {0, 0}};
  for (const auto& st : statuses) {
    fighter.status[3] = st[0], fighter.status[0] = st[1];
    row(s, {cmd(32, 8, kImm), 1, imm, f});
  }
  fighter.status[3] = 2, fighter.status[0] = 0;
  row(s, {cmd(32, 8, kImm), 0, imm, f});
  row(s, {cmd(32, 8, kImm), 1, imm, 0});
  // 9: the status slot of kind 5, the motion rate, the ground distance to the target (5).
  for (FighterStatusSlot& slot : fighter.status_slots) slot.kind = -1;
  fighter.status_slots[2].kind = 5;
  result_put(run(s, {cmd(32, 9, kImm), f, 0, imm, 5}));
  result_put(r(s, 27) == address(&fighter.status_slots[2]) && r(s, 28) == r(s, 27));
  row(s, {cmd(32, 9, kImm), f, 1});
  row(s, {cmd(32, 9, kImm), f, 2});
  row(s, {cmd(32, 9, kImm), 0, 2});
  row(s, {cmd(32, 9, kImm), f, 3});
  // 10 with no fighter moves nothing and takes its words.
  row(s, {cmd(32, 10, kImm), 0, kReg3});
  // 11: reached at 4, not at 6; without a target 0 and 0.0.
  row(s, {cmd(32, 11, kImm), f, f32(4)});
  row(s, {cmd(32, 11, kImm), f, f32(6)});
  fighter.target = 0;
  row(s, {cmd(32, 11, kImm), f, f32(4)});
  fighter.target = address(&target);
  // 15, 16: input word 2 masked; no fighter 0; form 1 stops.
  fighter.input.held = 0x0F0F;
  row(s, {cmd(32, 15, kImm), f, 0, imm, 0xFF});
  row(s, {cmd(32, 16, kImm), f, 0, imm, 0xFFFF, imm, 0x0F00});
  row(s, {cmd(32, 15, kImm), 0, 0, imm, 0xFF});
  // 21: word 7 of the motion record; 24: the attack window truncated; no fighter 0 and -1.
  uint32_t motion[8] = {0, 0, 0, 0, 0, 0, 0, 123};
  fighter.side_record = address(motion);
  fighter.attack_set.active_time = 7.9f;
  row(s, {cmd(32, 21, kImm), f});
  row(s, {cmd(32, 21, kImm), 0});
  row(s, {cmd(32, 24, kImm), f});
  row(s, {cmd(32, 24, kImm), 0});
  fighter.side_record = 0;
  // 40 and 41: set, add, subtract to no less than 0, read (into C too); 41's 4-7 on counter B.
  const uint32_t ops[][3] = {{40, 0, 5}, {40, 1, 3}, {40, 3, 0}, {40, 2, 10}, {40, 3, 0}, {40, 4, 9}, {41, 0, 4},
                             {41, 4, 9}, {41, 5, 2}, {41, 7, 0}, {41, 6, 20}, {41, 7, 0}, {41, 3, 0}, {41, 8, 1}};
  for (const auto& op : ops) {
    set_r(s, 3, op[2]);
    row(s, {cmd(32, op[0], kImm), f, imm, op[1], kReg3});
    result_put(r(s, 3));
  }
}

// The fighter's list made of the shot and the second shot, both of the id.
void link_two_shots(int32_t id) {
  ShotListNode* head = ChrShotListHead(&fighter);
  shot.id = second_shot.id = id;
  *head = {kShotListEnd, &second_shot.node, &shot.node};
  shot.node = {address(&shot), head, &second_shot.node};
  second_shot.node = {address(&second_shot), &shot.node, head};
}

// Command 23: every form of the per-slot tables on slot 2 (the words each takes, then the
// entries' words), slot 12 and no fighter writing nothing; the shot's stage body; the nearest
// body part's answer; queued changes and their application; the dropped and the fired
// definition; shots counted by id; the deferred end; the first shot of an id ended.
void shot_rows(EftScript* s) {
  const uint32_t f = address(&fighter);
  uint32_t* params = reinterpret_cast<uint32_t*>(&ShotScratchParams[2]);
  uint32_t* kinds = reinterpret_cast<uint32_t*>(&ShotScratchKinds[2]);
  memset(ShotScratchParams, 0, sizeof ShotScratchParams);
  memset(ShotScratchKinds, 0, sizeof ShotScratchKinds);
  for (uint32_t form = 0; form < 14; ++form) result_put(run(s, {cmd(23, 27, kImm), f, form, 100 + form, 200 + form, 300 + form}));
  const uint32_t written[] = {0, 1, 2, 3, 4, 5, 12, 29, 30, 31, 33, 38, 39, 40, 58};
  for (const uint32_t w : written) result_put(params[w]);
  const uint32_t kind_forms[][7] = {{0, 0, f32(1), f32(2), f32(3)},
                                    {7, f32(0.5f), f32(0.25f), f32(-1)},
                                    {1, 5, 6, 7},
                                    {2, 8, 100, 0, 200, 0},
                                    {3, 9},
                                    {4, 10, 11, 12, 13},
                                    {5, f32(2.5f), f32(2.5f), 14, 15, 16},
                                    {6, 17, 18, 19, 21, 22, 23}};
  for (const auto& k : kind_forms) {
    uint32_t words[10] = {cmd(23, 28, kImm), f};
    memcpy(words + 2, k, sizeof k);
    result_put(run(s, words));
  }
  for (int w = 0; w < 24; ++w) result_put(kinds[w]);
  // Slot 12 (whose entry would lie past the table) and no fighter: nothing, the same words.
  fighter.slot = 12;
  const uint32_t* past_params = reinterpret_cast<const uint32_t*>(ShotScratchParams + kShotSlots);
  const uint32_t* past_kinds = reinterpret_cast<const uint32_t*>(ShotScratchKinds + kShotSlots) + 9;
  const uint32_t before[2] = {*past_params, *past_kinds};
  result_put(run(s, {cmd(23, 27, kImm), f, 0, before[0] + 1}));
  result_put(run(s, {cmd(23, 28, kImm), f, 3, before[1] + 1}));
  result_put(*past_params == before[0] && *past_kinds == before[1]);
  fighter.slot = 2;
  result_put(run(s, {cmd(23, 27, kImm), 0, 0, 55}));
  result_put(params[0]);
  // 30 gives the shot a body of 2 parts in the scene; 31 sets and clears its flag bit 0x1.
  memset(&shot, 0, sizeof shot);
  const uint32_t a = address(&shot);
  row(s, {cmd(23, 30, kImm), a, 2});
  const auto* body = reinterpret_cast<const StageCollisionObject*>(static_cast<uintptr_t>(shot.stage_object));
  result_put(body != nullptr && body->parts.next != &body->parts && body->parts.next->next->next == &body->parts);
  result_put(run(s, {cmd(23, 31, kImm), a, 7}));
  result_put(body != nullptr ? body->flags & 1 : kUntouched);
  result_put(run(s, {cmd(23, 31, kImm), a, 0}));
  result_put(body != nullptr ? body->flags & 1 : kUntouched);
  row(s, {cmd(23, 30, kImm), 0, 2});
  result_put(run(s, {cmd(23, 31, kImm), 0, 1}));
  // 39: 5 near a part (node 7 at (1, 0, 0)); no fighter -1.
  set_r(s, 3, f32(1)), set_r(s, 4, 0), set_r(s, 5, 0);
  row(s, {cmd(23, 39, kImm), f, kReg3});
  row(s, {cmd(23, 39, kImm), 0, kReg3});
  // 2: each form's values queued for the after-hits change with its mask bit; no shot takes
  // the same words. 1 drops the definition.
  const uint32_t changes[][6] = {{0, 3},        {1, 5, 6, 7},   {2, 8, 9, f32(250), f32(50), 10},
                                 {3, 11},       {4, 9, 8, 12},  {5, f32(100), f32(200), f32(300), f32(400)}};
  for (const auto& c : changes) {
    uint32_t words[8] = {cmd(23, 2, kImm), a};
    memcpy(words + 2, c, sizeof c);
    result_put(run(s, words));
    words[1] = 0;
    result_put(run(s, words));
  }
  result_put(static_cast<uint32_t>(shot.change_at));
  result_put(shot.change_flags);
  for (const uint32_t v : shot.change_values) result_put(v);
  shot.definition = reinterpret_cast<ShotSpawnRecord*>(&second_shot);
  result_put(run(s, {cmd(23, 1, kImm), a}));
  result_put(shot.definition == nullptr);
  // 45: two of the fighter's shots have id 1005.
  memset(&second_shot, 0, sizeof second_shot);
  link_two_shots(1005);
  row(s, {cmd(23, 45, kImm), f, 1005});
  row(s, {cmd(23, 45, kImm), f, 1006});
  row(s, {cmd(23, 45, kImm), 0, 1005});
  memset(ChrShotListHead(&fighter), 0, sizeof(ShotListNode));
  // 15 form 6 applies the queued change now (reactions, height class, attack words) and clears
  // its mask; a null shot takes the form word.
  result_put(run(s, {cmd(23, 15, kImm), a, 6}));
  result_put(shot.change_flags);
  for (const int32_t reaction : shot.set.reactions) result_put(static_cast<uint32_t>(reaction));
  result_put(static_cast<uint32_t>(shot.set.height_class)), result_put(shot.set.flags_a);
  result_put(run(s, {cmd(23, 15, kImm), 0, 6}));
  // 7: w0 = 1 leaves the shot, 0 ends it on its next count (its life 1, no longer held).
  memset(&task, 0, sizeof task);
  task.life = 50;
  shot.task = address(&task);
  shot.state = kLifeHeld;
  result_put(run(s, {cmd(23, 7, kImm), a, 1}));
  result_put(static_cast<uint32_t>(task.life)), result_put(shot.state);
  result_put(run(s, {cmd(23, 7, kImm), a, 0}));
  result_put(static_cast<uint32_t>(task.life)), result_put(shot.state);
  shot.task = 0;
  // 0 fires the definition again: the one-shot spawn happens (an empty kind spawns nothing);
  // without a definition nothing.
  shot.state = 0;
  result_put(run(s, {cmd(23, 0, kImm), a}));
  result_put(shot.state);
  ShotSpawnRecord definition = {};
  definition.kind = 99;
  shot.definition = &definition;
  result_put(run(s, {cmd(23, 0, kImm), a}));
  result_put(shot.state);
  shot.definition = nullptr;
  // 51: the fighter's first shot of id B ends on its next count; another id or no fighter
  // ends nothing.
  task.life = 50;
  shot.task = address(&task);
  shot.state = second_shot.state = kLifeHeld;
  link_two_shots(1005);
  result_put(run(s, {cmd(23, 51, kImm), f, imm, 1006}));
  result_put(run(s, {cmd(23, 51, kImm), 0, imm, 1005}));
  result_put(static_cast<uint32_t>(task.life)), result_put(shot.state);
  result_put(run(s, {cmd(23, 51, kImm), f, imm, 1005}));
  result_put(static_cast<uint32_t>(task.life)), result_put(shot.state), result_put(second_shot.state);
  shot.task = 0;
  memset(ChrShotListHead(&fighter), 0, sizeof(ShotListNode));
}

}  // namespace

void report_fighter_commands() {
  build_body(body);
  memset(&fighter, 0, sizeof fighter);
  memset(&target, 0, sizeof target);
  fighter.slot = 2;
  fighter.model = address(&body.instance);
  fighter.target = address(&target);
  fighter.position[1] = 5;
  target.position[0] = 3, target.position[1] = -2, target.position[2] = 4;
  questions();
  result_put(kMark);
  EftScript* s = instance();
  body_parts(s);
  result_put(kMark);
  fighter_rows(s);
  result_put(kMark);
  StgColInit();
  shot_rows(s);
  EftScriptFree(s);
  result_put(kMark);
  // Unknown rows and forms stop the instance.
  const uint32_t wrong[][4] = {{cmd(32, 17, kImm), 0},     {cmd(32, 15, kImm), 0, 1, imm}, {cmd(32, 42, kImm), 0},
                               {cmd(23, 4, kImm), 0},      {cmd(23, 27, kImm), 0, 14},     {cmd(23, 28, kImm), 0, 8},
                               {cmd(23, 2, kImm), 0, 6},   {cmd(23, 15, kImm), 0, 1}};
  for (const auto& w : wrong) {
    EftScript* t = instance();
    result_put(run(t, w));
    result_put((t->flags & kEftFaulted) != 0);
    EftScriptFree(t);
  }
}

}  // namespace script_test
