/*
 * Checks the speed rating, identification and naming of the processor, partly on made-up input and
 * partly on the machine that runs the tests. The rating functions get tables and scripted
 * readings, so their results don't depend on the hardware. The fixture's tests share the one
 * record that CPUINFO() hands out: two overwrite its fields and put them back, and a third has it
 * made anew and compares it with the CPUID instruction. They run on the null platform, whose
 * virtual clock the rating uses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "mz8suite/mz8cpu.h"
#include "tests/support/null_backend.h"

class CpuOnThisMachine : public NullClockTest {};

TEST(CpuRating, SnapsToTheNearestMarketedSpeed) {
  struct Case { MZINTEGER measured, rated; };
  // The nearest speed wins: 1470 is 4 away from 1466, and 1012 is 12 away from 1000 but 13 from
  // 1025, while 1013 turns that round. Zero and negative readings both rate 0.
  const Case cases[] = {
      {2995, 3000},  // tie between 2990 and 3000: the later candidate wins
      {1470, 1466},
      {1000, 1000}, {1012, 1000}, {1013, 1025},  // 1012.5 is the midpoint
      {733, 733},   {866, 866},   {99, 100},
      {0, 0},       {-500, 0},    {4242, 4250},
  };
  for (const Case& c : cases) EXPECT_EQ(snap_mhz_rating(c.measured), c.rated) << c.measured;
}

namespace {
// The scripted test takes no arguments, so its readings and the position in them are kept here. It
// doesn't check for the end: a script must hold as many readings as the averaging will take,
// eleven when none agree.
std::vector<MZINTEGER> g_results;
size_t g_next = 0;
MZINTEGER scripted_test() { return g_results[g_next++]; }
MZINTEGER average_of(std::vector<MZINTEGER> results, size_t* used = nullptr) {
  g_results = std::move(results);
  g_next = 0;
  MZINTEGER m = mhz_average_of(scripted_test);
  if (used) *used = g_next;
  return m;
}
}  // namespace

TEST(CpuRating, AveragesUntilTwoTestsAgree) {
  size_t used = 0;
  EXPECT_EQ(average_of({1000, 1003}, &used), 1001);  // mean of the last two, toward zero
  EXPECT_EQ(used, 2u);
  // 500 and 1000 disagree, 1000 and 998 agree, so the result is (1000 + 998) / 2 = 999 and the 500
  // is dropped.
  EXPECT_EQ(average_of({500, 1000, 998}, &used), 999);
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(average_of({3}, &used), 1);  // the first test agrees with the 0 before it
  EXPECT_EQ(used, 1u);

  // Never agreeing: eleven tests, then the mean of all of them.
  std::vector<MZINTEGER> apart;
  for (int i = 0; i < 11; ++i) apart.push_back(1000 + 10 * i);
  EXPECT_EQ(average_of(apart, &used), 1050);
  EXPECT_EQ(used, 11u);

  // Agreement only at the eleventh test is past the retries: the mean of all.
  std::vector<MZINTEGER> late = apart;
  late[10] = late[9] + 1;  // 1091
  // The first ten readings add up to 10450, so the mean is 11541 / 11 = 1049. The mean of the last
  // two would be 1090, which tells the two rules apart.
  EXPECT_EQ(average_of(late, &used), (10450 + 1091) / 11);
  EXPECT_EQ(used, 11u);
}

TEST_F(CpuOnThisMachine, ConflictingBitsDependOnTheVendor) {
  TCPUINFO& cpu = *CPUINFO();
  // The real values are saved because later tests use the same record. The checks in the loop are
  // EXPECTs, which carry on after a failure; an ASSERT would return before the values are put
  // back.
  const MZINTEGER vendor = cpu.CPUVENDOR;
  const uint32_t intel = cpu.INTELFEATURES, other = cpu.OTHERFEATURES;

  struct Case { MZINTEGER vendor; uint32_t intel, other, feature; bool expect; };
  // Bit 11 of the Intel word means FSC for Intel, but for AMD that feature is taken from bit 11 of
  // the other word. The rows with every bit set show refusals that no clear bit explains, such as
  // 3DNow! on Intel or the feature numbers 38 and 1000.
  const Case cases[] = {
      {VENDOR_INTEL, 1u << 11, 0, FEATURES_FSC, true},
      {VENDOR_AMD, 1u << 11, 0, FEATURES_FSC, false},
      {VENDOR_AMD, 0, 1u << 11, FEATURES_FSC, true},
      {VENDOR_INTEL, 0xFFFFFFFFu, 0xFFFFFFFFu, FEATURES_3DNOW, false},
      {VENDOR_INTEL, 0xFFFFFFFFu, 0xFFFFFFFFu, FEATURES_3DEXT, false},
      {VENDOR_AMD, 0, 1u << 31, FEATURES_3DNOW, true},
      {VENDOR_CYRIX, 0, 1u << 24, FEATURES_CXMMX, true},
      {VENDOR_AMD, 0, 1u << 22, FEATURES_MMXEXT, true},
      {VENDOR_AMD, 0, 1u << 16, FEATURES_FCMOV, true},
      {VENDOR_AMD, 1u << 4, 0, FEATURES_TSC, true},
      {VENDOR_AMD, 0, 0xFFFFFFFFu, FEATURES_TSC, false},
      {VENDOR_INTEL, 0xFFFFFFFFu, 0xFFFFFFFFu, 38, false},
      {VENDOR_INTEL, 0xFFFFFFFFu, 0xFFFFFFFFu, 1000, false},
  };
  for (const Case& c : cases) {
    cpu.CPUVENDOR = c.vendor;
    cpu.INTELFEATURES = c.intel;
    cpu.OTHERFEATURES = c.other;
    EXPECT_EQ(cpu.TESTFEATURE(c.feature), c.expect) << c.vendor << " " << c.feature;
  }
  EXPECT_FALSE(cpu.TESTCONFLICT(64, 64));
  cpu.CPUVENDOR = vendor;
  cpu.INTELFEATURES = intel;
  cpu.OTHERFEATURES = other;
}

TEST_F(CpuOnThisMachine, FullNameComposition) {
  TCPUINFO& cpu = *CPUINFO();
  const MZSTRING vendor = cpu.STRVENDOR, brand = cpu.STRBRAND;
  const MZINTEGER ext = cpu.CPUEXTLEVELS, mhz = cpu.CPUSPEEDMHZ;
  const bool known = cpu.CPUSPEEDKNOWN;

  cpu.STRVENDOR = "GenuineIntel";
  cpu.STRBRAND = "Unknown Brand";
  cpu.CPUEXTLEVELS = -1;
  cpu.CPUSPEEDMHZ = 3000;
  cpu.CPUSPEEDKNOWN = true;
  EXPECT_EQ(cpu.GETFULLNAME(), "GenuineIntel Unknown Brand 3000Mhz");
  // With 8 extended levels the brand stands alone, where -1 put the vendor before it. CPUSPEEDMHZ
  // still holds 3000, so the missing speed comes from CPUSPEEDKNOWN.
  cpu.CPUEXTLEVELS = 8;
  cpu.STRBRAND = "Some Processor 4.0GHz";
  cpu.CPUSPEEDKNOWN = false;
  EXPECT_EQ(cpu.GETFULLNAME(), "Some Processor 4.0GHz");
  EXPECT_EQ(cpu.MZDESCRIPTION(), cpu.GETFULLNAME());

  cpu.STRVENDOR = vendor;
  cpu.STRBRAND = brand;
  cpu.CPUEXTLEVELS = ext;
  cpu.CPUSPEEDMHZ = mhz;
  cpu.CPUSPEEDKNOWN = known;
}

TEST(CpuFeatures, PackedStringsSkipZeroBytesAndStopAt48) {
  MZSTRING s;
  ADDPACKSTRING(s, 'A' | ('B' << 8) | (0 << 16) | ('C' << 24));
  EXPECT_EQ(s, "ABC");
  // Three characters are in already, so eleven words of four bring 47 and the twelfth adds one:
  // the limit cuts inside a word.
  for (int i = 0; i < 20; ++i) ADDPACKSTRING(s, 0x44444444u);
  EXPECT_EQ(s.size(), 48u);
}

TEST_F(CpuOnThisMachine, IdentifiesTheProcessor) {
  reset_cpu_unit();
  // Read after the reset and before the first CPUINFO(), so that the virtual time spent on the
  // rating counts in the check below.
  const double before = platform::seconds();
  TCPUINFO* cpu = CPUINFO();
  EXPECT_EQ(CPUINFO(), cpu);  // made once
  EXPECT_TRUE(cpu->MZFLAGS & MZCLASS_TERMINATE_AUTO);
  EXPECT_EQ(cpu->CPUSPEEDKNOWN, cpu->CPUSPEEDMHZ != 0);
#if defined(__x86_64__)
  // The rating ran its tests of 1/50 s on the virtual clock.
  if (cpu->TESTFEATURE(FEATURES_TSC)) {
    EXPECT_GE(platform::seconds() - before, 0.02 - 1e-6);
  }
  EXPECT_TRUE(cpu->SUPPORTCPUID);
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid(0, a, b, c, d);
  EXPECT_EQ(cpu->CPULEVELS, static_cast<MZINTEGER>(a));
  char vendor[13] = {};
  // CPUID leaf 0 gives the twelve vendor characters in the order EBX, EDX, ECX; the thirteenth
  // byte stays zero and ends the string.
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  if (!DETECT_ALT_CENTAUR()) {
    EXPECT_EQ(cpu->STRVENDOR, vendor);
  }
  if (cpu->CPUVENDOR != VENDOR_UNKNOWN) {
    EXPECT_EQ(cpu->STRVENDOR, VENDOR_STRING_TABLE[cpu->CPUVENDOR]);
  }
  __cpuid(1, a, b, c, d);
  EXPECT_EQ(cpu->INTELFEATURES, d);
  // These are the base fields, without the extended family and model: 0x000906EA gives family 6,
  // model 14 and stepping 10.
  EXPECT_EQ(cpu->CPUFAMILY, static_cast<MZINTEGER>((a >> 8) & 0xF));
  EXPECT_EQ(cpu->CPUMODEL, static_cast<MZINTEGER>((a >> 4) & 0xF));
  EXPECT_EQ(cpu->CPUSTEPPING, static_cast<MZINTEGER>(a & 0xF));
  EXPECT_EQ(cpu->TESTFEATURE(FEATURES_TSC), (d >> 4) & 1);
  EXPECT_EQ(cpu->TESTFEATURE(FEATURES_FPU), d & 1);
  EXPECT_EQ(cpu->CPUMMXCOPY, (d >> 23) & 1);
  const std::string name = cpu->GETFULLNAME().str();
  if (cpu->CPUVENDOR == VENDOR_INTEL) {
    EXPECT_EQ(cpu->CPUEXTLEVELS, -1);
    EXPECT_EQ(cpu->OTHERFEATURES, 0u);
    EXPECT_FALSE(cpu->TESTFEATURE(FEATURES_3DNOW));
    EXPECT_EQ(name.rfind(std::string(vendor) + " Unknown Brand", 0), 0u) << name;
  } else if (cpu->CPUEXTLEVELS >= 4) {
    EXPECT_EQ(name.rfind(cpu->STRBRAND.str(), 0), 0u) << name;
    EXPECT_NE(cpu->STRBRAND, "Unknown Brand");
  }
  if (cpu->CPUSPEEDKNOWN) {
    EXPECT_EQ(name.substr(name.size() - 3), "Mhz");
  }
#else
  (void)before;
  EXPECT_FALSE(cpu->SUPPORTCPUID);
  EXPECT_EQ(cpu->CPUVENDOR, VENDOR_UNKNOWN);
  EXPECT_EQ(cpu->STRVENDOR, "UnknownModel");
  EXPECT_EQ(cpu->CPUSPEEDMHZ, 0);
#endif
}

TEST(CpuFeatures, FeatureTexts) {
  EXPECT_STREQ(FEATURE_STRINGS[FEATURES_TSC], "Time stamp counter");
  EXPECT_STREQ(FEATURE_STRINGS[FEATURES_PSE], "Pase size extensions");
  EXPECT_STREQ(FEATURE_STRINGS[FEATURES_3DEXT], "3DNow! extended instructions");
  EXPECT_STREQ(FEATURE_STRINGS[10], "");
  // The trailing space belongs to the twelve-character identifier; without it the table would not
  // equal the string a processor reports.
  EXPECT_STREQ(VENDOR_STRING_TABLE[VENDOR_UMC], "UMC UMC UMC ");
  EXPECT_EQ(INTEL_BRAND_NAME(), "Unknown Brand");
}
