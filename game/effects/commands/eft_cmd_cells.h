// What the emitter and frame commands read through their operands' cells: emitters, frames,
// matrices, vectors, fighters and models, their node matrices, and directions from two angles.
#pragma once

#include <stdint.h>

#include "effects/commands/eft_commands.h"
#include "effects/particles/eft_emitter.h"
#include "effects/script/eft_operands.h"
#include "render3d/model/model_instance.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

namespace eft_cmd {

// One command instruction's operands as they are fetched.
struct Instr {
  uint32_t* cells[8];
  uint32_t* next;  // the words after the operands
};

// A row's operand count and the inline words after its operands.
struct RowShape {
  uint8_t operands, words;
};

inline Instr fetch(void* context, void* thread, uint32_t* pc, int caller, int operands) {
  Instr in{};
  in.next = EftCmdOperands(context, thread, in.cells, operands, pc, caller);
  return in;
}

inline EftpsFrame* frame_at(const uint32_t* cell) { return reinterpret_cast<EftpsFrame*>(EftAddress(*cell)); }
inline EftpsEmitter* emitter_at(const uint32_t* cell) { return reinterpret_cast<EftpsEmitter*>(EftAddress(*cell)); }
inline const SdkMat4* matrix_at(const uint32_t* cell) { return reinterpret_cast<const SdkMat4*>(EftAddress(*cell)); }
inline FighterObject* fighter_at(const uint32_t* cell) { return reinterpret_cast<FighterObject*>(EftAddress(*cell)); }
inline ModelInstance* model_at(const uint32_t* cell) { return reinterpret_cast<ModelInstance*>(EftAddress(*cell)); }
inline SdkVec3 vector_at(const uint32_t* cell) { return {EftFloat(cell), EftFloat(cell + 1), EftFloat(cell + 2)}; }
inline SdkVec3 translation_of(const SdkMat4& m) { return {m.rows[3].x, m.rows[3].y, m.rows[3].z}; }
// A float's bits, as a result register holds it.
inline uint32_t float_word(float v) {
  uint32_t w;
  EftSetFloat(&w, v);
  return w;
}

// A fighter's model, or null for a null fighter.
ModelInstance* fighter_model(const FighterObject* fighter);
// Node n's matrix of a model (or of a fighter's model), brought up to date; null without one.
const SdkMat4* model_node(ModelInstance* model, int32_t n);
const SdkMat4* fighter_node(const FighterObject* fighter, int32_t n);
// The unit direction of angles (a, b) in 16-bit units, turned by the node matrix's rotation.
SdkVec3 angles_on(const SdkMat4* node, int32_t a, int32_t b);
// Degrees (a float word) in 16-bit angle units, truncated.
int32_t degrees_angle(float degrees);

// Command 32's rows other than the fading light's.
uint32_t* fighter_rows(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller);

}  // namespace eft_cmd
