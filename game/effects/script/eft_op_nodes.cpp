// Opcode 16: the node states of the instance's bound models: flag words, and their position,
// scale and rotation vectors set, added to or multiplied, whole or by element, and read back.
// A node without a node state is left alone.
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_node_vectors.h"
#include "effects/script/eft_ops.h"

namespace {

// A handler here resolves its operands, treats the words after them as inline parameters, acts on
// the node states and returns the address just past what it used. The rows of kNodeRows pair a
// sub-code with a handler and an arg, so one handler can serve set, add and multiply. Edits and
// the flag test reach their nodes through each_node, while reads and the fighter copy look up a
// single node directly.
enum Combine : uint8_t { kSet, kAdd, kMul, kMulScalar };


// Passes on the binding's model as it is, null included, so the callback has to check it.
template <typename Fn>
void each_model(const EftOp& op, int32_t b, Fn fn) {
  EftEachBinding(op.instance, b, [&](EftBinding* binding) { fn(binding->model); });
}

// The node's state on each selected model; node < 0 (where allowed): every node.
template <typename Fn>
void each_node(const EftOp& op, int32_t b, int32_t node, bool all_below_zero, Fn fn) {
  each_model(op, b, [&](ModelInstance* model) {
    if (model == nullptr) return;
    // With all_below_zero, node -1 on a three-node model walks 0 to 2, and a model with no nodes
    // gives last = -1 and no pass. Without it, a negative number goes to EftNodeState unchanged.
    const int32_t first = node < 0 && all_below_zero ? 0 : node;
    const int32_t last = node < 0 && all_below_zero ? model->node_count - 1 : node;
    for (int32_t n = first; n <= last; ++n) {
      if (ModelNode* state = EftNodeState(model, n)) fn(state);
    }
  });
}

// All four components take part, w included. Any operation other than set and add multiplies.
void combine(float* v, const float* c, uint8_t how) {
  for (int i = 0; i < 4; ++i) {
    if (how == kSet) v[i] = c[i];
    else if (how == kAdd) v[i] += c[i];
    else v[i] *= c[i];
  }
}

// The scalar form reads one float and scales all four components by it; the other forms read a
// vector.
void combine_vector(const EftOp& op, int32_t b, int32_t node, uint32_t select, uint32_t* c) {
  if (op.arg == kMulScalar) {
    const float f = EftFloat(c);
    const float four[4] = {f, f, f, f};
    each_node(op, b, node, false, [&](ModelNode* n) { combine(EftNodeVector(n, select), four, kMul); });
    return;
  }
  // This writes into the operand's own storage, even when no node is found. Adding (1, 2, 3)
  // therefore also adds 1 to the node's w, while multiplying leaves w as it was.
  EftSetFloat(c + 3, 1.0f);
  float value[4];
  memcpy(value, c, sizeof value);
  each_node(op, b, node, false, [&](ModelNode* n) { combine(EftNodeVector(n, select), value, op.arg); });
}

// Words: node, bits to set, bits to clear. Clearing comes last and wins: flags 1, set 6, clear 2
// gives 5.
uint32_t* flag_words(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_node(op, EftInt(b), static_cast<int32_t>(w[0]), true, [w](ModelNode* n) { n->flags = (n->flags | w[1]) & ~w[2]; });
  return w + 3;
}

// As flag_words, but the node is an operand, so only the set and clear words follow.
uint32_t* flag_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* node = nullptr;
  uint32_t* w = EftOp2(op, &b, &node);
  each_node(op, EftInt(b), EftInt(node), true, [w](ModelNode* n) { n->flags = (n->flags | w[0]) & ~w[1]; });
  return w + 2;
}

// Words: node, vector selector, then four floats, which makes six. The w component comes from the
// script here and is not forced to 1.
uint32_t* vector_words(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  float value[4];
  memcpy(value, w + 2, sizeof value);
  each_node(op, EftInt(b), static_cast<int32_t>(w[0]), false, [&](ModelNode* n) { combine(EftNodeVector(n, w[1]), value, op.arg); });
  return w + 6;
}

// The node is an operand, leaving five words: the selector and four floats.
uint32_t* vector_words_at(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* node = nullptr;
  uint32_t* w = EftOp2(op, &b, &node);
  float value[4];
  memcpy(value, w + 1, sizeof value);
  each_node(op, EftInt(b), EftInt(node), false, [&](ModelNode* n) { combine(EftNodeVector(n, w[0]), value, op.arg); });
  return w + 5;
}

// The node and selector are words; the value is an operand that combine_vector may modify.
uint32_t* vector_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  combine_vector(op, EftInt(b), static_cast<int32_t>(w[0]), w[1], c);
  return w + 2;
}

