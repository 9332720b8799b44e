/*
 * Describes a picture as a region of a retained texture plus rotation, trim offset and untrimmed
 * size. The factories pass through initWithTexture and return autoreleased frames, so a holder
 * must retain them. Fields are stored as given, without checking the rect against the texture.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/core/Director.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() { safeRelease(_texture); }

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    // With no trimming given, the offset is zero and the untrimmed size equals the rect's size.
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->initWithTexture(texture, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

// Does not touch _name or _textureFileName; callers that need them set them separately.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    // Recorded first, so the requested name is kept even when there is no texture cache and the
    // texture stays null.
    _textureFileName = filename;
    Texture2D* tex = nullptr;
    if (auto* cache = Director::getInstance()->getTextureCache()) tex = cache->addImage(filename);
    return initWithTexture(tex, rect, rotated, offset, originalSize);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

// The copy shares the texture with its own reference; later changes to rect, offset or name on one
// frame do not reach the other.
SpriteFrame* SpriteFrame::clone() const {
    auto* f = new SpriteFrame();
    f->initWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    f->_textureFileName = _textureFileName;
    f->_name = _name;
    f->autorelease();
    return f;
}

}  // namespace eng
