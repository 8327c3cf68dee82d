#pragma once

#include <optional>
#include <utility>

// What a store read: a value, no row, or no answer at all. A server that did not answer
// (gone, frozen, a lock held elsewhere) is not an empty result: the caller keeps what it
// had. As a bool, whether a row was found; answered() tells the other two apart.
template<typename T>
class Reply
{
public:
    // No answer from the server.
    Reply() = default;
    // An answer: the row, or none.
    Reply(std::optional<T> row) : heard(true), found(std::move(row)) { }
    Reply(T row) : heard(true), found(std::move(row)) { }

    static Reply none() { return Reply(std::optional<T>()); }

    bool answered() const { return heard; }
    explicit operator bool() const { return found.has_value(); }
    bool has_value() const { return found.has_value(); }
    const T &operator*() const { return *found; }
    const T *operator->() const { return &*found; }
    T value_or(T other) const { return found.value_or(std::move(other)); }

private:
    bool heard = false;
    std::optional<T> found;
};
