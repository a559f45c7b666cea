// Raw cpuid access for the CPU unit. Without cpuid (any processor that is not
// x86-64) the calls store nothing.
#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

// Runs cpuid with EAX = LEVEL (no range check: a level above the highest one
// returns whatever the processor returns for it).
inline void CALL_CPUID(uint32_t LEVEL, uint32_t& _EAX, uint32_t& _EBX, uint32_t& _ECX,
                       uint32_t& _EDX) {
#if defined(__x86_64__)
  uint32_t a, b, c, d;
  __cpuid(LEVEL, a, b, c, d);
  _EAX = a;
  _EBX = b;
  _ECX = c;
  _EDX = d;
#else
  (void)LEVEL; (void)_EAX; (void)_EBX; (void)_ECX; (void)_EDX;
#endif
}

// The extended form: LEVEL with its top bit set.
inline void CALL_EXTCPUID(uint32_t LEVEL, uint32_t& _EAX, uint32_t& _EBX, uint32_t& _ECX,
                          uint32_t& _EDX) {
  CALL_CPUID(LEVEL | 0x80000000u, _EAX, _EBX, _ECX, _EDX);
}

// Whether this build can run cpuid at all.
constexpr bool cpuid_available() {
#if defined(__x86_64__)
  return true;
#else
  return false;
#endif
}
