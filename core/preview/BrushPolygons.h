#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// The polygons of a written T3D brush, read back for a picture of what an
// importer gets: each polygon's Vertex lines and its Texture name. Origin,
// Normal, texture axes, flags and links are not kept.
namespace preview {

struct Point3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

struct BrushPolygon {
    std::uint32_t firstVertex = 0;  // into BrushPolygons::vertices
    std::uint32_t vertexCount = 0;  // 3 or more
    std::uint32_t texture = 0;      // into BrushPolygons::textures; 0 is "no texture"
};

struct BrushPolygons {
    std::vector<Point3> vertices;
    std::vector<BrushPolygon> polygons;
    std::vector<std::string> textures{std::string()};  // distinct names, "" first
    int skippedPolygons = 0;                           // fewer than three vertices with finite coordinates
};

enum class ReadResult {
    Ok,
    CannotOpen,   // the file cannot be opened or read
    NotABrush,    // no "Begin Brush" line before the polygons
    OutOfMemory,  // the polygons do not fit into memory
    Stopped,      // stop was requested before the read ended
};

// Reads the polygons of the text of one brush. A polygon whose Vertex lines
// give fewer than three finite points is skipped and counted. A request on
// stop ends the read soon. On failure brush is left empty. Never throws.
ReadResult readBrushPolygons(std::string_view text, BrushPolygons& brush, std::stop_token stop = {});

// Reads the regular file at path; anything else (a folder, a pipe that a
// conversion wrote into) cannot be opened. On failure brush is left empty.
// Never throws.
ReadResult readBrushPolygonsFile(const std::string& path, BrushPolygons& brush, std::stop_token stop = {});

}  // namespace Preview
