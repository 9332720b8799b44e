/*
 * Records nodes into a private renderer and turns the recording into texture pixels through jobs
 * queued on the director. begin() puts the object on a shared stack of targets, visitNode() adds
 * commands, and end() sorts them, keeps a copy and queues the raster job. Clearing and saving go
 * through the same queue, so none of them touches pixels at the moment of the call. Each job holds
 * references to the objects it needs, so they survive until it runs or is dropped.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/Texture2D.h"

namespace eng {

namespace {

// A stack lets captures nest: after A.begin() and B.begin() the current target is B, and after
// B.end() it is A again. The entries are not retained, which is why the destructor has to remove
// its own.
std::vector<RenderTexture*>& targetStack() {
    static std::vector<RenderTexture*> stack;
    return stack;
}

// Holds references for a queued job; dropped with the job, run or not.
struct Keep {
    std::vector<Ref*> refs;
    void add(Ref* r) {
        if (!r) return;
        r->retain();
        refs.push_back(r);
    }
    // Pairs one release with each retain made in add(). Copying a Keep would release the same
    // objects twice, so it is passed around only through a shared_ptr.
    ~Keep() {
        for (Ref* r : refs) r->release();
    }
};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    auto& stack = targetStack();
    // An object destroyed in the middle of a capture would otherwise leave a dangling pointer for
    // getCurrentTarget() to return.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    safeRelease(_sprite);
    safeRelease(_texture);
}

RenderTexture* RenderTexture::create(int width, int height) { return create(width, height, PixelFormat::DEFAULT); }

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, unsigned depthStencilFormat) {
    auto* rt = new RenderTexture();
    if (rt->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format, unsigned) {
    if (!Node::init()) return false;
    // A negative side is logged and becomes 0, and creation goes on: -5x10 gives a 0x10 texture
    // with an empty buffer, not a failure.
    if (width < 0 || height < 0) {
        log("RenderTexture: bad size %dx%d", width, height);
        width = std::max(0, width);
        height = std::max(0, height);
    }
    _width = width;
    _height = height;
    _format = format;
    _anchorPoint = Vec2(0.5f, 0.5f);
    auto* tex = new Texture2D();
    // Four zero bytes per pixel, so the texture starts transparent; 64x32 needs 8192 bytes.
    // Casting the width first makes the whole product size_t, where int arithmetic could overflow
    // for large sizes.
    tex->initWithRGBA("render-texture", width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0), true);
    _texture = tex;
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (sprite) sprite->setFlippedY(true);
    setSprite(sprite);
    _capture = std::make_unique<Renderer>();
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last reference to it.
    safeRetain(sprite);
    safeRelease(_sprite);
    _sprite = sprite;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    _virtualViewport = true;
    _rtBegin = rtBegin;
    _fullRect = fullRect;
    _fullViewport = fullViewport;
}

RenderTexture* RenderTexture::getCurrentTarget() {
    auto& stack = targetStack();
    return stack.empty() ? nullptr : stack.back();
}

// A virtual viewport takes precedence over the keep-matrix setting. With rtBegin.x 50, a full rect
// 200 wide and a viewport 400 wide, x = 100 lands at (100 - 50) * 2 = 100. With keep-matrix alone,
// a 512 wide texture and a 1024 wide window give a scale of 0.5. A zero divisor falls back to a
// scale of 1.
AffineTransform RenderTexture::captureTransform() const {
    if (_virtualViewport) {
        float sx = _fullRect.size.width != 0 ? _fullViewport.size.width / _fullRect.size.width : 1;
        float sy = _fullRect.size.height != 0 ? _fullViewport.size.height / _fullRect.size.height : 1;
        return AffineTransform::scale(sx, sy) * AffineTransform::translation(-_rtBegin.x, -_rtBegin.y);
    }
    if (_keepMatrix) {
        Size win = Director::getInstance()->getWinSize();
        float sx = win.width > 0 ? float(_width) / win.width : 1;
        float sy = win.height > 0 ? float(_height) / win.height : 1;
        return AffineTransform::scale(sx, sy);
    }
    return AffineTransform::IDENTITY;
}

void RenderTexture::begin() {
    if (_capturing) {
        log("RenderTexture::begin called twice; the capture goes on");
        return;
    }
    _capturing = true;
    _clearOnBegin = false;
    _capture->clear();
    targetStack().push_back(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Must follow begin(), which resets this flag to false.
    _clearOnBegin = true;
    _clearColor = Color4F(r, g, b, a);
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!_capturing) {
        log("RenderTexture::visitNode outside begin/end ignored");
        return;
    }
    // The transform is worked out anew for each node, so a changed viewport or keep-matrix setting
    // affects only nodes visited afterwards.
    node->visit(*_capture, captureTransform());
}

void RenderTexture::end() {
    if (!_capturing) {
        log("RenderTexture::end without begin ignored");
        return;
    }
    _capturing = false;
    auto& stack = targetStack();
    // Removes this object wherever it sits in the stack, so nested captures may end in any order.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    _capture->sortByGlobalZ();
    // Copied before the capture renderer is cleared; queueRaster() then takes its own copy by
    // value, so the next capture cannot alter a job that is still waiting.
    _lastCapture = _capture->getCommands();
    _capture->clear();
    queueRaster(_lastCapture, _clearOnBegin, _clearColor);
}

void RenderTexture::clear(float r, float g, float b, float a) { queueRaster({}, true, Color4F(r, g, b, a)); }

void RenderTexture::queueRaster(std::vector<RenderCommand> commands, bool clear, const Color4F& clearColor) {
    auto keep = std::make_shared<Keep>();
    keep->add(this);
    keep->add(_texture);
    // Pictures of the captured nodes must outlive the wait.
    for (const RenderCommand& c : commands) keep->add(c.texture);
    // Shared pointers keep copies of the job cheap: they share one command list and one set of
    // references.
    auto cmds = std::make_shared<std::vector<RenderCommand>>(std::move(commands));
    Texture2D* target = _texture;
    Director::getInstance()->queueRender([keep, cmds, target, clear, clearColor]() {
        Director::getInstance()->getRenderBackend()->drawToTexture(target, *cmds, clear, clearColor);
    });
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    std::string l = lower(fileName);
    // The length checks guard the subtraction. For "a.b", size() - 4 would wrap to npos, the same
    // value rfind returns when nothing is found, and the name would pass as JPEG. "shot.JPG" is
    // lowered first, then found at 4 == 8 - 4.
    bool jpeg = l.size() >= 4 && (l.rfind(".jpg") == l.size() - 4 || (l.size() >= 5 && l.rfind(".jpeg") == l.size() - 5));
    return saveToFile(fileName, jpeg ? ImageFormat::JPEG : ImageFormat::PNG, isRGBA, std::move(callback));
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA, SaveCallback callback) {
    // Any ".." is refused, even inside a plain name such as "a..b.png". Absolute paths are used as
    // given; other names are appended to the writable path.
    if (fileName.empty() || fileName.find("..") != std::string::npos) {
        log("RenderTexture::saveToFile: refused file name \"%s\"", fileName.c_str());
        return false;
    }
    std::string fullPath = FileUtils::isAbsolutePath(fileName) ? fileName
                                                               : FileUtils::getInstance().getWritablePath() + fileName;
    auto keep = std::make_shared<Keep>();
    keep->add(this);
    RenderTexture* self = this;
    // Pixels are read when the job runs, so true from this method means only that the save was
    // queued. A failed write is logged and the callback is not called.
    Director::getInstance()->queueRender([keep, self, fullPath, format, isRGBA, callback]() {
        Texture2D* tex = self->getTexture();
        int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
        const auto& px = tex->getPixels();
        std::vector<uint8_t> upright(size_t(w) * h * 4, 0);
        // If the texture holds fewer bytes than its size calls for, the copy is skipped and the
        // image stays all zeros.
        if (px.size() >= upright.size()) {
            for (int y = 0; y < h; ++y) {
                // With h = 4 and bottom-up rows, output row 0 reads source row 3 and row 3 reads
                // row 0.
                int src = tex->isBottomUp() ? h - 1 - y : y;
                std::memcpy(&upright[size_t(y) * w * 4], &px[size_t(src) * w * 4], size_t(w) * 4);
            }
        }
        // Without alpha the image still has four channels; bytes 3, 7, 11 and so on are set to 255
        // and the colours stay unchanged.
        if (!isRGBA)
            for (size_t i = 3; i < upright.size(); i += 4) upright[i] = 255;
        bool ok = saveRGBAImage(fullPath, w, h, upright,
                                format == ImageFormat::JPEG ? ImageFileFormat::JPEG : ImageFileFormat::PNG);
        if (!ok) {
            log("RenderTexture: cannot save %s", fullPath.c_str());
            return;
        }
        if (callback) callback(self, fullPath);
    });
    return true;
}

// setSprite() does not make the sprite a child, so it is visited by hand after the node's
// children, with this node's transform applied.
void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    Node::visit(renderer, parentTransform);
    // The picture sits centred on the node, like a sprite child at its origin.
    if (_sprite) _sprite->visit(renderer, parentTransform * getNodeToParentTransform());
}

// Only the innermost capture receives the node; an outer one that is still open records nothing.
void visitIntoCurrentTarget(Node* node) {
    RenderTexture* rt = RenderTexture::getCurrentTarget();
    if (!rt) {
        log("visitIntoCurrentTarget: no render texture is capturing");
        return;
    }
    rt->visitNode(node);
}

}  // namespace eng
