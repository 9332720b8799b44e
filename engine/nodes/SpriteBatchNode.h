#pragma once
// A node bound to one texture that holds sprites; it draws like a plain node
// (no batching needed with this renderer) and ignores the capacity. The
// texture is retained.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

namespace eng {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    ~SpriteBatchNode() override;
    static SpriteBatchNode* create(const std::string& filename, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, unsigned capacity);

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

private:
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc;
};

}  // namespace eng
