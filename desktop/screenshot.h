#pragma once
// Screenshots: the GL back buffer read into memory and written as a PNG file.

#include <filesystem>
#include <string>
#include <vector>

namespace ls {

struct Image8 {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel
};

// The current framebuffer's pixels (call after drawing, before the swap).
Image8 readFramebuffer(int width, int height);
// Writes the image as a PNG; false with `error` saying why.
bool writePng(const std::filesystem::path& file, const Image8& image, std::string& error);
// Reads a PNG (or any format stb_image knows) as RGB; false with `error` saying why.
bool readImage(const std::filesystem::path& file, Image8& image, std::string& error);

}  // namespace ls
