#pragma once
// A visit of the scene produces a list of draw commands in drawing order. The
// backend (software or window) turns them into pixels; tests read the list.
// Commands hold their node and picture without a reference: a list is drawn
// in the frame it was made in (render-texture captures keep theirs alive).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Node;
class Texture2D;

struct Vertex {
    Vec2 pos;         // design space (or render-target space), y up
    Color4B color;    // tint times displayed opacity
    Tex2F tex;        // normalised texture coordinates, v = 0 at the top row
};

enum class CommandKind {
    Triangles,      // vertices + indices (quads are two triangles)
    TriangleStrip,  // vertices drawn as a strip from `first`, `count` of them
    Lines,          // vertices in pairs, untextured
    Text,           // a label: text, font, size, alignment, box; drawn by the backend
    Custom,         // a callback run by the backend at this point of the list
    ClipBegin,      // later commands draw only inside clipRect (nested clips intersect)
    ClipEnd,        // back to the clip before the matching ClipBegin
};

struct TextInfo {
    std::string text;
    std::string fontFile;     // as asked for; the backend falls back to the system font
    float fontSize = 12;
    int hAlign = 0;           // 0 left, 1 centre, 2 right
    int vAlign = 0;           // 0 top, 1 centre, 2 bottom
    Size box;                 // the label's content size
    bool bitmapFont = false;
};

struct RenderCommand {
    CommandKind kind = CommandKind::Triangles;
    const Node* node = nullptr;     // who drew it (not retained)
    Texture2D* texture = nullptr;   // null: flat colour
    BlendFunc blend;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    int first = 0, count = 0;       // TriangleStrip
    float globalZ = 0;              // sort key; Node::makeCommand puts the node's
    AffineTransform transform;      // the node's transform at visit time
    Color4B color;                  // Text / Lines colour
    TextInfo text;
    std::function<void()> custom;   // Custom: run by the backend at its place in the list
    Rect clipRect;                  // ClipBegin: design (or render-target) space, y up
};

class Renderer {
public:
    void addCommand(RenderCommand command);
    // makeQuad appended in place; its vertex and index storage comes from
    // commands cleared before, so a steady frame allocates nothing here.
    RenderCommand& addQuad(Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4], const Color4B& color,
                           const BlendFunc& blend);
    const std::vector<RenderCommand>& getCommands() const { return _commands; }
    void clear();
    // Orders commands by global z (stable) before drawing. A ClipBegin ..
    // ClipEnd range moves as one piece, at its ClipBegin's z; the commands
    // inside are ordered among themselves.
    void sortByGlobalZ();

    // An empty command: kind, picture, blend and transform filled in (no
    // node, global z 0). Nodes use Node::makeCommand, which adds both.
    static RenderCommand makeCommand(CommandKind kind, Texture2D* texture, const BlendFunc& blend,
                                     const AffineTransform& transform = AffineTransform::IDENTITY);
    // A textured (or flat) quad from four corners in order bottom-left,
    // bottom-right, top-left, top-right.
    static RenderCommand makeQuad(Texture2D* texture, const Vec2 corners[4], const Tex2F uv[4], const Color4B& color,
                                  const BlendFunc& blend);

private:
    std::vector<RenderCommand> _commands;
    std::vector<std::vector<Vertex>> _spareVertices;
    std::vector<std::vector<uint16_t>> _spareIndices;
};

// What turns a command list into pixels: SoftwareRenderBackend (our
// rasteriser, off-screen) or WindowRenderBackend (SDL's renderer, a window).
// The director draws through NullRenderBackend until a host installs one.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws a frame's commands onto the screen surface (cleared first).
    virtual void drawFrame(const std::vector<RenderCommand>& commands) = 0;
    // Draws commands into a texture's pixels (render-to-texture), optionally
    // clearing it first to the given colour.
    virtual void drawToTexture(Texture2D* target, const std::vector<RenderCommand>& commands,
                               bool clear, const Color4F& clearColor) = 0;
    // The last frame as RGBA rows, top row first. False when there are no pixels.
    virtual bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    // Shows the last frame (windows only).
    virtual void present() {}

    // The design space (y up) that drawFrame stretches onto the target, x and
    // y scaled independently. The director hands over its own before each
    // frame; until a size is given (both sides > 0), 1024 x 768.
    void setDesignSize(const Size& size) { _designSize = size; }
    Size getDesignSize() const {
        return _designSize.width > 0 && _designSize.height > 0 ? _designSize : Size(1024, 768);
    }

private:
    Size _designSize;
};

class NullRenderBackend : public RenderBackend {
public:
    void drawFrame(const std::vector<RenderCommand>&) override {}
    void drawToTexture(Texture2D*, const std::vector<RenderCommand>&, bool, const Color4F&) override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override { return false; }
};

}  // namespace eng
