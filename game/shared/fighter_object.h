/* The fighter object (11712 bytes): the globals block of a fighter's package script, which
   the script's global operands address. Only the fields that other subsystems read are named;
   the bytes between them belong to the fighter's other fields. Pointers are guest
   addresses (u32) because the host compiles this record too. */
#ifndef SHARED_FIGHTER_OBJECT_H
#define SHARED_FIGHTER_OBJECT_H

#include <stdint.h>

#include "shared/fighter_actions.h"
#include "shared/fighter_props.h"
#include "shared/hit_volume_set.h"
#include "shared/shared_assert.h"

enum { kFighterObjectBytes = 11712, kFighterStatusSlots = 6, kFighterTimedStates = 5, kFighterStatMods = 7 };

/* A status slot (84 bytes): its end conditions, its kind (-1 when free) and the effect's
   words: flag words other code tests, summed values and multipliers (1.0 when cleared). */
typedef struct FighterStatusSlot {
  uint32_t flags;
  int32_t kind;
  int32_t timer;                /* +8: frames; counts down while positive */
  int32_t action;               /* +12: the fighter's action when the slot was added */
  uint32_t flags_a;             /* +16 */
  uint32_t flags_b;             /* +20 */
  float value_a;                /* +24 */
  float value_b;                /* +28 */
  float scale_d;                /* +32 */
  float gauge_scale;            /* +36 */
  float dealt_scale;            /* +40 */
  float taken_scale;            /* +44 */
  float motion_scale;           /* +48 */
  int32_t stack;                /* +52 */
  uint8_t reserved_56[12];      /* +56 */
  float drain_rate;             /* +68 */
  uint8_t reserved_72[12];      /* +72 */
} FighterStatusSlot;

/* A timed state: frames left (-100 never expires) and its flag word. */
typedef struct FighterTimedState {
  int32_t frames;
  uint32_t flags;
} FighterTimedState;

enum { kCommandStates = 52 };

/* A special-move command's match state: its byte-code position (0 idle for the frame), the
   command's flags and condition word, its step counters and the input of its last two steps. */
typedef struct CommandMatchState {
  uint32_t position;
  uint32_t flags;
  uint32_t condition;
  int32_t window;               /* +12: frames in the current step */
  int32_t hold;                 /* +16: frames the step's input matched */
  uint32_t last_input;          /* +20 */
  uint32_t earlier_input;       /* +24 */
} CommandMatchState;

/* The matched command's parameters (104 bytes): its extra tests, seven mask triples (+532,
   +540, +548, +560, +564, status flags A and B), the gauge minimum, the stance and two
   status kinds (negative: no test). */
typedef struct CommandParams {
  uint32_t extra;
  uint32_t masks[7][3];
  float gauge_minimum;          /* +88 */
  int32_t stance;               /* +92 */
  int32_t required_kind;        /* +96 */
  int32_t forbidden_kind;       /* +100 */
} CommandParams;

/* Bits of the state word at +528. */
enum {
  kFighterCreated = 0x1,
  kFighterMain = 0x4,
  kFighterCompanion = 0x8,
  kFighterNoCompanions = 0x10,
  kFighterSharesOwnerVitals = 0x20,
  kFighterSetupAlternative = 0x40,
  kFighterKnockedOut = 0x1000,
  kFighterOffField = 0x80000,
  kFighterRemoved = 0x80
};

/* The input block (168 bytes; the host reads and writes it between the two input routines). */
typedef struct FighterInput {
  uint32_t raw;                 /* +7024: this frame's raw word */
  uint32_t held_previous;       /* +7028 */
  uint32_t held;                /* +7032: the filtered word of this frame */
  uint32_t pressed;             /* +7036 */
  uint32_t changed;             /* +7040 */
  uint32_t released;            /* +7044 */
  uint32_t repeat;              /* +7048: pressed, and every bit held more than 8 frames */
  uint32_t short_latch;         /* +7052: a press stays 2 frames */
  uint32_t long_latch;          /* +7056: a press stays 4 frames */
  uint32_t raw_previous;        /* +7060 */
  uint32_t pad_raw;             /* +7064: the source's word, mapped */
  int16_t pad_values[12];       /* +7068: stick and analog words; +7084 the direction in degrees */
  uint8_t hold_frames[32];      /* +7092: per bit, frames held (at most 255) */
  uint8_t short_frames[32];     /* +7124: per bit, frames since its last press */
  uint8_t long_frames[32];      /* +7156 */
  int16_t stick_hold_off;       /* +7188: the basic controls wait while the stick settles */
  uint8_t reserved_7190[2];     /* +7190 */
} FighterInput;

