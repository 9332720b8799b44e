/*
 * Helpers shared by the screens for building nodes, running small scale effects, starting
 * particles, testing touches and skeleton animations, and making a physics box. The sprite and
 * label creators load their node, then pass it to placeSprite or placeLabel, which attach it to
 * the parent; with a null parent the node is returned unattached. The effects and tests accept a
 * null node or skeleton and do nothing or report false. AddBox links a sprite to a Box2D body.
 */
#include "core/GameHelpers.h"

#include <box2d/box2d.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/labels/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace {

Sprite* placeSprite(Node* parent, Sprite* sprite, int tag, int z) {
    // Layer children start at scale 1; the screens scale them afterwards.
    if (dynamic_cast<Layer*>(parent)) sprite->setScale(1.0f);
    if (parent) parent->addChild(sprite, z);
    // After the add, so a search of the parent by tag finds it at once.
    sprite->setTag(tag);
    return sprite;
}

Label* placeLabel(Node* parent, Label* label, const Vec2& position, const Color3B& color, int tag, int z) {
    label->setPosition(position);
    label->setScale(1.0f, 1.0f);
    label->setColor(color);
    label->setTag(tag);
    if (parent) parent->addChild(label, z);
    return label;
}

}  // namespace

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& position, int tag, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    return placeSprite(parent, sprite, tag, z);
}

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& position, const Vec2& anchor, int tag,
                     int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    return placeSprite(parent, sprite, tag, z);
}

Label* createLabelWithTTF(Node* parent, const std::string& text, const std::string& fontFile, const Vec2& position,
                          float fontSize, const Color3B& color, int tag, int z) {
    Label* label = Label::createWithTTF(text, fontFile, fontSize, Size::ZERO, TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
    return placeLabel(parent, label, position, color, tag, z);
}

Label* createLabelWithBMFont(Node* parent, const std::string& text, const std::string& fntFile,
                             const Vec2& position, float /*fontSize*/, const Color3B& color, int tag, int z) {
    // The font size is ignored because a bitmap font's glyphs have the size stored in its file.
    Label* label = Label::createWithBMFont(fntFile, text, TextHAlignment::LEFT);
    label->setVerticalAlignment(TextVAlignment::TOP);
    return placeLabel(parent, label, position, color, tag, z);
}

// Replaces only the first "%d" and leaves a pattern without one unchanged: "cat%d.png" with 7
// gives "cat7.png", while "cat%02d.png" stays as it is.
std::string numberedName(const std::string& pattern, int n) {
    std::string name = pattern;
    const size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(n));
    return name;
}

MenuItemImage* createImageItem(const std::string& picture, const Vec2& position, float scale, int tag,
                               const std::function<void(Ref*)>& callback) {
    // The same picture serves as normal and selected image, so a press does not change the look.
    // The item still has to be put into a menu by the caller.
    MenuItemImage* item = MenuItemImage::create(picture, picture, callback);
    item->setPosition(position);
    item->setScale(scale);
    item->setTag(tag);
    return item;
}

void ScaleInOutEffectOnce(Node* node) {
    if (!node) return;
    // Ends at scale 1 whatever the scale was before, so it suits nodes that rest at 1.
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)));
}

void ScaleInOutEffect(Node* node) {
    if (!node) return;
    node->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f))));
}

void ScaleInOutEffect(Node* node, float delay) {
    if (!node) return;
    // Read at the call, not after the delay, so the node should already have its resting scale. A
    // node at 0.8 pulses between 0.9 and 0.8.
    const float base = node->getScale();
    auto* pulse = Sequence::create(ScaleTo::create(0.2f, base + 0.1f), ScaleTo::create(0.2f, base));
    // A sequence needs actions that end, so a huge count stands in for an endless repeat: at 0.4
    // seconds a pulse it lasts over 50 years.
    node->runAction(Sequence::create(DelayTime::create(delay), Repeat::create(pulse, 4294967295u)));
}

void TapEffect(Node* node) {
    if (!node) return;
    auto* bounce = Sequence::create(EaseBackOut::create(ScaleTo::create(0.2f, 1.1f)),
                                    EaseBackOut::create(ScaleTo::create(0.2f, 1.0f)));
    // The tag goes on the whole sequence, so a running bounce can be found or stopped on the node
    // by kTapEffectTag.
    bounce->setTag(kTapEffectTag);
    node->runAction(bounce);
}

ParticleSystemQuad* AddParticle(Node* parent, const std::string& plistFile, const Vec2& position, bool stopNow,
                                bool autoRemove, int z) {
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plistFile);
    if (!particles) return nullptr;
    particles->setPosition(position);
    if (parent) parent->addChild(particles, z);
    particles->setAutoRemoveOnFinish(autoRemove);
    if (stopNow) particles->stopSystem();
    return particles;
}

bool hitsBoundingBox(const Node* node, const Vec2& point) {
    if (!node) return false;
    const Rect box = node->getBoundingBox();
    // A box without width or height is never hit, even by a point lying exactly on it.
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

bool CompareRunningAnimation(SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return false;
    // Only track 0 is looked at; an animation playing on another track does not count, and an
    // empty track gives false.
    TrackEntry* entry = skeleton->getCurrent(0);
    return entry && entry->getAnimation() && entry->getAnimation()->getName() == name;
}

float GetAnimationDuration(SkeletonAnimation* skeleton, const std::string& name) {
    return getAnimationDuration(skeleton, name);
}

void releaseCachedData() {
    Director* director = Director::getInstance();
    if (TextureCache* cache = director->getTextureCache()) cache->removeUnusedTextures();
    director->purgeCachedData();
}

b2Body* AddBox(b2World* world, Node* parent, const std::string& file, const Vec2& position) {
    Sprite* sprite = Sprite::create(file);
    sprite->setScale(1.0f, 1.0f);
    // Added before the world is checked, so without a world the sprite still appears and only the
    // body is missing.
    if (parent) parent->addChild(sprite, 10);
    if (!world) return nullptr;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / kPointsPerMetre, position.y / kPointsPerMetre);
    def.awake = true;
    def.allowSleep = true;
    def.bullet = true;
    // The body keeps a bare pointer to the sprite, so the sprite must stay alive as long as anyone
    // reads it from the body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);

    const Size& size = sprite->getContentSize();
    b2PolygonShape box;
    // SetAsBox takes half extents, in metres: a sprite 60 by 40 points passes 30 and 20 points,
    // each divided by kPointsPerMetre.
    box.SetAsBox(size.width / 2 / kPointsPerMetre, size.height / 2 / kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.density = 0.0f;
    fixture.restitution = 0.0f;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    // The runners rely on a density-0 box weighing 1 kg without turning;
    // this Box2D leaves such a body massless, so it would never fall.
    if (body->GetMass() <= 0.0f) {
        // Zero rotational inertia makes Box2D treat the body as one that torque cannot turn.
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center = b2Vec2_zero;
        mass.I = 0.0f;
        body->SetMassData(&mass);
    }
    return body;
}
