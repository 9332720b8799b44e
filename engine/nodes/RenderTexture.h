#pragma once
// Drawing nodes into a texture. Between begin() and end() nodes are visited
// into a capture of their own (visitNode, or visitIntoCurrentTarget); the
// capture is rasterised when the director next renders (renderNow, or the
// frame's draw at the latest). The texture's rows are stored bottom-up, so a
// sprite showing it is flipped vertically; getSprite() comes flipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class PixelFormat { DEFAULT, RGBA8888, RGB888, RGB565, RGBA4444, A8 };
    enum class ImageFormat { JPEG, PNG };
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    RenderTexture();
    ~RenderTexture() override;

    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, PixelFormat format, unsigned depthStencilFormat = 0);
    bool initWithWidthAndHeight(int width, int height, PixelFormat format, unsigned depthStencilFormat = 0);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Records `node` and its subtree now, with the transforms and colours it
    // has at this moment; the node's own position counts from the texture's
    // lower-left corner (its parent is not applied).
    void visitNode(Node* node);
    void end();
    // Clears the texture (at the next render) outside begin/end.
    void clear(float r, float g, float b, float a);
    bool isCapturing() const { return _capturing; }

    // Keep the window's projection: the window maps onto the texture.
    void setKeepMatrix(bool keep) { _keepMatrix = keep; }
    bool isKeepMatrix() const { return _keepMatrix; }
    // World q is drawn at (q - rtBegin) * fullViewport.size / fullRect.size.
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

    // Both retained; the sprite shows the texture.
    Texture2D* getTexture() const { return _texture; }
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    // Writes the texture, upright, into the writable folder (replacing) once
    // the pending captures are rasterised, then calls back with the full path.
    // The render texture and the callback are kept until then.
    bool saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA = true,
                    SaveCallback callback = nullptr);
    // Format from the extension (".jpg"/".jpeg" JPEG, else PNG).
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);

    // The commands of the last finished capture (tests).
    const std::vector<RenderCommand>& getLastCapture() const { return _lastCapture; }
    // The render texture between begin() and end(), or null.
    static RenderTexture* getCurrentTarget();

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    AffineTransform captureTransform() const;
    void queueRaster(std::vector<RenderCommand> commands, bool clear, const Color4F& clearColor);

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    int _width = 0, _height = 0;
    PixelFormat _format = PixelFormat::DEFAULT;
    bool _keepMatrix = false;
    bool _virtualViewport = false;
    Vec2 _rtBegin;
    Rect _fullRect, _fullViewport;
    bool _capturing = false;
    bool _clearOnBegin = false;
    Color4F _clearColor{0, 0, 0, 0};
    std::unique_ptr<Renderer> _capture;
    std::vector<RenderCommand> _lastCapture;
};

// Visits `node` into the render texture being captured (between begin() and
// end()); logs and does nothing when there is none.
void visitIntoCurrentTarget(Node* node);

}  // namespace eng