typedef struct FighterObject {
  int32_t slot;                 /* +0: the object slot index */
  int32_t player;               /* +4: the player index, -1 for helpers */
  int32_t pad_index;            /* +8: the pad record the fighter reads, -1 none */
  int32_t team;                 /* +12 */
  int32_t character;            /* +16 */
  int32_t costume;              /* +20: the costume index 0-3 */
  uint32_t attach_flags;        /* +24: 0x40000000 a tag-team member */
  int16_t loadout;              /* +28: the attachment loadout id */
  uint8_t reserved_30[2];       /* +30 */
  uint32_t task;                /* +32: the character script's task */
  int32_t model_count;          /* +36: the instances of the table at +40 */
  uint32_t models[12];          /* +40: model instances; the body model is entry 12 (+88) */
  uint32_t model;               /* +88: the fighter's model instance */
  uint32_t side_record;         /* +92: the side (motion) record; its first word's bit 0x4 = facing left */
  uint32_t face_anims[64];      /* +96: the face animation resources (".fan"), up to the first null */
  uint32_t face_poses[8];       /* +352: node pose resources */
  uint32_t face_mouths[8];      /* +384: mouth sequence resources */
  int32_t face_anim;            /* +416: the current face animation */
  float face_time;              /* +420: its time in frames */
  int32_t face_key;             /* +424 */
  float face_step;              /* +428: twice the motion time step at the start */
  int32_t blink_counter;        /* +432 */
  int32_t blink_period;         /* +436: frames */
  int32_t face_action;          /* +440: the action at the animation's start */
  int32_t face_eye;             /* +444: the last eye and mouth values set */
  int32_t face_mouth;           /* +448 */
  float lift_height;            /* +452: the node lift's target height, frames and step */
  int32_t lift_frames;          /* +456 */
  uint8_t lift_armed;           /* +460 */
  uint8_t reserved_461[3];      /* +461 */
  uint32_t face_word_464;       /* +464 */
  float lift_step;              /* +468 */
  uint32_t face_word_472;       /* +472 */
  uint8_t reserved_476[4];      /* +476 */
  uint32_t face_eye_image;      /* +480: the fighter's own copies of the model's face images */
  uint8_t reserved_484[4];      /* +484 */
  uint32_t face_mouth_image;    /* +488 */
  uint8_t reserved_492[4];      /* +492 */
  uint32_t face_anim_size;      /* +496: the bytes of that data: its keys are read no further */
  uint32_t face_anim_data;      /* +500: the current face animation's data */
  uint32_t package_data;        /* +504: a pointer into the script's package, set by script */
  uint8_t reserved_508[8];      /* +508 */
  float camera_distance;        /* +516: from the camera eye to body node 3, refreshed by the draw step */
  float vertical_offset;        /* +520: followed by the pad orbit camera */
  uint8_t reserved_524[4];      /* +524 */
  uint32_t state_flags;         /* +528 */
  uint32_t status[10];          /* +532 .. +571: the status words +532, +536, ... +568 */
  int32_t landed_attack;        /* +572: the attack id of the last hit landed */
  uint32_t landed_flags[3];     /* +576: its flags A, B and C */
  int32_t taken_attack;         /* +588: the attack id of the last hit taken */
  uint32_t taken_flags[3];      /* +592: its flags A, B and C */
  uint32_t vitals_flags;        /* +604: bit 0x2 low life */
  uint32_t param_sets;          /* +608: the parameter set table (28-byte entries) */
  int16_t param_count;          /* +612 */
  int16_t stance;               /* +614: the stance (parameter set index) */
  uint32_t param_set;           /* +616: the current parameter set record; +20 the boost power factor */
  uint32_t command_conditions;  /* +620: bits that stop the command matcher (low 16) */
  int32_t base_life;            /* +624: life of one bar of the current parameter set */
  int32_t max_life;             /* +628 */
  int32_t damage_floor;         /* +632: damage never goes below it */
  int32_t damage;               /* +636 */
  uint8_t reserved_640[4];      /* +640 */
  int32_t pending_damage;       /* +644 */
  int32_t combo_damage;         /* +648: damage since the fighter last stood free; the HUD's hold word */
  float gauge_max;              /* +652 */
  float gauge;                  /* +656: the special gauge 0-3 */
  float pending_gauge;          /* +660: the gauge change to apply, -3..3 */
  int32_t guard_meter;          /* +664: 0 to 10000 - 2000 x breaks */
  int32_t guard_delay;          /* +668: frames before the guard meter refills */
  int32_t guard_breaks;         /* +672: 0-3 */
  float side_meter;             /* +676: the tag gauge 0-300 */
  int32_t boost_active;         /* +680: 1 in boost mode */
  int32_t tag_link;             /* +684: the link word of a tag-team member */
  int32_t switch_posted;        /* +688: 1 once this fighter started a switch its partner answers */
  int32_t tag_countdown;        /* +692: 3 when the tag button armed it, down to 0, then -1 idle */
  int32_t partner_link;         /* +696: 1 hand over to the partner, 0x100000 + n take action n */
  uint8_t switch_paid;          /* +700: the last switch was paid out of a hit state */
  uint8_t reserved_701[7];      /* +701 */
  int32_t half_combo_damage;    /* +708 */
  int32_t boost_timer;          /* +712: boost time left, tenths of frames */
  int32_t boost_start;          /* +716: the boost timer's start value */
  float power_factor;           /* +720 */
  float factor_bonus[4];        /* +724: attack, defense, speed and second speed bonuses */
  FighterStatusSlot status_slots[kFighterStatusSlots]; /* +740 */
  int32_t team_presets[4];      /* +1244: guard mode, recovery choices, counter mode */
  uint8_t coin_flip;            /* +1260: 0 or 1, drawn each frame */
  uint8_t reserved_1261[3];     /* +1261 */
  int32_t dash_frames;          /* +1264: frames of the current dash (action 176) */
  float dash_speed;             /* +1268: the dash's built-up speed */
  int32_t counter_1272;         /* +1272: a character's own state word (characters 23 and 25) */
  int32_t counter_1276;         /* +1276: lowered by every control pass while positive */
  float position[3];            /* +1280: the position in the world */
  float previous_position[3];   /* +1292: the root position of the previous frame */
  float root_motion[3];         /* +1304: this frame's movement of the root */
  uint8_t reserved_1316[12];    /* +1316 */
  int32_t facing;               /* +1328: 16-bit angle */
  uint8_t reserved_1332[8];     /* +1332 */
  float speed_x;                /* +1340: the velocity the timed states scale */
  float speed_x_change;         /* +1344: its change a frame */
  float speed_y;                /* +1348: the vertical speed */
  float speed_y_change;         /* +1352: its change a frame (gravity) */
  float speed_z;                /* +1356 */
  float speed_z_change;         /* +1360 */
  float speed_side;             /* +1364 */
  float speed_side_change;      /* +1368 */
  float speed_forward;          /* +1372: along the yaw */
  float speed_forward_change;   /* +1376 */
  float launch_pair[2];         /* +1380: a kind-7 launch's (S +156, -S +160) */
  uint8_t reserved_1388[8];     /* +1388 */
  float carried_direction;      /* +1396: degrees */
  float carried_speed;          /* +1400: carried while airborne or down */
  float slide_direction;        /* +1404: degrees */
  float slide_speed;            /* +1408: the landing slide */
  float slide_change;           /* +1412 */
  int32_t trajectory_frames;    /* +1416: an explicit trajectory's frames of flight, 0 none */
  int32_t trajectory_hang;      /* +1420: its extra hang frames */
  float trajectory_distance;    /* +1424: its horizontal distance */
  float trajectory_rise;        /* +1428: its initial vertical speed */
  float descent_gravity;        /* +1432: the gravity a trajectory switches to at its top */
  int32_t turn_frames;          /* +1436: frames left of the limited turn (+540 0x4000) */
  int32_t turn_limit;           /* +1440: its angle limit; negative turns the back toward the target */
  int32_t turn_step;            /* +1444: its largest turn a frame */
  uint32_t battle_record;       /* +1448: the fighter's battle record, 0 when none */
  float last_ground_x;          /* +1452: the last ground point stood on (the motion step) */
  float ground_height;          /* +1456: the y of the ground point */
  float last_ground_z;          /* +1460 */
  float ground_x;               /* +1464: the ground point under the fighter */
  float floor_value;            /* +1468: the ground point's height, the ground height */
  float ground_z;               /* +1472 */
  float up_vector[3];           /* +1476: the motion step's up vector */
  float wall_push[3];           /* +1488: the last wall push's direction, zero when not touching */
  uint8_t reserved_1500[12];    /* +1500 */
  int32_t action;               /* +1512: the current action; 19 and 388 are out of play */
  int32_t committed_action;     /* +1516: the action whose commit last ran; -1 forces one */
  int32_t previous_action;      /* +1520 */
  int32_t requested_action;     /* +1524: while +528 has 0x400 */
  int32_t queued_action;        /* +1528: while +528 has 0x800, taken once grounded */
  int32_t landing_action;       /* +1532: -1 a plain landing (and after a combat reset), -2 keep the action, else the action */
  uint8_t reserved_1536[8];     /* +1536 */
  int32_t guarded_action;       /* +1544: the action a guarded hit leads to */
  int32_t buffered_move;        /* +1548: 5, 6, 7 or 38 waiting to be taken, -1 none */
  int32_t command_history[24];  /* +1552: actions chosen by commands, newest first */
  float time_step;              /* +1648: the fighter's step of time (1.0 a frame) */
  int32_t motion_frame;         /* +1652: the current motion frame x 256 */
  int32_t motion_frame_before;  /* +1656: +1652 at the end of the previous action */
  float action_time;            /* +1660: frames in the current action */
  int32_t action_frames;        /* +1664: frames since the action began */
  PropRecord props[kFighterProps]; /* +1668 */
  HitVolumeSet attack_set;      /* +3268 */
  uint8_t reserved_4072[4];     /* +4072 */
  uint8_t attack_capsules[528]; /* +4076: 12 capsule volumes of the attack set */
  float attack_points[36];      /* +4604: the attack set's reference point a volume */
  uint32_t volumes_a[112];      /* +4748: 16 hurt spheres of 28 bytes (list A) */
  uint32_t volumes_b[112];      /* +5196: 16 body spheres of 28 bytes (list B) */
  uint8_t reserved_5644[4];     /* +5644 */
  float body_matrix[16];        /* +5648: the fighter's own matrix */
  HitVolumeSet second_set;      /* +5712: scheduled by its own script command only */
  uint8_t attack_spheres[336];  /* +6516: 12 sphere volumes, when an action asks for spheres */
  uint8_t reserved_6852[144];   /* +6852 */
  float combo_scale;            /* +6996: of the current attack; 1.0 when a combo ends */
  float combo_gauge_rate;       /* +7000 */
  int32_t connect_action;       /* +7004: a throw's action for the thrower */
  int32_t linked_action;        /* +7008: the thrown fighter's action, copied to a grab's victim */
  uint8_t reserved_7012[8];     /* +7012 */
  int32_t attack_target_slot;   /* +7020: -1 when an attack window takes an owner */
  FighterInput input;           /* +7024 */
  int32_t input_source;         /* +7192: non-zero exchanges raw words during log play */
  uint32_t command_flags;       /* +7196 */
  uint32_t button_table;        /* +7200 */
  uint32_t command_list;        /* +7204: the special-move command list */
  uint32_t action_table;        /* +7208: up to 72 offsets into the package's data block, -1 ends */
  ActionProgramEntry programs[kActionPrograms]; /* +7212 */
  ActionDecision decisions[kActionDecisions];   /* +9228 */
  int32_t decision_write;       /* +9340 */
  int32_t decision_read;        /* +9344 */
  CommandMatchState command_states[kCommandStates]; /* +9348 */
  int32_t matched_action;       /* +10804: -1 none */
  uint32_t matched_flags;       /* +10808 */
  int32_t matched_frames;       /* +10812: frames the match stays valid */
  CommandParams command_params; /* +10816 */
  int32_t stop_counter;         /* +10920: frames the fighter stands stopped */
  int32_t stop_counter_b;       /* +10924: the stop counter's pending value */
  int32_t stop_delay;           /* +10928: frames before the pending value starts */
  int32_t second_stop;          /* +10932: the second stop counter */
  int32_t second_stop_pending;  /* +10936: stop B's pending value; 2 when a hit was absorbed without a reaction */
  int32_t second_stop_delay;    /* +10940 */
  uint32_t hit_stop_flags;      /* +10944: of the last queued hit-stop */
  int32_t hit_stop;             /* +10948: the hit-stop counter */
  int32_t pending_hit_stop[12]; /* +10952: by the slot of the fighter that imposed it */
  int32_t imposed_hit_stop;     /* +11000: the hit-stop this fighter imposed on others */
  int32_t script_wait_a;        /* +11004: a script wait in 8.8 frames */
  int32_t script_wait_b;        /* +11008: a second one, which stands still in hit-stop */
  uint8_t reserved_11012[12];   /* +11012 */
  uint32_t look_at[4];          /* +11024: the fighter's look-at controllers by slot */
  uint32_t model_colour;         /* +11040: the colour the body model is drawn in */
  uint32_t flash_colour_a;       /* +11044: the colour flash's first colour */
  uint32_t tint_colour;          /* +11048: the stage's tint as last given; the flash's second colour */
  int32_t special_hit_lock;     /* +11052: a special hit shows only while 0; showing one sets 4 */
  uint32_t flash_colour;         /* +11056: the flash's current colour */
  int32_t flash_frame;          /* +11060: t within the period */
  int32_t flash_period;         /* +11064 */
  int32_t flash_passes;         /* +11068: 0 no flash */
  int32_t flash_phase;          /* +11072: 0 A to B, 1 B to A, -1 the final fade */
  uint8_t reserved_11076[32];   /* +11076 */
  int32_t controller;           /* +11108: 0 a human pad, 51 or 52 pad 0, 17 a dummy, others the computer */
  uint8_t reserved_11112[4];    /* +11112 */
  uint32_t cpu_state;           /* +11116: the computer player's state, 0 none */
  uint32_t cpu_awareness;       /* +11120: its awareness record, 0 none */
  uint32_t cpu_moves;           /* +11124: its move table */
  int32_t combo_hits;           /* +11128: hits of the combo the fighter is landing */
  int32_t combo_timer;          /* +11132: frames the combo counter still runs */
  int32_t second_combo_count;   /* +11136: cleared by every commit, as are +11164, +11256, +11260 */
  uint8_t reserved_11140[4];    /* +11140 */
  int32_t combo_damage_dealt;   /* +11144: the combo's damage; a rush's hand-over clears it */
  int32_t last_hit_damage;      /* +11148: the damage of the fighter's last hit */
  int32_t combo_taken[3];       /* +11152: the combo as taken: its hits, the previous count, juggles */
  int32_t reaction_count;       /* +11164: hit weights add to it; a stack slot and every commit clear it */
  int32_t combo_damage_taken;   /* +11168 */
  int32_t guard_recovery;       /* +11172 */
  int32_t defeats;              /* +11176 */
  int32_t knockouts;            /* +11180: defeats this fighter dealt */
  int32_t level;                /* +11184: the level counter a held button raises */
  int32_t level_frames;         /* +11188: frames held toward the next level */
  int32_t level_frame_limit;    /* +11192: frames a level */
  int32_t level_max;            /* +11196 */
  int32_t guard_stun;           /* +11200: guard stun counter */
  int32_t guard_stun_pending;   /* +11204: its pending value, -1 none */
  int32_t guard_stun_frames;    /* +11208: while positive a guarding fighter (+532 0x20000) can escape or be grabbed */
  uint8_t reserved_11212[4];    /* +11212 */
  int32_t revival_hit_timer;    /* +11216 */
  uint8_t reserved_11220[4];    /* +11220 */
  int32_t recovery_lock;        /* +11224: while positive no recovery is chosen; the revival's end clears it */
  int32_t landing_lock;         /* +11228: while positive a landing sets +556 0x80 */
  int32_t event_locks[2];       /* +11232: lowered each pass while positive; grabs without a waiver wait on the second */
  int32_t command_lock;         /* +11240: while positive no command starts */
  int32_t gauge_mode_lock;      /* +11244: while positive the fighter's team gains no gauge (the gauge mode's end lock) */
  int32_t battle_timers[2];     /* +11248 */
  int32_t action_timers[2];     /* +11256 */
  uint8_t reserved_11264[8];    /* +11264 */
  int32_t guards_made;          /* +11272: game mode 6: guards of the human side, 0-9999 */
  int32_t clean_hits;           /* +11276: game mode 6: clean first hits of the human side, 0-9999 */
  uint8_t reserved_11280[8];    /* +11280 */
  int32_t best_combo;           /* +11288: game mode 6: the human side's longest combo, 0-100 */
  int32_t switch_count;         /* +11292: partner switches of player 0's team in game mode 6, at most 99 */
  uint8_t reserved_11296[12];   /* +11296 */
  int32_t cycle_hold;           /* +11308: the opponent cycle's hold counter, -1 right after a cycle or a partner call without a side flag */
  int32_t rounds_won;           /* +11312 */
  uint32_t voice_flags;         /* +11316: the voice request's flags */
  int32_t voice_frames;         /* +11320: frames since the voice request */
  int32_t voice_priority;       /* +11324: 99 none; a smaller number is more important */
  int32_t voice_current;        /* +11328: a voice id, -1 a streamed voice, 0 none */
  int32_t voice_action;         /* +11332: the action at the voice request */
  uint8_t reserved_11336[8];    /* +11336 */
  uint32_t team_node;           /* +11344: the fighter's TeamListNode */
  uint32_t team_head;           /* +11348: its team list's head block */
  uint32_t team_first;          /* +11352: the list's first object when the fighter joined it */
  uint32_t owner;               /* +11356: the main fighter of a companion object, 0 for main fighters */
  uint32_t next_companion;      /* +11360 */
  uint32_t last_companion;      /* +11364: of a main fighter, its last companion */
  uint32_t partner;             /* +11368: the tag partner */
  uint32_t target;              /* +11372: the current opponent, or 0 */
  uint32_t hit_link;            /* +11376: the last fighter this one hit or grabbed */
  uint32_t hold_link;           /* +11380: the last fighter that hit or grabbed this one */
  uint32_t grab_link;           /* +11384: a grab link record, word +4 the other player */
  uint32_t holder;              /* +11388: the fighter holding this one */
  int32_t hold_words[2];        /* +11392: cleared with the stop counters when a partner switches in */
  uint8_t opponent_cycled;      /* +11400 */
  uint8_t net_synced;           /* +11401: the actions are synchronised with the peer */
  uint8_t reserved_11402[2];    /* +11402 */
  int32_t net_action;           /* +11404: the action last received from the peer */
  int32_t net_detail;           /* +11408: the detail word sent with the action */
  uint8_t reserved_11412[136];  /* +11412 */
  int32_t darken_timer;         /* +11548: below -998 the finisher darkens the screen; positive counts down */
  int32_t family_uses[10];      /* +11552: a rush's uses of each attack family */
  uint8_t reserved_11592[4];    /* +11592 */
  int32_t rush_camera;          /* +11596: cleared at the event's start, -1 by the rush camera */
  int32_t last_family;          /* +11600: the family of the last replayed attack, -1 none */
  int32_t rush_variant;         /* +11604: the variant within a neutral attack list */
  int32_t rush_list;            /* +11608: the neutral list used last: 0 none, 1 button A, 2 button B */
  int32_t finisher_hits;        /* +11612: scripted hits landed after the darkening */
  int32_t darkened;             /* +11616: 1 once the finisher darkened the screen */
  int32_t darken_word;          /* +11620: cleared with the darkening */
  uint8_t reserved_11624[14];   /* +11624 */
  int16_t usage_counter;        /* +11638: 0-10000 */
  int32_t penalty_level;        /* +11640: 0-30 */
  FighterTimedState timed_states[kFighterTimedStates]; /* +11644: entries 0-3 by applier, 4 self-given */
  int16_t stat_mods[kFighterStatMods]; /* +11684: each -100..100 */
  uint8_t reserved_11698[2];    /* +11698 */
  int32_t character_state[2];   /* +11700: character-specific state words */
  uint8_t reserved_11708[4];    /* +11708 */
} FighterObject;

