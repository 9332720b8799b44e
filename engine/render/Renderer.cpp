#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

void Renderer::addCommand(RenderCommand command) {
    if (command.node && command.globalZ == 0) command.globalZ = command.node->getGlobalZOrder();
    _commands.push_back(std::move(command));
}

void Renderer::sortByGlobalZ() {
    // Nearly always all zero: skip the sort then.
    bool any = std::any_of(_commands.begin(), _commands.end(), [](const RenderCommand& c) { return c.globalZ != 0; });
    if (!any) return;
    std::stable_sort(_commands.begin(), _commands.end(),
                     [](const RenderCommand& a, const RenderCommand& b) { return a.globalZ < b.globalZ; });
}

RenderCommand Renderer::makeCommand(CommandKind kind, const Node* node, Texture2D* texture, const BlendFunc& blend,
                                    const AffineTransform& transform) {
    RenderCommand cmd;
    cmd.kind = kind;
    cmd.node = node;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.transform = transform;
    cmd.globalZ = node ? node->getGlobalZOrder() : 0;
    return cmd;
}

RenderCommand Renderer::makeQuad(const Node* node, Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4],
                                 const Color4B& color, const BlendFunc& blend) {
    RenderCommand cmd = makeCommand(CommandKind::Triangles, node, texture, blend);
    cmd.color = color;
    cmd.vertices.resize(4);
    for (int i = 0; i < 4; ++i) cmd.vertices[size_t(i)] = Vertex{corners[i], color, uv[i]};
    // bottom-left, bottom-right, top-left, top-right -> two triangles
    cmd.indices = {0, 1, 2, 2, 1, 3};
    return cmd;
}

}  // namespace eng
