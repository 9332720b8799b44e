/*
 * Emits, moves and draws short-lived textured squares, set up in code or from a plist. Loading
 * reads the numbers with a fallback for each, then finds a texture. Once the node is in a running
 * scene, update() emits through addParticle(), advances the particles and removes the dead; draw()
 * turns the survivors into quads. Each particle carries its rates of change per second, fixed at
 * birth, so later changes to the colour, size or spin settings affect only new particles. The
 * position type decides whether emitted particles follow the emitter.
 */
#include "engine/nodes/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/ImageInfo.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {

// Gives each system its own seed. The multiplier is odd, so seeds do not repeat until the 32-bit
// counter wraps, and the same construction order gives the same seeds in every run.
uint32_t nextSeed() {
    static uint32_t counter = 0;
    return 0x9E3779B9u * ++counter + 12345u;
}

// Numbers as the plist writes them (strings of digits too); anything else,
// or a value no float holds, is no number.
std::optional<float> finiteNumber(const Value& v) {
    double x = 0;
    switch (v.getType()) {
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
        case Value::Type::BOOLEAN: x = v.asDouble(); break;
        case Value::Type::STRING: {
            const std::string& s = v.asString();
            char* end = nullptr;
            x = std::strtod(s.c_str(), &end);
            // strtod stops at the first character it cannot use, so anything left over, as in
            // "12px", rejects the whole string.
            if (s.empty() || *end != '\0') return std::nullopt;
            break;
        }
        default: return std::nullopt;
    }
    // strtod also accepts words such as "inf" and "nan"; they are turned away here.
    if (!std::isfinite(x) || std::fabs(x) > 1e9) return std::nullopt;
    return float(x);
}

// A missing key and an empty value look the same to the caller.
std::string text(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second.asString();
}

