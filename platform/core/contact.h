#pragma once
// The other side of a 3D contact, as the trigger and collision hooks receive it: the object
// that carries the other collider, and the object of the rigid body that collider moves with.
// The two differ for the usual vehicle or character rig, whose collider sits on an untagged
// child of the tagged body's object: a hook that asks "who hit me?" asks the body, a zone that
// asks "what came in?" asks the collider.

namespace ls {

class GameObject;

class Contact {
public:
    // `body` is null for a static collider (one that belongs to no rigid body).
    explicit Contact(GameObject& collider, GameObject* body = nullptr)
        : collider_(&collider), body_(body) {}

    GameObject& collider() const { return *collider_; }
    GameObject* body() const { return body_; }

private:
    GameObject* collider_;
    GameObject* body_;
};

}  // namespace ls
