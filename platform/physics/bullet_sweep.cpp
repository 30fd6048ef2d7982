// BulletWorld::moveAndSlide, a walker's capsule swept through the solid colliders, and
// BulletWorld::castSphere, a sphere cast through the fixed ones.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_world.h"

namespace ls {

namespace {

// Sweeps per move: the first hit, a slide along it, a slide along a second face (a corner).
constexpr int kMaxSweeps = 3;
// The capsule is swept this far above the position moved, clear of the floor it stands on.
constexpr float kFloorClearance = 0.05f;
// Overlapping deeper than this at the start of a move counts as caught inside (what the walker
// overlaps less deeply holds it, and each move into it pushes it a skin further out).
constexpr float kInsideDepth = 0.05f;
// A face this close to level (the horizontal part of its normal shorter than this) is a floor
// or a top, walked over rather than into.
constexpr float kWallSlope = 0.3f;
// Moves shorter than this are not made.
constexpr float kMinMove = 1e-5f;

bool isBelow(const GameObject* o, const GameObject& root) {
    for (; o != nullptr; o = o->parent()) {
        if (o == &root) return true;
    }
    return false;
}

// The horizontal part of a face's normal, unit length; zero for a floor-like face.
glm::vec3 wallNormal(const btVector3& n) {
    glm::vec3 h(n.x(), 0.0f, n.z());
    const float len = glm::length(h);
    return len < kWallSlope ? glm::vec3(0.0f) : h / len;
}

}  // namespace

// What can stop a walker: solid colliders that are not its own and that it is not inside.
class BulletWorld::SweepFilter {
public:
    explicit SweepFilter(const GameObject& mover) : mover_(mover) {}

    bool blocks(const btCollisionObject* co) const {
        if ((co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
            return false;
        const auto* unit = static_cast<const Unit*>(co->getUserPointer());
        if (unit == nullptr || unit->trigger) return false;  // a body without colliders
        if (unit->bodyObject.object == &mover_ || isBelow(unit->object.object, mover_))
            return false;
        return std::find(inside_.begin(), inside_.end(), co) == inside_.end();
    }
    void setInside(std::vector<const btCollisionObject*> inside) { inside_ = std::move(inside); }

private:
    const GameObject& mover_;
    std::vector<const btCollisionObject*> inside_;
};

namespace {

template <class Filter>
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const Filter& filter, const btCollisionObject& self)
        : filter_(filter), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return co != &self_ && filter_.blocks(co);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > -kInsideDepth) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == &self_ ? b->getCollisionObject() : a->getCollisionObject();
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }

    std::vector<const btCollisionObject*> found;

private:
    const Filter& filter_;
    const btCollisionObject& self_;
};

// The nearest face in the way that faces the move.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const BulletWorld::SweepFilter& filter, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter_(filter), direction_((to - from)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const btVector3 n =
            inWorld ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const glm::vec3 wall = wallNormal(n);
        // Floors, and faces it moves along or away from, do not hold it.
        if (wall == glm::vec3(0.0f) || glm::dot(wall, toGlm(direction_)) >= 0.0f)
            return m_closestHitFraction;
        r.m_hitNormalLocal = toBt(wall);
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }

private:
    const BulletWorld::SweepFilter& filter_;
    btVector3 direction_;
};

// What can stop a cast sphere: the fixed solid colliders (no body's) it does not start inside.
class CastFilter {
public:
    bool blocks(const btCollisionObject* co) const {
        if ((co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
            return false;
        const auto* unit = static_cast<const BulletWorld::Unit*>(co->getUserPointer());
        if (unit == nullptr || unit->trigger || unit->body != nullptr) return false;
        return std::find(inside_.begin(), inside_.end(), co) == inside_.end();
    }
    void setInside(std::vector<const btCollisionObject*> inside) { inside_ = std::move(inside); }

private:
    std::vector<const btCollisionObject*> inside_;
};

class CastCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CastCallback(const CastFilter& filter, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    const CastFilter& filter_;
};

}  // namespace

template <class Filter>
std::vector<const btCollisionObject*> BulletWorld::overlapsAt(const Filter& filter,
                                                              const btConvexShape& shape,
                                                              glm::vec3 at) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    OverlapCallback<Filter> overlaps(filter, probe);
    world_->contactTest(&probe, overlaps);
    return std::move(overlaps.found);
}

MoveResult BulletWorld::moveAndSlide(const GameObject& mover, const SweepCapsule& shape,
                                     glm::vec3 from, glm::vec3 displacement) {
    MoveResult out;
    out.position = from;
    glm::vec3 left(displacement.x, 0.0f, displacement.z);
    if (!(glm::length(left) > kMinMove)) return out;  // also a NaN

    const float radius = std::max(shape.radius, 1e-3f);
    const float cylinder = std::max(shape.height - 2.0f * radius, 0.0f);
    const btCapsuleShape capsule(radius, cylinder);
    const glm::vec3 lift = shape.center + glm::vec3(0.0f, kFloorClearance, 0.0f);

    SweepFilter filter(mover);
    filter.setInside(overlapsAt(filter, capsule, from + lift));

    glm::vec3 firstWall(0.0f);
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        const float length = glm::length(left);
        if (length <= kMinMove) break;
        const glm::vec3 dir = left / length;
        // A skin further than the move: a move that would end touching a face is a hit too.
        const btVector3 start = toBt(out.position + lift);
        const btVector3 end =
            toBt(out.position + lift + dir * (length + PhysicsWorld::kSkinDistance));
        SweepCallback hit(filter, start, end);
        world_->convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), start),
                                btTransform(btQuaternion::getIdentity(), end), hit);
        if (!hit.hasHit()) {
            out.position += left;
            break;
        }
        const glm::vec3 wall = toGlm(hit.m_hitNormalWorld);
        const float reached = hit.m_closestHitFraction * (length + PhysicsWorld::kSkinDistance);
        // Up to the face, then a skin off it (out along the face's normal, so that sliding
        // along a face at a glancing angle loses nothing of the way).
        out.position += dir * reached + wall * PhysicsWorld::kSkinDistance;
        out.hit = true;
        out.normal = wall;
        out.object =
            static_cast<const Unit*>(hit.m_hitCollisionObject->getUserPointer())->object.object;
        // The rest of the move, along the face.
        glm::vec3 rest = dir * std::max(length - reached, 0.0f);
        rest -= wall * glm::dot(rest, wall);
        // Into a corner: sliding along the second face would push into the first.
        if (sweep > 0 && glm::dot(rest, firstWall) < 0.0f) break;
        if (sweep == 0) firstWall = wall;
        left = rest;
    }
    out.position.y = from.y;
    return out;
}

CastResult BulletWorld::castSphere(glm::vec3 from, glm::vec3 to, float radius) {
    CastResult out;
    const float length = glm::length(to - from);
    out.distance = std::isfinite(length) ? length : 0.0f;
    if (!(length > kMinMove) || !std::isfinite(length)) return out;
    const btSphereShape sphere(std::max(radius, 1e-3f));
    CastFilter filter;
    filter.setInside(overlapsAt(filter, sphere, from));
    const btVector3 start = toBt(from);
    const btVector3 end = toBt(to);
    CastCallback hit(filter, start, end);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), start),
                            btTransform(btQuaternion::getIdentity(), end), hit);
    if (!hit.hasHit()) return out;
    out.hit = true;
    out.distance = hit.m_closestHitFraction * length;
    out.object =
        static_cast<const Unit*>(hit.m_hitCollisionObject->getUserPointer())->object.object;
    return out;
}

}  // namespace ls
