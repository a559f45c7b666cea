// mz8cpu: processor identification (cpuid) and clock-speed rating.
#include "mz8suite/mz8cpu.h"

#include "mz8suite/mz8state.h"

#include <cmath>
#include <cstdlib>

// Identifies the processor through cpuid and estimates its clock speed by counting time-stamp
// cycles over a timed wait. The DETECT routines each query cpuid afresh and check the supported
// level before asking for it. TCPUINFO runs them once in its constructor and keeps the answers,
// from which feature tests and the full name are served. CPUINFO creates one shared instance on
// first use, and the destructor clears the shared pointer again.
const char* const VENDOR_STRING_TABLE[8] = {
    "GenuineIntel", "AuthenticAMD", "CyrixInstead", "CentaurHauls",
    "NexGenDriven", "UMC UMC UMC ", "RISERISERISE", "UnknownModel"};

// Indexed by the feature numbers TESTFEATURE takes: 0 to 31 are bit positions in the level 1
// feature word, 32 to 37 go through kConflicts.
const char* const FEATURE_STRINGS[FEATURES_COUNT + 1] = {
    "Floating point unit",          // 0
    "Virtual mode extensions",      // 1
    "Debugging extensions",         // 2
    "Pase size extensions",         // 3
    "Time stamp counter",           // 4
    "Model specific registers",     // 5
    "Physical address extensions",  // 6
    "Machine check exceptions",     // 7
    "Compare & exchange 8-byte",    // 8
    "On-chip APIC",                 // 9
    "",                             // 10
    "",                             // 11
    "Memory type range registers",  // 12
    "Global paging extension",      // 13
    "Machine check architecture",   // 14
    "Conditional move instruction", // 15
    "Page attribute table",         // 16
    "36bit Page size extensions",   // 17
    "Processor serial number",      // 18
    "", "", "", "",                 // 19 .. 22
    "MMX technology",               // 23
    "Fast floating point S&R",      // 24
    "Katmai new instructions",      // 25
    "", "", "", "", "", "",         // 26 .. 31
    "Fast system calls",            // 32
    "3DNow! instructions",          // 33
    "Floating point cond. move",    // 34
    "Extended MMX instructions",    // 35
    "Cyrix MMX instructions",       // 36
    "3DNow! extended instructions", // 37
};

// Offsets within each hundred MHz that snap_mhz_rating accepts as a rated speed.
const MZINTEGER KNOWN_SPEED_RATINGS[8] = {0, 25, 33, 50, 60, 66, 75, 90};

TCPUINFO* LOCALCPUINFO = nullptr;
// Counter ticks per second. RESET_PIT must fill it before CPU_MHZ_ONETEST works out its waiting
// time.
uint32_t PIT_RATE = 0;

namespace {

const bool registered = (MZ8REGISTER("mz8cpu", MZ8VERSION(0, 72, 3)), true);

const UnitReset cpu_teardown(mz8suite_units(), reset_cpu_unit);
const UnitState cpu_state(mz8suite_units(), PIT_RATE);

// The bit pairs of the features 32 to 37: the Intel standard bit (64: none)
// and the extended bit of other vendors.
struct ConflictBits { uint32_t intel, other; };
// Row i serves feature 32 + i. The value 64 fails the range test in TESTCONFLICT, so the feature
// reads as absent on Intel processors.
constexpr ConflictBits kConflicts[6] = {{11, 11}, {64, 31}, {64, 16}, {64, 22}, {64, 24}, {64, 30}};

// Callers check that CPUID_LEVELS is at least 1 first. For 0x306A9 they extract family 6, model 10
// and stepping 9.
uint32_t level1_eax() {
  uint32_t a = 0, b = 0, c = 0, d = 0;
  ACCESS_SIGNATURE();
  CALL_CPUID(1, a, b, c, d);
  return a;
}

}  // namespace

// ---------------------------------------------------------------- raw routines

// On x86-64 the processor is at least a Pentium-class part with cpuid, so the
// flag-toggling tests for 386 and 486 have fixed answers; elsewhere there is no
// cpuid and the identification reports absent values.
MZBOOLEAN DETECT_386() { return false; }
MZBOOLEAN DETECT_486() { return false; }
MZBOOLEAN DETECT_CPUID() { return !DETECT_386() && cpuid_available(); }

