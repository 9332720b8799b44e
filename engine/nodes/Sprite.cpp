/*
 * Shows one picture, or part of one, as a textured quad. The factories allocate, run one init
 * method and autorelease, so a caller that wants to keep the sprite must retain it or add it to a
 * parent that does. Setters settle the retained sprite frame and the recorded name themselves,
 * then hand texture, rect, rotation, trim offset and untrimmed size to setPicture, which keeps
 * those values in step. draw reads that state through getQuad and computes the quad anew on each
 * call, so no cached geometry has to be invalidated.
 */
#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {
TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

// A null texture gives a zero rect, so the sprite gets content size 0.
Rect fullRect(const Texture2D* t) {
    return t ? Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())) : Rect::ZERO;
}

// Args are spelled out by the callers: that picks the right init overload and keeps reference
// parameters as references instead of copies. Default arguments do not apply through a member
// pointer, so rotated must be passed.
template <class... Args>
Sprite* make(bool (Sprite::*init)(Args...), Args... args) {
    auto* s = new Sprite();
    (s->*init)(args...);  // every init leaves a usable sprite
    s->autorelease();
    return s;
}
}  // namespace

Sprite::Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    // A sprite's opacity does not dim its children.
    _cascadeOpacity = false;
}

// The sprite holds its own reference to the texture besides the one inside the frame, so each is
// released separately.
Sprite::~Sprite() {
    safeRelease(_spriteFrame);
    safeRelease(_texture);
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& filename) {
    return make<const std::string&>(&Sprite::initWithFile, filename);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make<const std::string&, const Rect&>(&Sprite::initWithFile, filename, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make<Texture2D*>(&Sprite::initWithTexture, texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make<Texture2D*, const Rect&, bool>(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make<SpriteFrame*>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make<const std::string&>(&Sprite::initWithSpriteFrameName, frameName);
}

bool Sprite::init() {
    Node::init();
    return true;
}

// init() is virtual, so an override in a subclass runs here before there is any picture.
bool Sprite::initWithFile(const std::string& filename) {
    init();
    setTexture(filename);
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    init();
    _fileName = filename;
    // Only the texture is swapped here; rect and content size are stale until setTextureRect
    // follows.
    setTextureOnly(textureCache() ? textureCache()->addImage(filename) : nullptr);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    if (!texture) log("Sprite: created with no texture");
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    init();
    if (!texture) log("Sprite: created with no texture");
    _fileName = texture ? texture->getName() : std::string();
    setTextureOnly(texture);
    // rect.size is the unrotated size, so it also serves as the untrimmed size of a picture
    // without trimming.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (!frame) log("Sprite: created with no sprite frame");
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    init();
    setSpriteFrame(frameName);
    return true;
}

void Sprite::setTextureOnly(Texture2D* texture) {
    if (texture == _texture) return;
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

// Leaves _spriteFrame and _fileName alone; callers must update both, or getSpriteFrame and
// getFileName would describe the previous picture.
void Sprite::setPicture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                        const Size& original) {
    setTextureOnly(texture);
    _rect = rect;
    _rectRotated = rotated;
    _offset = offset;
    setContentSize(original);
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* tex = textureCache() ? textureCache()->addImage(filename) : nullptr;
    setTexture(tex);
    // Must come after setTexture, which records the texture's own name instead of the requested
    // one.
    _fileName = filename;
}

void Sprite::setTexture(Texture2D* texture) {
    // A plain texture replaces whatever the frame described, so the frame reference is given up.
    safeRelease(_spriteFrame);
    _fileName = texture ? texture->getName() : std::string();
    Rect r = fullRect(texture);
    setPicture(texture, r, false, Vec2::ZERO, r.size);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Keeps the texture and the recorded name but resets the trim offset to zero, which centres the
// rect in untrimmedSize.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    safeRelease(_spriteFrame);
    setPicture(_texture, rect, rotated, Vec2::ZERO, untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        safeRelease(_spriteFrame);
        _fileName.clear();
        setPicture(nullptr, Rect::ZERO, false, Vec2::ZERO, Size::ZERO);
        return;
    }
    // Retained before the old frame is released, so setting the frame already held cannot destroy
    // it in between.
    frame->retain();
    safeRelease(_spriteFrame);
    _spriteFrame = frame;
    // The first non-empty name wins: frame name, then picture file name, then the texture's name.
    _fileName = !frame->getName().empty() ? frame->getName()
              : !frame->getTextureFileName().empty() ? frame->getTextureFileName()
              : frame->getTexture() ? frame->getTexture()->getName() : std::string();
    setPicture(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
               frame->getOriginalSize());
}

// Uses the whole placeholder texture as the picture. Without a texture cache the sprite ends up
// with size 0 and draws nothing, but still remembers the frame name.
void Sprite::setFramePlaceholder(const std::string& frameName) {
    safeRelease(_spriteFrame);
    Texture2D* tex = textureCache() ? textureCache()->addPlaceholder(frameName) : nullptr;
    Rect r = fullRect(tex);
    setPicture(tex, r, false, Vec2::ZERO, r.size);
    _fileName = frameName;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // The cache logs a missing name once.
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame) {
        setSpriteFrame(frame);
        _fileName = frameName;  // as asked, even for an alias
    } else {
        setFramePlaceholder(frameName);
    }
}

// A frame built here is autoreleased and not stored, so repeated calls return different objects;
// compare with isFrameDisplayed rather than by pointer. Its original size is the current content
// size.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (_spriteFrame) return _spriteFrame;
    auto* f = SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _offset, _contentSize);
    f->setName(_fileName);
    return f;
}

