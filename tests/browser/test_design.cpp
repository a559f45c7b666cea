/*
 * Checks the reader of design, clipbit and shape files on small files built in memory. A test
 * fills a record, turns it into bytes with named marks, may overwrite a field or cut the file at a
 * mark, and reads the result through read_as, which stores it on disk first. It then compares the
 * return code, the picture's size or single pixels. Code 0 comes with a picture, and a failure
 * must leave none. The pixel checks rely on the named colours that the fixture sets before each
 * test.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "browser/designdraw.h"
#include "mz8suite/mz8crash.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/cpu_time.h"

namespace {

using DesignFiles = BrowserTest;

// A palette design of TW x TH cells, every cell of stitch type 0 in colour 1 (red).
DesignRecord palette_design(uint16_t TW = 2, uint16_t TH = 1) {
  DesignRecord d;
  d.TW = TW;
  d.TH = TH;
  // Colour code 2 means a palette index, so the three zeros for rgb are not written; index 1 is
  // the record's first table entry, (255, 0, 0).
  d.cell.colours = {LayerRecord::Colour{2, 0, 0, 0, 1}};
  return d;
}

// A real-colour file carries no colour table, so its cells have to give their rgb themselves under
// code 1.
DesignRecord real_design() {
  DesignRecord d = palette_design();
  d.real_colour = true;
  d.cell.colours = {LayerRecord::Colour{1, 0, 200, 0}};
  return d;
}

// For a clipbit the first member of a colour is the F byte, and write_layer writes it with all
// three rgb bytes whatever its value.
DesignRecord clipbit(bool real_colour = false) {
  DesignRecord d = palette_design();
  d.clipbit = true;
  d.real_colour = real_colour;
  d.cell.colours = {LayerRecord::Colour{1, 10, 20, 30}};
  return d;
}

// Each colour holds both an rgb and an index, so one helper serves palette and real-colour
// designs: write_layer writes the rgb after code 1, the index after code 2 and nothing after any
// other code.
LayerRecord type5(const std::array<uint8_t, 4>& codes) {
  LayerRecord l;
  l.type = 5;
  l.colours.clear();
  for (uint8_t s : codes) l.colours.push_back(LayerRecord::Colour{s, 1, 2, 3, 1});
  return l;
}

// Overwrites bytes in place and never inserts, so the later fields keep their offsets. The writer
// is taken by value, which leaves the caller's untouched. The mark, the offset and the new bytes
// together must stay inside the file, as nothing here checks that; an unknown mark throws from
// at().
Bytes patched(FieldWriter w, const std::string& mark, const Bytes& with, size_t offset = 0) {
  size_t at = w.at(mark) + offset;
  for (size_t i = 0; i < with.size(); ++i) w.bytes[at + i] = with[i];
  return w.bytes;
}

// The cut position must not lie past the end of the file: resize would then append zero bytes
// instead of cutting.
Bytes cut_at(FieldWriter w, const std::string& mark, size_t offset = 0) {
  w.bytes.resize(w.at(mark) + offset);
  return w.bytes;
}

}  // namespace

// The shorter side is scaled with the longer and rounded down: 100 x 300 gives 100 * 100 / 300 =
// 33. It never falls below 1, which the 65535 x 1 shape would otherwise do.
TEST_F(DesignFiles, ShapePictureKeepsTheLongerSideAt100Pixels) {
  struct Case {
    uint16_t w, h;
    MZINTEGER pw, ph;
  } cases[] = {{200, 100, 100, 50}, {100, 300, 33, 100}, {5, 5, 100, 100}, {65535, 1, 100, 1}, {1, 65535, 1, 100}};
  for (const auto& c : cases) {
    Read r = read_as("shape", "a.qmvs", shape_file(c.w, c.h, {}).bytes);
    ASSERT_EQ(r.code, 0) << c.w << "x" << c.h;
    EXPECT_EQ(r.image->MYWIDTH, c.pw) << c.w << "x" << c.h;
    EXPECT_EQ(r.image->MYHEIGHT, c.ph) << c.w << "x" << c.h;
    EXPECT_EQ(r.TW, c.w);
    EXPECT_EQ(r.TH, c.h);
    // With no records nothing is drawn, so the corner shows the background grey.
    EXPECT_EQ(rgb_at(r.image.get(), 0, 0), (std::array<int, 3>{230, 230, 230}));
  }
}

// Shape coordinates run at 100 units a cell. Ten cells fill 100 pixels here, so 500 units fall on
// pixel 50 and the seed (100, 500) on pixel (10, 50).
TEST_F(DesignFiles, ShapeLinesAreRedAndFillsBlueUpToThem) {
  // A vertical line at x = 50 of 100 splits the picture; the fill seeded left of it stops there.
  Read r = read_as("shape", "split.QMVS",
                   shape_file(10, 10, {{false, 500, 0, 500, 1000}, {true, 100, 500}, {false, -900000, 20, 2000000000, 20}})
                       .bytes);
  ASSERT_EQ(r.code, 0);
  TIMAGE* img = r.image.get();
  EXPECT_EQ(rgb_at(img, 50, 30), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(rgb_at(img, 10, 50), (std::array<int, 3>{0, 0, 255}));
  // The corner next to the line is blue, so the fill reached right up to it and down to the last
  // row, while (51, 50) across the line keeps the background.
  EXPECT_EQ(rgb_at(img, 49, 99), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(rgb_at(img, 51, 50), (std::array<int, 3>{230, 230, 230}));
  // The far-reaching third line is drawn where it crosses the picture, along row 2.
  EXPECT_EQ(rgb_at(img, 0, 2), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(rgb_at(img, 99, 2), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(DesignFiles, AShapeReadBeforeTheNamedColoursAreSetEnds) {
  // A 67-byte shape whose fill, with the toolkit's colours still 0, once never ended.
  const std::string fixture = BRELLIES_SOURCE_DIR "/tests/browser/fixtures/shape-slow-67B.qmvs";
  // The read runs in a child process, so that a fill that never ends fails this test instead of
  // stopping the whole run.
  ChildResult r = run_in_child([&] {
    // Undoes the colours that the fixture's SetUp gave, which is the state the test is about.
    quelso2_reset();
    TIMAGE* img = nullptr;
    MZINTEGER tw = 0, th = 0;
    DesignHead head;
    const MZINTEGER code = read_design_file(MZSTRING(platform::from_host_path(fixture)), "shape",
                                            "shape-slow-67B.qmvs", img, tw, th, head);
    // The child's variables are not seen by the parent, so the outcome comes back as text on
    // stderr: "0 1" is code 0 with a picture.
    std::fprintf(stderr, "%lld %d", (long long)code, img != nullptr);
    delete img;
  }, ChildBounds{10, kHangSeconds});
  ASSERT_TRUE(r.exited && r.code == 0) << "signal " << r.signal;
  EXPECT_EQ(r.err, "0 1");
}

// A zero side gives 4; damage in the head, the records or the trailer gives 129. The height lies
// two bytes after the "size" mark, behind the two-byte width. Cutting 10 bytes after "count" keeps
// the four count bytes and six of the 24 bytes of the line record. The patched count 0x3B9ACA00 is
// 1,000,000,000, so the reader has to notice the end of the file rather than trust the number.
TEST_F(DesignFiles, ShapeErrors) {
  const FieldWriter one_line = shape_file(10, 10, {{false, 0, 0, 1000, 1000}});
  struct Case {
    const char* what;
    Bytes bytes;
    MZINTEGER code;
  } cases[] = {
      {"width 0", patched(one_line, "size", {0, 0}), 4},
      {"height 0", patched(one_line, "size", {0, 0}, 2), 4},
      {"cut after the records", cut_at(one_line, "trailer"), 129},
      {"another trailer", shape_file(10, 10, {}, "XYZ").bytes, 129},
      {"cut inside a record", cut_at(one_line, "count", 10), 129},
      {"a billion records in a short file", patched(one_line, "count", {0x3B, 0x9A, 0xCA, 0x00}), 129},
      {"cut in the head", cut_at(one_line, "size"), 129},
  };
  for (const auto& c : cases) {
    Read r = read_as("shape", "s.qmvs", c.bytes);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.image, nullptr) << c.what;
  }
}

// The bytes are the same good design in each row, so the name alone decides. The extension is
// compared without regard to case, must suit the type key, and needs its dot: "qmvs" by itself is
// refused with 5.
TEST_F(DesignFiles, NameAndOpenChecks) {
  const Bytes good = design_file(palette_design()).bytes;
  EXPECT_EQ(read_as("qmvdesign", "a.qmvd", good).code, 0);
  EXPECT_EQ(read_as("^", "a.QmVi", good).code, 0);
  EXPECT_EQ(read_as("qmvdesign", "a.qmvi", good).code, 5);
  EXPECT_EQ(read_as("clipbit", "a.qmvd", good).code, 5);
  EXPECT_EQ(read_as("shape", "qmvs", good).code, 5);
  // A missing file is error 4 whatever its name.
  TIMAGE* img = nullptr;
  MZINTEGER tw = 0, th = 0;
  DesignHead head;
  EXPECT_EQ(read_design_file(internal("none.txt"), "qmvdesign", "none.txt", img, tw, th, head), 4);
  EXPECT_EQ(img, nullptr);
}

// The head's two lines are read within the most a head holds: lines of up to 255 characters with
// CR LF, or a longer line passed over while the two still fit, read as before; a line still open
// beyond that is damage. A sparse file of 1 GiB without a line end fails at once, having read no more
// than the reader's first buffer of it.
TEST_F(DesignFiles, HeadLinesAreReadNoFurtherThanAHeadHolds) {
  // Two lines of 255 characters with their CR LF make 514 bytes. The title of 455 characters and
  // the version "1.0" take 462 bytes with their line ends and still fit; the title of 555
  // characters is still open at 514.
  const std::string most(255, 'T');
  struct Case {
    const char* what;
    std::string title, version;
    MZINTEGER code;
  } cases[] = {
      {"two lines of the most characters", most, std::string(255, 'V'), 0},
      {"a longer title passed over", most + std::string(200, 'x'), "1.0", 0},
      {"a title still open past the head", most + std::string(300, 'x'), "1.0", 4},
  };
  for (const auto& c : cases) {
    DesignRecord d = palette_design();
    d.title = c.title;
    d.version = c.version;
    Read r = read_as("qmvdesign", "h.qmvd", design_file(d).bytes);
    EXPECT_EQ(r.code, c.code) << c.what;
    if (c.code == 0) {
      // Text past the 255th character is dropped, so the longer title reads back the same as the
      // longest one.
      EXPECT_EQ(r.head.TITLETEXT.str(), most) << c.what;
      EXPECT_EQ(r.head.VERSIONTEXT.str(), c.version.substr(0, 255)) << c.what;
    }
  }

  // Linux counts in rchar the bytes this process has asked for through read calls, cached or not.
  // The file holds pairs of a name and a number, which the loop takes two at a time; -1 means that
  // the count was not found, and the ASSERT_GE below stops the test then.
  const auto bytes_read = [] {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long n = 0;
    while (io >> key >> n)
      if (key == "rchar:") return n;
    return -1LL;
  };
  // One byte, then growth by zero bytes, so no line end occurs anywhere in the file.
  write("huge.qmvd", {'M'});
  std::filesystem::resize_file(host("huge.qmvd"), uintmax_t(1) << 30);  // sparse: nothing is written
  const long long before = bytes_read();
  ASSERT_GE(before, 0);
  TIMAGE* img = nullptr;
  MZINTEGER tw = 0, th = 0;
  DesignHead head;
  EXPECT_EQ(read_design_file(internal("huge.qmvd"), "qmvdesign", "huge.qmvd", img, tw, th, head), 4);
  EXPECT_EQ(img, nullptr);
  // The count covers the whole process, including the reading of /proc/self/io itself, so the
  // bound is a loose 1 MiB, still far below the file's 1 GiB.
  EXPECT_LT(bytes_read() - before, 1 << 20);
}

TEST_F(DesignFiles, BodyChecksFromMutations) {
  // A single cell of type 5 carries four colours, so that the loop below can damage the code of
  // each one separately.
  DesignRecord five = palette_design(1, 1);
  five.cell = type5({2, 2, 2, 2});
  DesignRecord real5 = real_design();
  real5.TW = real5.TH = 1;
  real5.cell = type5({1, 1, 1, 1});
  DesignRecord obj = palette_design();
  obj.objects = {ObjectRecord{}};
  DesignRecord special = palette_design();
  // The kind 0x1000000 is followed by DAA x DBB integers, here 2 x 2, which gives the row on an
  // oversized product something to patch.
  special.objects = {ObjectRecord{0x1000000, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2, 2}};

  struct Case {
    const char* what;
    Bytes bytes;
    MZINTEGER code;
    const char* key = "qmvdesign";
  };
  // Each row changes one place of a file that otherwise reads well. Byte order differs by field:
  // the colour count is low byte first, {0x40, 0x1F} = 8000, while an object's index is high byte
  // first, {0x1F, 0x41} = 8001. Objects use 100 units a cell, so on the 2 x 1 grid X1 may reach
  // 200 and Y1 100. A file ending between two layer records gives 103, one ending inside a record
  // 4. The "huge grid" row overwrites TW and TH together.
  std::vector<Case> cases = {
      {"colour mode 12", patched(design_file(palette_design()), "mode", {12}), 101},
      {"skip block flag 2", patched(design_file(palette_design()), "block_flag", {2}), 116},
      {"tag 0xFD", patched(design_file(palette_design()), "tag", {0xFD}), 117},
      {"cut in the colour table", cut_at(design_file(palette_design()), "K2"), 102},
      {"8000 colours", patched(design_file(palette_design()), "count", {0x40, 0x1F}), 141},
      {"colour entry K 3", patched(design_file(palette_design()), "K2", {3}), 102},
      {"grid width 0", patched(design_file(palette_design()), "TW", {0, 0}), 51},
      {"grid height 0", patched(design_file(palette_design()), "TH", {0, 0}), 51},
      {"stitch type 8", patched(design_file(palette_design()), "layer1", {8}), 103},
      {"index THISCOTN + 1", patched(design_file(palette_design()), "c0.index0", {3, 0}), 13},
      {"object flag 2", patched(design_file(obj), "o0.flag", {2}), 118},
      {"object index 8001", patched(design_file(obj), "o0.colour", {0x1F, 0x41}), 12},
      {"second object index 8001", patched(design_file(obj), "o0.colour", {0x1F, 0x41}, 2), 12},
      {"object X1 -1", patched(design_file(obj), "o0.X1", {0xFF, 0xFF, 0xFF, 0xFF}), 14},
      {"object Y1 101", patched(design_file(obj), "o0.X1", {0, 0, 0, 101}, 4), 14},
      {"object X1 201", patched(design_file(obj), "o0.X1", {0, 0, 0, 201}), 14},
      {"string length 256", patched(design_file(palette_design()), "strings", {0, 0, 1, 0}), 4},
      {"cut between layer records", cut_at(design_file(palette_design()), "layer1"), 103},
      {"cut inside a layer record", cut_at(design_file(palette_design()), "c1.colour0", 1), 4},
      {"cut inside a skip block", cut_at(design_file(palette_design()), "block_length", 5), 4},
      {"skip length beyond the file", patched(design_file(palette_design()), "block_length", {0x7F, 0, 0, 0}), 4},
      {"DAA x DBB beyond the file", patched(design_file(special), "o0.DAA", {0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}), 4},
      {"a billion objects in a short file", patched(design_file(obj), "objects", {0x3B, 0x9A, 0xCA, 0x00}), 118},
      {"cut inside an object", cut_at(design_file(obj), "o0.colour", 1), 4},
      {"huge grid", patched(design_file(palette_design()), "TW", {0xFF, 0xFF, 0xFF, 0xFF}), 4},
      {"clipbit colour mode 0", patched(design_file(clipbit()), "mode", {0}), 101, "clipbit"},
      {"clipbit stitch type 9", patched(design_file(clipbit()), "layer0", {9}), 103, "clipbit"},
  };
  // Each of the four colours has its own error code, picked by the colour mode; a code above 2 has
  // a row of its own, which runs downwards. The last colour's 111 appears in both the real-colour
  // and the above-2 row.
  const MZINTEGER pal_codes[4] = {104, 106, 108, 110}, real_codes[4] = {105, 107, 109, 111},
                  above_codes[4] = {114, 113, 112, 111};
  // Patching only the code byte leaves the bytes behind it unfitting, so the expected numbers also
  // show that the code is refused before anything after it is read.
  for (int j = 0; j < 4; ++j) {
    const std::string m = "c0.colour" + std::to_string(j);
    static std::vector<std::string> names;
    names.push_back("palette rgb code of colour " + std::to_string(j + 2));
    cases.push_back({names.back().c_str(), patched(design_file(five), m, {1}), pal_codes[j]});
    names.push_back("real-colour index code of colour " + std::to_string(j + 2));
    cases.push_back({names.back().c_str(), patched(design_file(real5), m, {2}), real_codes[j]});
    names.push_back("code 3 of colour " + std::to_string(j + 2));
    cases.push_back({names.back().c_str(), patched(design_file(five), m, {3}), above_codes[j]});
  }
  for (const auto& c : cases) {
    // The extension has to suit the key, or the name check would answer 5 before the body is read.
    const std::string name = std::string("x.") + (std::string(c.key) == "clipbit" ? "qmvc" : "qmvd");
    const auto t0 = cpu_time();
    Read r = read_as(c.key, name, c.bytes);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.image, nullptr) << c.what;
    // A damaged count or length must not become a long loop, which a check of the return code
    // alone would not show.
    EXPECT_LT(cpu_time() - t0, std::chrono::seconds(5)) << c.what << " must end at once";
  }
}

// The accepted neighbours of the refused values above, so that a limit moved by one shows up in
// one of the two tests.
TEST_F(DesignFiles, BoundaryValuesPass) {
  DesignRecord obj = palette_design();
  obj.objects = {ObjectRecord{}};
  DesignRecord edge = palette_design();
  // The first point sits exactly on the grid's far corner, (200, 100) for 2 x 1 cells. The second
  // lies far outside and is accepted, since only the first is held to the grid.
  edge.objects = {ObjectRecord{100, 200, 100, -5000, 900000}};
  DesignRecord top = palette_design();
  top.table.assign(3, {1, 2, 3});
  // Index 3 is the last entry of a three-colour table; the same index with two colours is error 13
  // above.
  top.cell.colours = {LayerRecord::Colour{2, 0, 0, 0, 3}};
  struct Case {
    const char* what;
    Bytes bytes;
    const char* key = "qmvdesign";
  } cases[] = {
      {"plain design", design_file(palette_design()).bytes},
      {"object index 8000", patched(design_file(obj), "o0.colour", {0x1F, 0x40, 0x1F, 0x40})},
      {"first point on the right and bottom edges", design_file(edge).bytes},
      {"layer index THISCOTN", design_file(top).bytes},
      {"layer index 0", patched(design_file(palette_design()), "c0.index0", {0, 0})},
      {"real-colour design", design_file(real_design()).bytes},
      {"palette clipbit past its tags", design_file(clipbit()).bytes, "clipbit"},
      {"real-colour clipbit", design_file(clipbit(true)).bytes, "clipbit"},
      {"bytes after the last object", [] {
         // Reading stops after the last object, so trailing bytes do no harm.
         FieldWriter w = design_file(palette_design());
         w.fill(10, 0xEE);
         return w.bytes;
       }()},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("y.") + (std::string(c.key) == "clipbit" ? "qmvc" : "qmvd");
    Read r = read_as(c.key, name, c.bytes);
    EXPECT_EQ(r.code, 0) << c.what;
    EXPECT_NE(r.image, nullptr) << c.what;
  }
}

// One colour fewer than the 8000 that are refused. The cell uses the last entry, so its pixel
// shows that the table was read to its end.
TEST_F(DesignFiles, TableOf7999ColoursIsRead) {
  DesignRecord d = palette_design();
  d.table.assign(7999, {9, 9, 9});
  d.cell.colours = {LayerRecord::Colour{2, 0, 0, 0, 7999}};
  Read r = read_as("qmvdesign", "big.qmvd", design_file(d).bytes);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(rgb_at(r.image.get(), 0, 0), (std::array<int, 3>{9, 9, 9}));
}

// Everything from the clipbit's tags on is replaced by a long run of 0x33, which is neither 0xFF
// nor 0xFE, the values that design_file puts at the head of a block and at the end. The reader has
// to give up with 117 when the bytes run out.
TEST_F(DesignFiles, ClipbitWithoutColourTableEndFailsAtOnce) {
  FieldWriter w = design_file(clipbit());
  w.bytes.resize(w.at("clip_tags"));
  w.fill(100000, 0x33);
  const auto t0 = cpu_time();
  Read r = read_as("clipbit", "c.qmvc", w.bytes);
  EXPECT_EQ(r.code, 117);
  EXPECT_LT(cpu_time() - t0, std::chrono::seconds(5));
}

// A cell takes 2F x 2F pixels, where the factor F shrinks as the grid grows: 10 for one cell, 3
// for 40 x 20, 1 for 101 x 10. The ratio stretches the height alone: 200 x 100 cells at F 2 would
// be 400 x 200, and 0.5 makes that 400 x 100.
TEST_F(DesignFiles, PictureSizeFollowsTheGridAndFactor) {
  struct Case {
    uint16_t TW, TH;
    const char* ratio;
    MZINTEGER w, h;
  } cases[] = {
      {1, 1, "1", 20, 20},    {100, 100, "1", 400, 400}, {101, 10, "1", 202, 20},
      {40, 20, "1", 240, 120}, {100, 100, "1.5", 400, 600}, {200, 100, "0.5", 400, 100},
  };
  for (const auto& c : cases) {
    DesignRecord d = palette_design(c.TW, c.TH);
    d.scaleratio = c.ratio;
    Read r = read_as("qmvdesign", "p.qmvd", design_file(d).bytes);
    ASSERT_EQ(r.code, 0) << c.TW << "x" << c.TH;
    EXPECT_EQ(r.image->MYWIDTH, c.w) << c.TW << "x" << c.TH << " ratio " << c.ratio;
    EXPECT_EQ(r.image->MYHEIGHT, c.h) << c.TW << "x" << c.TH << " ratio " << c.ratio;
    EXPECT_EQ(r.TW, c.TW);
    EXPECT_EQ(r.TH, c.TH);
  }
  // A clipbit is never stretched.
  Read r = read_as("clipbit", "p.qmvc", design_file(clipbit()).bytes);
  ASSERT_EQ(r.code, 0);
  // The clipbit is one row high, so its height is a single cell's 2F.
  EXPECT_EQ(r.image->MYHEIGHT, 2 * design_factor(4));
}

// The sizes are tried at both ends: too many cells in all, or too many in one row. The ratios
// cover a value that is no number, a negative one, zero, one beyond the range of a double, and a
// finite one that makes the picture far too high.
TEST_F(DesignFiles, HugeGridOrBadStretchFailsBeforeAllocating) {
  struct Case {
    uint16_t TW, TH;
    const char* ratio;
  } cases[] = {{65535, 65535, "1"}, {65535, 1, "1"}, {10, 10, "nan"}, {10, 10, "-1"},
               {10, 10, "0"},       {10, 10, "1e400"}, {10, 10, "1e6"}};
  for (const auto& c : cases) {
    DesignRecord d = palette_design(1, 1);
    d.scaleratio = c.ratio;
    // The header with the large size, followed by no grid at all.
    const Bytes head = cut_at(design_file(d), "grid");
    // cut_at returns bare bytes, so the marks are taken from an uncut copy of the same design.
    // They still fit, because TW and TH lie before the cut.
    Read r = read_as("qmvdesign", "h.qmvd",
                     patched(FieldWriter{head, design_file(d).marks}, "TW",
                             {uint8_t(c.TW >> 8), uint8_t(c.TW), uint8_t(c.TH >> 8), uint8_t(c.TH)}));
    EXPECT_EQ(r.code, 4) << c.TW << "x" << c.TH << " ratio " << c.ratio;
  }
}

TEST_F(DesignFiles, StitchTypesDrawTheirBlocks) {
  // 101 cells in a row keep the factor at 1: each cell is its own 2 x 2 block.
  DesignRecord d = real_design();
  d.TW = 101;
  d.TH = 1;
  d.cloth = {0, 0, 0};
  auto rgb_code = [](uint8_t r, uint8_t g, uint8_t b) { return LayerRecord::Colour{1, r, g, b}; };
  const auto A = rgb_code(200, 0, 0), B = rgb_code(0, 100, 0), C = rgb_code(0, 0, 90), D = rgb_code(30, 30, 30);
  const auto W = rgb_code(255, 255, 255);
  // Only the first nine cells are looked at; the rest make the row long enough for F 1.
  d.cells.assign(101, LayerRecord{0, {A}});
  d.cells[1] = LayerRecord{1, {A, B}};
  d.cells[2] = LayerRecord{2, {A, B}};
  d.cells[3] = LayerRecord{3, {W}};
  d.cells[4] = LayerRecord{4, {W}};
  d.cells[5] = LayerRecord{5, {A, B, C, D}};
  d.cells[6] = LayerRecord{6, {A, B}};
  d.cells[7] = LayerRecord{7, {A, B}};
  // Colour code 0 means no colour, so the cloth has to show through.
  d.cells[8] = LayerRecord{0, {LayerRecord::Colour{0}}};
  Read r = read_as("qmvdesign", "t.qmvd", design_file(d).bytes);
  ASSERT_EQ(r.code, 0);
  ASSERT_EQ(r.image->MYWIDTH, 202);
  using P = std::array<int, 3>;
  // The mix is the mean of A and B, (200 + 0) / 2 = 100 and (0 + 100) / 2 = 50. The shade is two
  // thirds of W's 255, here over black cloth.
  const P a{200, 0, 0}, b{0, 100, 0}, c{0, 0, 90}, dd{30, 30, 30}, mix{100, 50, 0}, cloth{0, 0, 0},
      shade{170, 170, 170};
  // Pixels are listed top left, top right, bottom left, bottom right. Types 1 and 2 put A and B on
  // opposite diagonals with the mix between them, 3 and 4 shade one diagonal each, 5 gives each
  // quarter its colour, 6 splits top from bottom and 7 left from right.
  const std::array<P, 4> want[9] = {{a, a, a, a},         {a, mix, mix, b},       {mix, a, b, mix},
                                    {shade, cloth, cloth, shade}, {cloth, shade, shade, cloth}, {a, b, c, dd},
                                    {a, a, b, b},         {a, b, a, b},           {cloth, cloth, cloth, cloth}};
  for (int t = 0; t < 9; ++t) {
    TIMAGE* img = r.image.get();
    const std::array<P, 4> got = {rgb_at(img, 2 * t, 0), rgb_at(img, 2 * t + 1, 0), rgb_at(img, 2 * t, 1),
                                  rgb_at(img, 2 * t + 1, 1)};
    EXPECT_EQ(got, want[t]) << "cell " << t;
  }
}

// Object coordinates become pixels as units * 2F / 100. At F 1 the point (100, 100) is pixel (2,
// 2); at F 10 it is (20, 20), just outside the 20 x 20 picture, so only the square's upper left
// part shows. The rectangle's LW holds the square's 0x4000 as well as 0x100000, and its corner
// (300, 150) lands on (6, 3). The line's end is far beyond the picture, yet its red reaches the
// last column, 201.
TEST_F(DesignFiles, ObjectsDrawAsBarsSquaresAndLines) {
  using P = std::array<int, 3>;
  const P red{255, 0, 0}, cloth{0, 0, 0};
  struct Case {
    const char* what;
    uint16_t TW, TH;
    ObjectRecord o;
    std::vector<std::pair<std::pair<int, int>, P>> pixels;
  } cases[] = {
      {"square at F 1", 101, 2, ObjectRecord{0x4000, 100, 100}, {{{0, 0}, red}, {{2, 2}, red}, {{3, 3}, cloth}}},
      {"square at F 10", 1, 1, ObjectRecord{0x4000, 100, 100},
       {{{9, 9}, red}, {{19, 19}, red}, {{8, 8}, cloth}}},
      {"rectangle wins over square", 101, 2, ObjectRecord{0x104000, 0, 0, 300, 150, 0, 1, 1, 255, 0, 0},
       {{{0, 0}, red}, {{6, 3}, red}, {{7, 3}, cloth}}},
      {"line to a far point stays in the picture", 101, 2,
       ObjectRecord{100, 0, 100, 2000000000, 100}, {{{100, 2}, red}, {{201, 2}, red}, {{100, 0}, cloth}}},
  };
  for (const auto& c : cases) {
    DesignRecord d = palette_design(c.TW, c.TH);
    // Cells without a colour leave the cloth bare, so any red pixel comes from the object.
    d.cell.colours = {LayerRecord::Colour{0}};
    d.objects = {c.o};
    Read r = read_as("qmvdesign", "o.qmvd", design_file(d).bytes);
    ASSERT_EQ(r.code, 0) << c.what;
    for (const auto& [xy, want] : c.pixels) EXPECT_EQ(rgb_at(r.image.get(), xy.first, xy.second), want) << c.what << " at " << xy.first << "," << xy.second;
  }
}

TEST_F(DesignFiles, UnfilledColourEntriesShowTheCloth) {
  DesignRecord d = palette_design(101, 2);
  d.cloth = {0, 50, 0};
  // An object's index may pass the table's end as long as it is at most 8000. The cells below are
  // red, so the cloth colour at (1, 1) shows that the square was drawn over them, not left out.
  d.objects = {ObjectRecord{0x4000, 100, 100, 0, 0, 0, 5, 5}};  // index 5 of a 2-colour table
  Read r = read_as("qmvdesign", "u.qmvd", design_file(d).bytes);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(rgb_at(r.image.get(), 1, 1), (std::array<int, 3>{0, 50, 0}));
}

// Only a failure is rewritten: the broken file of version 1 gives -1, the broken one of version 0
// keeps its 101, and the sound one of version 1 stays 0. The title must be the program's name
// followed by DESIGN_MARKER.
TEST_F(DesignFiles, NewerVersionTurnsAFailureIntoItsOwnMessage) {
  PROGRAMNAME = "Maker";
  DesignRecord d = palette_design();
  d.title = std::string("Maker") + DESIGN_MARKER;
  struct Case {
    int32_t version;
    bool broken;
    MZINTEGER want;
  } cases[] = {{1, true, -1}, {0, true, 101}, {1, false, 0}};
  for (const auto& c : cases) {
    d.version_index = c.version;
    FieldWriter w = design_file(d);
    Bytes b = c.broken ? patched(w, "mode", {0}) : w.bytes;
    Read r = read_as("qmvdesign", "v.qmvd", b);
    EXPECT_EQ(design_version_check(r.code, r.head), c.want) << c.version;
  }
  // Failing before the version number is read, or without one, never becomes -1.
  Read r = read_as("qmvdesign", "v.qmvd", cut_at(design_file(d), "version", 2));
  // The cut leaves two of the version number's four bytes, so there is no number to compare.
  EXPECT_EQ(design_version_check(r.code, r.head), 4);
  // The record still holds version 1 from the last row, but the wrong extension is refused before
  // the head is read, so 5 stays.
  r = read_as("qmvdesign", "v.qmvs", design_file(d).bytes);
  EXPECT_EQ(design_version_check(r.code, r.head), 5);
  // Another program's title never does.
  d.title = "Other";
  // A number well above the one that gave -1, so that the foreign title is the only reason the
  // code is kept.
  d.version_index = 9;
  r = read_as("qmvdesign", "v.qmvd", patched(design_file(d), "mode", {0}));
  EXPECT_EQ(design_version_check(r.code, r.head), 101);
}
