#pragma once
// A textured triangle strip queued as one draw command: positions and
// texture coordinates as flat float pairs, drawn from vertex `first` for
// `count` vertices, in white, under the node's transform. The hill terrain
// draws its ground and grass this way.
#include "engine/render/Renderer.h"

namespace eng {

struct TexturedStrip {
    Texture2D* texture = nullptr;
    const float* positions = nullptr;   // x, y per vertex, node space
    const float* texcoords = nullptr;   // u, v per vertex (v = 0 at the top row)
    int vertexTotal = 0;                // vertices in the arrays
    int first = 0;
    int count = 0;
};

// The command for a strip (first/count clamped to the arrays). Its vertices
// are the drawn ones only, in world space; `first` and `count` keep the
// values asked for so tests can read them.
RenderCommand makeTexturedStripCommand(const Node* node, const TexturedStrip& strip, const AffineTransform& transform);
void queueTexturedStrip(Renderer& renderer, const Node* node, const TexturedStrip& strip,
                        const AffineTransform& transform);

}  // namespace eng
