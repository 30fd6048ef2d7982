/*
 * Keeps a Bullet world in line with the game objects: a step reads the colliders' and bodies'
 * settings and transforms, simulates once, writes dynamic poses back and queues hooks for pairs
 * that began or ended. A collider is Static (on its own), a Member (a shape within its object's
 * body) or a Follower (its own kinematic object tied to a body). Adding only marks work for the
 * next step, while removing acts at once. Pairs hold raw pointers to units inside heap-held
 * entries, so a unit's pairs must be dropped before its entry is freed.
 */
#include "platform/physics/bullet_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace ls {

namespace {

// Closer than this counts as overlapping (a trigger) or touching (a collision).
constexpr float kTouchDistance = 1e-3f;
// No shape is thinner than this, whatever its size or scale says.
constexpr float kMinExtent = 1e-4f;
// A body without solid colliders still needs a shape to be simulated; it pairs with nothing.
constexpr float kPlaceholderRadius = 0.05f;

using BodyKind = BulletWorld::BodyKind;

// Changes whenever the object's world pose may have: a write to its transform or an
// ancestor's, or a new parent.
std::uint64_t poseKey(const GameObject& o) {
    std::uint64_t h = 1469598103934665603ull;
    // The address goes in beside the version, so that a new parent changes the key even when its
    // version equals the old one's.
    for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
        h = (h ^ p->transform().version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

struct WorldPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// Scale is read as the length of each matrix column and so carries no sign: a column (0, 0, -2)
// gives 2.
WorldPose worldPose(const GameObject& o) {
    const Transform& t = o.transform();
    glm::mat4 m = t.localToWorld();
    return {
        glm::vec3(m[3]),
        t.rotation(),
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))}};
}

// Absorbs the rounding in scales derived from a matrix, so that turning an object does not rebuild
// its shape. Callers compare with the scale last built, so small changes add up until they count.
bool sameScale(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f)));
}

