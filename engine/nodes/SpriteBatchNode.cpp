/*
 * Keeps a retained texture and a blend function on an otherwise plain node; create fetches the
 * texture from the cache and passes it through initWithTexture to setTexture.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/core/Director.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

SpriteBatchNode::~SpriteBatchNode() { safeRelease(_texture); }

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned capacity) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // Without a texture cache the node is still created, with a null texture.
    return createWithTexture(cache ? cache->addImage(filename) : nullptr, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* b = new SpriteBatchNode();
    b->initWithTexture(texture, capacity);
    b->autorelease();
    return b;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned /*capacity*/) {
    Node::init();
    setTexture(texture);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Takes the new reference before giving up the old one.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

}  // namespace eng
