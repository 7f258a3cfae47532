// Replaces malloc and its relatives, and operator new, with wrappers that
// note each caller's address and pass the call to the C library's allocator.
// Callers are kept in a fixed table while counting, so that counting itself
// allocates nothing, and named by dladdr only afterwards.

#include "allocationcounter.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

extern "C" {
// The C library's own entry points. The wrappers below must call these names, since calling malloc
// or free would lead back into the wrappers.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

struct Caller {
    // Zero marks a free slot.
    uintptr_t address = 0;
    long count = 0;
};

bool counting = false;
std::array<Caller, 1 << 14> callers; // open addressing; far more than there are call sites
long unplaced = 0;                   // calls from sites beyond the table's room
uintptr_t ownCodeBegin = 0, ownCodeEnd = 0;

// The executable's code segment: the first object dl_iterate_phdr reports.
int findOwnCode(dl_phdr_info* info, size_t, void*) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X)) {
            ownCodeBegin = info->dlpi_addr + segment.p_vaddr;
            ownCodeEnd = ownCodeBegin + segment.p_memsz;
        }
    }
    // A nonzero result ends the iteration, so later objects never overwrite the range.
    return 1;
}

void note(void* caller) {
    if (!counting) {
        return;
    }
    const auto address = reinterpret_cast<uintptr_t>(caller);
    // Dropping the low two bits spreads aligned addresses over the table: 0x10008 becomes 16386,
    // which modulo 16384 is slot 2.
    size_t slot = (address >> 2) % callers.size();
    for (size_t probe = 0; probe < callers.size(); ++probe, slot = (slot + 1) % callers.size()) {
        // Slots are never freed during a count, so reaching an empty one proves that the address
        // is not stored further along.
        if (callers[slot].address == address || callers[slot].address == 0) {
            callers[slot].address = address;
            ++callers[slot].count;
            return;
        }
    }
    ++unplaced;
}

std::string objectOf(uintptr_t address) {
    // Tested before dladdr, which would give the executable's file name instead of the fixed label
    // that callers compare with.
    if (address >= ownCodeBegin && address < ownCodeEnd) {
        return "the viewer";
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) {
        return "unknown";
    }
    const std::string path = info.dli_fname;
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

void startCountingAllocations() {
    if (ownCodeEnd == 0) {
        dl_iterate_phdr(findOwnCode, nullptr);
    }
    // The table is emptied before counting goes on, so each run starts from zero.
    callers.fill({});
    unplaced = 0;
    counting = true;
}

std::map<std::string, long> stopCountingAllocations() {
    // This must come first: the map and strings built below allocate through these same wrappers,
    // and would otherwise alter the table while it is read.
    counting = false;
    std::map<std::string, long> byObject;
    for (const Caller& caller : callers) {
        if (caller.count > 0) {
            // Several call sites in one object add up under its name.
            byObject[objectOf(caller.address)] += caller.count;
        }
    }
    if (unplaced > 0) {
        byObject["unknown"] += unplaced;
    }
    return byObject;
}

extern "C" {

void* malloc(size_t size) {
    // The return address is taken in each wrapper, not in note(), where it would point into the
    // wrapper instead of at its caller.
    note(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    note(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    // Counts as one request, whether or not the block moves.
    note(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    void* pointer = __libc_memalign(alignment, size);
    // Failure is reported by the return value, and *result is left untouched.
    if (pointer == nullptr) {
        return ENOMEM;
    }
    *result = pointer;
    return 0;
}

void* memalign(size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

// Releases are not noted: the figures are requests made, not blocks still held.
void free(void* pointer) {
    __libc_free(pointer);
}

} // extern "C"

void* operator new(size_t size) {
    note(__builtin_return_address(0));
    // Going past malloc keeps one new from being counted twice, the second time with this operator
    // as the caller.
    if (void* pointer = __libc_malloc(size)) {
        return pointer;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    note(__builtin_return_address(0));
    if (void* pointer = __libc_malloc(size)) {
        return pointer;
    }
    throw std::bad_alloc();
}

// Every form of delete ends in the same __libc_free, matching the allocator that both forms of new
// draw from.
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}

void operator delete[](void* pointer, size_t) noexcept {
    __libc_free(pointer);
}

void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}

void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
