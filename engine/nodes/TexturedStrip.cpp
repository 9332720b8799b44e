/*
 * Turns a textured strip into a draw command by copying just the vertices to be drawn, already
 * transformed, so the command does not point back into the strip's arrays.
 */
#include "engine/nodes/TexturedStrip.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

RenderCommand makeTexturedStripCommand(const Node* node, const TexturedStrip& strip, const AffineTransform& transform) {
    RenderCommand cmd;
    cmd.kind = CommandKind::TriangleStrip;
    cmd.node = node;
    cmd.texture = strip.texture;
    cmd.transform = transform;
    cmd.globalZ = node ? node->getGlobalZOrder() : 0;
    cmd.color = Color4B::WHITE;
    cmd.first = strip.first;
    cmd.count = strip.count;
    // Without arrays the command still goes out with its texture and the requested range, but with
    // no vertices.
    if (!strip.positions || !strip.texcoords || strip.vertexTotal <= 0) return cmd;
    int first = std::clamp(strip.first, 0, strip.vertexTotal);
    // With 10 vertices, first 8 and count 5 give last 10, so 2 are copied; a negative count copies
    // none.
    int last = std::clamp(strip.first + std::max(0, strip.count), first, strip.vertexTotal);
    cmd.vertices.reserve(size_t(last - first));
    for (int i = first; i < last; ++i) {
        Vec2 p(strip.positions[2 * i], strip.positions[2 * i + 1]);
        Tex2F uv{strip.texcoords[2 * i], strip.texcoords[2 * i + 1]};
        cmd.vertices.push_back(Vertex{transform.apply(p), Color4B::WHITE, uv});
    }
    return cmd;
}

void queueTexturedStrip(Renderer& renderer, const Node* node, const TexturedStrip& strip,
                        const AffineTransform& transform) {
    renderer.addCommand(makeTexturedStripCommand(node, strip, transform));
}

}  // namespace eng
