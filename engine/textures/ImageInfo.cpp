/*
 * Turns PNG and JPEG bytes into a size or RGBA8 rows, and writes such rows back out. Reading goes
 * through checkHeader, which picks the format by its first bytes and fills a Header after
 * checkSize has accepted the numbers. Decoding then hands the bytes to SDL_image, and
 * surfaceToRGBA compares the surface with that Header before packing it. The path variants of the
 * size query start from a 64 KB prefix and read the rest when the verdict is NeedMore.
 */
#include "engine/textures/ImageInfo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"

namespace eng {

namespace {

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would overflow a
// signed int. Bytes 00 00 04 00 give 1024.
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The most pixels a file of n bytes can hold. PNG: at least one bit per
// pixel, deflated at most 1032:1. JPEG (Huffman-coded): at least one bit per
// 8x8 block of the first component. A header that declares more is damaged;
// trusting it would allocate the declared size before the data runs out.
constexpr uint64_t kPngPixelsPerByte = 8 * 1040;
// 8 blocks per byte times 64 pixels per block is 512, so a 1000-byte JPEG may declare up to 512000
// pixels.
constexpr uint64_t kJpegPixelsPerByte = 64 * 8;

// Selects both the pixels-per-byte bound and the SDL_image loader.
enum class Format { Png, Jpeg };

// Written by checkSize on success; after any other verdict it still holds its defaults.
struct Header {
    Format format = Format::Png;
    int width = 0, height = 0;
};

// NeedMore means the bytes given end too early but the file goes on; no problem text is set for
// it. It cannot occur when n equals total, so callers holding the whole picture may treat it like
// Refused.
enum class Verdict { Ok, Refused, NeedMore };

std::string sizeText(uint32_t w, uint32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

Verdict checkSize(Format f, uint32_t w, uint32_t h, uint64_t total, Header& out, std::string& problem) {
    const char* name = f == Format::Png ? "PNG" : "JPEG";
    if (w == 0 || h == 0) {
        problem = std::string(name) + " header declares an empty picture (" + sizeText(w, h) + ")";
        return Verdict::Refused;
    }
    // Compared while still unsigned: a PNG side of 0x80000000 would turn negative in the int casts
    // below and slip under the limit.
    if (w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) {
        problem = std::string(name) + " header declares " + sizeText(w, h) + ", over the " +
                  std::to_string(kMaxImageSide) + "-pixel limit";
        return Verdict::Refused;
    }
    const uint64_t perByte = f == Format::Png ? kPngPixelsPerByte : kJpegPixelsPerByte;
    // Multiplied in 64 bits. A 100-byte PNG may hold 100 * 8320 = 832000 pixels, so 900x900
    // (810000) passes and 1000x1000 is refused.
    if (uint64_t(w) * h > total * perByte) {
        problem = std::string(name) + " header declares " + sizeText(w, h) + ", more than its " +
                  std::to_string(total) + " bytes can hold";
        return Verdict::Refused;
    }
    out.format = f;
    out.width = int(w);
    out.height = int(h);
    return Verdict::Ok;
}

Verdict pngHeader(const uint8_t* d, size_t n, uint64_t total, Header& out, std::string& problem) {
    // 24 bytes are the 8-byte signature, the chunk length and type (4 each), then width at 16 and
    // height at 20. Too few bytes are refused, not NeedMore, because the prefix read by
    // readImageSize is far longer than this.
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) {
        problem = "PNG header is cut short or has no IHDR";
        return Verdict::Refused;
    }
    return checkSize(Format::Png, be32(d + 16), be32(d + 20), total, out, problem);
}

// Walks the marker segments up to the first start-of-frame.
Verdict jpegHeader(const uint8_t* d, size_t n, uint64_t total, Header& out, std::string& problem) {
    // Decides what running out of bytes means: a damaged file when n covers it, otherwise a prefix
    // that was too short.
    const bool whole = n >= total;
    auto cut = [&] {
        if (!whole) return Verdict::NeedMore;
        problem = "JPEG header is cut short before its frame";
        return Verdict::Refused;
    };
    // Skips the FF D8 start marker that checkHeader has already matched.
    size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) {
            problem = "JPEG header is damaged (no marker where one must be)";
            return Verdict::Refused;
        }
        uint8_t marker = d[i + 1];
        // Moves one byte, not two, since the second FF may itself begin the marker: in FF FF C0
        // the frame marker starts at the second byte.
        if (marker == 0xFF) { ++i; continue; }  // fill byte
        i += 2;
        // TEM and the restart markers stand alone; reading a length after them would misplace the
        // walk.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        // End of image or start of scan: a frame header has to come before either.
        if (marker == 0xD9 || marker == 0xDA) {
            problem = "JPEG has no frame before its data";
            return Verdict::Refused;
        }
        if (i + 2 > n) return cut();
        uint16_t len = be16(d + i);
        // The length counts its own two bytes, so 0 or 1 cannot be valid and would leave the walk
        // inside the length field.
        if (len < 2) {
            problem = "JPEG header is damaged (segment length " + std::to_string(len) + ")";
            return Verdict::Refused;
        }
        // C4, C8 and CC lie in the frame range but are not frames (Huffman tables, reserved,
        // arithmetic conditioning).
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // Baseline, extended and progressive Huffman coding is what every
            // tool writes; the rest cannot be bounded by the file's size.
            if (marker > 0xC2) {
                problem = "JPEG uses an unsupported coding (frame marker 0x" + [&] {
                    char b[8];
                    std::snprintf(b, sizeof b, "%02X", marker);
                    return std::string(b);
                }() + ")";
                return Verdict::Refused;
            }
            // Seven bytes are needed: length (2), precision (1), height (2), width (2). Height
            // comes first, so a 640x480 picture has 01 E0 at i + 3 and 02 80 at i + 5.
            if (i + 7 > n) return cut();
            return checkSize(Format::Jpeg, be16(d + i + 5), be16(d + i + 3), total, out, problem);
        }
        // May jump past n, for instance over a large EXIF segment; the loop then ends and cut()
        // chooses between NeedMore and Refused.
        i += len;
    }
    return cut();
}

