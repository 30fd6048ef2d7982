/*
 * Stores one placement as local position, rotation and scale, and works out world values on demand
 * by recursing up the owner's parents. World setters convert their argument into the parent's
 * space and end in the local setters, which are what bump the version. Euler angles are a view in
 * degrees: fromEuler and toEuler convert them, and only the quaternion is kept.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/core/game_object.h"

namespace ls {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = owner_->parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    // A parent's move changes this object's world place but leaves this counter alone.
    ++version_;
}
void Transform::setLocalRotation(glm::quat q) {
    // Normalizing keeps repeated small turns from drifting off unit length, which mat4_cast needs
    // to give a pure rotation.
    localRotation_ = glm::normalize(q);
    ++version_;
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    ++version_;
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(fromEuler(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}

glm::mat4 Transform::localToWorld() const {
    // Read right to left: scale, then rotate, then translate. Nothing is cached, so each call
    // costs one matrix build per ancestor.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = parentTransform();
    return parent != nullptr ? parent->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    const Transform* parent = parentTransform();
    if (parent == nullptr) return localPosition_;
    // w = 1 lets the parent's translation count. With a parent at (10,0,0) scaled by 2, local
    // (1,0,0) gives (12,0,0).
    return glm::vec3(parent->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentTransform();
    return parent != nullptr ? parent->rotation() * localRotation_ : localRotation_;
}

void Transform::setPosition(glm::vec3 p) {
    const Transform* parent = parentTransform();
    if (parent == nullptr) {
        setLocalPosition(p);
        return;
    }
    // Needs an invertible parent matrix, so no zero scale up the chain.
    setLocalPosition(glm::vec3(glm::inverse(parent->localToWorld()) * glm::vec4(p, 1.0f)));
}

void Transform::setRotation(glm::quat q) {
    const Transform* parent = parentTransform();
    setLocalRotation(parent != nullptr ? glm::inverse(parent->rotation()) * q : q);
}

void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(fromEuler(degrees));
}
glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

void Transform::rotateY(float degrees) {
    // Multiplying on the left turns about the world axis; on the right it would turn about the
    // object's own Y.
    setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * rotation());
}

void Transform::turnTowards(glm::vec3 direction, float maxDegrees) {
    if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return;
    const glm::vec3 f = forward();
    const float have = glm::degrees(std::atan2(f.x, f.z));
    const float want = glm::degrees(std::atan2(direction.x, direction.z));
    // Takes the short way round: from 170 to -170 the raw difference is -340, which becomes 20.
    const float delta = std::remainder(want - have, 360.0f);  // -180..180
    rotateY(glm::clamp(delta, -maxDegrees, maxDegrees));
}

void Transform::lookAt(glm::vec3 worldPoint) {
    glm::vec3 dir = worldPoint - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // Yaw turns +Z towards +X; pitch tips it towards -Y.
    float yaw = std::atan2(dir.x, dir.z);
    // A point straight below has dir.y = -1 and gives +90 degrees; the clamp keeps rounding from
    // taking asin out of its range.
    float pitch = std::asin(glm::clamp(-dir.y, -1.0f, 1.0f));
    setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) *
                glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
}

glm::quat Transform::fromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

glm::vec3 Transform::toEuler(glm::quat q) {
    // Inverse of fromEuler (Y * X * Z), angles in 0..360 like the usual editor convention.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry Rx Rz: R(1,2) = -sin(x).
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Past about 89.2 degrees of pitch, Y and Z turn about nearly the same axis, so Z is set to 0
    // and Y takes the whole turn: (90, 50, 20) comes back as (90, 30, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Rounding can leave a hair under 360, or 360 itself after the addition; both read as 0.
        if (w >= 359.9995f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace ls
