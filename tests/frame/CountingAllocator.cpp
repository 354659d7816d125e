/*
 * Counts heap allocations by standing in front of glibc's malloc family and then forwarding to it.
 * C++ allocations pass through operator new to malloc, so both kinds meet in Count, which walks
 * the call stack and books the call to the driver or to the engine, the latter also by call site.
 * Arm resets the totals and picks the calling thread; calls from other threads are passed on
 * uncounted. Read the results after Disarm, since building the text of Sites allocates too.
 */
#include "CountingAllocator.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

// glibc's own allocator, under the malloc family this binary puts in front of it.
extern "C" {
// The wrappers below need these names: forwarding to malloc itself would call the wrapper again
// without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
}

namespace {
// Frames kept per stack, innermost first. A driver frame further out than this is not seen, and
// the allocation counts as the engine's.
constexpr int DEPTH = 48;

std::atomic<bool> armed{false};
std::thread::id armedThread;
std::atomic<uint64_t> engineCount{0}, driverCount{0};
constexpr int SITES = 6;  // distinct call sites kept
struct Site {
    std::array<void*, DEPTH> stack{};
    int depth = 0;
    uint64_t count = 0;
};
std::array<Site, SITES> sites;
int siteCount = 0;
// Without this flag an allocation made by backtrace or dladdr would enter Count again and recurse.
thread_local bool inside = false;  // the counter's own work allocates nothing it counts

// Libraries of the GL driver stack (glvnd, EGL, Mesa, its LLVM).
bool IsDriver(const char* file) {
    if (!file) return false;
    // Only the file name is matched, so a program in a directory called mesa is not taken for the
    // driver.
    const char* name = std::strrchr(file, '/');
    name = name ? name + 1 : file;
    for (const char* part : {"libGL", "libEGL", "libgallium", "libglapi", "libLLVM", "_dri.so", "mesa", "libgbm"})
        if (std::strstr(name, part)) return true;
    return false;
}

void Count() {
    if (!armed.load(std::memory_order_relaxed) || inside || std::this_thread::get_id() != armedThread) return;
    inside = true;
    std::array<void*, DEPTH> stack;
    int depth = backtrace(stack.data(), DEPTH);
    bool driver = false;
    // One driver frame anywhere on the stack is enough, so the search stops at the first.
    for (int i = 0; i < depth && !driver; ++i) {
        Dl_info info;
        driver = dladdr(stack[size_t(i)], &info) && IsDriver(info.dli_fname);
    }
    if (driver) {
        ++driverCount;
    } else {
        ++engineCount;
        // Sites differ by the few frames above operator new.
        auto same = [&](const Site& site) {
            // The two innermost frames belong to the counting itself and would not tell sites
            // apart. The comparison is by return address, so two calls within one function can be
            // two sites.
            for (int i = 2; i < 5; ++i)
                if (i < depth && site.stack[size_t(i)] != stack[size_t(i)]) return false;
            return true;
        };
        int found = -1;
        for (int i = 0; i < siteCount && found < 0; ++i)
            if (same(sites[size_t(i)])) found = i;
        // Once the table is full, a new site still raises engineCount but gets no entry, so the
        // counts in Sites can add up to less than the total.
        if (found < 0 && siteCount < SITES) {
            found = siteCount++;
            sites[size_t(found)].stack = stack;
            sites[size_t(found)].depth = depth;
        }
        if (found >= 0) ++sites[size_t(found)].count;
    }
    inside = false;
}
}  // namespace

namespace alloctest {

void Arm() {
    // backtrace loads its unwinder on first use: not inside the counted stretch.
    void* warm[1];
    backtrace(warm, 1);
    engineCount = 0;
    driverCount = 0;
    siteCount = 0;
    sites = {};
    armedThread = std::this_thread::get_id();
    // Set last, when the counters are zero and the thread is known.
    armed = true;
}

// Totals and stacks stay as they are for reading, until the next Arm.
void Disarm() { armed = false; }

uint64_t EngineAllocations() { return engineCount; }
uint64_t DriverAllocations() { return driverCount; }

std::string Sites() {
    std::string out;
    for (int s = 0; s < siteCount; ++s) {
        const Site& site = sites[size_t(s)];
        out += std::to_string(site.count) + " from:\n";
        for (int i = 2; i < site.depth; ++i) {
            Dl_info info;
            std::string line = "?";
            if (dladdr(site.stack[size_t(i)], &info) && info.dli_sname) {
            int status = 0;
            // Fails on plain C names, which are then printed as they are. The buffer comes from
            // malloc and is the caller's to free; free accepts the null of a failed call.
            char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            line = status == 0 && demangled ? demangled : info.dli_sname;
            std::free(demangled);
            } else if (info.dli_fname) {
                line = info.dli_fname;
            }
            out += "  " + line + "\n";
        }
    }
    return out;
}

}  // namespace alloctest

// C code (SDL, the driver) allocates with malloc, C++ through operator new, which comes here
// too: each allocation is counted once, at malloc.
extern "C" void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
    // Counts as one allocation even if the block is resized in place.
    Count();
    return __libc_realloc(p, size);
}
extern "C" void* aligned_alloc(size_t align, size_t size) {
    Count();
    return __libc_memalign(align, size);
}

void* operator new(std::size_t size) {
    // malloc may return null for size 0, which would look like a failure; operator new must return
    // a distinct pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    // Rounds the size up to a multiple of the alignment, as aligned_alloc traditionally requires:
    // 20 bytes at 16 become 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(size_t(align), (size + size_t(align) - 1) / size_t(align) * size_t(align)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Plain free suits all the forms below, since aligned and unaligned blocks alike come from glibc's
// heap.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
