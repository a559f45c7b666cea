// The reset marker "first time.txt" at the game's start after a whole settings file: its name is
// consumed and the settings start anew, whether it is a read-only file of its own or a hard link to
// a read-only file outside the program folder, whose other name keeps its mode and its bytes.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "brellies/files/bconfig.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/temp_dir.h"

using namespace gameprogram;

namespace {

enum class Marker { None, ReadOnlyFile, HardLink };

struct MarkerCase {
  const char* name;
  Marker marker;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class ResetMarker : public GameProgram, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(ResetMarker, TheStartConsumesTheMarkerAndLeavesEveryOtherNameAsItWas) {
  const MarkerCase c = GetParam();
  link_data_tree();
  // A whole settings file whose debris setting differs from a reset's.
  SHOWDEBRI = 0;
  ASSERT_EQ(SAVECONFIG(), 0);
  SHOWDEBRI = 1;
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  const fs::path other = outside.path() / "system.conf", marker = host("first time.txt");
  constexpr mode_t kReadOnly = 0444;
  if (c.marker == Marker::ReadOnlyFile) {
    std::ofstream(marker) << "any";
    ASSERT_EQ(::chmod(marker.c_str(), kReadOnly), 0);
  } else if (c.marker == Marker::HardLink) {
    std::ofstream(other) << "keep";
    ASSERT_EQ(::chmod(other.c_str(), kReadOnly), 0);
    fs::create_hard_link(other, marker);
  }

  EXPECT_EQ(run_program({}, "frame 3\nClose\n"), 0);

  const bool reset = c.marker != Marker::None;
  EXPECT_EQ(SHOWDEBRI, reset ? 1 : 0) << "the settings were " << (reset ? "kept" : "reset");
  EXPECT_FALSE(fs::exists(fs::symlink_status(marker)));
  if (c.marker == Marker::HardLink) {
    struct stat st = {};
    ASSERT_EQ(::lstat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, kReadOnly) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(st.st_nlink, 1u);
    std::ifstream kept(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  }
}

INSTANTIATE_TEST_SUITE_P(Markers, ResetMarker,
                         ::testing::Values(MarkerCase{"NoMarker", Marker::None},
                                           MarkerCase{"AReadOnlyFile", Marker::ReadOnlyFile},
                                           MarkerCase{"AHardLinkToAReadOnlyFileOutside", Marker::HardLink}),
                         [](const ::testing::TestParamInfo<MarkerCase>& i) { return std::string(i.param.name); });

}  // namespace
