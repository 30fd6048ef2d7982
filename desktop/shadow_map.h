#pragma once
// The sun's shadow map: a depth texture seen from the sun over a square of the world around a
// focus point. The square keeps its size and moves in whole texels, so shadows stand still while
// the camera moves and turns (no shimmering edges; sunLightMatrix in view.h).

#include <glm/glm.hpp>

#include <span>

#include "desktop/gl.h"

namespace ls {

class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the map as the target and clears it; the caller draws depth, then restores its own
    // framebuffer and viewport.
    void beginDepthPass() const;
    // The same, keeping the depth it holds, to draw more into it.
    void beginDepthPassKeeping() const;
    // Binds the map as the target with `from`'s depth (of the same size) copied into each of
    // `rects` (x, y, width, height in texels), to draw more on top of it.
    void beginDepthPassOver(const ShadowMap& from, std::span<const glm::ivec4> rects) const;
    // Binds the depth texture, set up for comparison (sampler2DShadow), to texture `unit`.
    void bindForSampling(int unit) const;
    int size() const { return size_; }

private:
    int size_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace ls
