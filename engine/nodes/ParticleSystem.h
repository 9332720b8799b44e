/*
 * Holds the state of one particle emitter: a set of emission parameters, the vector of live
 * particles and a private random generator. The inline setters only store a value, so a change
 * never rewrites particles already in the vector. Many parameters come as a base and a variance,
 * and rnd11() supplies random factors from -1 to 1 for spreading values around a base. Gravity and
 * radius settings are stored side by side, with the mode field telling which set is meant. The
 * live count is read from the vector itself, so there is no separate counter to keep in step.
 */
#pragma once
// A particle emitter built from the usual particle plist (gravity or radius
// mode). It simulates in its per-frame update and draws its particles as
// textured quads. Emission uses the engine's own random stream, so particles
// never shift the game's scripted random draws. The texture is retained.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/storage/Value.h"

namespace eng {

// Only pointers to the texture appear in this header, so a forward declaration is enough; code
// that calls into the texture must include its own header.
class Texture2D;

class ParticleSystem : public Node {
public:
    // The numbers 0 and 1 are the ones the usual particle plist uses for its emitter type, so add
    // new modes after them and do not reorder.
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: live particles stay where they were emitted in the world.
    // RELATIVE: they follow the emitter's parent. GROUPED: they follow the emitter.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    // The three sentinels are all -1, which a float holds exactly, so comparing a stored copy for
    // equality is reliable. Other negative numbers, such as -0.5, do not match them.
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    // One live particle, kept by value in the vector. The fields of both modes exist in every
    // particle, so a mode change does not alter the layout. The plain float members start at zero,
    // so a new particle holds no undefined numbers in them.
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // A missing or malformed plist gives an empty, inactive system (logged).
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    bool initWithFile(const std::string& plistFile);
    // dirname: folder the texture name is relative to ("" = search paths).
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);
    bool initWithTotalParticles(int numberOfParticles);

    // --- running ---
    void stopSystem();
    void resetSystem();
    // Reports the flag alone and says nothing about live particles; to learn whether some are
    // still in the vector, check getParticleCount() as well.
    bool isActive() const { return _active; }
    // Uses >= so that a limit lowered under the live count still reads as full: 50 live particles
    // with a limit of 30 give true. A limit of 0, the field's default, is full even with no
    // particles. The cast to int matters for a negative limit: 0 >= -1 is true, whereas an
    // unsigned comparison would turn -1 into a huge number and give false.
    bool isFull() const { return int(_particles.size()) >= _totalParticles; }
    int getParticleCount() const { return int(_particles.size()); }
    // This is the live vector, not a snapshot. Adding or removing particles can invalidate
    // references and iterators into it, so copy what must outlast an update.
    const std::vector<Particle>& getParticles() const { return _particles; }
    float getElapsed() const { return _elapsed; }
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // --- parameters ---
    void setDuration(float d) { _duration = d; }
    float getDuration() const { return _duration; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return _totalParticles; }
    void setLife(float v) { _life = v; }
    float getLife() const { return _life; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getLifeVar() const { return _lifeVar; }
    void setAngle(float v) { _angle = v; }
    float getAngle() const { return _angle; }
    void setAngleVar(float v) { _angleVar = v; }
    float getAngleVar() const { return _angleVar; }
    // Stores the mode without converting live particles: they keep whatever values they already
    // had in the fields of either mode.
    void setEmitterMode(Mode m) { _mode = m; }
    Mode getEmitterMode() const { return _mode; }
    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    const Vec2& getPosVar() const { return _posVar; }

    void setStartSize(float v) { _startSize = v; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setStartSpin(float v) { _startSpin = v; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    void setEndSpin(float v) { _endSpin = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

    // gravity mode
    void setGravity(const Vec2& g) { _gravity = g; }
    const Vec2& getGravity() const { return _gravity; }
    void setSpeed(float v) { _speed = v; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float v) { _speedVar = v; }
    float getSpeedVar() const { return _speedVar; }
    void setRadialAccel(float v) { _radialAccel = v; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    void setTangentialAccel(float v) { _tangentialAccel = v; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
    void setRotationIsDir(bool on) { _rotationIsDir = on; }
    // radius mode
    void setStartRadius(float v) { _startRadius = v; }
    float getStartRadius() const { return _startRadius; }
    void setStartRadiusVar(float v) { _startRadiusVar = v; }
    void setEndRadius(float v) { _endRadius = v; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadiusVar(float v) { _endRadiusVar = v; }
    void setRotatePerSecond(float v) { _rotatePerSecond = v; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecondVar(float v) { _rotatePerSecondVar = v; }

    void setTexture(Texture2D* texture);
    // Adds no reference for the caller and can be null, since the field starts that way. Retain
    // the result if it must outlive this system's own hold on it.
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendAdditive(bool on);
    // Looks at the destination factor alone, so a blend set through setBlendFunc() also counts as
    // additive when its destination is ONE, whatever its source factor is.
    bool isBlendAdditive() const { return _blendFunc.dst == gl::ONE; }

    const std::string& getPlistFile() const { return _plistFile; }

    // --- node ---
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionExtra() const override;

    // The texture used when a plist names none that can be found: a soft white dot.
    static Texture2D* softDotTexture();

protected:
    void addParticle();
    // With a base of 20 and a variance of 5, 20 + 5 * rnd11() ranges from 15 to 25. Each call
    // advances the generator, so adding, dropping or reordering calls changes the values that all
    // later calls return.
    float rnd11() { return _dist(_rng); }
    Vec2 currentEmitterPosition() const;

    std::vector<Particle> _particles;
    // Each emitter has its own engine, so drawing numbers in one does not shift the sequence of
    // another. A default-constructed mt19937 starts from a fixed seed, so emitters differ only if
    // they are seeded differently. Its state takes a few kilobytes per emitter.
    std::mt19937 _rng;
    std::uniform_real_distribution<float> _dist{-1.0f, 1.0f};

    // Starts true, so a path that must leave the system inactive has to clear it explicitly.
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0, _emitCounter = 0;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    int _totalParticles = 0;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    Vec2 _sourcePosition, _posVar;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    // The variances are spelled out as four zeros so that no channel, alpha included, has any
    // spread until one is set. The two base colours take the default of Color4F instead.
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    // A hand-counted reference: a replacement must retain the new texture and release the old one,
    // so a bare assignment would upset the counts.
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc;
    std::string _plistFile;
};

}  // namespace eng
