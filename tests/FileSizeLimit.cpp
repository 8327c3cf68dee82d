#include "tests/FileSizeLimit.h"

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // The write fails with EFBIG instead of the process being stopped by SIGXFSZ.
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedAction);
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return;
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (set)
        setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &savedAction, nullptr);
}
