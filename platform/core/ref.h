#pragma once
// Liveness-checked handles. Every GameObject and Component carries a shared token that turns dead
// when it is destroyed; a Ref to it then reads empty, like an unset one, and reaching through an
// empty Ref throws MissingReferenceError.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ls {

class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LiveToken {
    bool alive = true;
};

// Base of everything a Ref can point to: owns the liveness token.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    bool alive() const { return token_->alive; }
    const std::shared_ptr<LiveToken>& liveToken() const { return token_; }

protected:
    void markDead() { token_->alive = false; }

private:
    std::shared_ptr<LiveToken> token_ = std::make_shared<LiveToken>();
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p != nullptr) token_ = p->liveToken();
    }
    Ref(T& r) : Ref(&r) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.unchecked()), token_(other.token()) {}

    bool valid() const { return token_ && token_->alive; }
    explicit operator bool() const { return valid(); }
    // The object, or null when unset or destroyed.
    T* get() const { return valid() ? ptr_ : nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // For conversions between Ref types; does not check liveness.
    T* unchecked() const { return ptr_; }
    const std::shared_ptr<LiveToken>& token() const { return token_; }

private:
    T* checked() const {
        if (!valid()) throw MissingReferenceError("reference to a missing or destroyed object");
        return ptr_;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LiveToken> token_;
};

// A Ref<U> to the same object when it is a U, else an empty one.
template <typename U, typename T>
Ref<U> refCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace ls
