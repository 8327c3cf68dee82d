#pragma once

// While it lives, file permissions bind this thread even when it runs as root (as CI
// does): the capabilities that pass over them are lowered from its effective set, and
// raised again afterwards.
class Unprivileged
{
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // Whether permissions now bind (false if the capabilities could not be lowered).
    bool active() const { return lowered; }

private:
    bool lowered = false;
    unsigned int saved = 0;
};