// `n` bytes of a picture whose whole size is `total`.
Verdict checkHeader(const uint8_t* d, size_t n, uint64_t total, Header& out, std::string& problem) {
    if (n >= 8 && std::memcmp(d, kPngSignature, 8) == 0) return pngHeader(d, n, total, out, problem);
    // The third byte is the FF of the next marker, so the walk in jpegHeader starts on a valid
    // marker position.
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return jpegHeader(d, n, total, out, problem);
    // Too few bytes to rule out a signature; more are requested only if the file has them.
    if (n < 8 && n < total) return Verdict::NeedMore;
    problem = n == 0 ? "the file is empty" : "not a PNG or JPEG picture";
    return Verdict::Refused;
}

// Lets the public functions accept a null `problem` while the helpers write to a plain string.
void setProblem(std::string* out, const std::string& problem) {
    if (out) *out = problem;
}

// The whole file, or false (with the reason) when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        problem = "cannot open the file";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        problem = "cannot read the file";
        return false;
    }
    // An empty file passes here with an empty vector; checkHeader is what reports it.
    bytes.resize(size_t(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) {
        problem = "cannot read the file";
        return false;
    }
    return true;
}

// Takes ownership of `loaded` and frees it on each path. The outputs are meaningful only after
// true, since a failed attempt may already have set w and h.
bool surfaceToRGBA(SDL_Surface* loaded, const Header& header, int& w, int& h, std::vector<uint8_t>& rgba,
                   std::string& problem) {
    if (!loaded) {
        problem = std::string("the decoder failed: ") + IMG_GetError();
        return false;
    }
    // The limits were applied to the header's numbers, so a surface of another size would bypass
    // them.
    if (loaded->w != header.width || loaded->h != header.height) {
        problem = "decoded " + sizeText(uint32_t(loaded->w), uint32_t(loaded->h)) + " differs from the header's " +
                  sizeText(uint32_t(header.width), uint32_t(header.height));
        SDL_FreeSurface(loaded);
        return false;
    }
    // Straight into the buffer where SDL can: one copy beside the decoded
    // surface, not two. Palettes and colour keys (a key becomes clear
    // texels) take the converting path.
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded) &&
        SDL_LockSurface(loaded) == 0) {
        w = loaded->w;
        h = loaded->h;
        rgba.resize(size_t(w) * size_t(h) * 4);
        const int converted = SDL_ConvertPixels(w, h, loaded->format->format, loaded->pixels, loaded->pitch,
                                                SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
        SDL_UnlockSurface(loaded);
        if (converted == 0) {
            SDL_FreeSurface(loaded);
            return true;
        }
        // Gives the memory back before the second attempt allocates a new surface; clear() would
        // keep the capacity.
        std::vector<uint8_t>().swap(rgba);
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        problem = std::string("cannot convert the pixels: ") + SDL_GetError();
        return false;
    }
    bool ok = false;
    if (SDL_LockSurface(s) == 0) {
        w = s->w;
        h = s->h;
        rgba.resize(size_t(w) * size_t(h) * 4);
        const auto* src = static_cast<const uint8_t*>(s->pixels);
        // Copied row by row because a surface's pitch can exceed w * 4, while rgba has no padding
        // between rows.
        for (int y = 0; y < h; ++y)
            std::memcpy(rgba.data() + size_t(y) * size_t(w) * 4, src + size_t(y) * size_t(s->pitch), size_t(w) * 4);
        SDL_UnlockSurface(s);
        ok = true;
    } else {
        problem = std::string("cannot read the pixels: ") + SDL_GetError();
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

bool readImageSizeFromBytes(const uint8_t* data, size_t size, int& width, int& height, std::string* problem) {
    Header h;
    std::string why;
    // Null data is then reported as an empty file, whatever size was passed.
    if (!data) size = 0;
    if (checkHeader(data, size, size, h, why) != Verdict::Ok) {
        setProblem(problem, why);
        return false;
    }
    width = h.width;
    height = h.height;
    return true;
}

bool readImageSize(const std::string& path, int& width, int& height, std::string* problem) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        setProblem(problem, "cannot open the file");
        return false;
    }
    // Can be -1 on failure, hence the clamps to 0 below.
    const std::streamoff total = in.tellg();
    in.seekg(0);
    // PNG needs 24 bytes; JPEG frames usually sit in the first few KB but
    // EXIF thumbnails can push them further, so read more when needed.
    std::vector<uint8_t> buf(size_t(std::min<std::streamoff>(std::max<std::streamoff>(total, 0), 64 * 1024)));
    in.read(reinterpret_cast<char*>(buf.data()), std::streamsize(buf.size()));
    // Keeps just the bytes that arrived, so the header check never reads the zero fill as file
    // content.
    buf.resize(size_t(in.gcount()));
    Header h;
    std::string why;
    // The real file size goes in as total, so the pixel bound is not measured against the 64 KB
    // prefix.
    Verdict v = checkHeader(buf.data(), buf.size(), uint64_t(std::max<std::streamoff>(total, 0)), h, why);
    // The second check gets the same count for n and total, so it ends in Ok or Refused. If the
    // read fails, `why` already holds the reason.
    if (v == Verdict::NeedMore) {
        std::vector<uint8_t> all;
        v = readWholeFile(path, all, why) ? checkHeader(all.data(), all.size(), all.size(), h, why) : Verdict::Refused;
    }
    if (v != Verdict::Ok) {
        setProblem(problem, why);
        return false;
    }
    width = h.width;
    height = h.height;
    return true;
}