// The Cyrix probe only matters on processors without cpuid, which x86-64 never
// is; its flags test relies on undefined division flags, so it is not run.
MZBOOLEAN DETECT_ALT_CYRIX() { return false; }

MZBOOLEAN DETECT_ALT_CENTAUR() {
  if (!DETECT_CPUID()) return false;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CALL_CPUID(0xC0000000u, a, b, c, d);
  // The range counts as present when EAX returns the number that was asked for.
  return a == 0xC0000000u;
}

MZINTEGER CPUID_LEVELS() {
  if (!DETECT_CPUID()) return NO_CPUID_LEVELS;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CALL_CPUID(0, a, b, c, d);
  return static_cast<MZINTEGER>(a);
}

MZINTEGER CPUID_EXTLEVELS() {
  if (!DETECT_CPUID()) return NO_CPUID_LEVELS;
  // Intel processors are answered as if they had no extended levels, so callers must not take this
  // as a sign that cpuid is missing.
  if (DETECT_VENDOR() == VENDOR_INTEL) return NO_CPUID_LEVELS;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CALL_EXTCPUID(0, a, b, c, d);
  // Extended levels are numbered from 0x80000000; dropping the top bit turns 0x80000008 into 8.
  return static_cast<MZINTEGER>(a & 0x7FFFFFFFu);
}

uint32_t DETECT_FEATURES() {
  if (CPUID_LEVELS() < 1) return 0;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CALL_CPUID(1, a, b, c, d);
  return d;
}

uint32_t DETECT_SPECIFICS() {
  if (CPUID_EXTLEVELS() < 1) return 0;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CALL_EXTCPUID(1, a, b, c, d);
  return d;
}

// Switching the serial number off needs a model-specific-register write, which
// a user-mode program cannot make: skipped.
void DISABLE_CPU_SERIAL() {}

void ACCESS_SIGNATURE() {
  if (DETECT_FEATURES() & (1u << FEATURES_PSN)) DISABLE_CPU_SERIAL();
}

MZINTEGER DETECT_FAMILY() {
  if (!cpuid_available()) return FAMILY_UNKNOWN;
  if (DETECT_386()) return FAMILY_386;
  // Only the 4-bit base family is taken; the extended family bits are not added.
  if (CPUID_LEVELS() >= 1) return static_cast<MZINTEGER>((level1_eax() >> 8) & 0xF);
  return DETECT_486() ? FAMILY_486 : FAMILY_PENTIUM;
}

MZINTEGER DETECT_MODEL() {
  if (CPUID_LEVELS() < 1) return 0;
  return static_cast<MZINTEGER>((level1_eax() >> 4) & 0xF);
}

MZINTEGER DETECT_STEPPING() {
  if (CPUID_LEVELS() < 1) return 0;
  return static_cast<MZINTEGER>(level1_eax() & 0xF);
}

void DETECT_VENDORSTR(MZSTRING& S) {
  if (!DETECT_CPUID()) {
    S = DETECT_ALT_CYRIX() ? "CyrixNoCPUID" : "UnknownModel";
    return;
  }
  if (DETECT_ALT_CENTAUR()) {
    S = "CentaurHauls";
    return;
  }
  uint32_t a = 0, regs[3] = {0, 0, 0};
  CALL_CPUID(0, a, regs[0], regs[2], regs[1]);  // EBX, EDX, ECX in text order
  char text[12];
  // Each register holds its text lowest byte first: 0x756E6547 yields "Genu". The text has no
  // terminator, so its length is passed explicitly below.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 4; ++i) text[r * 4 + i] = static_cast<char>((regs[r] >> (8 * i)) & 0xFF);
  S.assign(std::string_view(text, 12));
}

MZINTEGER DETECT_VENDOR() {
  MZSTRING s;
  DETECT_VENDORSTR(s);
  // The position in the table is the vendor number. Entry 7 is left out, so its text falls through
  // to VENDOR_UNKNOWN.
  for (MZINTEGER i = 0; i <= 6; ++i)
    if (s == VENDOR_STRING_TABLE[i]) return i;
  return VENDOR_UNKNOWN;
}

