// Which optional instruction sets this processor and system let the program use. The
// program itself assumes SSE2 only; faster paths are chosen at run time.
#pragma once

#include <cstdint>

// AVX2 may run when the processor reports AVX2 (CPUID leaf 7, EBX bit 5), AVX and OSXSAVE
// (leaf 1, ECX bits 28 and 27), and the system saves the SSE and AVX register state across
// task switches (XCR0 bits 1 and 2). Without the last, AVX instructions fault, whatever
// the processor offers: Windows before 7 SP1 never enables that state.
bool Avx2Usable(uint32_t leaf1Ecx, uint32_t leaf7Ebx, uint64_t xcr0);

// Asks this processor and system. False on processors other than x86.
bool ProcessorHasAvx2();
