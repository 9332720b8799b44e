#pragma once
// Picture sizes straight from PNG/JPEG headers (no decoding), on-demand
// decoding into RGBA8 and writing RGBA8 out, through SDL_image (no display
// needed).
//
// The game's pictures are PNG and JPEG, and only those are read: their
// header is checked before anything is allocated, so a damaged or hostile
// file cannot make a decoder ask for gigabytes. A header is refused when it
// is cut short, declares a side of 0 or over 16384 pixels, or declares more
// pixels than the file's bytes could hold. Every refusal says why in
// `problem` (for the caller's log line).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

constexpr int kMaxImageSide = 16384;

// Width and height of a picture file (full path), from its header.
bool readImageSize(const std::string& path, int& width, int& height, std::string* problem = nullptr);
// Same, from bytes in memory.
bool readImageSizeFromBytes(const uint8_t* data, size_t size, int& width, int& height,
                            std::string* problem = nullptr);

// Decodes a picture file into RGBA8 rows, top row first.
bool decodeImageRGBA(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string* problem = nullptr);
// Same, from an encoded picture in memory.
bool decodeImageRGBAFromBytes(const uint8_t* data, size_t size, int& width, int& height,
                              std::vector<uint8_t>& rgba, std::string* problem = nullptr);

enum class ImageFileFormat { PNG, JPEG };
// Writes RGBA rows (top row first). JPEG drops alpha (quality 90), PNG keeps it.
bool saveRGBAImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   ImageFileFormat format);

}  // namespace eng
