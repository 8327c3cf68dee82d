#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, no file of this process grows beyond the given size: a write past it
// fails (EFBIG) as a write to a full disk does, for any user and on any file system.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return set; }

private:
    bool set = false;
    rlimit saved{};
    struct sigaction savedAction
    {
    };
};
