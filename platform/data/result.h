#pragma once
// Outcomes that carry a reason: Result<T> is a value or the text of why there is none; Status is
// success or that text. Used where bad data (a scene file, a scenario) is an expected outcome.

#include <optional>
#include <string>
#include <utility>

namespace ls {

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Why there is no value; empty when there is one.
    const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

struct Status {
    std::string error;  // empty on success

    static Status success() { return {}; }
    static Status failure(std::string why) { return {std::move(why)}; }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace ls
