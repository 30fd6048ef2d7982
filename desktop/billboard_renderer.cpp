/*
 * Copies the billboards into per-instance records, uploads them and draws them all as instances of
 * one four-vertex strip. No attribute advances per vertex, so the vertex shader has to tell the
 * corners apart itself. Blending is left off and depth writing on afterwards, whatever they were
 * before.
 */
#include "desktop/billboard_renderer.h"

#include <vector>

#include "desktop/shaders.h"

namespace ls {

namespace {

struct BillboardInstance {
    glm::vec4 centreSize;
    glm::vec4 color;
    glm::vec4 shape;
};

}  // namespace

BillboardRenderer::BillboardRenderer()
    : program_(shaders::kBillboardVertex, shaders::kBillboardFragment) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        // Attribute i reads the i-th vec4 of BillboardInstance, at byte 0, 16 or 32, so the struct
        // must stay three packed vec4s in this order.
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                              reinterpret_cast<void*>(static_cast<std::size_t>(i) * 16));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
}

BillboardRenderer::~BillboardRenderer() {
    glDeleteVertexArrays(1, &vao_);
}

int BillboardRenderer::draw(std::span<const Billboard> items, const glm::mat4& viewProjection,
                            glm::vec3 right, glm::vec3 up, float time, bool additive) {
    if (items.empty()) return 0;
    std::vector<BillboardInstance> data;
    data.reserve(items.size());
    for (const Billboard& b : items) {
        data.push_back(
            {glm::vec4(b.centre, b.size), b.color, glm::vec4(static_cast<float>(b.look), 0, 0, 0)});
    }
    instances_.upload(data.data(), data.size() * sizeof(BillboardInstance));
    program_.use();
    program_.set("uViewProjection", viewProjection);
    program_.set("uRight", right);
    program_.set("uUp", up);
    program_.set("uTime", time);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(data.size()));
    glBindVertexArray(0);
    // The mask also governs depth clears, so leaving it off would keep the next frame's clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace ls