// Sizes are local and take the object's scale. A box has dims as full edges, a sphere grows with
// the largest axis, and a capsule stands along y with dims.x as radius and dims.y as whole height.
std::unique_ptr<btCollisionShape> makeShape(const ColliderDesc& d, glm::vec3 scale) {
    glm::vec3 s = glm::abs(scale);
    switch (d.shape) {
        case ColliderShape::Box: {
            glm::vec3 half = glm::max(glm::abs(d.dims * s) * 0.5f, glm::vec3(kMinExtent));
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ColliderShape::Sphere: {
            float r = std::max(std::abs(d.dims.x) * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            float r = std::max(std::abs(d.dims.x) * std::max(s.x, s.z), kMinExtent);
            // Bullet's capsule height leaves out the caps. Radius 0.5 and height 2 at scale (1, 2,
            // 3) give r = 0.5 × 3 = 1.5 and a cylinder of 2 × 2 - 3 = 1. A height below 2r leaves
            // 0, a sphere.
            float cylinder = std::max(std::abs(d.dims.y) * s.y - 2.0f * r, 0.0f);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

// Our drag takes drag × dt of the velocity away per step; Bullet's damping d keeps (1 - d)^dt.
btScalar dampingFor(float drag, float dt) {
    // Drag 2 with dt 0.02 keeps 0.96 per step, so the damping is 1 - 0.96^50, about 0.87, and
    // Bullet's 0.13^0.02 comes back to 0.96. The clamp makes drag × dt above 1 a full stop instead
    // of a negative base.
    float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    return 1.0f - std::pow(keep, 1.0f / dt);
}

btTransform transformOf(const WorldPose& pose, glm::vec3 localOffset) {
    // The offset is scaled before it is turned: (1, 0, 0) at scale 2, turned 90 degrees about y,
    // lands at (0, 0, -2) from the object.
    glm::vec3 origin = pose.position + pose.rotation * (localOffset * pose.scale);
    return btTransform(toBt(pose.rotation), toBt(origin));
}

// Gives one key for either order of the ids, and sorts pairs by their lower id first.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

}  // namespace

// One per registered collider, on the heap because Bullet's user pointers and the pairs hold the
// address of its unit. A Member has no object; in the other two roles the object exists just while
// it is in the world. The shape is declared before the object so that it is destroyed after it.
struct BulletWorld::ColliderEntry {
    Collider* collider = nullptr;
    std::size_t index = 0;  // in colliders_
    Role role = Role::Unresolved;
    BodyEntry* body = nullptr;  // Follower, Member
    // Asks the next step to work out the role again.
    bool resolve = true;
    ColliderDesc wanted;  // as the collider asks this step
    ColliderDesc desc;    // as applied
    glm::vec3 scale{1.0f};
    std::uint64_t poseKey = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static, Follower
    Unit unit;                                  // Static, Follower
};

// One per registered rigid body. Members are the solid colliders on the body's own object and
// share this unit; followers are its triggers and the colliders on objects below, each with its
// own. Both lists point into colliders_, so teardownRole takes a collider out of them before its
// entry is freed.
struct BulletWorld::BodyEntry {
    RigidBody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> members;
    std::vector<ColliderEntry*> followers;
    Unit unit;
    bool rebuild = true;
    // Guards removeRigidBody: teardownRole may already have taken the body out when rebuildBody or
    // remove gets to it.
    bool inWorld = false;
    glm::vec3 scale{1.0f};
    std::uint64_t poseKey = 0;
    // As applied.
    BodyKind kind = BodyKind::Dynamic;
    float mass = 0.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool useGravity = true;
    glm::bvec3 locks{false};
    bool massWarned = false;
};

namespace {

const BulletWorld::Unit* unitOf(const btCollisionObject* co) {
    return static_cast<const BulletWorld::Unit*>(co->getUserPointer());
}

// The pairs worth a narrow-phase test: those that can report or collide.
bool wantsPair(const BulletWorld::Unit& a, const BulletWorld::Unit& b) {
    if (a.body != nullptr && a.body == b.body) return false;  // parts of one body
    // A trigger reports whatever has a body, kinematic or not, but two colliders without bodies
    // never pair. Two solids need a dynamic side, since only that can be pushed.
    if (a.trigger || b.trigger) return a.kind != BodyKind::None || b.kind != BodyKind::None;
    return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

}  // namespace

// Stands in for Bullet's comparison of collision groups and masks. It is asked when a pair forms,
// not at each step, so a change of a unit's kind only counts once the object has been taken out
// and added again.
class BulletWorld::PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Unit* a = unitOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Unit* b = unitOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a != nullptr && b != nullptr && wantsPair(*a, *b);
    }
};

// ---- set-up ----

BulletWorld::BulletWorld(ContactQueue& events)
    : events_(events),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders sleep and are re-bounded only when code moves them.
    world_->setForceUpdateAllAabbs(false);
}

// Queues no hooks. Objects leave the world before the entries owning them are freed, and the
// components still registered are written to, so they must still be alive.
BulletWorld::~BulletWorld() {
    for (auto& e : colliders_) {
        if (e->object) world_->removeCollisionObject(e->object.get());
        e->collider->physics_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->physics_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
}

glm::vec3 BulletWorld::gravity() const {
    return toGlm(world_->getGravity());
}

void BulletWorld::setGravity(glm::vec3 g) {
    // Bullet passes the new value on to the bodies in its world, except those flagged
    // BT_DISABLE_WORLD_GRAVITY.
    world_->setGravity(toBt(g));
}

// ---- registration ----

void BulletWorld::add(Collider& c) {
    // A second add changes nothing. A new entry is Unresolved and gets its role, shape and Bullet
    // object in the next step.
    if (colliderOf_.count(&c) != 0) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->index = colliders_.size();
    colliderOf_[&c] = e.get();
    colliders_.push_back(std::move(e));
    resolveSome_ = true;
}

void BulletWorld::remove(Collider& c) {
    auto it = colliderOf_.find(&c);
    if (it == colliderOf_.end()) return;
    ColliderEntry* e = it->second;
    teardownRole(*e);
    colliderOf_.erase(it);
    std::size_t i = e->index;
    // The last entry fills the gap and takes over the index: removing 1 of four moves entry 3 to
    // index 1. The test avoids moving an entry onto itself.
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

void BulletWorld::add(RigidBody& rb) {
    if (bodyOf_.count(&rb) != 0) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &rb;
    b->kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    // Contacts of the members are reported through this unit, so a body touching something with
    // several shapes makes one pair.
    b->unit.object = ObjectHandle::of(rb.gameObject());
    b->unit.bodyObject = b->unit.object;
    b->unit.body = b.get();
    b->unit.kind = b->kind;
    newUnit(b->unit);
    bodyOf_[&rb] = b.get();
    bodies_.push_back(std::move(b));
    resolveAll_ = true;  // colliders on its object and below now belong to it
}

void BulletWorld::remove(RigidBody& rb) {
    auto it = bodyOf_.find(&rb);
    if (it == bodyOf_.end()) return;
    BodyEntry* b = it->second;
    dropUnit(b->unit);
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    // Reset by hand because teardownRole would erase from this list while the loop runs over it.
    for (ColliderEntry* m : b->members) {
        m->role = Role::Unresolved;
        m->body = nullptr;
        m->shape.reset();
        m->resolve = true;
    }
    b->members.clear();
    // A copy, since teardownRole erases each follower from the body's own list.
    std::vector<ColliderEntry*> followers = b->followers;
    for (ColliderEntry* f : followers) {
        teardownRole(*f);
        f->resolve = true;
    }
    // The released colliders look again in the next step, and may find a body further up or become
    // Static.
    resolveSome_ = true;
    bodyOf_.erase(it);
    bodies_.erase(
        std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == b; }));
}

// ---- roles ----

BulletWorld::BodyEntry* BulletWorld::registeredBodyOn(const GameObject& o) const {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        auto* rb = dynamic_cast<RigidBody*>(&o.component(i));
        if (rb == nullptr) continue;
        auto it = bodyOf_.find(rb);
        if (it != bodyOf_.end()) return it->second;
    }
    return nullptr;
}

// The nearest registered body wins, beginning with the collider's own object. There a solid
// becomes a Member and a trigger a Follower; under a body further up both become Followers, and
// with no body the collider is Static.
void BulletWorld::resolve(ColliderEntry& e) {
    const GameObject& o = e.collider->gameObject();
    const bool trigger = e.wanted.isTrigger;
    Role role = Role::Static;
    BodyEntry* body = registeredBodyOn(o);
    if (body != nullptr) {
        role = trigger ? Role::Follower : Role::Member;
    } else {
        for (const GameObject* p = o.parent(); p != nullptr && body == nullptr; p = p->parent()) {
            body = registeredBodyOn(*p);
        }
        if (body != nullptr) role = Role::Follower;
    }
    // An unchanged role keeps its unit, id and pairs, so resolving everything after a body is
    // added does not make unaffected triggers leave and enter again.
    if (role == e.role && body == e.body && trigger == e.desc.isTrigger) return;
    teardownRole(e);
    setupRole(e, role, body);
}

void BulletWorld::setupRole(ColliderEntry& e, Role role, BodyEntry* body) {
    e.role = role;
    e.body = body;
    e.desc = e.wanted;
    // A Member gets nothing of its own here: rebuildBody makes its shape later in the same step.
    if (role == Role::Member) {
        body->members.push_back(&e);
        body->rebuild = true;
        return;
    }
    GameObject& o = e.collider->gameObject();
    e.unit = Unit{};
    e.unit.object = ObjectHandle::of(o);
    e.unit.trigger = e.desc.isTrigger;
    if (role == Role::Follower) {
        body->followers.push_back(&e);
        e.unit.body = body;
        e.unit.kind = body->kind;
        e.unit.bodyObject = ObjectHandle::of(body->rb->gameObject());
    }
    newUnit(e.unit);
    buildStandalone(e);
}

void BulletWorld::teardownRole(ColliderEntry& e) {
    switch (e.role) {
        case Role::Unresolved:
            break;
        case Role::Member: {
            auto& m = e.body->members;
            m.erase(std::remove(m.begin(), m.end(), &e), m.end());
            // The compound still points at this shape: take the body out until it is rebuilt.
            if (e.body->inWorld) world_->removeRigidBody(e.body->body.get());
            e.body->inWorld = false;
            e.body->rebuild = true;
            e.shape.reset();
            break;
        }
        case Role::Static:
        case Role::Follower: {
            // Comes first, because pairs_ points at this unit and the leaves are queued from its
            // handles.
            dropUnit(e.unit);
            if (e.object) world_->removeCollisionObject(e.object.get());
            e.object.reset();
            e.shape.reset();
            if (e.role == Role::Follower) {
                auto& f = e.body->followers;
                f.erase(std::remove(f.begin(), f.end(), &e), f.end());
            }
            break;
        }
    }
    e.role = Role::Unresolved;
    e.body = nullptr;
}

// (Re)creates a standalone collider's shape and object at its current pose, and adds it.
void BulletWorld::buildStandalone(ColliderEntry& e) {
    // The object has to be out of the world while its shape is replaced, as the old shape is
    // freed. Adding it back below asks the pair filter again. The unit keeps its id, so pairs that
    // still touch carry on without a hook.
    if (e.object) world_->removeCollisionObject(e.object.get());
    const GameObject& o = e.collider->gameObject();
    WorldPose pose = worldPose(o);
    e.scale = pose.scale;
    e.poseKey = poseKey(o);
    e.shape = makeShape(e.desc, pose.scale);
    if (!e.object) e.object = std::make_unique<btCollisionObject>();
    btCollisionObject& co = *e.object;
    co.setCollisionShape(e.shape.get());
    co.setUserPointer(&e.unit);
    int flags = e.role == Role::Follower ? btCollisionObject::CF_KINEMATIC_OBJECT
                                         : btCollisionObject::CF_STATIC_OBJECT;
    // The solver then pushes nothing off a trigger, while Bullet still makes the contact points
    // that findContacts reads.
    if (e.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co.setCollisionFlags(flags);
    // Bullet skips a pair when both sides sleep. Bodies and followers are kept awake, so a
    // sleeping static collider is still tested against them.
    co.forceActivationState(e.role == Role::Follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    btTransform t = transformOf(pose, e.desc.center);
    co.setWorldTransform(t);
    co.setInterpolationWorldTransform(t);
    world_->addCollisionObject(&co);
}

// ---- the step ----

void BulletWorld::step(float dt) {
    // A collider whose trigger flag flipped changes role (a solid part of a body, or a trigger).
    for (auto& e : colliders_) {
        // Read once, so that resolve, syncBody and syncStandalone all work from the same settings.
        e->wanted = e->collider->desc();
        if (e->role != Role::Unresolved && e->wanted.isTrigger != e->desc.isTrigger) {
            e->resolve = true;
            resolveSome_ = true;
        }
    }
    if (resolveSome_ || resolveAll_) {
        // By index: resolving never adds or removes entries.
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            ColliderEntry& e = *colliders_[i];
            if (resolveAll_ || e.resolve || e.role == Role::Unresolved) resolve(e);
            e.resolve = false;
        }
        resolveSome_ = resolveAll_ = false;
    }
    // Follows the resolving, since a new or lost member marks its body for a rebuild, which has to
    // happen before the simulation.
    for (auto& b : bodies_) syncBody(*b);
    for (auto& e : colliders_) {
        if (e->object) syncStandalone(*e);
    }

    // With 0 substeps Bullet takes one step of exactly dt and keeps no left-over time for later
    // calls.
    world_->stepSimulation(dt, 0, dt);

    // Moving a body's object changes the pose keys of the objects below it, so its followers are
    // placed anew by the next sync.
    for (auto& b : bodies_) writeBack(*b);
    findContacts();
}

void BulletWorld::syncStandalone(ColliderEntry& e) {
    const GameObject& o = e.collider->gameObject();
    const ColliderDesc& d = e.wanted;
    std::uint64_t key = poseKey(o);
    if (d != e.desc) {
        e.desc = d;
        buildStandalone(e);  // re-adding re-pairs it at once: no leave and enter in between
        return;
    }
    if (key == e.poseKey) return;
    WorldPose pose = worldPose(o);
    e.poseKey = key;
    if (!sameScale(pose.scale, e.scale)) {
        buildStandalone(e);
        return;
    }
    e.object->setWorldTransform(transformOf(pose, e.desc.center));
    // Bullet passes over sleeping objects when it refreshes bounds; without this a moved static
    // collider would go on pairing at its old place.
    world_->updateSingleAabb(e.object.get());
}

void BulletWorld::syncBody(BodyEntry& b) {
    RigidBody& rb = *b.rb;
    const GameObject& o = rb.gameObject();
    // Changed members, sizes, kind or scale need a rebuild, while a plain move only sets the
    // transform. When a rebuild is already due the pose is not compared, as rebuildBody reads it
    // afresh.
    bool rebuild = b.rebuild || !b.body;
    for (const ColliderEntry* m : b.members) {
        if (m->wanted != m->desc) rebuild = true;
    }
    if ((rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic) != b.kind) rebuild = true;
    std::uint64_t key = poseKey(o);
    if (!rebuild && key != b.poseKey) {
        WorldPose pose = worldPose(o);
        b.poseKey = key;
        if (!sameScale(pose.scale, b.scale)) {
            rebuild = true;
        } else {
            // Moved by code: a dynamic body keeps its velocity, a kinematic one gets it from
            // the move.
            btTransform t = transformOf(pose, glm::vec3(0.0f));
            b.body->setWorldTransform(t);
            if (b.kind == BodyKind::Dynamic) b.body->setInterpolationWorldTransform(t);
        }
    }
    if (rebuild) {
        rebuildBody(b);
    } else {
        applyBodyParams(b, false);
    }
    // Comes last, because a rebuild may zero the velocity and applyBodyParams settles the mass
    // that impulses are divided by.
    applyForces(b);
}

// Makes the shapes anew but reuses the btRigidBody, so a change of size or members leaves its
// velocity alone. The body is out of the world meanwhile and goes back once shape, flags and mass
// are set, because Bullet reads them on adding.
void BulletWorld::rebuildBody(BodyEntry& b) {
    RigidBody& rb = *b.rb;
    const GameObject& o = rb.gameObject();
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;

    WorldPose pose = worldPose(o);
    b.scale = pose.scale;
    b.poseKey = poseKey(o);
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderEntry* m : b.members) {
        m->desc = m->wanted;
        m->scale = pose.scale;
        m->shape = makeShape(m->desc, pose.scale);
        // The centre is scaled but not turned, as the body's transform brings the rotation: (0, 1,
        // 0) at scale 2 sits at (0, 2, 0).
        btTransform local(btQuaternion::getIdentity(), toBt(m->desc.center * pose.scale));
        compound->addChildShape(local, m->shape.get());
    }
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
    // One collider at the body's origin needs no compound around it.
    btCollisionShape* shape = compound.get();
    if (b.members.empty()) {
        shape = b.placeholder.get();
    } else if (b.members.size() == 1 && b.members[0]->desc.center == glm::vec3(0.0f)) {
        shape = b.members[0]->shape.get();
    }

    const BodyKind kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    // Compared before b.kind is overwritten; a first build counts as a change too.
    const bool kindChanged = kind != b.kind || !b.body;
    b.kind = kind;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
    }
    // Frees the old compound only now that the body points at another shape.
    b.compound = std::move(compound);
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Without members the pointer is null, which PairFilter and findContacts both take as nothing
    // to pair or report.
    body.setUserPointer(b.members.empty() ? nullptr : &b.unit);
    body.forceActivationState(DISABLE_DEACTIVATION);
    btTransform t = transformOf(pose, glm::vec3(0.0f));
    body.setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms;
    // setting both alike keeps a rebuild from counting as movement.
    body.setInterpolationWorldTransform(t);
    if (kindChanged) {
        // Into or out of the simulation: it starts from rest either way.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // A velocity set since (applied right after this) still counts.
        if (!rb.velocitySet_) rb.velocity_ = glm::vec3(0.0f);
        if (!rb.angularVelocitySet_) rb.angularVelocity_ = glm::vec3(0.0f);
    }
    applyBodyParams(b, true);

    // The filter reads the kind: pairs are re-made on adding.
    b.unit.kind = kind;
    // Followers carry their body's kind, and rebuilding one adds it again under the new kind.
    for (ColliderEntry* f : b.followers) {
        if (f->unit.kind == kind) continue;
        f->unit.kind = kind;
        buildStandalone(*f);
    }
    world_->addRigidBody(&body);
    b.inWorld = true;
    b.rebuild = false;
}

