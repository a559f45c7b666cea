// The fuzz targets' corpora seeded from the built data tree (fuzz/seed_corpus.sh): each picture,
// font and help page of the tree seeds the target that reads its kind, whatever its name ends in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The script's bound on a picture target's seeds (SEED_PICTURE_MAX_BYTES unset), and on the
// others' (SEED_MAX_BYTES unset).
constexpr size_t kPictureSeedMax = 32768, kSeedMax = 1048576;

class FuzzSeeds : public ::testing::Test {
 protected:
  // The script run once for the whole suite: it reads the data tree and makes pictures.
  static void SetUpTestSuite() {
    out_ = new TempDir;
    const std::string corpora = out_->host();
    result_ = new ChildResult(run_in_child([&] {
      ::dup2(2, 1);  // its counts shown with its errors
      ::execl("/bin/bash", "bash", BRELLIES_SOURCE_DIR "/fuzz/seed_corpus.sh", BRELLIES_BINARY_DIR, corpora.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }, kProgramBounds));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete out_;
  }
  void SetUp() override { ASSERT_TRUE(result_->exited && result_->code == 0) << result_->code << " " << result_->err; }

  // The seeds of TARGET's corpus, each its bytes.
  static std::vector<std::string> seeds(const std::string& target) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(out_->path() / target / "corpus", ec))
      out.push_back(bytes_of(e.path()));
    return out;
  }

  static TempDir* out_;
  static ChildResult* result_;
};
TempDir* FuzzSeeds::out_ = nullptr;
ChildResult* FuzzSeeds::result_ = nullptr;

TEST_F(FuzzSeeds, EachFileOfTheDataTreeSeedsTheTargetOfItsKind) {
  struct Case {
    const char* target;
    std::string prefix;                  // the byte the target's first input byte is given
    std::vector<std::string> endings;    // the tree's files of the kind, by the names the game gives them
    std::vector<std::string> magics;     // every seed of the target starts with one of these
    size_t max;                          // a file of the tree seeds the target up to this size
  } cases[] = {
      {"fuzz_bmp", "", {".bmq", ".bmp"}, {"BM"}, kPictureSeedMax},
      {"fuzz_jpeg", "", {".qtg", ".jpg"}, {"\xFF\xD8\xFF"}, kSeedMax},
      {"fuzz_ttf", "", {".qtf", ".ttf"}, {std::string("\0\1\0\0", 4), "OTTO"}, kSeedMax},
      {"fuzz_help_page", std::string(1, '\0'), {".js"}, {std::string(1, '\0')}, kSeedMax},
      {"fuzz_gif", "", {".gif"}, {"GIF87a", "GIF89a"}, kPictureSeedMax},
      {"fuzz_pcx", "", {".pcx"}, {"\x0A"}, kPictureSeedMax},
      {"fuzz_wav", "", {".wav"}, {"RIFF"}, kSeedMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::vector<std::string> got = seeds(c.target);
    EXPECT_FALSE(got.empty());
    for (const std::string& s : got)
      EXPECT_TRUE(std::any_of(c.magics.begin(), c.magics.end(), [&](const std::string& m) { return s.rfind(m, 0) == 0; }))
          << "a seed of another kind, starting " << testing::PrintToString(s.substr(0, 8));
    const std::set<std::string> have(got.begin(), got.end());
    for (const char* tree : {"data", "fonts"})
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(BRELLIES_BINARY_DIR) / tree)) {
        const std::string ending = lower(e.path().extension().string());
        if (!e.is_regular_file() || std::find(c.endings.begin(), c.endings.end(), ending) == c.endings.end()) continue;
        const bool fits = e.file_size() <= c.max;
        EXPECT_EQ(have.count(c.prefix + bytes_of(e.path())), fits ? 1u : 0u)
            << e.path() << (fits ? " is no seed" : " is a seed over the bound");
      }
  }
}

// libFuzzer sizes its inputs by the largest seed: one full-size picture slows every run of a
// picture target. The screen pictures' seeds carry the byte that picks the use before the file.
TEST_F(FuzzSeeds, PictureSeedsStayWithinTheirBound) {
  const std::pair<const char*, size_t> targets[] = {
      {"fuzz_bmp", kPictureSeedMax}, {"fuzz_gif", kPictureSeedMax}, {"fuzz_pcx", kPictureSeedMax},
      {"fuzz_screen_picture", kPictureSeedMax + 1}};
  for (const auto& [target, max] : targets) {
    SCOPED_TRACE(target);
    const std::vector<std::string> got = seeds(target);
    EXPECT_FALSE(got.empty());
    for (const std::string& s : got) EXPECT_LE(s.size(), max) << "a seed starting " << testing::PrintToString(s.substr(0, 8));
  }
}

TEST_F(FuzzSeeds, BmpSeedsAreMadeInSeveralPixelFormats) {
  auto u16 = [](const std::string& b, size_t at) { return unsigned(uint8_t(b[at])) | unsigned(uint8_t(b[at + 1])) << 8; };
  std::set<std::pair<unsigned, unsigned>> formats;  // bits a pixel, compression
  for (const std::string& s : seeds("fuzz_bmp"))
    if (s.size() >= 34) formats.insert({u16(s, 28), u16(s, 30)});
  for (const auto& f : {std::pair{1u, 0u}, {4u, 0u}, {8u, 1u}, {24u, 0u}})
    EXPECT_EQ(formats.count(f), 1u) << f.first << " bits a pixel, compression " << f.second;
}

}  // namespace
