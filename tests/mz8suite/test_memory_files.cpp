/*
 * Saves memory blocks to real files and loads them back, including partial, empty and failing
 * cases. Each test works in its own temporary folder, and path() turns a host path into the
 * library's internal form before a block sees it. Failures are expected as exceptions whose
 * message is just the file's path, which raised_message() hands back for comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8mem.h"
#include "platform/platform.h"

namespace {

std::string raised_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const EMZ8EXCEPTION& e) {
    return e.message().str();
  }
  return "(nothing raised)";
}

class MemoryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests do not see each other's files. Leftovers of an
    // aborted run are removed before it is created.
    dir = std::filesystem::temp_directory_path() /
          ("mz8mem_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The internal form of a file in the test folder.
  MZFILEPATH path(const std::string& name) { return MZFILEPATH(platform::from_host_path((dir / name).string())); }
  std::filesystem::path dir;
};

TEST_F(MemoryFiles, SaveAndLoadRoundTrip) {
  TMEMORY out;
  ASSERT_TRUE(out.MALLOC(300));
  // Values wrap at 256: offset 37 stores 259 - 256 = 3.
  for (int i = 0; i < 300; ++i) out.MEMSETB(i, uint8_t(i * 7));
  out.FILESAVE(path("all.bin"));
  // Offset 10, four bytes. The dword loaded back from this file must therefore equal the one at
  // offset 10.
  out.FILESAVE(path("part.bin"), 10, 4);

  TMEMORY in;
  // Moves the cursor away from 0 first, so that the check below proves that loading resets it.
  in.STREAMSEEK(99);
  ASSERT_TRUE(in.FILELOAD(path("all.bin")));
  ASSERT_EQ(in.MYSIZE, 300);
  EXPECT_EQ(in.MYSTREAMPOS, 0);
  EXPECT_EQ(std::memcmp(in.GETDIRECTPTR(), out.GETDIRECTPTR(), 300), 0);
  ASSERT_TRUE(in.FILELOAD(path("part.bin")));
  ASSERT_EQ(in.MYSIZE, 4);
  EXPECT_EQ(in.MEMGETD(0), out.MEMGETD(10));

  std::ofstream(dir / "empty.bin").close();
  // An empty file is a successful load of size 0, not an error.
  ASSERT_TRUE(in.FILELOAD(path("empty.bin")));
  EXPECT_EQ(in.MYSIZE, 0);
  TMEMORY nothing;
  nothing.FILESAVE(path("nothing.bin"));  // an empty block saves an empty file
  EXPECT_EQ(std::filesystem::file_size(dir / "nothing.bin"), 0u);

  EXPECT_THROW(out.FILESAVE(path("bad.bin"), 290, 20), EMZ8EXCEPTION);  // range outside the block
  // 290 + 20 exceeds 300, and the range must be checked before the file is created, or an empty
  // file would stay behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.bin"));
}

TEST_F(MemoryFiles, MissingOrUnreadableFileRaisesWithItsName) {
  TMEMORY mem;
  ASSERT_TRUE(mem.MALLOC(8));
  MZFILEPATH missing = path("nothing.bin");
  EXPECT_EQ(raised_message([&] { mem.FILELOAD(missing); }), missing.str());
  // The 8 bytes allocated earlier are gone too: a failed load leaves the block empty, not with its
  // old content.
  EXPECT_EQ(mem.MYMEMTYPE, MEM_NONE);
  // An empty name yields the folder itself, which exists but cannot be read as a file.
  MZFILEPATH folder = path("");
  EXPECT_EQ(raised_message([&] { mem.FILELOAD(folder); }), folder.str());
  // The parent folder does not exist, so the file cannot be created.
  MZFILEPATH unwritable = path("no\\such\\folder.bin");
  EXPECT_EQ(raised_message([&] { mem.FILESAVE(unwritable); }), unwritable.str());
}

}  // namespace
