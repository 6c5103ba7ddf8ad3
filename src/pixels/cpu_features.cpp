/*
 * Decides whether AVX2 code may run: the query gathers two CPUID words and XCR0, and a pure
 * function of those three values gives the answer, so it can be tried with any values on any
 * machine.
 */
#include "pixels/cpu_features.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

bool Avx2Usable(uint32_t leaf1Ecx, uint32_t leaf7Ebx, uint64_t xcr0) {
    constexpr uint32_t OsXsave = 1u << 27, Avx = 1u << 28, Avx2 = 1u << 5;
    constexpr uint64_t SseAndAvxState = 0x6;
    // Both state bits must be set: an XCR0 of 3 masks to 2, not 6, and the answer is no.
    return (leaf1Ecx & (OsXsave | Avx)) == (OsXsave | Avx) && (leaf7Ebx & Avx2) != 0 &&
           (xcr0 & SseAndAvxState) == SseAndAvxState;
}

bool ProcessorHasAvx2() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // CPUID may answer a leaf above its maximum with another leaf's data, so leaf 7 is read only
    // once it is known to exist.
    if (__get_cpuid_max(0, nullptr) < 7 || !__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    const uint32_t leaf1Ecx = ecx;
    constexpr uint32_t OsXsave = 1u << 27;
    if (!(leaf1Ecx & OsXsave)) {
        return false; // XGETBV itself would fault
    }
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    const uint32_t leaf7Ebx = ebx;
    uint32_t lo = 0, hi = 0;
    // XGETBV with ECX 0 reads XCR0; spelled as an instruction so no -mxsave is needed.
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return Avx2Usable(leaf1Ecx, leaf7Ebx, (static_cast<uint64_t>(hi) << 32) | lo);
#else
    return false;
#endif
}