void ADDPACKSTRING(MZSTRING& S, uint32_t PACK) {
  for (int i = 0; i < 4; ++i) {
    char ch = static_cast<char>((PACK >> (8 * i)) & 0xFF);
    // Zero bytes are padding and are skipped. The limit of 48 equals three levels of four 4-byte
    // registers.
    if (ch != 0 && S.size() < 48) S += ch;
  }
}

void DETECT_BRANDSTR(MZSTRING& S) {
  if (CPUID_EXTLEVELS() < 4) {
    S = "Unknown Brand";
    return;
  }
  S = "";
  // The brand text is spread over extended levels 2 to 4 and must be joined in this order, EAX to
  // EDX.
  for (uint32_t level = 2; level <= 4; ++level) {
    uint32_t a = 0, b = 0, c = 0, d = 0;
    CALL_EXTCPUID(level, a, b, c, d);
    ADDPACKSTRING(S, a);
    ADDPACKSTRING(S, b);
    ADDPACKSTRING(S, c);
    ADDPACKSTRING(S, d);
  }
}

// Enabling cpuid on old Cyrix parts needs port access; it only applies to
// processors without cpuid, which never holds here.
void ENABLE_CYRIX_CPUID() {
  if (!DETECT_ALT_CYRIX() || DETECT_CPUID()) return;
}

MZBOOLEAN TIMER_SUPPORT() { return (DETECT_FEATURES() & (1u << FEATURES_TSC)) != 0; }

MZSTRING INTEL_BRAND_NAME() { return "Unknown Brand"; }

MZINTEGER INTEL_CACHE_KB() {
  if (CPUID_LEVELS() < 2) return 0;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  CALL_CPUID(2, a, b, c, d);
  // Only the lowest byte of EDX is looked at; a descriptor not listed here gives 0.
  switch (d & 0xFF) {
    case 0x40: return 0;
    case 0x41: return 128;
    case 0x42: return 256;
    case 0x43: return 512;
    case 0x44: return 1024;
    case 0x45: return 2048;
    case 0x82: return 256;
    default: return 0;
  }
}

// ---------------------------------------------------------------- speed

void RESET_PIT() { PIT_RATE = static_cast<uint32_t>(platform::counter_frequency()); }

MZINTEGER CPU_MHZ_ONETEST() {
  int64_t t0 = 0, t1 = 0, p0 = 0, p = 0;
  READ_RDTSC(t0);
  READ_PIT(p0);
  const int64_t span = PIT_RATE / TIMING_LENGTH;
  // Busy-waits until the span has passed, with the cycle counter read just outside both ends.
  do {
    READ_PIT(p);
  } while (p - p0 < span);
  READ_RDTSC(t1);
  // Dividing by 20000 gives MHz for a span of 1/50 second: 60,000,000 cycles make 3000.
  return static_cast<MZINTEGER>(std::nearbyint(static_cast<double>(t1 - t0) / 20000.0));
}

MZINTEGER mhz_average_of(MZINTEGER (*onetest)()) {
  int64_t total = 0;
  MZINTEGER previous = 0, tests = 0;
  for (;;) {
    MZINTEGER r = onetest();
    total += r;
    ++tests;
    // Two successive readings that agree within the tolerance end the test early with their mean.
    // The first reading is compared with 0.
    if (std::abs(static_cast<int64_t>(r) - previous) <= TIMING_TOLERANCE) {
      if (tests <= TIMING_RETRIES) return static_cast<MZINTEGER>((static_cast<int64_t>(r) + previous) / 2);
      break;
    }
    if (tests > TIMING_RETRIES) break;
    previous = r;
  }
  // Without early agreement the result is the mean of all readings; tests is at least 1 here.
  return static_cast<MZINTEGER>(total / tests);
}

MZINTEGER CPU_MHZ_AVERAGE() {
  if (!TIMER_SUPPORT()) return 0;
  RESET_PIT();
  return mhz_average_of(CPU_MHZ_ONETEST);
}