void BulletWorld::applyBodyParams(BodyEntry& b, bool force) {
    RigidBody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool dynamic = b.kind == BodyKind::Dynamic;
    float mass = rb.mass;
    // Written as a negation so that NaN fails too. b.mass stores the substitute 1, so a bad mass
    // is not applied again at each step, and the warning is given once until the mass is valid
    // again.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        if (!b.massWarned) {
            log::warning("the mass of {} must be above 0 (found {}); using 1", rb.describe(), mass);
            b.massWarned = true;
        }
        mass = 1.0f;
    } else {
        b.massWarned = false;
    }
    bool massChanged = force || mass != b.mass;
    if (massChanged) {
        btVector3 inertia(0, 0, 0);
        if (dynamic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(dynamic ? mass : 0.0f, inertia);
        body.updateInertiaTensor();
        // setMassProps marks a massless body static; keep the kinematic flag instead.
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        b.mass = mass;
    }
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        const float dt = Time::kFixedDeltaTime;
        body.setDamping(dampingFor(std::max(rb.drag, 0.0f), dt),
                        dampingFor(std::max(rb.angularDrag, 0.0f), dt));
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
    }
    // Bullet keeps gravity as a force, acceleration × mass, so it is set again with the mass: from
    // 1 to 2, 9.81 becomes 19.62. The flag stops the world from giving the body its own gravity
    // when that changes or the body is added.
    if (massChanged || rb.useGravity != b.useGravity) {
        int flags = body.getFlags();
        if (rb.useGravity) {
            body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world_->getGravity());
        } else {
            body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        b.useGravity = rb.useGravity;
    }
    if (force || glm::any(glm::notEqual(rb.lockRotation, b.locks))) {
        body.setAngularFactor(btVector3(rb.lockRotation.x ? 0.0f : 1.0f,
                                        rb.lockRotation.y ? 0.0f : 1.0f,
                                        rb.lockRotation.z ? 0.0f : 1.0f));
        b.locks = rb.lockRotation;
    }
}

