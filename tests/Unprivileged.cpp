/*
 * Clears three capabilities from the calling thread's effective set on construction and writes the
 * saved set back on destruction.
 */
#include "tests/Unprivileged.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Reading and searching any folder, writing any file, acting as any file's owner.
constexpr unsigned int overriding =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool effective(unsigned int *now, unsigned int set, bool write)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    if (!write) {
        *now = data[0].effective;
        return true;
    }
    // The permitted set stays as capget read it, which is what allows raising the capabilities
    // again later.
    data[0].effective = set;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

Unprivileged::Unprivileged()
{
    if (getuid() != 0 && geteuid() != 0) {
        lowered = true; // permissions bind already
        return;
    }
    if (!effective(&saved, 0, false))
        return;
    lowered = effective(nullptr, saved & ~overriding, true);
}

Unprivileged::~Unprivileged()
{
    // For an ordinary user lowered is true but saved is still 0; writing that would clear the
    // effective set.
    if (lowered && (getuid() == 0 || geteuid() == 0))
        effective(nullptr, saved, true);
}