// Collects 6 bits per character and emits a byte whenever 8 are ready. For "TWE=" the bit count
// goes 6, 12 (one byte out, 4 left), 10 (one byte out, 2 left), then '=' stops and the spare bits
// are dropped. Returns false for a foreign character or when no byte results.
bool base64Decode(const std::string& in, std::vector<uint8_t>& out) {
    static int8_t table[256];
    static bool ready = false;
    if (!ready) {
        // Filling with 0xFF bytes makes each int8_t entry -1, the mark for "not in the alphabet".
        std::memset(table, -1, sizeof table);
        const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) table[uint8_t(abc[i])] = int8_t(i);
        ready = true;
    }
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : in) {
        if (c == '=') break;
        if (table[c] < 0) {
            // Long data in a plist is often wrapped and indented, so whitespace is skipped.
            if (std::isspace(c)) continue;
            return false;
        }
        acc = (acc << 6) | uint32_t(table[c]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    return !out.empty();
}

// gzip or zlib streams (auto-detected); other data is returned unchanged.
bool inflateIfCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    bool gzip = in.size() > 2 && in[0] == 0x1f && in[1] == 0x8b;
    // A zlib header has method 8 in its low four bits, and its first two bytes form a multiple of
    // 31: 0x78 0x9C is 30876, or 31 × 996.
    bool zlib = in.size() > 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
    if (!gzip && !zlib) {
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 is the largest window; adding 32 lets zlib recognise either header itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    out.clear();
    uint8_t buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Appends just the bytes written in this round, which may be less than a full buffer.
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        // Guard against a corrupt stream that never ends.
        if (out.size() > (64u << 20)) rc = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    // A truncated stream leaves the loop with an error code rather than Z_STREAM_END, so partial
    // output counts as failure.
    return rc == Z_STREAM_END;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/".
std::string dirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Color4F clampColor(const Color4F& c) {
    return Color4F(clampf(c.r, 0, 1), clampf(c.g, 0, 1), clampf(c.b, 0, 1), clampf(c.a, 0, 1));
}

// At four vertices per quad this is 64000, below the 65536 that a 16-bit index can reach.
constexpr size_t kMaxQuadsPerCommand = 16000;  // 16-bit indices
// Far above any real effect; a damaged count must not fill the memory.
constexpr int kMaxParticlesFromFile = 100000;

}  // namespace

ParticleSystem::ParticleSystem() : _rng(nextSeed()) {}

ParticleSystem::~ParticleSystem() { safeRelease(_texture); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    if (p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* p = new ParticleSystem();
    if (p->initWithTotalParticles(numberOfParticles)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

// Sets the defaults that the dictionary loader then overrides. It does not set the emission rate,
// and update() emits nothing while that is zero.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    _totalParticles = std::max(0, numberOfParticles);
    // Reserves room for 4096 particles at most; a larger system grows as it emits.
    _particles.reserve(size_t(std::min(_totalParticles, 4096)));
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = false;
    _active = true;
    _positionType = PositionType::FREE;
    _mode = Mode::GRAVITY;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Stored first because the dictionary loader uses it in log lines and in the texture key.
    _plistFile = plistFile;
    std::string full = FileUtils::getInstance().fullPathForFilename(plistFile);
    ValueMap dict;
    if (full.empty()) log("particles: plist not found: %s", plistFile.c_str());
    else dict = FileUtils::getInstance().getValueMapFromFile(full);
    if (dict.empty()) {
        if (!full.empty()) log("particles: empty or malformed plist: %s", plistFile.c_str());
        // An inert emitter keeps the scene building.
        if (!initWithTotalParticles(0)) return false;
        // Must follow initWithTotalParticles(), which switches the system on.
        _active = false;
        return true;
    }
    std::string dir = dirOf(full);
    return initWithDictionary(dict, dir);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    // A damaged value takes its default and is named in one log line, so
    // a broken effect can be traced to its file.
    std::string bad;
    // An absent key silently takes the fallback; a key with an unusable value is also added to the
    // list of bad ones.
    auto num = [&](const char* key, float fallback = 0) {
        auto it = d.find(key);
        if (it == d.end()) return fallback;
        if (std::optional<float> v = finiteNumber(it->second)) return *v;
        bad += bad.empty() ? key : std::string(", ") + key;
        return fallback;
    };
    // A number within lo..hi, truncated to an integer. The range is tested before truncation, so
    // with a range of 0 to 2 the value 1.7 becomes 1, but 2.5 is bad and gives the fallback.
    auto whole = [&](const char* key, float fallback, float lo, float hi) {
        size_t known = bad.size();
        float v = num(key, fallback);
        // A longer list means num() has just rejected this key; returning here avoids naming it
        // twice.
        if (bad.size() != known) return long(fallback);  // already named
        if (v >= lo && v <= hi) return long(v);
        bad += bad.empty() ? key : std::string(", ") + key;
        return long(fallback);
    };
    int maxParticles = int(whole("maxParticles", 0, 0, float(kMaxParticlesFromFile)));
    // Runs before the other fields are read, since it resets the mode, blend function and position
    // type.
    if (!initWithTotalParticles(maxParticles)) return false;

    _angle = num("angle");
    _angleVar = num("angleVariance");
    _duration = num("duration", DURATION_INFINITY);
    _blendFunc.src = uint32_t(whole("blendFuncSource", float(gl::SRC_ALPHA), 0, 65535));
    _blendFunc.dst = uint32_t(whole("blendFuncDestination", float(gl::ONE_MINUS_SRC_ALPHA), 0, 65535));

    _startColor = Color4F(num("startColorRed"), num("startColorGreen"), num("startColorBlue"),
                          num("startColorAlpha"));
    _startColorVar = Color4F(num("startColorVarianceRed"), num("startColorVarianceGreen"),
                             num("startColorVarianceBlue"), num("startColorVarianceAlpha"));
    _endColor = Color4F(num("finishColorRed"), num("finishColorGreen"), num("finishColorBlue"),
                        num("finishColorAlpha"));
    _endColorVar = Color4F(num("finishColorVarianceRed"), num("finishColorVarianceGreen"),
                           num("finishColorVarianceBlue"), num("finishColorVarianceAlpha"));

    _startSize = num("startParticleSize");
    _startSizeVar = num("startParticleSizeVariance");
    _endSize = num("finishParticleSize");
    _endSizeVar = num("finishParticleSizeVariance");

    // The emitter's position from the file; the game usually places it anew.
    setPosition(Vec2(num("sourcePositionx"), num("sourcePositiony")));
    _posVar = Vec2(num("sourcePositionVariancex"), num("sourcePositionVariancey"));

    _startSpin = num("rotationStart");
    _startSpinVar = num("rotationStartVariance");
    _endSpin = num("rotationEnd");
    _endSpinVar = num("rotationEndVariance");

    _mode = whole("emitterType", 0, 0, 1) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _gravity = Vec2(num("gravityx"), num("gravityy"));
    _speed = num("speed");
    _speedVar = num("speedVariance");
    _radialAccel = num("radialAcceleration");
    _radialAccelVar = num("radialAccelVariance");
    _tangentialAccel = num("tangentialAcceleration");
    _tangentialAccelVar = num("tangentialAccelVariance");
    auto dirKey = d.find("rotationIsDir");
    _rotationIsDir = dirKey != d.end() && dirKey->second.asBool();

    _startRadius = num("maxRadius");
    _startRadiusVar = num("maxRadiusVariance");
    _endRadius = num("minRadius");
    _endRadiusVar = num("minRadiusVariance");
    _rotatePerSecond = num("rotatePerSecond");
    _rotatePerSecondVar = num("rotatePerSecondVariance");

    long posType = whole("positionType", 0, 0, 2);
    _positionType = posType == 1 ? PositionType::RELATIVE : (posType == 2 ? PositionType::GROUPED : PositionType::FREE);

    _life = num("particleLifespan");
    if (_life < 0) {
        bad += bad.empty() ? "particleLifespan" : ", particleLifespan";
        _life = 0;
    }
    _lifeVar = num("particleLifespanVariance");
    // Spreads the full count over one lifetime: 100 particles living 2 seconds give 50 per second.
    // A lifespan of 0 gives rate 0, so nothing is emitted.
    _emissionRate = _life > 0 ? float(_totalParticles) / _life : 0;
    if (!bad.empty()) log("particles: bad values in %s (%s), defaults used", _plistFile.c_str(), bad.c_str());

    // Texture: the named file, else the embedded image, else a soft dot.
    std::string texName = text(d, "textureFileName");
    Texture2D* tex = nullptr;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!texName.empty() && cache) {
        auto& files = FileUtils::getInstance();
        std::string path;
        // A relative name is tried beside the plist first, then through the normal file lookup.
        if (!dirname.empty() && !FileUtils::isAbsolutePath(texName)) path = files.fullPathForFilename(dirname + texName);
        if (path.empty()) path = files.fullPathForFilename(texName);
        if (!path.empty()) tex = cache->addImage(path);
    }
    std::string data = text(d, "textureImageData");
    if (!tex && !data.empty() && cache) {
        // Plists that name the same texture share one cached image; an unnamed image gets a key
        // from its own plist.
        std::string key = texName.empty() ? "particle-data:" + _plistFile : texName;
        tex = cache->getTextureForKey(key);
        if (!tex) {
            std::vector<uint8_t> raw, image, rgba;
            int w = 0, h = 0;
            // Covers the first two steps of the condition below; the image decoder can replace it
            // with its own message.
            std::string problem = "not base64 or not deflated";
            if (base64Decode(data, raw) && inflateIfCompressed(raw, image) &&
                decodeImageRGBAFromBytes(image.data(), image.size(), w, h, rgba, &problem)) {
                auto* t = new Texture2D();
                if (t->initWithRGBA(key, w, h, std::move(rgba))) {
                    cache->addTexture(key, t);
                    tex = t;
                }
                // Gives up the reference from new on both paths. After success tex stays usable
                // through the cache's own reference.
                t->release();
            } else {
                log("particles: cannot decode the embedded image of %s (%s)", _plistFile.c_str(), problem.c_str());
            }
        }
    }
    if (!tex) {
        if (!texName.empty() || !data.empty())
            log("particles: texture of %s not found, using a soft dot", _plistFile.c_str());
        tex = softDotTexture();
    }
    setTexture(tex);
    return true;
}

Texture2D* ParticleSystem::softDotTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const char* key = "engine:particle-soft-dot";
    if (cache) {
        if (Texture2D* t = cache->getTextureForKey(key)) return t;
    }
    const int n = 32;
    std::vector<uint8_t> rgba(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            // Opacity falls from the centre to zero at the rim and is squared below for a softer
            // edge. A pixel next to the centre has a ≈ 0.956, giving alpha 233; the corners clamp
            // to 0.
            float a = clampf(1.0f - std::sqrt(dx * dx + dy * dy), 0, 1);
            uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * a * 255));
        }
    }
    auto* t = new Texture2D();
    t->initWithRGBA(key, n, n, std::move(rgba));
    // With no cache to own the texture, it is autoreleased, so the caller must retain it to keep
    // it.
    if (!cache) {
        t->autorelease();
        return t;
    }
    cache->addTexture(key, t);
    t->release();
    return t;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Retain before release, so the system always holds whatever _texture points to.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

