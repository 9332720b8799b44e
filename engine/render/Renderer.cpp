/*
 * Keeps one list of draw commands, recycles the vertex and index storage of its commands, and
 * reorders the list by global z. Commands enter through addCommand or addQuad, and clear empties
 * the list while moving usable buffers into the spare pools that addQuad takes from. makeCommand
 * and makeQuad build standalone commands and touch none of that state.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

void Renderer::addCommand(RenderCommand command) { _commands.push_back(std::move(command)); }

void Renderer::clear() {
    for (RenderCommand& c : _commands) {
        // Only buffers that already hold a quad's 4 vertices or 6 indices are kept, so the resize
        // and assign in addQuad need no allocation. Clearing a vector drops its elements but not
        // its capacity.
        if (c.vertices.capacity() >= 4) {
            c.vertices.clear();
            _spareVertices.push_back(std::move(c.vertices));
        }
        if (c.indices.capacity() >= 6) {
            c.indices.clear();
            _spareIndices.push_back(std::move(c.indices));
        }
    }
    _commands.clear();
}

RenderCommand& Renderer::addQuad(Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4], const Color4B& color,
                                 const BlendFunc& blend) {
    RenderCommand& cmd = _commands.emplace_back();
    cmd.kind = CommandKind::Triangles;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.color = color;
    if (!_spareVertices.empty()) {
        cmd.vertices = std::move(_spareVertices.back());
        _spareVertices.pop_back();
    }
    if (!_spareIndices.empty()) {
        cmd.indices = std::move(_spareIndices.back());
        _spareIndices.pop_back();
    }
    cmd.vertices.resize(4);
    for (int i = 0; i < 4; ++i) cmd.vertices[size_t(i)] = Vertex{corners[i], color, uv[i]};
    // bottom-left, bottom-right, top-left, top-right -> two triangles
    cmd.indices.assign({0, 1, 2, 2, 1, 3});
    // The reference points into _commands: the next command added may reallocate the vector and
    // leave it dangling, so finish with it first.
    return cmd;
}

namespace {

// Index of the ClipEnd matching the ClipBegin at `begin`, or `end` if none.
size_t matchingClipEnd(const std::vector<RenderCommand>& cmds, size_t begin, size_t end) {
    // Begin, Begin, End, End takes depth through 1, 2, 1, 0, so the outer begin is paired with the
    // last end.
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        if (cmds[i].kind == CommandKind::ClipBegin) ++depth;
        else if (cmds[i].kind == CommandKind::ClipEnd && --depth == 0) return i;
    }
    return end;
}

// Moves [begin, end) of `in` into `out` ordered by global z; a clip range is
// one piece whose inside is ordered the same way.
void sortRange(std::vector<RenderCommand>& in, size_t begin, size_t end, std::vector<RenderCommand>& out) {
    struct Piece {
        float z;
        size_t first, close;  // close: the ClipEnd, or `end` when the clip is not closed
        bool clip;
    };
    std::vector<Piece> pieces;
    for (size_t i = begin; i < end;) {
        if (in[i].kind == CommandKind::ClipBegin) {
            size_t close = matchingClipEnd(in, i, end);
            pieces.push_back(Piece{in[i].globalZ, i, close, true});
            i = close < end ? close + 1 : end;
        } else {
            pieces.push_back(Piece{in[i].globalZ, i, i, false});
            ++i;
        }
    }
    // Stability keeps visit order for equal z: A(0), B(5), C(0) becomes A, C, B.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.z < b.z; });
    for (const Piece& p : pieces) {
        out.push_back(std::move(in[p.first]));
        if (!p.clip) continue;
        // The recursion covers only what lies between the markers, so nothing leaves its clip. For
        // an unclosed clip, close equals end: the rest of the range is sorted inside it and no
        // ClipEnd is emitted.
        sortRange(in, p.first + 1, p.close, out);
        if (p.close < end) out.push_back(std::move(in[p.close]));
    }
}

}  // namespace

void Renderer::sortByGlobalZ() {
    // Nearly always all zero: skip the sort then.
    bool any = std::any_of(_commands.begin(), _commands.end(), [](const RenderCommand& c) { return c.globalZ != 0; });
    // An untouched list keeps its visit order, which is what a stable sort of equal keys would
    // give.
    if (!any) return;
    std::vector<RenderCommand> sorted;
    sorted.reserve(_commands.size());
    sortRange(_commands, 0, _commands.size(), sorted);
    _commands = std::move(sorted);
}

RenderCommand Renderer::makeCommand(CommandKind kind, Texture2D* texture, const BlendFunc& blend,
                                    const AffineTransform& transform) {
    RenderCommand cmd;
    cmd.kind = kind;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.transform = transform;
    return cmd;
}

RenderCommand Renderer::makeQuad(Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4], const Color4B& color,
                                 const BlendFunc& blend) {
    RenderCommand cmd = makeCommand(CommandKind::Triangles, texture, blend);
    cmd.color = color;
    cmd.vertices.resize(4);
    for (int i = 0; i < 4; ++i) cmd.vertices[size_t(i)] = Vertex{corners[i], color, uv[i]};
    // bottom-left, bottom-right, top-left, top-right -> two triangles
    cmd.indices = {0, 1, 2, 2, 1, 3};
    return cmd;
}

}  // namespace eng