bool decodeImageRGBAFromBytes(const uint8_t* data, size_t size, int& width, int& height,
                              std::vector<uint8_t>& rgba, std::string* problem) {
    Header h;
    std::string why;
    if (!data) size = 0;
    // SDL_RWFromConstMem takes the size as an int.
    if (size > size_t(INT32_MAX)) {
        setProblem(problem, "the picture is over 2 GB");
        return false;
    }
    if (checkHeader(data, size, size, h, why) != Verdict::Ok) {
        setProblem(problem, why);
        return false;
    }
    // Reads from the caller's memory without copying, so data must stay valid until the decoder
    // returns.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        setProblem(problem, SDL_GetError());
        return false;
    }
    // The decoder of the format the header names, never one guessed from the bytes.
    SDL_Surface* s = h.format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The loaders leave the stream open. A null surface is reported by surfaceToRGBA.
    SDL_RWclose(rw);
    if (!surfaceToRGBA(s, h, width, height, rgba, why)) {
        setProblem(problem, why);
        return false;
    }
    return true;
}

bool decodeImageRGBA(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string* problem) {
    std::vector<uint8_t> bytes;
    std::string why;
    // The header first: a refused picture is not read whole.
    int w = 0, h = 0;
    if (!readImageSize(path, w, h, &why) || !readWholeFile(path, bytes, why)) {
        setProblem(problem, why);
        return false;
    }
    // Checks the header again on the bytes actually decoded, which may differ if the file changed
    // between the two reads.
    return decodeImageRGBAFromBytes(bytes.data(), bytes.size(), width, height, rgba, problem);
}

bool saveRGBAImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   ImageFileFormat format) {
    // SDL reads width * height * 4 bytes straight from the vector, 16 for a 2x2 picture; a longer
    // buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    // The surface borrows the vector's pixels: freeing it does not free them, and rgba must
    // outlive it. The const_cast is there for SDL's signature; saving just reads.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) return false;
    // Stays -1 when the RGB conversion fails, so that case is logged and returned as a failure
    // too.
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
