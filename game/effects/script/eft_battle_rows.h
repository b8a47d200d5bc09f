// Opcode 22's rows are kept in two files: the view, camera, sound and geometry rows, which
// eft_op_battle.cpp's table lists with its own.
#pragma once

#include "effects/script/eft_ops.h"

namespace eft_battle {

uint32_t* view_matrix_row(const EftOp& op);
uint32_t* view_vector(const EftOp& op);
uint32_t* shake(const EftOp& op);
uint32_t* ground(const EftOp& op);
uint32_t* camera_distance(const EftOp& op);
uint32_t* sound(const EftOp& op);
uint32_t* camera_heading(const EftOp& op);
uint32_t* colour_jitter(const EftOp& op);
uint32_t* matrix_height(const EftOp& op);
uint32_t* binding_capsule(const EftOp& op);
uint32_t* spline(const EftOp& op);
uint32_t* table_rotation(const EftOp& op);
uint32_t* pair_rotation(const EftOp& op);
uint32_t* translation_difference(const EftOp& op);
uint32_t* vector_angle(const EftOp& op);

}  // namespace eft_battle
