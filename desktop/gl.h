#pragma once
// OpenGL 3.3 core without a loader (GL_GLEXT_PROTOTYPES, Mesa exports every entry point), and
// RAII owners for the few kinds of GL objects the front end makes.

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/glm.hpp>

#include <cstddef>

#include "desktop/meshes.h"

namespace ls::gl {

// A linked shader program. Compile and link errors throw std::runtime_error with GL's log.
class Program {
public:
    Program(const char* vertexSource, const char* fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void use() const;
    GLint uniform(const char* name) const;
    void set(const char* name, const glm::mat4& m) const;
    void set(const char* name, const glm::mat3& m) const;
    void set(const char* name, const glm::vec4& v) const;
    void set(const char* name, const glm::vec3& v) const;
    void set(const char* name, float f) const;

private:
    GLuint id_ = 0;
};

// A buffer object the CPU rewrites every frame (per-instance data).
class StreamBuffer {
public:
    StreamBuffer() { glGenBuffers(1, &id_); }
    ~StreamBuffer() { glDeleteBuffers(1, &id_); }
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    // Replaces its contents (orphaning the old storage, so the GPU may still read it).
    void upload(const void* data, std::size_t bytes) const;
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

// A mesh uploaded to the GPU: interleaved position and normal, triangles by 32-bit indices.
class Mesh {
public:
    explicit Mesh(const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void draw() const;
    // `count` copies, reading per-instance vec4 attributes at locations 2 .. 2+vec4s-1 from
    // `instances`, starting `offset` bytes in, `stride` bytes apart.
    void drawInstanced(const StreamBuffer& instances, std::size_t offset, int vec4s,
                       std::size_t stride, int count) const;
    int vertexCount() const { return vertices_; }
    int triangleCount() const { return count_ / 3; }

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
    int vertices_ = 0;
};

// A vertex array with no buffers, for shaders that make their vertices from gl_VertexID.
class EmptyVertexArray {
public:
    EmptyVertexArray() { glGenVertexArrays(1, &id_); }
    ~EmptyVertexArray() { glDeleteVertexArrays(1, &id_); }
    EmptyVertexArray(const EmptyVertexArray&) = delete;
    EmptyVertexArray& operator=(const EmptyVertexArray&) = delete;
    void bind() const { glBindVertexArray(id_); }

private:
    GLuint id_ = 0;
};

// An RGBA8 texture made from pixels (rows top first), linear filtering, clamped.
class Texture {
public:
    Texture(int width, int height, const unsigned char* rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace ls::gl
