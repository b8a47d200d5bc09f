// A model instance's textures bound by name to a texture dictionary's, with the face's eye
// and mouth textures noted for the expressions.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ModelInstance;
struct TexDict;

// For the i-th texture chunk of the instance's model chunk: the dictionary's texture of its
// name becomes model texture i (a name the dictionary lacks leaves it as it is); a name
// beginning "eye00" makes i the eye texture, one beginning "mouth00" the mouth texture.
void ModelBindTextures(ModelInstance* instance, const TexDict* dict);
// Each texture of `from`'s model bound to the same texture of `to`'s model.
void ModelCopyTexIds(ModelInstance* to, const ModelInstance* from);
// The name of the n-th texture chunk of the instance's model chunk; null when there is no such
// texture or it has no name.
const char* ModelTextureName(const ModelInstance* instance, int32_t n);
// The data of the last name chunk (type 18) among a texture chunk's children; null when it
// has none.
const char* GmoTextureName(const void* texture_chunk);

SDK_EXTERN_C_END
