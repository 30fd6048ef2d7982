#pragma once
// A GameObject's placement: local position, rotation and scale relative to its parent, with world
// values derived through the parent chain. Y is up; forward is +Z turned by the rotation.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace ls {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);
    // Degrees about X, Y, Z, applied Z first, then X, then Y.
    void setLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localEulerAngles() const;

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 eulerAngles() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorld() const;
    void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }
    // Turns about the world Y axis; positive degrees turn +Z towards +X.
    void rotateY(float degrees);
    // Turns about world Y towards facing `direction` (its horizontal part), by at most
    // `maxDegrees`; a direction with no horizontal part leaves it as it is.
    void turnTowards(glm::vec3 direction, float maxDegrees);
    // Faces the point, keeping Y up.
    void lookAt(glm::vec3 worldPoint);

    // Bumped by every write to this transform: lets physics notice moves made from code.
    std::uint64_t version() const { return version_; }

    static glm::quat fromEuler(glm::vec3 degrees);
    static glm::vec3 toEuler(glm::quat q);

private:
    const Transform* parentTransform() const;

    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t version_ = 0;
};

}  // namespace ls
