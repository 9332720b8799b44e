#pragma once
// One-call builders and small effects shared by nearly every screen. They
// keep no state; the parent owns whatever they add.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Label;
class MenuItemImage;
class Node;
class Ref;
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class b2Body;
class b2World;

// Box2D scale of the physics games.
constexpr float kPointsPerMetre = 32.0f;
// Action tag of TapEffect, so a screen can stop a bounce still running.
constexpr int kTapEffectTag = 555;

// Sprite from a picture, placed and added at z; the tag is set after the add.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position, int tag, int z);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position,
                          const eng::Vec2& anchor, int tag, int z);

// Label sized by its text, left/top aligned, scale 1.
eng::Label* createLabelWithTTF(eng::Node* parent, const std::string& text, const std::string& fontFile,
                               const eng::Vec2& position, float fontSize, const eng::Color3B& color, int tag,
                               int z);
// Bitmap-font label; the size argument is ignored (the font file fixes it).
eng::Label* createLabelWithBMFont(eng::Node* parent, const std::string& text, const std::string& fntFile,
                                  const eng::Vec2& position, float fontSize, const eng::Color3B& color, int tag,
                                  int z);

// The name with its first "%d" replaced by n ("teeth_%d.png", 3 gives
// "teeth_3.png"); the pattern is plain text, never a format string.
std::string numberedName(const std::string& pattern, int n);

// Menu item showing one picture normal and pressed, placed, scaled and tagged.
eng::MenuItemImage* createImageItem(const std::string& picture, const eng::Vec2& position, float scale, int tag,
                                    const std::function<void(eng::Ref*)>& callback);

// Button press: 0.9 and back to 1 in 0.1 s each; ends at 1 whatever the scale was.
void ScaleInOutEffectOnce(eng::Node* node);
// Endless pulse 1.1 / 1.0, 0.2 s each.
void ScaleInOutEffect(eng::Node* node);
// After the delay, pulses between the node's scale + 0.1 and its scale.
void ScaleInOutEffect(eng::Node* node, float delay);
// 1.1 and back to 1 with a back-out ease, 0.2 s each, action tag 555.
void TapEffect(eng::Node* node);

// Emitter from a plist. stopNow: no new particles (those out live on);
// autoRemove: it leaves its parent when the last particle is gone.
eng::ParticleSystemQuad* AddParticle(eng::Node* parent, const std::string& plistFile, const eng::Vec2& position,
                                     bool stopNow, bool autoRemove, int z);

// The game's hit test: the point lies in the node's bounding box (in the
// parent's space). A box without area, as a node at scale 0 has, is never
// hit, so hidden-by-scale bubbles and buttons cannot be tapped unseen.
bool hitsBoundingBox(const eng::Node* node, const eng::Vec2& point);

// Whether track 0 plays exactly this animation now (queued ones do not count).
bool CompareRunningAnimation(eng::SkeletonAnimation* skeleton, const std::string& name);
// Seconds of the first animation of that name in the skeleton's data; 0 if none.
float GetAnimationDuration(eng::SkeletonAnimation* skeleton, const std::string& name);

// Before a screen change: drops the textures nothing uses any more and the
// engine's cached data.
void releaseCachedData();

// Dynamic bullet body with one box the size of the picture; the sprite
// (parent's child at z 10, not placed) is the body's user data.
b2Body* AddBox(b2World* world, eng::Node* parent, const std::string& file, const eng::Vec2& position);