MZINTEGER snap_mhz_rating(MZINTEGER m) {
  MZINTEGER best = 99, result = 0;
  // The neighbouring hundreds are searched too, since the nearest rating may lie across the
  // boundary.
  MZINTEGER first = m / 100 - 1;
  if (first < 0) first = 0;
  for (MZINTEGER h = first; h <= m / 100 + 1; ++h)
    for (MZINTEGER k : KNOWN_SPEED_RATINGS) {
      MZINTEGER candidate = h * 100 + k;
      MZINTEGER distance = std::abs(candidate - m);
      // Candidates rise, so a tie goes to the higher one: 2995 is 5 away from both 2990 and 3000
      // and becomes 3000. Readings up to 12 snap to 0, which the constructor treats as unknown.
      if (distance <= best) {
        best = distance;
        result = candidate;
      }
    }
  return result;
}

MZINTEGER CPU_MHZ_RATING() {
  if (!TIMER_SUPPORT()) return 0;
  return snap_mhz_rating(CPU_MHZ_AVERAGE());
}

// ---------------------------------------------------------------- TCPUINFO

TCPUINFO::TCPUINFO() {
  if (!DETECT_CPUID() && DETECT_ALT_CYRIX()) ENABLE_CYRIX_CPUID();
  SUPPORTCPUID = DETECT_CPUID();
  CPUSPEEDMHZ = CPU_MHZ_RATING();
  CPUSPEEDKNOWN = CPUSPEEDMHZ != 0;
  CPUMODEL = DETECT_MODEL();
  CPUFAMILY = DETECT_FAMILY();
  CPUVENDOR = DETECT_VENDOR();
  INTELFEATURES = DETECT_FEATURES();
  OTHERFEATURES = DETECT_SPECIFICS();
  CPUSTEPPING = DETECT_STEPPING();
  CPULEVELS = CPUID_LEVELS();
  CPUEXTLEVELS = CPUID_EXTLEVELS();
  // TESTFEATURE reads the stored vendor and feature words, so this must come after they are
  // filled.
  CPUMMXCOPY = TESTFEATURE(FEATURES_MMX);
  DETECT_VENDORSTR(STRVENDOR);
  DETECT_BRANDSTR(STRBRAND);
}

TCPUINFO::~TCPUINFO() {
  // Clearing the shared pointer lets the next CPUINFO call build a new instance instead of
  // returning a freed one.
  if (LOCALCPUINFO == this) LOCALCPUINFO = nullptr;
}

MZBOOLEAN TCPUINFO::TESTCONFLICT(uint32_t INTELBIT, uint32_t OTHERBIT) const {
  // The range test must come first, because shifting a 32-bit word by 64 is undefined.
  if (CPUVENDOR == VENDOR_INTEL) return INTELBIT <= 31 && (INTELFEATURES >> INTELBIT) & 1u;
  return OTHERBIT <= 31 && (OTHERFEATURES >> OTHERBIT) & 1u;
}

MZBOOLEAN TCPUINFO::TESTFEATURE(uint32_t FEATURE) const {
  if (FEATURE <= 31) return (INTELFEATURES >> FEATURE) & 1u;
  if (FEATURE <= FEATURES_COUNT) {
    const ConflictBits& c = kConflicts[FEATURE - 32];
    return TESTCONFLICT(c.intel, c.other);
  }
  return false;
}

MZSTRING TCPUINFO::GETFULLNAME() const {
  MZSTRING s;
  // With fewer than 4 extended levels the brand is just "Unknown Brand", so the vendor is put in
  // front, as in "CentaurHauls Unknown Brand 533Mhz".
  if (CPUEXTLEVELS < 4) s = STRVENDOR + " ";
  s += STRBRAND;
  if (CPUSPEEDKNOWN) s += " " + XSTR(CPUSPEEDMHZ) + "Mhz";
  return s;
}

MZSTRING TCPUINFO::MZDESCRIPTION() { return GETFULLNAME(); }

// The first call is slow when the processor has a time-stamp counter, because the constructor
// measures the speed.
TCPUINFO* CPUINFO() {
  if (!LOCALCPUINFO) {
    LOCALCPUINFO = new TCPUINFO();
    MZ8AUTOTERMINATE(LOCALCPUINFO);
  }
  return LOCALCPUINFO;
}

void reset_cpu_unit() { MZFREECLASS(LOCALCPUINFO); }
