#include "engine/textures/ImageInfo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>

#include "engine/base/Log.h"

namespace eng {

namespace {

uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// No texture can be bigger than this, and decoders would allocate the
// declared size before noticing the data is short: a damaged header must not
// cost gigabytes.
constexpr uint32_t kMaxSide = 16384;

bool sideOk(uint32_t v) { return v > 0 && v <= kMaxSide; }

bool pngSize(const uint8_t* d, size_t n, int& w, int& h) {
    if (n < 24 || std::memcmp(d, kPngSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    uint32_t pw = be32(d + 16), ph = be32(d + 20);
    if (!sideOk(pw) || !sideOk(ph)) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// Walks the marker segments up to the first start-of-frame.
bool jpegSize(const uint8_t* d, size_t n, int& w, int& h) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return false;
        uint8_t marker = d[i + 1];
        if (marker == 0xFF) { ++i; continue; }  // fill byte
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // end / scan before any frame
        if (i + 2 > n) return false;
        uint16_t len = be16(d + i);
        if (len < 2) return false;
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 7 > n) return false;
            int ph = be16(d + i + 3), pw = be16(d + i + 5);
            if (!sideOk(uint32_t(pw)) || !sideOk(uint32_t(ph))) return false;
            w = pw;
            h = ph;
            return true;
        }
        i += len;
    }
    return false;
}

// PNG or JPEG bytes whose header is unusable (too large, zero, cut short):
// not worth handing to the decoder.
bool refusedHeader(const uint8_t* d, size_t n) {
    int w = 0, h = 0;
    bool png = n >= 8 && std::memcmp(d, kPngSignature, 8) == 0;
    bool jpeg = n >= 2 && d[0] == 0xFF && d[1] == 0xD8;
    if (png) return !pngSize(d, n, w, h);
    if (jpeg) return !jpegSize(d, n, w, h);
    return false;
}

bool surfaceToRGBA(SDL_Surface* loaded, int& w, int& h, std::vector<uint8_t>& rgba) {
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    bool ok = false;
    if (SDL_LockSurface(s) == 0) {
        w = s->w;
        h = s->h;
        rgba.resize(size_t(w) * size_t(h) * 4);
        const auto* src = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < h; ++y)
            std::memcpy(rgba.data() + size_t(y) * size_t(w) * 4, src + size_t(y) * size_t(s->pitch), size_t(w) * 4);
        SDL_UnlockSurface(s);
        ok = true;
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

bool readImageSizeFromBytes(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data) return false;
    return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

namespace {

// PNG and JPEG sizes from the file's header. `known` tells whether the file
// is one of the two at all (the answer is then final, decoding adds nothing).
bool headerSize(const std::string& path, int& width, int& height, bool& known) {
    known = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // PNG needs 24 bytes; JPEG frames usually sit in the first few KB but
    // EXIF thumbnails can push them further, so read more when needed.
    std::vector<uint8_t> buf(64 * 1024);
    in.read(reinterpret_cast<char*>(buf.data()), std::streamsize(buf.size()));
    buf.resize(size_t(in.gcount()));
    if (buf.size() >= 8 && std::memcmp(buf.data(), kPngSignature, 8) == 0) {
        known = true;
        return pngSize(buf.data(), buf.size(), width, height);
    }
    if (buf.size() >= 2 && buf[0] == 0xFF && buf[1] == 0xD8) {
        known = true;
        if (jpegSize(buf.data(), buf.size(), width, height)) return true;
        if (in) {
            std::vector<uint8_t> rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            buf.insert(buf.end(), rest.begin(), rest.end());
            return jpegSize(buf.data(), buf.size(), width, height);
        }
        return false;
    }
    return false;
}

}  // namespace

bool readImageSize(const std::string& path, int& width, int& height) {
    bool known = false;
    bool ok = headerSize(path, width, height, known);
    if (ok || known) return ok;
    // Other formats: let SDL_image decode to find out.
    std::vector<uint8_t> rgba;
    return surfaceToRGBA(IMG_Load(path.c_str()), width, height, rgba);
}

bool decodeImageRGBA(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int w = 0, h = 0;
    bool known = false;
    if (!headerSize(path, w, h, known) && known) return false;
    return surfaceToRGBA(IMG_Load(path.c_str()), width, height, rgba);
}

bool decodeImageRGBAFromBytes(const uint8_t* data, size_t size, int& width, int& height,
                              std::vector<uint8_t>& rgba) {
    if (!data || size == 0 || size > size_t(INT32_MAX) || refusedHeader(data, size)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    return surfaceToRGBA(IMG_Load_RW(rw, 1), width, height, rgba);
}

bool saveRGBAImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   ImageFileFormat format) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) return false;
    int rc = -1;
    if (format == ImageFileFormat::PNG) {
        rc = IMG_SavePNG(src, path.c_str());
    } else {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGB24, 0);
        if (rgb) {
            rc = IMG_SaveJPG(rgb, path.c_str(), 90);
            SDL_FreeSurface(rgb);
        }
    }
    SDL_FreeSurface(src);
    if (rc != 0) log("render: cannot write %s: %s", path.c_str(), SDL_GetError());
    return rc == 0;
}

}  // namespace eng
