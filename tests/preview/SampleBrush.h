#pragma once

#include "core/ase/Scene.h"
#include "core/t3d/WriteCodes.h"
#include "core/t3d/Writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Converts the bundled sample scene into t3dPath as the program would, every
// texture taken as 256 x 256 and the flags derived.
inline void writeSampleBrush(const std::string& t3dPath)
{
    const ASE::LoadResult loaded = ASE::loadScene(KESTRANE_SOURCE_DIR "/examples/room.ase");
    ASSERT_EQ(ASE::codeNumber(loaded.code()), 0);
    const ASE::Scene& scene = loaded.scene;
    const std::vector<TextureSize> sizes(scene.materials.size(), TextureSize{256, 256});
    ASSERT_EQ(T3D::writeFile(scene, t3dPath, sizes, 0, true).code(), T3D::WRITE_OK);
}