// Compares by value, so a different frame object with the same texture, rect, rotation and offset
// counts as displayed. Names and untrimmed size are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _offset;
}

bool Sprite::getQuad(Vec2 corners[4], Tex2F uv[4]) const {
    if (!_texture) return false;
    // Trimmed pictures sit inside the untrimmed box at their offset.
    float w = _rect.size.width, h = _rect.size.height;
    // The offset runs from centre to centre. A 60x40 picture in a 100x80 box with offset (5, -10)
    // gets x1 = 5 + 20 = 25 and y1 = -10 + 20 = 10, so it spans 25..85 by 10..50.
    float x1 = _offset.x + (_contentSize.width - w) / 2, y1 = _offset.y + (_contentSize.height - h) / 2;
    float x2 = x1 + w, y2 = y1 + h;
    // Mirrors the position inside the untrimmed box, keeping x1 < x2: 25..85 in a box 100 wide
    // becomes 15..75. The picture itself is mirrored by the coordinate swaps at the end.
    if (_flippedX) { float a = _contentSize.width - x2, b = _contentSize.width - x1; x1 = a; x2 = b; }
    if (_flippedY) { float a = _contentSize.height - y2, b = _contentSize.height - y1; y1 = a; y2 = b; }
    corners[0] = {x1, y1};
    corners[1] = {x2, y1};
    corners[2] = {x1, y2};
    corners[3] = {x2, y2};

    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    // Keeps the divisions below defined for a texture that reports no size.
    if (tw <= 0) tw = 1;
    if (th <= 0) th = 1;
    // Rotated frames are stored turned 90° clockwise in the sheet.
    float sw = _rectRotated ? h : w, sh = _rectRotated ? w : h;
    float left = _rect.origin.x / tw, right = (_rect.origin.x + sw) / tw;
    float top = _rect.origin.y / th, bottom = (_rect.origin.y + sh) / th;
    // Turned clockwise, the upright bottom-left corner lies at the top-left of the sheet area and
    // the upright top-left at its top-right. v grows downwards, which is why the unrotated case
    // gives the bottom corners the larger v.
    if (_rectRotated) {
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    } else {
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {left, top};
        uv[3] = {right, top};
    }
    if (_flippedX) { std::swap(uv[0], uv[1]); std::swap(uv[2], uv[3]); }
    if (_flippedY) { std::swap(uv[0], uv[2]); std::swap(uv[1], uv[3]); }
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    Vec2 local[4];
    Tex2F uv[4];
    if (!getQuad(local, uv)) return;
    Vec2 world[4];
    // Corners are transformed here, so the quad is passed on with its final positions; transform
    // goes along as well.
    for (int i = 0; i < 4; ++i) world[i] = transform.apply(local[i]);
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    addQuad(renderer, _texture, world, uv, color, _blendFunc, transform);
}

std::string Sprite::getDescriptionExtra() const {
    std::string out = " file=\"";
    for (char c : _fileName) {
        // A quote inside the name gets a backslash so that it does not end the quoted value early.
        if (c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace eng
