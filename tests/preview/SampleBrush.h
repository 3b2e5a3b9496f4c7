#pragma once

#include "core/ase/Scene.h"
#include "core/t3d/ResultCodes.h"
#include "core/t3d/Writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Converts the bundled sample scene into t3dPath as the program would, every
// texture taken as 256 x 256 and the flags derived.
inline void writeSampleBrush(const std::string& t3dPath)
{
    ASE::Scene scene;
    ASSERT_EQ(scene.load(KESTRANE_SOURCE_DIR "/examples/room.ase"), 0);
    const std::vector<TextureSize> sizes(scene.materials.size(), TextureSize{256, 256});
    ASSERT_EQ(T3D::writeFile(scene, t3dPath, sizes, 0, true), T3D::WRITE_OK);
}