uint32_t* vector_operand_at(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* node = nullptr;
  uint32_t* d = nullptr;
  uint32_t* w = EftOp3(op, &b, &node, &d);
  combine_vector(op, EftInt(b), EftInt(node), w[0], d);
  return w + 1;
}

// Words: node, selector, element. The element is masked to two bits, so 5 edits element 1.
uint32_t* element_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const float f = EftFloat(c);
  each_node(op, EftInt(b), static_cast<int32_t>(w[0]), false, [&](ModelNode* n) {
    float& e = EftNodeVector(n, w[1])[w[2] & 3];
    e = op.arg == kSet ? f : op.arg == kAdd ? e + f : e * f;
  });
  return w + 3;
}

// Resolves two operands only to find where they end, then steps over op.arg words.
uint32_t* skip_words(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  return EftOp2(op, &b, &c) + op.arg;
}

// Takes one binding by its index in the array; an index below zero or past the count gives null.
ModelInstance* binding_model(const EftOp& op, int32_t index) {
  const EftScript* s = op.instance;
  return index >= 0 && index < s->binding_count ? s->bindings[index]->model : nullptr;
}

// C = the node vector (whole, or one element) of node w[0] of the model.
void read_vector(ModelInstance* model, uint32_t* c, const uint32_t* w, bool element) {
  // Without a node state the destination keeps its old contents.
  ModelNode* n = EftNodeState(model, static_cast<int32_t>(w[0]));
  if (n == nullptr) return;
  const float* v = EftNodeVector(n, w[1]);
  // A whole read writes 16 bytes, so C needs room for four words; an element read writes one.
  if (element) EftSetFloat(c, v[w[2] & 3]);
  else memcpy(c, v, 16);
}

uint32_t* read_binding_vector(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  read_vector(binding_model(op, EftInt(b)), c, w, op.arg != 0);
  // The element form has a third word, so arg 0 steps over two words and arg 1 over three.
  return w + 2 + op.arg;
}

// B holds the address of a model, not a binding number.
uint32_t* read_model_vector(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  read_vector(reinterpret_cast<ModelInstance*>(EftAddress(*b)), c, w, false);
  return w + 2;
}

// Words: destination node and selector, then source node and selector. A null fighter copies
// nothing, but the four words are still consumed.
uint32_t* copy_fighter_vector(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const auto* fighter = reinterpret_cast<const FighterObject*>(EftAddress(*c));
  ModelNode* to = EftNodeState(reinterpret_cast<ModelInstance*>(EftAddress(*b)), static_cast<int32_t>(w[0]));
  ModelNode* from = fighter != nullptr ? EftNodeState(reinterpret_cast<ModelInstance*>(EftAddress(fighter->model)),
                                                    static_cast<int32_t>(w[2]))
                                       : nullptr;
  if (to != nullptr && from != nullptr) memcpy(EftNodeVector(to, w[1]), EftNodeVector(from, w[3]), 16);
  return w + 4;
}

// The result gathers the masked bits of all visited nodes: flags 1 and 4 under mask 5 give 5. No
// match gives 0.
uint32_t* test_flags(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  uint32_t any = 0;
  each_node(op, EftInt(b), static_cast<int32_t>(w[0]), true, [&](ModelNode* n) { any |= n->flags & w[1]; });
  EftSetResult(op, static_cast<int32_t>(any));
  return w + 2;
}

// The middle value means what its handler makes of it: a Combine value, a word count for
// skip_words, or the element switch for read_binding_vector.
constexpr EftSubRow kNodeRows[] = {
    {0, 0, flag_words},          {1, kSet, vector_words},       {2, kAdd, vector_words},
    {3, kMul, vector_words},     {4, kSet, vector_operand},     {5, kAdd, vector_operand},
    {6, kMul, vector_operand},   {7, kMulScalar, vector_operand}, {8, 3, skip_words},
    {9, kSet, element_operand},  {10, kAdd, element_operand},   {11, kMul, element_operand},
    {12, 0, flag_operand},       {13, kSet, vector_words_at},   {14, kAdd, vector_words_at},
    {15, kMul, vector_words_at}, {16, kSet, vector_operand_at}, {17, kAdd, vector_operand_at},
    {18, kMul, vector_operand_at}, {19, 0, read_binding_vector}, {20, 1, read_binding_vector},
    {21, 0, read_model_vector},  {22, 0, copy_fighter_vector},  {23, 0, test_flags},
};
constexpr EftSubTable kNodeTable = EftSubTableOf(kNodeRows);

}  // namespace

uint32_t* EftOpNode(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kNodeTable, instance, thread, pc);
}
