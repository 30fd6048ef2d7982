/*
 * Moves 8-bit RGB pixels between the GL back buffer, memory and image files, holding them top row
 * first and tightly packed, so what readFramebuffer or readImage fills can go straight to
 * writePng.
 */
#include "desktop/screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "desktop/gl.h"

namespace ls {

Image8 readFramebuffer(int width, int height) {
    Image8 image;
    image.width = width;
    image.height = height;
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * height * 3);
    // GL pads packed rows to 4 bytes by default: at width 5 a row of 15 bytes would take 16 and
    // run past this buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgb.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        // GL hands over the bottom row first; with height 3, y = 0 takes row 2.
        std::memcpy(&image.rgb[y * row], &bottomUp[(height - 1 - y) * row], row);
    }
    return image;
}

bool writePng(const std::filesystem::path& file, const Image8& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "the image is empty";
        return false;
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error code keeps this from throwing; a missing folder then shows up as a failed
        // write.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (stbi_write_png(file.c_str(), image.width, image.height, 3, image.rgb.data(),
                       image.width * 3) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool readImage(const std::filesystem::path& file, Image8& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
    if (data == nullptr) {
        error = "cannot read " + file.string() + ": " + stbi_failure_reason();
        return false;
    }
    image.width = w;
    image.height = h;
    image.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
}

}  // namespace ls
