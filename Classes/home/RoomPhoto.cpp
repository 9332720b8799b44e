/*
 * Draws the cat into a render texture, starts a JPEG save and puts the result up as a sprite.
 * take() runs the whole path and ends in show(), which also works alone with a picture taken
 * earlier. Both share the one retained sprite, so a new picture displaces the last. The Look given
 * at construction sets the sizes, offsets and fading.
 */
#include "home/RoomPhoto.h"

#include <cmath>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Texture2D.h"

using namespace eng;

namespace {
constexpr float kShownFor = 3.0f;
constexpr float kFadeTime = 0.3f;
}  // namespace

const RoomPhoto::Look& RoomPhoto::BathRoom() {
    static const Look look{2, 0.7f, 100.0f, true, false, Vec2(124, 113), 0.75f, true};
    return look;
}

const RoomPhoto::Look& RoomPhoto::LivingRoom() {
    static const Look look{1, 0.9f, 210.0f, false, true, Vec2(9, -13), 0.66f, false};
    return look;
}

// Gives up only this object's reference; a sprite still on a parent stays there.
RoomPhoto::~RoomPhoto() {
    if (_photo) _photo->release();
}

void RoomPhoto::logSaved(const std::string& path) { log("filepath : %s", path.c_str()); }

void RoomPhoto::dropPhoto() {
    if (!_photo) return;
    if (_photo->getParent()) _photo->removeFromParent();
    _photo->release();
    _photo = nullptr;
}

RenderTexture* RoomPhoto::take(Node* cat, const Node* target, Node* parent, int z) {
    if (!cat || !target) {
        log("RoomPhoto: nothing to photograph");
        return nullptr;
    }
    const Size& content = target->getContentSize();
    const int width = static_cast<int>(content.width * static_cast<float>(_look.textureScale));
    const int height = static_cast<int>(content.height * static_cast<float>(_look.textureScale));
    // The casts truncate, so a content width of 0.4 at textureScale 2 also ends up as 0.
    if (width <= 0 || height <= 0) {
        log("RoomPhoto: the target is %dx%d; no photo", width, height);
        return nullptr;
    }
    RenderTexture* texture = RenderTexture::create(width, height);
    if (!texture) {
        log("RoomPhoto: no render texture of %dx%d", width, height);
        return nullptr;
    }

    // The cat poses in the room, where the texture's lower-left corner is the origin.
    const Vec2 home = cat->getPosition();
    const float scaleX = cat->getScaleX();
    cat->setScale(_look.catScale);
    // For a 300x200 texture and catBelowCentre 210 the cat stands at (150, -110), its position
    // below the lower edge.
    cat->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2 - _look.catBelowCentre);
    texture->begin();
    texture->visitNode(cat);
    texture->end();
    cat->setPosition(home);
    if (_look.keepsScaleX) cat->setScale(scaleX, 1);
    else cat->setScale(1);

    // Rasterised now, so the file holds the picture; the save keeps the texture alive until written.
    Director::getInstance()->renderNow();
    // A failed save is only logged; the picture is still shown and the texture returned.
    if (!texture->saveToFile(kFileName, RenderTexture::ImageFormat::JPEG, true,
                             [](RenderTexture*, const std::string& path) { logSaved(path); }))
        log("RoomPhoto: \"%s\" was not saved", kFileName);

    show(texture->getTexture(), target, parent, z);
    return texture;
}

Sprite* RoomPhoto::show(Texture2D* picture, const Node* target, Node* parent, int z) {
    // Dropped before the checks, so a call without a picture or parent still clears the last
    // photo.
    dropPhoto();
    if (!picture || !parent) return nullptr;
    Sprite* sprite = Sprite::createWithTexture(picture);
    // Render textures are stored upside down.
    sprite->setFlippedY(true);
    // With offset (9, -13) and a target at (400, 300) the picture lands at (409, 287).
    sprite->setPosition(_look.besideTarget && target ? target->getPosition() + _look.photoPosition
                                                     : _look.photoPosition);
    sprite->setScale(_look.photoScale);
    sprite->setOpacity(255);
    parent->addChild(sprite, z);
    // Fading leaves the sprite on its parent, and photo() keeps returning it.
    if (_look.fades) sprite->runAction(Sequence::create(DelayTime::create(kShownFor), FadeOut::create(kFadeTime)));
    // Keeps _photo valid even if the parent lets go of the sprite first.
    sprite->retain();
    _photo = sprite;
    return sprite;
}
