// mz8cpu: processor identification (cpuid) and clock-speed rating.
#pragma once

#include <cstdint>

#include "mz8suite/includes/mz8cpu_inc.h"
#include "mz8suite/includes/mz8timer_inc.h"
#include "mz8suite/mz8suite.h"

// Declares what a program uses to learn which processor it runs on: number codes for family,
// vendor and features, the TCPUINFO record, and the free routines beside it. The raw routines hand
// back single facts, while TCPUINFO gathers such facts in public fields filled by its constructor.
// Speed comes from single tests that are averaged and then snapped to a marketed rating. CPUINFO
// gives the shared object, and reset_cpu_unit drops it so that identification can run again.
constexpr MZINTEGER FAMILY_UNKNOWN = 0;
constexpr MZINTEGER FAMILY_386 = 3;
constexpr MZINTEGER FAMILY_486 = 4;
constexpr MZINTEGER FAMILY_PENTIUM = 5;
// Shared by three processor generations: the family number alone cannot tell them apart, and a
// switch may use just one of the three names as a case label.
constexpr MZINTEGER FAMILY_PENTIUMPRO = 6;
constexpr MZINTEGER FAMILY_PENTIUMII = 6;
constexpr MZINTEGER FAMILY_PENTIUMIII = 6;

constexpr MZINTEGER VENDOR_INTEL = 0;
constexpr MZINTEGER VENDOR_AMD = 1;
constexpr MZINTEGER VENDOR_CYRIX = 2;
constexpr MZINTEGER VENDOR_CENTAUR = 3;
constexpr MZINTEGER VENDOR_NEXGEN = 4;
constexpr MZINTEGER VENDOR_UMC = 5;
constexpr MZINTEGER VENDOR_RISE = 6;
// Also the last index of VENDOR_STRING_TABLE, whose 8 entries match codes 0 to 7; a new vendor
// code needs a longer table as well.
constexpr MZINTEGER VENDOR_UNKNOWN = 7;
extern const char* const VENDOR_STRING_TABLE[8];

constexpr MZINTEGER NO_CPUID_LEVELS = -1;
constexpr MZINTEGER UNKNOWN_MHZ = 0;
constexpr MZINTEGER TIMING_TOLERANCE = 3;
constexpr MZINTEGER TIMING_RETRIES = 10;

constexpr uint32_t FEATURES_FPU = 0;
constexpr uint32_t FEATURES_VME = 1;
constexpr uint32_t FEATURES_DBE = 2;
constexpr uint32_t FEATURES_PSE = 3;
constexpr uint32_t FEATURES_TSC = 4;
constexpr uint32_t FEATURES_MSR = 5;
constexpr uint32_t FEATURES_PAE = 6;
constexpr uint32_t FEATURES_MCE = 7;
constexpr uint32_t FEATURES_CX8 = 8;
constexpr uint32_t FEATURES_APIC = 9;
constexpr uint32_t FEATURES_MTRR = 12;
constexpr uint32_t FEATURES_PGE = 13;
constexpr uint32_t FEATURES_MCA = 14;
constexpr uint32_t FEATURES_CMOV = 15;
constexpr uint32_t FEATURES_PAT = 16;
constexpr uint32_t FEATURES_PSE36 = 17;
constexpr uint32_t FEATURES_PSN = 18;
constexpr uint32_t FEATURES_MMX = 23;
constexpr uint32_t FEATURES_FXSR = 24;
constexpr uint32_t FEATURES_KNI = 25;
// From here on the numbers lie past bit 31, so a mask cannot be made by shifting a uint32_t by the
// feature number itself.
constexpr uint32_t FEATURES_FSC = 32;
constexpr uint32_t FEATURES_3DNOW = 33;
constexpr uint32_t FEATURES_FCMOV = 34;
constexpr uint32_t FEATURES_MMXEXT = 35;
constexpr uint32_t FEATURES_CXMMX = 36;
constexpr uint32_t FEATURES_3DEXT = 37;
// The highest feature number, not how many are named: FEATURE_STRINGS has 38 entries so that index
// 37 is valid, and a loop over it must include this value.
constexpr uint32_t FEATURES_COUNT = 37;
extern const char* const FEATURE_STRINGS[FEATURES_COUNT + 1];

