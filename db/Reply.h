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
    Reply(std::optional<T> row) : heard(true), present(row.has_value())
    {
        if (row)
            value = std::move(*row);
    }
    Reply(T row) : heard(true), present(true), value(std::move(row)) { }

    static Reply none() { return Reply(std::optional<T>()); }

    bool answered() const { return heard; }
    explicit operator bool() const { return present; }
    bool has_value() const { return present; }
    const T &operator*() const { return value; }
    const T *operator->() const { return &value; }
    T value_or(T other) const { return present ? value : std::move(other); }

private:
    bool heard = false;
    bool present = false;
    // Default-constructed while no row was found.
    T value{};
};
