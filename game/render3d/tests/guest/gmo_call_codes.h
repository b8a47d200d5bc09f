// The numbers of the model entries' accessors and setters, shared by the guest entries
// (gmo_calls.cpp) and the host's GmoGuest.
#pragma once

enum GmoAccess : unsigned {
  kBoneCount, kPartCount, kMaterialCount, kTextureCount, kBone, kPart, kMaterial, kTexture,
  kMeshCount, kMesh, kArray, kLayerCount, kLayer, kBoneModel, kBoneParent, kVertexOffset
};

enum GmoSetter : unsigned { kSetFlags, kSetDrawOptions, kSetColour, kSetMotion };