// A velocity that was set comes first and changes add to it. At mass 2, an impulse of 4 and a
// velocity change of 1 add 4 / 2 + 1 = 3, while a force of 4 and an acceleration of 1 act as 4 + 1
// × 2 = 6 over the step.
void BulletWorld::applyForces(BodyEntry& b) {
    RigidBody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.kind == BodyKind::Dynamic) {
        if (rb.velocitySet_) body.setLinearVelocity(toBt(rb.velocity_));
        if (rb.angularVelocitySet_) body.setAngularVelocity(toBt(rb.angularVelocity_));
        glm::vec3 dv = rb.pendingImpulse_ / b.mass + rb.pendingVelocityChange_;
        if (dv != glm::vec3(0.0f)) body.setLinearVelocity(body.getLinearVelocity() + toBt(dv));
        glm::vec3 f = rb.pendingForce_ + rb.pendingAcceleration_ * b.mass;
        if (f != glm::vec3(0.0f)) body.applyCentralForce(toBt(f));
    }
    // Cleared for kinematic bodies as well: what was asked of one is dropped, not kept until it
    // turns dynamic.
    rb.pendingForce_ = rb.pendingAcceleration_ = glm::vec3(0.0f);
    rb.pendingImpulse_ = rb.pendingVelocityChange_ = glm::vec3(0.0f);
    rb.velocitySet_ = rb.angularVelocitySet_ = false;
}

