#pragma once
// The room photo: the cat drawn alone into an off-screen texture, saved as
// "my_image.jpg" in the writable folder, and shown as a picture in the room.
// The bathroom's mirror and the living room's camera take it; each room owns
// one RoomPhoto with its own look, and a new photo replaces the room's last.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace eng

class RoomPhoto {
public:
    static constexpr const char* kFileName = "my_image.jpg";

    // What differs between the rooms.
    struct Look {
        int textureScale;         // the texture is this many times the target's content size
        float catScale;           // the cat's scale while it is drawn
        float catBelowCentre;     // the cat stands this far below the texture's centre
        bool keepsScaleX;         // the cat gets its own scale x back (scale y 1); else scale 1
        bool besideTarget;        // the picture's place counts from the target's position
        eng::Vec2 photoPosition;  // in the picture's parent
        float photoScale;
        bool fades;               // the picture waits 3 s, then fades out in 0.3 s
    };
    // The mirror: a texture twice the glass, the picture inside the glass.
    static const Look& BathRoom();
    // The camera: a texture the frame's size, the picture over the frame.
    static const Look& LivingRoom();

    explicit RoomPhoto(const Look& look) : _look(look) {}
    ~RoomPhoto();
    RoomPhoto(const RoomPhoto&) = delete;
    RoomPhoto& operator=(const RoomPhoto&) = delete;

    // Draws `cat` (its children too) into a texture sized from `target`'s
    // content, puts the cat back, saves the file and shows the picture on
    // `parent` at z `z` (see show). The render texture is returned for a
    // room that keeps it (the living room's `tex`); null, with a log line,
    // without a cat or a target or when the target has no size.
    eng::RenderTexture* take(eng::Node* cat, const eng::Node* target, eng::Node* parent, int z = 0);
    // Shows `picture`, taken earlier, on `parent` at z `z` where the look puts
    // it beside `target`, replacing the last one. Null without a picture or
    // a parent.
    eng::Sprite* show(eng::Texture2D* picture, const eng::Node* target, eng::Node* parent, int z = 0);

    // The picture on show, or null.
    eng::Sprite* photo() const { return _photo; }
    // Where the save callback logs the saved file.
    static void logSaved(const std::string& path);

private:
    void dropPhoto();

    const Look& _look;
    eng::Sprite* _photo = nullptr;  // retained while it is the room's picture
};