/* The status words by their offsets. */
enum FighterStatusWord {
  kFighterStatus532 = 0,
  kFighterStatus540 = 2,
  kFighterStatus544 = 3,
  kFighterStatus548 = 4,
  kFighterStatus552 = 5,
  kFighterStatus556 = 6,
  kFighterStatus560 = 7,
  kFighterStatus564 = 8,
  kFighterStatus568 = 9
};

SHARED_STATIC_ASSERT(sizeof(FighterObject) == kFighterObjectBytes, "FighterObject");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, previous_position) == 1292, "FighterObject previous position");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, root_motion) == 1304, "FighterObject root motion");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_y) == 1348, "FighterObject vertical speed");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_forward_change) == 1376, "FighterObject forward change");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, carried_direction) == 1396, "FighterObject carried direction");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, slide_change) == 1412, "FighterObject slide change");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, descent_gravity) == 1432, "FighterObject descent gravity");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, launch_pair) == 1380, "FighterObject launch pair");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, landed_attack) == 572, "FighterObject landed attack");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, last_hit_damage) == 11148, "FighterObject last hit damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, clean_hits) == 11276, "FighterObject clean hits");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, taken_flags) == 592, "FighterObject taken flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, trajectory_frames) == 1416, "FighterObject trajectory");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, trajectory_rise) == 1428, "FighterObject trajectory rise");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, ground_x) == 1464, "FighterObject ground point");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, ground_z) == 1472, "FighterObject ground point z");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, wall_push) == 1488, "FighterObject wall push");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, volumes_b) == 5196, "FighterObject list B");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, body_matrix) == 5648, "FighterObject body matrix");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, player) == 4, "FighterObject player");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, team) == 12, "FighterObject team");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, costume) == 20, "FighterObject costume");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, model) == 88, "FighterObject model");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, action) == 1512, "FighterObject action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, state_flags) == 528, "FighterObject +528");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status) == 532, "FighterObject +532");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status[kFighterStatus552]) == 552, "FighterObject +552");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status[kFighterStatus564]) == 564, "FighterObject +564");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hit_stop) == 10948, "FighterObject hit stop");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, side_record) == 92, "FighterObject side record");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, vertical_offset) == 520, "FighterObject +520");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, max_life) == 628, "FighterObject max life");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, damage) == 636, "FighterObject damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, pending_damage) == 644, "FighterObject pending damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, position) == 1280, "FighterObject position");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, facing) == 1328, "FighterObject facing");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, ground_height) == 1456, "FighterObject ground height");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, last_ground_x) == 1452, "FighterObject last ground point");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, last_ground_z) == 1460, "FighterObject last ground point z");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, up_vector) == 1476, "FighterObject up vector");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, floor_value) == 1468, "FighterObject floor value");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stop_counter) == 10920, "FighterObject stop counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_stop) == 10932, "FighterObject second stop");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, battle_record) == 1448, "FighterObject battle record");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, model_colour) == 11040, "FighterObject model colour");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, tint_colour) == 11048, "FighterObject tint colour");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, time_step) == 1648, "FighterObject time step");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, motion_frame) == 1652, "FighterObject motion frame");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_set) == 3268, "FighterObject attack set");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_capsules) == 4076, "FighterObject attack capsules");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_points) == 4604, "FighterObject attack points");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_set) == 5712, "FighterObject second set");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_spheres) == 6516, "FighterObject attack spheres");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attack_target_slot) == 7020, "FighterObject +7020");
SHARED_STATIC_ASSERT(sizeof(FighterStatusSlot) == 84, "FighterStatusSlot");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterStatusSlot, flags_a) == 16, "status slot flag word A");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterStatusSlot, motion_scale) == 48, "status slot motion scale");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterStatusSlot, drain_rate) == 68, "status slot drain rate");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, attach_flags) == 24, "FighterObject attachment flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, base_life) == 624, "FighterObject base life");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_damage) == 648, "FighterObject combo damage");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, gauge) == 656, "FighterObject gauge");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, side_meter) == 676, "FighterObject side meter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, boost_active) == 680, "FighterObject boost");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, boost_timer) == 712, "FighterObject boost timer");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, boost_start) == 716, "FighterObject boost start");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, status_slots) == 740, "FighterObject status slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, rounds_won) == 11312, "FighterObject rounds won");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, owner) == 11356, "FighterObject owner");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, voice_flags) == 11316, "FighterObject voice flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, voice_action) == 11332, "FighterObject voice action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, timed_states) == 11644, "FighterObject timed states");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, look_at) == 11024, "FighterObject look-at slots");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, partner) == 11368, "FighterObject partner");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, target) == 11372, "FighterObject target");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hold_link) == 11380, "FighterObject hold link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, grab_link) == 11384, "FighterObject grab link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_hits) == 11128, "FighterObject combo hits");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_taken) == 11152, "FighterObject combo taken");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, rounds_won) == 11312, "FighterObject rounds won");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, pad_index) == 8, "FighterObject pad index");
SHARED_STATIC_ASSERT(sizeof(FighterInput) == 168, "FighterInput");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.held) == 7032, "FighterObject held word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.pressed) == 7036, "FighterObject pressed word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.pad_raw) == 7064, "FighterObject raw word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.pad_values) == 7068, "FighterObject pad values");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.long_frames) == 7156, "FighterObject long frames");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input_source) == 7192, "FighterObject input source");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_list) == 7204, "FighterObject command list");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_poses) == 352, "FighterObject face poses");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_mouths) == 384, "FighterObject face mouths");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_eye_image) == 480, "FighterObject eye image");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_mouth_image) == 488, "FighterObject mouth image");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, loadout) == 28, "FighterObject loadout");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, task) == 32, "FighterObject task");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, model_count) == 36, "FighterObject model count");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, models) == 40, "FighterObject models");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, controller) == 11108, "FighterObject controller");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, cpu_state) == 11116, "FighterObject CPU state");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, cpu_awareness) == 11120, "FighterObject CPU awareness");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, team_node) == 11344, "FighterObject team node");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, last_companion) == 11364, "FighterObject last companion");
SHARED_STATIC_ASSERT(sizeof(CommandMatchState) == 28, "CommandMatchState");
SHARED_STATIC_ASSERT(sizeof(CommandParams) == 104, "CommandParams");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stance) == 614, "FighterObject stance");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, param_set) == 616, "FighterObject parameter set");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_conditions) == 620, "FighterObject command conditions");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, team_presets) == 1244, "FighterObject team presets");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, previous_action) == 1520, "FighterObject previous action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_states) == 9348, "FighterObject command states");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, matched_action) == 10804, "FighterObject matched action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_params) == 10816, "FighterObject command parameters");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_combo_count) == 11136, "FighterObject +11136");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, reaction_count) == 11164, "FighterObject reaction count");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, guard_stun_frames) == 11208, "FighterObject guard stun");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, event_locks) == 11232, "FighterObject event locks");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_lock) == 11240, "FighterObject command lock");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hit_link) == 11376, "FighterObject hit link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, special_hit_lock) == 11052, "FighterObject special-hit lock");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, guard_meter) == 664, "FighterObject guard meter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_anim) == 416, "FighterObject face animation");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_x) == 1340, "FighterObject speed x");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_z) == 1356, "FighterObject speed z");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_side) == 1364, "FighterObject sideways speed");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, blink_period) == 436, "FighterObject blink period");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, lift_armed) == 460, "FighterObject lift armed");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_word_472) == 472, "FighterObject face word");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_anim_size) == 496, "FighterObject face animation size");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, face_anim_data) == 500, "FighterObject face animation data");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, guard_breaks) == 672, "FighterObject guard breaks");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, revival_hit_timer) == 11216, "FighterObject revival hit timer");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, usage_counter) == 11638, "FighterObject usage counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, penalty_level) == 11640, "FighterObject penalty level");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stat_mods) == 11684, "FighterObject stat modifiers");

SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stance) == 614, "FighterObject stance");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, tag_link) == 684, "FighterObject tag link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, partner_link) == 696, "FighterObject partner link");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, committed_action) == 1516, "FighterObject committed action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, queued_action) == 1528, "FighterObject queued action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, action_frames) == 1664, "FighterObject action frames");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, props) == 1668, "FighterObject props");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, action_table) == 7208, "FighterObject action table");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, programs) == 7212, "FighterObject action programs");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, decisions) == 9228, "FighterObject decision ring");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, decision_read) == 9344, "FighterObject decision read index");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stop_counter_b) == 10924, "FighterObject +10924");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, action_timers) == 11256, "FighterObject +11256");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, switch_count) == 11292, "FighterObject switch count");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hold_words) == 11392, "FighterObject +11392");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, net_detail) == 11408, "FighterObject network detail");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, linked_action) == 7008, "FighterObject linked action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, pending_hit_stop) == 10952, "FighterObject pending hit-stop");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, holder) == 11388, "FighterObject holder");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, pending_gauge) == 660, "FighterObject pending gauge");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, tag_countdown) == 692, "FighterObject tag countdown");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, switch_paid) == 700, "FighterObject switch paid");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, turn_step) == 1444, "FighterObject turn step");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, coin_flip) == 1260, "FighterObject coin flip");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_forward) == 1372, "FighterObject forward speed");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, carried_speed) == 1400, "FighterObject carried speed");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, landing_action) == 1532, "FighterObject landing action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, guarded_action) == 1544, "FighterObject guarded action");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, buffered_move) == 1548, "FighterObject buffered move");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, command_history) == 1552, "FighterObject command history");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, input.stick_hold_off) == 7188, "FighterObject stick hold-off");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_stop_pending) == 10936, "FighterObject stop B pending");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, guard_stun) == 11200, "FighterObject guard stun counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, landing_lock) == 11228, "FighterObject landing lock");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, cycle_hold) == 11308, "FighterObject cycle hold");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, gauge_mode_lock) == 11244, "FighterObject gauge mode lock");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, speed_y_change) == 1352, "FighterObject gravity");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, darken_timer) == 11548, "FighterObject darkening timer");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, family_uses) == 11552, "FighterObject family uses");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, rush_list) == 11608, "FighterObject rush list");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, darken_word) == 11620, "FighterObject +11620");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, camera_distance) == 516, "FighterObject +516");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, package_data) == 504, "FighterObject package data");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, script_wait_a) == 11004, "FighterObject script waits");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, level_max) == 11196, "FighterObject level counter");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, vitals_flags) == 604, "FighterObject vitals flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, param_sets) == 608, "FighterObject parameter sets");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, param_count) == 612, "FighterObject parameter count");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, damage_floor) == 632, "FighterObject damage floor");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, half_combo_damage) == 708, "FighterObject +708");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, power_factor) == 720, "FighterObject power factor");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, factor_bonus) == 724, "FighterObject factor bonuses");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, counter_1276) == 1276, "FighterObject +1276");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, counter_1272) == 1272, "FighterObject +1272");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_scale) == 6996, "FighterObject combo scale");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_gauge_rate) == 7000, "FighterObject +7000");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, stop_delay) == 10928, "FighterObject stop delay");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, second_stop_delay) == 10940, "FighterObject +10940");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, hit_stop_flags) == 10944, "FighterObject hit-stop flags");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, imposed_hit_stop) == 11000, "FighterObject +11000");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, flash_colour_a) == 11044, "FighterObject flash colour A");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, flash_colour) == 11056, "FighterObject flash colour");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, flash_phase) == 11072, "FighterObject flash phase");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, controller) == 11108, "FighterObject +11108");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_damage_dealt) == 11144, "FighterObject +11144");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, combo_damage_taken) == 11168, "FighterObject +11168");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, knockouts) == 11180, "FighterObject +11180");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, guard_stun_frames) == 11208, "FighterObject +11208");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, battle_timers) == 11248, "FighterObject +11248");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, opponent_cycled) == 11400, "FighterObject +11400");
SHARED_STATIC_ASSERT(__builtin_offsetof(FighterObject, character_state) == 11700, "FighterObject character state");

#endif