void BulletWorld::writeBack(BodyEntry& b) {
    RigidBody& rb = *b.rb;
    const btRigidBody& body = *b.body;
    // A kinematic body follows its object's transform, so it has only velocities to read back.
    if (b.kind == BodyKind::Dynamic) {
        Transform& t = rb.gameObject().transform();
        const btTransform& w = body.getWorldTransform();
        t.setPosition(toGlm(w.getOrigin()));
        t.setRotation(toGlm(w.getRotation()));
        // Taken again after the writes; otherwise the next syncBody would treat this move as one
        // made by code.
        b.poseKey = poseKey(rb.gameObject());
    }
    rb.velocity_ = toGlm(body.getLinearVelocity());
    rb.angularVelocity_ = toGlm(body.getAngularVelocity());
}

// ---- contacts ----

void BulletWorld::newUnit(Unit& u) {
    // Colliders and bodies draw on one counter, so a pair key names two units whichever kind they
    // are.
    u.id = nextUnitId_++;
}

// Both sides hear it, each told the other's collider and body; a collider on a child of a body
// also tells the body's object.
void BulletWorld::queueBoth(ContactHook hook, const Unit& a, const Unit& b) {
    auto tell = [&](const Unit& receiver, const Unit& other) {
        events_.push(hook, receiver.object, other.object, other.bodyObject);
        // With a collider on a child of a body inside a zone, three hooks are queued: for the
        // child, the body's object and the zone. When the collider sits on the body's own object
        // the handles match, and it is told once.
        if (!receiver.bodyObject.empty() && receiver.bodyObject.object != receiver.object.object) {
            events_.push(hook, receiver.bodyObject, other.object, other.bodyObject);
        }
    };
    tell(a, b);
    tell(b, a);
}

