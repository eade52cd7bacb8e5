// The leak checker at exit, when malloc has put a thread's dynamic TLS block
// 16 bytes past a page boundary: the sanitizer runtimes of GCC 12 and clang 14
// take the 16 bytes before such a block for a glibc 2.19 TLS header, and with
// the address sanitizer's chunk header there the checker's tracer faults and
// the process ends with "LeakSanitizer has encountered a fatal error". The
// program's JPEG reader, loaded with its plugin, has such a block; where malloc
// puts it depends on everything allocated before, so a run now and then ended
// that way. This places it there on purpose, and must end with status 0.
//
// Usage: leakcheck_dynamic_tls MODULE

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uintptr_t PageSize = 4096;
constexpr std::uintptr_t BlockOffset = 16;

// Held until exit, so that the checker finds them referenced.
std::array<void *, 4096> Held{};

std::uintptr_t Address(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: leakcheck_dynamic_tls MODULE\n", stderr);
        return 2;
    }
    void *module = dlopen(argv[1], RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<int *(*)()>(dlsym(module, "touch_counter"));
    if (touch == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // Small blocks come one after another from the same run of chunks: stop
    // when the next one will start at the offset.
    for (void *&block : Held) {
        block = std::malloc(4);
        if (Address(block) % PageSize == PageSize - BlockOffset)
            break;
    }
    const int *counter = touch();
    if (Address(counter) % PageSize != BlockOffset) {
        std::fprintf(stderr, "the TLS block is at page offset %lu, not %lu: nothing was checked\n",
                     static_cast<unsigned long>(Address(counter) % PageSize),
                     static_cast<unsigned long>(BlockOffset));
        return 1;
    }
    return *counter == 1 ? 0 : 1;
}