void ParticleSystem::setBlendAdditive(bool on) {
    _blendFunc = on ? BlendFunc{gl::SRC_ALPHA, gl::ONE} : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Lowering the limit drops the surplus particles at once. The emission rate is left as it was.
void ParticleSystem::setTotalParticles(int n) {
    _totalParticles = std::max(0, n);
    if (int(_particles.size()) > _totalParticles) _particles.resize(size_t(_totalParticles));
}

// Ends emission only; particles already in flight live out their time in update().
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // After the game's own updates (priority 0) in the frame.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// FREE gives a world position, RELATIVE one in the parent's space, and GROUPED a constant.
// addParticle() stores the result and draw() subtracts the current one, so both must be taken
// under the same position type.
Vec2 ParticleSystem::currentEmitterPosition() const {
    if (_positionType == PositionType::FREE) return convertToWorldSpace(Vec2::ZERO);
    if (_positionType == PositionType::RELATIVE) return _position;
    return Vec2::ZERO;
}

// Most properties are a base value plus a variance scaled by rnd11(). The differences between
// start and end values are divided by the lifetime, so update() just adds rate × dt.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, _life + _lifeVar * rnd11());
    p.pos = Vec2(_sourcePosition.x + _posVar.x * rnd11(), _sourcePosition.y + _posVar.y * rnd11());

    Color4F start(_startColor.r + _startColorVar.r * rnd11(), _startColor.g + _startColorVar.g * rnd11(),
                  _startColor.b + _startColorVar.b * rnd11(), _startColor.a + _startColorVar.a * rnd11());
    Color4F end(_endColor.r + _endColorVar.r * rnd11(), _endColor.g + _endColorVar.g * rnd11(),
                _endColor.b + _endColorVar.b * rnd11(), _endColor.a + _endColorVar.a * rnd11());
    // Clamped before the rates are worked out, so that the fade runs between displayable colours.
    start = clampColor(start);
    end = clampColor(end);
    p.color = start;
    // Avoids dividing by zero; a particle with no lifetime is removed by the next pass over the
    // particles anyway.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Alpha going from 1 to 0 over 2 seconds gives -0.5 per second.
    p.deltaColor = Color4F((end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                           (end.a - start.a) / ttl);

    float startSize = std::max(0.0f, _startSize + _startSizeVar * rnd11());
    p.size = startSize;
    // The special end value means that the size stays constant, so it must not be used as a real
    // size.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, _endSize + _endSizeVar * rnd11());
        p.deltaSize = (endSize - startSize) / ttl;
    }

    float startSpin = _startSpin + _startSpinVar * rnd11();
    float endSpin = _endSpin + _endSpinVar * rnd11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    p.startPos = currentEmitterPosition();

    float a = degToRad(_angle + _angleVar * rnd11());
    if (_mode == Mode::GRAVITY) {
        float s = _speed + _speedVar * rnd11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = _radialAccel + _radialAccelVar * rnd11();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * rnd11();
        // draw() rotates clockwise while the direction's angle runs counterclockwise, hence the
        // minus sign.
        if (_rotationIsDir) p.rotation = -radToDeg(p.dir.getAngle());
    } else {
        float startRadius = _startRadius + _startRadiusVar * rnd11();
        float endRadius = _endRadius + _endRadiusVar * rnd11();
        p.radius = startRadius;
        p.deltaRadius = _endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0 : (endRadius - startRadius) / ttl;
        p.angle = a;
        // Holds radians per second despite its name, matching p.angle.
        p.degreesPerSecond = degToRad(_rotatePerSecond + _rotatePerSecondVar * rnd11());
    }
    _particles.push_back(p);
}