// A unit going away ends its pairs: triggers hear a leave.
void BulletWorld::dropUnit(Unit& u) {
    auto gone = [&](const Pair& p) { return p.a == &u || p.b == &u; };
    // Pairs of two solids end without a hook, but they are erased as well, since the next
    // findContacts would otherwise read a unit that is gone.
    for (const Pair& p : pairs_) {
        if (gone(p) && (p.a->trigger || p.b->trigger)) {
            queueBoth(ContactHook::TriggerExit, *p.a, *p.b);
        }
    }
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

void BulletWorld::findContacts() {
    now_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        bool touching = false;
        // A manifold can exist while two shapes are merely near, so its points decide: a distance
        // of 0.0005 touches, 0.01 does not.
        for (int j = 0; j < m->getNumContacts() && !touching; ++j) {
            touching = m->getContactPoint(j).getDistance() < kTouchDistance;
        }
        if (!touching) continue;
        auto* a = const_cast<Unit*>(unitOf(m->getBody0()));
        auto* b = const_cast<Unit*>(unitOf(m->getBody1()));
        if (a == nullptr || b == nullptr || a == b) continue;
        if (a->id > b->id) std::swap(a, b);
        now_.push_back({pairKey(a->id, b->id), a, b});
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    // Sorting puts repeated keys side by side for unique and gives the merge below its order.
    std::sort(now_.begin(), now_.end(), byKey);
    now_.erase(std::unique(now_.begin(), now_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               now_.end());

    // Leaves first, then begins: walking from one zone into the next leaves the first before
    // entering the second.
    std::size_t i = 0, j = 0;
    // Points into now_, which must stay unchanged until these hooks are queued.
    std::vector<const Pair*> begun;
    // Walks both sorted lists at once. With keys 3 and 5 before and 5 and 8 now, 3 ends, 5 goes on
    // without a hook and 8 begins.
    while (i < pairs_.size() || j < now_.size()) {
        if (j == now_.size() || (i < pairs_.size() && pairs_[i].key < now_[j].key)) {
            const Pair& p = pairs_[i++];
            if (p.a->trigger || p.b->trigger) queueBoth(ContactHook::TriggerExit, *p.a, *p.b);
        } else if (i == pairs_.size() || now_[j].key < pairs_[i].key) {
            begun.push_back(&now_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    for (const Pair* p : begun) {
        bool trigger = p->a->trigger || p->b->trigger;
        queueBoth(trigger ? ContactHook::TriggerEnter : ContactHook::CollisionEnter, *p->a, *p->b);
    }
    // The sorted list becomes the one the next step compares with; the old one is emptied there.
    pairs_.swap(now_);
}

}  // namespace ls
