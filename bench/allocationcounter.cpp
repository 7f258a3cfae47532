// Replaces malloc and its relatives, and operator new, with wrappers that
// count calls and pass them to the C library's allocator.

#include "allocationcounter.h"

#include <link.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

bool counting = false;
AllocationCount counted;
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
    return 1;
}

void note(void* caller) {
    if (!counting) {
        return;
    }
    ++counted.all;
    const auto address = reinterpret_cast<uintptr_t>(caller);
    if (address >= ownCodeBegin && address < ownCodeEnd) {
        ++counted.own;
    }
}

} // namespace

void startCountingAllocations() {
    if (ownCodeEnd == 0) {
        dl_iterate_phdr(findOwnCode, nullptr);
    }
    counted = {};
    counting = true;
}

AllocationCount stopCountingAllocations() {
    counting = false;
    return counted;
}

extern "C" {

void* malloc(size_t size) {
    note(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    note(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    note(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) {
        return ENOMEM;
    }
    *result = pointer;
    return 0;
}

void free(void* pointer) {
    __libc_free(pointer);
}

} // extern "C"

void* operator new(size_t size) {
    note(__builtin_return_address(0));
    if (void* pointer = __libc_malloc(size)) {
        return pointer;
    }
    throw std::bad_alloc();
}

void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}

void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
