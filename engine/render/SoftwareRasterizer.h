#pragma once
// Our own rasteriser for the software targets (the headless screen and
// render textures): textured, tinted triangles, axis-aligned quads and lines
// into an RGBA8 buffer, with the blends the backend supports. SDL's software
// renderer is far too slow for a busy frame.
//
// Rules: pixel centres are sampled; the top-left fill convention keeps the
// shared edge of two triangles from being drawn twice; texture coordinates
// are interpolated affinely; bilinear sampling unless the picture asks for
// nearest; clamp unless repeat.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng::raster {

// RGBA8 pixels in memory byte order, rows top first, `width` per row.
struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

// A picture to sample: RGBA8 rows as stored (v = 0 at the first row). The
// data must stay alive and unchanged until the list is executed.
struct Image {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    bool repeatU = false, repeatV = false;
    bool nearest = false;
};

// s = texel x vertex colour, d = the target pixel, all in 0..1.
enum class Blend : uint8_t {
    Normal,    // rgb = s*sa + d*(1-sa), a = sa + da*(1-sa)
    Additive,  // rgb = d + s*sa, a = da
    Modulate,  // rgb = s*d, a = da
    Multiply,  // rgb = s*d + d*(1-sa), a = da
    Replace,   // rgba = s
    DstAlpha,  // rgba = s*da
};

// A vertex in target pixels (y down; pixel (x, y) covers [x, x+1) x [y, y+1))
// with normalised texture coordinates and the colour tinting the texel.
struct Vert {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// Drawing operations recorded in order, then replayed onto a canvas in
// horizontal bands (on several threads for big canvases); every pixel sees
// the operations in order, so the result is the same as drawing one by one.
class DrawList {
public:
    // Drops the operations (the clip stays).
    void clear();
    bool empty() const { return _ops.empty(); }

    // Every pixel set to the colour.
    void addFill(const Color4B& color);
    // Triangles given by `indexCount` vertex indices (3 per triangle) into
    // `verts`; `image` null draws the vertex colours. Pairs of triangles that
    // make an axis-aligned rectangle are drawn by a faster path that covers
    // the same pixels.
    void addTriangles(const Image* image, const Vert* verts, size_t vertCount, const int* indices, size_t indexCount,
                      Blend blend);
    // A one-pixel line, both ends included.
    void addLine(float x0, float y0, float x1, float y1, const Color4B& color, Blend blend);

    // Operations added from now on touch only the pixels [x0, x1) x [y0, y1)
    // (a scissor rectangle); clearClip lifts it. Fills are clipped too.
    void setClip(int x0, int y0, int x1, int y1);
    void clearClip();

    // Draws the list onto the canvas and empties it. `bandRows` > 0 forces
    // the band height (the result does not depend on it).
    void execute(const Canvas& canvas, int bandRows = 0);

    // A scissor rectangle in pixels, [x0, x1) x [y0, y1).
    struct Clip {
        int x0 = 0, y0 = 0, x1 = INT_MAX, y1 = INT_MAX;
    };

    struct Op {
        enum Kind : uint8_t { Fill, Triangle, Rect, Line };
        Kind kind = Fill;
        Blend blend = Blend::Normal;
        bool textured = false;
        Image image;
        // Into the vertex pool: 3 for a triangle; top-left and bottom-right
        // corners of a rectangle (one colour); the ends of a line.
        uint32_t vert = 0;
        Color4B color;  // fill
        Clip clip;
    };

private:
    void addRect(const Image* image, const Vert& tl, const Vert& br, Blend blend);

    std::vector<Op> _ops;
    std::vector<Vert> _verts;  // 3 per triangle op
    Clip _clip;                // given to each operation added
};

// The vectorised pixel loops (SSE2 on x86-64; on by default) or the scalar
// ones alone. Both give the same pixels; the scalar path is the reference.
// Applies to lists executed from then on.
void setVectorKernels(bool on);
bool vectorKernels();

// Threads used for big canvases (1 = draw on the calling thread only).
// Defaults to the machine's cores (at most 8); ZB_RENDER_THREADS overrides.
int workerThreads();

}  // namespace eng::raster
