#pragma once
// A picture node: a texture rect drawn as one quad. The content size is the
// picture's (untrimmed) size; flips mirror the drawing only. The texture and
// the sprite frame are retained.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;

    // No picture: size 0, draws nothing.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A missing frame gives a placeholder sized from the manifest by the frame name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Each replaces picture, texture rect and content size; scale and position stay.
    void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame last set, else a new frame describing the current picture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Trim offset of the picture inside its untrimmed box (y up).
    const Vec2& getOffsetPosition() const { return _offset; }

    // File or frame name as asked for ("" for empty sprites).
    const std::string& getFileName() const { return _fileName; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    void setBlendFunc(uint32_t src, uint32_t dst) { _blendFunc = BlendFunc{src, dst}; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The quad in node space (bottom-left, bottom-right, top-left, top-right)
    // with its texture coordinates, flips applied. False without a texture.
    bool getQuad(Vec2 corners[4], Tex2F uv[4]) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionExtra() const override;

protected:
    void setTextureOnly(Texture2D* texture);
    void setPicture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& original);
    void setFramePlaceholder(const std::string& frameName);

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;
    std::string _fileName;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blendFunc;
};

}  // namespace eng
