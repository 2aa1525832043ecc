#include "StuckResolver.h"

#ifdef _WIN32

// A Windows program cannot put its own getaddrinfo() in front of the system's: nothing hangs,
// and the tests that need a hanging lookup skip themselves there.
namespace StuckResolver {
int started()
{
    return 0;
}
int hanging()
{
    return 0;
}
void release() {}
} // namespace StuckResolver

#else

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <netdb.h>

namespace {
std::mutex mutex;
std::condition_variable released;
// Each release() lets go of the lookups that started before it, not later ones.
unsigned generation = 0;
int startedCount = 0;
int hangingCount = 0;

bool isStuckName(const char* node)
{
    if (!node)
        return false;
    const size_t length = std::strlen(node);
    const size_t domain = std::strlen(StuckResolver::Domain);
    return length >= domain && std::strcmp(node + length - domain, StuckResolver::Domain) == 0;
}

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
} // namespace

namespace StuckResolver {
int started()
{
    std::lock_guard lock(mutex);
    return startedCount;
}

int hanging()
{
    std::lock_guard lock(mutex);
    return hangingCount;
}

void release()
{
    std::lock_guard lock(mutex);
    ++generation;
    released.notify_all();
}
} // namespace StuckResolver

// Defined in the test program, this takes precedence over the C library's for
// every shared library that looks the name up, libcurl's resolver thread included.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result)
{
    if (isStuckName(node)) {
        std::unique_lock lock(mutex);
        ++startedCount;
        ++hangingCount;
        const unsigned startedIn = generation;
        // Longer than any limit under test, so a fetch that waits for the lookup
        // shows as one that overran; short enough not to hang a broken test run.
        released.wait_for(lock, std::chrono::seconds(15), [&] { return generation != startedIn; });
        --hangingCount;
        return EAI_NONAME;
    }
    static const auto real = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, result) : EAI_SYSTEM;
}

#endif