extern const MZINTEGER KNOWN_SPEED_RATINGS[8];

class TCPUINFO : public TMZCLASS {
 public:
  MZINTEGER CPUFAMILY = 0;
  MZINTEGER CPUVENDOR = VENDOR_UNKNOWN;
  MZINTEGER CPUMODEL = 0;
  MZINTEGER CPUSPEEDMHZ = 0;
  MZINTEGER CPUSTEPPING = 0;
  uint32_t INTELFEATURES = 0;
  uint32_t OTHERFEATURES = 0;
  // Starts at -1 rather than 0 because 0 is a possible highest CPUID level.
  MZINTEGER CPULEVELS = NO_CPUID_LEVELS;
  MZINTEGER CPUEXTLEVELS = NO_CPUID_LEVELS;
  MZBOOLEAN CPUMMXCOPY = false;
  MZBOOLEAN CPUSPEEDKNOWN = false;
  MZBOOLEAN SUPPORTCPUID = false;
  MZSTRING STRVENDOR;  // at most 12 characters
  MZSTRING STRBRAND;   // at most 48 characters

  TCPUINFO();  // runs the whole identification, speed measurement included
  ~TCPUINFO() override;
  MZSTRING MZDESCRIPTION() override;

  MZBOOLEAN TESTFEATURE(uint32_t FEATURE) const;
  MZBOOLEAN TESTCONFLICT(uint32_t INTELBIT, uint32_t OTHERBIT) const;
  MZSTRING GETFULLNAME() const;
};

// The object, made on first use and registered for automatic termination.
extern TCPUINFO* LOCALCPUINFO;
extern uint32_t PIT_RATE;
TCPUINFO* CPUINFO();

// Raw identification routines.
MZBOOLEAN DETECT_386();
MZBOOLEAN DETECT_486();
MZBOOLEAN DETECT_CPUID();
MZBOOLEAN DETECT_ALT_CYRIX();
MZBOOLEAN DETECT_ALT_CENTAUR();
MZINTEGER CPUID_LEVELS();
MZINTEGER CPUID_EXTLEVELS();
MZINTEGER DETECT_FAMILY();
MZINTEGER DETECT_MODEL();
MZINTEGER DETECT_STEPPING();
uint32_t DETECT_FEATURES();
uint32_t DETECT_SPECIFICS();
MZINTEGER DETECT_VENDOR();
void DETECT_VENDORSTR(MZSTRING& S);
void DETECT_BRANDSTR(MZSTRING& S);
void ACCESS_SIGNATURE();
void ADDPACKSTRING(MZSTRING& S, uint32_t PACK);
void ENABLE_CYRIX_CPUID();
void DISABLE_CPU_SERIAL();
MZBOOLEAN TIMER_SUPPORT();
MZSTRING INTEL_BRAND_NAME();
MZINTEGER INTEL_CACHE_KB();

// Speed measurement against the high-resolution counter.
void RESET_PIT();
MZINTEGER CPU_MHZ_ONETEST();
MZINTEGER CPU_MHZ_AVERAGE();
MZINTEGER CPU_MHZ_RATING();

// The averaging loop of CPU_MHZ_AVERAGE over any source of single tests.
MZINTEGER mhz_average_of(MZINTEGER (*onetest)());
// Snaps a measured speed to the nearest marketed rating (0 when none is within 99).
MZINTEGER snap_mhz_rating(MZINTEGER measured);

// Frees the object so that the next CPUINFO identifies anew (tests).
void reset_cpu_unit();
