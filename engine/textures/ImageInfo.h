#pragma once
// Picture sizes straight from PNG/JPEG headers (no decoding), on-demand
// decoding into RGBA8 and writing RGBA8 out, through SDL_image (no display
// needed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Width and height of a picture file (full path). PNG and JPEG are read from
// the header; other formats SDL_image knows are decoded to learn the size.
bool readImageSize(const std::string& path, int& width, int& height);
// Same, from bytes in memory (PNG and JPEG headers only).
bool readImageSizeFromBytes(const uint8_t* data, size_t size, int& width, int& height);

// Decodes a picture file into RGBA8 rows, top row first.
bool decodeImageRGBA(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
// Same, from an encoded picture in memory.
bool decodeImageRGBAFromBytes(const uint8_t* data, size_t size, int& width, int& height,
                              std::vector<uint8_t>& rgba);

enum class ImageFileFormat { PNG, JPEG };
// Writes RGBA rows (top row first). JPEG drops alpha (quality 90), PNG keeps it.
bool saveRGBAImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   ImageFileFormat format);

}  // namespace eng