// Emission comes first, so new particles are also advanced by this frame's dt. At 50 per second
// the interval is 0.02; a dt of 0.05 emits two and carries 0.01 to the next frame.
void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        float rate = 1.0f / _emissionRate;
        // Time is not saved up while the system is full; otherwise freed slots would be refilled
        // in a burst.
        if (int(_particles.size()) < _totalParticles) _emitCounter += dt;
        while (int(_particles.size()) < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    } else if (_active) {
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle instead of shifting the rest. The index stays
            // put so that the moved particle is updated too; the order of particles is not
            // preserved.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            Vec2 radial;
            // A particle exactly at the origin has no outward direction, so the radial and
            // tangential pulls are skipped for it.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.getNormalized();
            Vec2 tangential(-radial.y, radial.x);
            radial *= p.radialAccel;
            tangential *= p.tangentialAccel;
            Vec2 accel = (radial + tangential + _gravity) * dt;
            // Velocity changes before position, so the new speed already counts in this step: from
            // rest, gravity -100 and dt 0.1 give speed -10 and a move of -1.
            p.dir += accel;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The offset is subtracted, so angle 0 with a positive radius lies to the left of the
            // source.
            p.pos = Vec2(_sourcePosition.x - std::cos(p.angle) * p.radius,
                         _sourcePosition.y - std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!_active && _particles.empty() && _autoRemoveOnFinish && _parent) {
        unscheduleUpdate();
        // Removal may release the last outside reference; the guard keeps this object alive until
        // the call returns.
        RefGuard keep(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_particles.empty()) return;
    Vec2 current = currentEmitterPosition();
    float opacity = getDisplayedOpacity() / 255.0f;
    auto to8 = [](float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255)); };

    RenderCommand cmd;
    // Also needed after each full batch, because the previous command has been moved away.
    auto begin = [&]() {
        cmd = makeCommand(CommandKind::Triangles, _texture, _blendFunc, transform);
    };
    begin();
    const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (const Particle& p : _particles) {
        Vec2 center = p.pos;
        // Cancels the emitter's movement since birth. A FREE particle born with the emitter at
        // world x 100 is shifted by -30 once the emitter reaches 130, so it stays behind; GROUPED
        // particles move along.
        if (_positionType != PositionType::GROUPED) center += p.startPos - current;
        float h = p.size * 0.5f;
        float rad = degToRad(p.rotation);
        float cr = std::cos(rad), sr = std::sin(rad);
        Color4B c(to8(p.color.r), to8(p.color.g), to8(p.color.b), to8(p.color.a * opacity));
        const Vec2 offs[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        // Indices are relative to the current command, so they restart at 0 with each batch.
        uint16_t base = uint16_t(cmd.vertices.size());
        for (int k = 0; k < 4; ++k) {
            // clockwise rotation by the particle's angle
            Vec2 o(offs[k].x * cr + offs[k].y * sr, -offs[k].x * sr + offs[k].y * cr);
            cmd.vertices.push_back(Vertex{transform.apply(center + o), c, uv[k]});
        }
        // Two triangles that share the diagonal between corners 1 and 2.
        cmd.indices.insert(cmd.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                               uint16_t(base + 1), uint16_t(base + 3)});
        if (cmd.vertices.size() >= kMaxQuadsPerCommand * 4) {
            renderer.addCommand(std::move(cmd));
            begin();
        }
    }
    // Sends the last, partly filled batch; it is empty when the count is an exact multiple of the
    // batch size.
    if (!cmd.vertices.empty()) renderer.addCommand(std::move(cmd));
}

std::string ParticleSystem::getDescriptionExtra() const {
    return _plistFile.empty() ? std::string() : " file=\"" + _plistFile + "\"";
}

}  // namespace eng
