/*
 * Checks FieldFile and the typed field readers and writers byte by byte, using real files in a
 * temporary folder. Writers are compared with literal bytes, and readers get those same literals
 * instead of a writer's output, so a mistake made alike on both sides cannot cancel out. Failures
 * come as two kinds of exception, a text for a refused length and a number for file trouble, and
 * outcome() turns both into strings that a table can hold. Fields carry no tags, so they have to
 * be read in the order they were written. The last test shows that a save takes effect only at
 * commit.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "mz8suite/mz8error.h"
#include "platform/platform.h"
#include "quelso2/myio.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Files in a fresh temporary folder; paths handed to the unit in the system's internal form.
class FieldIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array, and dir_ is
    // copied from it afterwards.
    char tmpl[] = "/tmp/brellies_myio_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string host(const std::string& name) const { return dir_ + "/" + name; }
  std::string internal(const std::string& name) const { return platform::from_host_path(host(name)); }

  Bytes load(const std::string& name) const {
    // A missing file gives an empty result, not an error.
    std::ifstream in(host(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void store(const std::string& name, const Bytes& b) const {
    std::ofstream out(host(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  // The bytes that a sequence of writes leaves in a committed file.
  Bytes written(const std::function<void(FieldFile&)>& fields) {
    FieldFile f;
    f.create(internal("w.bin"));
    fields(f);
    f.commit();
    return load("w.bin");
  }
  // Opens a file holding exactly these bytes.
  void open_bytes(FieldFile& f, const Bytes& b) {
    // store closes its stream when it returns, so the bytes are in the file before it is opened
    // for reading.
    store("r.bin", b);
    f.open_read(internal("r.bin"));
  }

  std::string dir_;
};

// Most significant byte first, as WRITEINT stores numbers: 0x01020304 becomes 1, 2, 3, 4.
Bytes be32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Runs a read and tells what became of it: "ok", the FATAL text, or "io N".
std::string outcome(const std::function<void()>& read) {
  try {
    read();
    return "ok";
  } catch (const EMZ8EXCEPTION& e) {
    return e.message().str();
  } catch (const InOutError& e) {
    return "io " + std::to_string(e.code);
  }
}

LOGFONT sample_font() {
  LOGFONT lf{};
  lf.LFHEIGHT = -13;
  lf.LFWIDTH = 0x01020304;
  lf.LFESCAPEMENT = 900;
  lf.LFORIENTATION = -900;
  lf.LFWEIGHT = 700;
  lf.LFITALIC = 1;
  lf.LFUNDERLINE = 0;
  lf.LFSTRIKEOUT = 1;
  lf.LFCHARSET = 0xEE;
  lf.LFOUTPRECISION = 3;
  lf.LFCLIPPRECISION = 2;
  lf.LFQUALITY = 5;
  lf.LFPITCHANDFAMILY = 0x22;
  std::memset(lf.LFFACENAME, 0x7E, sizeof lf.LFFACENAME);  // bytes after the terminator too
  // Five bytes are copied, the last being the zero. The 27 after it keep 0x7E, so a writer that
  // stopped at the terminator would be noticed.
  std::memcpy(lf.LFFACENAME, "Sans\0", 5);
  return lf;
}

// Compares the raw record, including what follows the name's terminator, so a reader has to fill
// all of it.
bool same_font(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field kind: its exact bytes, and the reader gives the value back.
TEST_F(FieldIo, GoldenBytesAndRoundTrips) {
  std::string s255(255, 'x');
  s255[0] = '\x80';
  s255[254] = '\xFF';
  // The length is given because the text contains a zero byte.
  const std::string control("\r\n\x1A\0z", 5);
  LOGFONT lf = sample_font();
  // Five 4-byte numbers, eight single bytes, a length of 32 and the whole face array: 20 + 8 + 4 +
  // 32 = 64 bytes.
  Bytes font_bytes = cat({be32(static_cast<uint32_t>(-13)), be32(0x01020304), be32(900),
                          be32(static_cast<uint32_t>(-900)), be32(700), {1, 0, 1, 0xEE, 3, 2, 5, 0x22},
                          be32(32), Bytes(lf.LFFACENAME, lf.LFFACENAME + 32)});
  ASSERT_EQ(font_bytes.size(), 64u);

  // The plain integer and word forms store the high byte first, the forms ending in 2 the low byte
  // first. A real is stored as decimal text with a length, so it comes back only as exact as that
  // text: one third is written as 15 characters and reads as 0.3333333333333.
  struct Case {
    const char* what;
    std::function<void(FieldFile&)> write;
    Bytes bytes;
    std::function<bool(FieldFile&)> read_back;
  } cases[] = {
      {"int 01020304", [](FieldFile& f) { WRITEINT(f, 0x01020304); }, {1, 2, 3, 4},
       [](FieldFile& f) { MZINTEGER v = 0; READINT(f, v); return v == 0x01020304; }},
      {"int -1", [](FieldFile& f) { WRITEINT(f, -1); }, {0xFF, 0xFF, 0xFF, 0xFF},
       [](FieldFile& f) { MZINTEGER v = 0; READINT(f, v); return v == -1; }},
      {"int min", [](FieldFile& f) { WRITEINT(f, INT32_MIN); }, {0x80, 0, 0, 0},
       [](FieldFile& f) { MZINTEGER v = 0; READINT(f, v); return v == INT32_MIN; }},
      {"int2 01020304", [](FieldFile& f) { WRITEINT2(f, 0x01020304); }, {4, 3, 2, 1},
       [](FieldFile& f) { MZINTEGER v = 0; READINT2(f, v); return v == 0x01020304; }},
      {"int2 -2", [](FieldFile& f) { WRITEINT2(f, -2); }, {0xFE, 0xFF, 0xFF, 0xFF},
       [](FieldFile& f) { MZINTEGER v = 0; READINT2(f, v); return v == -2; }},
      {"word 1234", [](FieldFile& f) { WRITEWORD(f, 0x1234); }, {0x12, 0x34},
       [](FieldFile& f) { uint16_t v = 0; READWORD(f, v); return v == 0x1234; }},
      {"word2 1234", [](FieldFile& f) { WRITEWORD2(f, 0x1234); }, {0x34, 0x12},
       [](FieldFile& f) { uint16_t v = 0; READWORD2(f, v); return v == 0x1234; }},
      {"word2 ffee", [](FieldFile& f) { WRITEWORD2(f, 0xFFEE); }, {0xEE, 0xFF},
       [](FieldFile& f) { uint16_t v = 0; READWORD2(f, v); return v == 0xFFEE; }},
      {"empty string", [](FieldFile& f) { WRITESTR(f, ""); }, {0, 0, 0, 0},
       [](FieldFile& f) { MZSTRING s = "junk"; READSTR(f, s); return s.empty(); }},
      {"control bytes", [&](FieldFile& f) { WRITESTR(f, control); }, cat({be32(5), text(control)}),
       [&](FieldFile& f) { MZSTRING s; READSTR(f, s); return s == control; }},
      {"255 characters", [&](FieldFile& f) { WRITESTR(f, s255); }, cat({{0, 0, 0, 0xFF}, text(s255)}),
       [&](FieldFile& f) { MZSTRING s; READSTR(f, s, 255); return s == s255; }},
      {"real 2.5", [](FieldFile& f) { WRITEREAL(f, 2.5); }, cat({be32(3), text("2.5")}),
       [](FieldFile& f) { double r = 0; READREAL(f, r); return r == 2.5; }},
      {"real 3", [](FieldFile& f) { WRITEREAL(f, 3.0); }, cat({be32(1), text("3")}),
       [](FieldFile& f) { double r = 0; READREAL(f, r); return r == 3.0; }},
      {"real -0.125", [](FieldFile& f) { WRITEREAL(f, -0.125); }, cat({be32(6), text("-0.125")}),
       [](FieldFile& f) { double r = 0; READREAL(f, r); return r == -0.125; }},
      {"real third", [](FieldFile& f) { WRITEREAL(f, 1.0 / 3.0); }, cat({be32(15), text("0.3333333333333")}),
       [](FieldFile& f) { double r = 0; READREAL(f, r); return r == 0.3333333333333; }},
      {"font record", [&](FieldFile& f) { LOGFONT c = lf; WRITELOGFONT(f, &c); }, font_bytes,
       [&](FieldFile& f) { LOGFONT r; READLOGFONT(f, &r); return same_font(r, lf); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.write), c.bytes) << c.what;
    FieldFile f;
    open_bytes(f, c.bytes);
    EXPECT_TRUE(c.read_back(f)) << c.what;
    // Code 100 means end of file; a reader that took too few bytes would give "ok" here.
    EXPECT_EQ(outcome([&] { f.read_char(); }), "io 100") << c.what << ": the field was read whole";
  }
}

TEST_F(FieldIo, RealTextIsCutAt250Characters) {
  // Written in full, 1e300 has 301 digits. Only 250 are kept, and the four length bytes make 254.
  Bytes b = written([](FieldFile& f) { WRITEREAL(f, 1e300); });
  ASSERT_EQ(b.size(), 254u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), be32(250));
  EXPECT_EQ(b[4], '1');
}

TEST_F(FieldIo, MixedSequenceRoundTrip) {
  LOGFONT lf = sample_font();
  // The returned bytes are ignored, because the reads below open the file that written() leaves
  // behind. The integers alone take 12,000 bytes, and the first 127 of them are negative.
  written([&](FieldFile& f) {
    f.write_char(0);
    WRITESTR(f, "player");
    for (int i = 0; i < 3000; ++i) WRITEINT(f, i * 7919 - 1000000);  // beyond one read window
    WRITEREAL(f, -1234.5);
    WRITELOGFONT(f, &lf);
    WRITEWORD(f, 65535);
  });
  FieldFile f;
  f.open_read(internal("w.bin"));
  EXPECT_EQ(f.read_char(), 0);
  MZSTRING s;
  // 12 is a capacity, not a length: the stored length, 6, decides how much is read.
  READSTR(f, s, 12);
  EXPECT_EQ(s, "player");
  for (int i = 0; i < 3000; ++i) {
    MZINTEGER v = 0;
    READINT(f, v);
    ASSERT_EQ(v, i * 7919 - 1000000) << i;
  }
  double r = 0;
  READREAL(f, r);
  EXPECT_EQ(r, -1234.5);
  LOGFONT back;
  READLOGFONT(f, &back);
  EXPECT_TRUE(same_font(back, lf));
  uint16_t w = 0;
  READWORD(f, w);
  EXPECT_EQ(w, 65535);
  f.close();
}

// Lengths below 0 or above the target's capacity are refused before any character is read,
// and a read past the end of the file is an I/O error.
TEST_F(FieldIo, LimitsAndCutOffFiles) {
  // READSTR without a maximum takes up to 255 characters and reports #2; with one it reports #1
  // and is still held to 255, as the 300 case shows. Real texts stop at 255 with #3 and face names
  // at 32 with #4. Several refused cases have no characters after the length, so a test made any
  // later would give io 100. In the font cases Bytes(28, 0) fills the five numbers and eight
  // single bytes before the face length.
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(FieldFile&)> read;
    std::string expected;
  } cases[] = {
      {"string 255", cat({be32(255), Bytes(255, 'a')}), [](FieldFile& f) { MZSTRING s; READSTR(f, s); }, "ok"},
      {"string 256", cat({be32(256), Bytes(256, 'a')}), [](FieldFile& f) { MZSTRING s; READSTR(f, s); },
       "error #2 reading string"},
      {"string -1", be32(0xFFFFFFFF), [](FieldFile& f) { MZSTRING s; READSTR(f, s); }, "error #2 reading string"},
      {"string min", be32(0x80000000), [](FieldFile& f) { MZSTRING s; READSTR(f, s); }, "error #2 reading string"},
      {"max 12, 12", cat({be32(12), Bytes(12, 'a')}), [](FieldFile& f) { MZSTRING s; READSTR(f, s, 12); }, "ok"},
      {"max 12, 13", cat({be32(13), Bytes(13, 'a')}), [](FieldFile& f) { MZSTRING s; READSTR(f, s, 12); },
       "error #1 reading string"},
      {"max 300, 256", cat({be32(256), Bytes(256, 'a')}), [](FieldFile& f) { MZSTRING s; READSTR(f, s, 300); },
       "error #1 reading string"},
      {"max 12, -3", be32(static_cast<uint32_t>(-3)), [](FieldFile& f) { MZSTRING s; READSTR(f, s, 12); },
       "error #1 reading string"},
      {"real 255", cat({be32(255), Bytes(255, '1')}), [](FieldFile& f) { double r; READREAL(f, r); }, "ok"},
      {"real 256", cat({be32(256), Bytes(256, '1')}), [](FieldFile& f) { double r; READREAL(f, r); },
       "error #3 reading real string"},
      {"real 10000", cat({be32(10000), Bytes(10000, '1')}), [](FieldFile& f) { double r; READREAL(f, r); },
       "error #3 reading real string"},
      {"real -5", be32(static_cast<uint32_t>(-5)), [](FieldFile& f) { double r; READREAL(f, r); },
       "error #3 reading real string"},
      {"face 33", cat({Bytes(28, 0), be32(33), Bytes(33, 'f')}), [](FieldFile& f) { LOGFONT l; READLOGFONT(f, &l); },
       "error #4 reading logfont"},
      {"face 1000000", cat({Bytes(28, 0), be32(1000000)}), [](FieldFile& f) { LOGFONT l; READLOGFONT(f, &l); },
       "error #4 reading logfont"},
      {"face -1", cat({Bytes(28, 0), be32(0xFFFFFFFF)}), [](FieldFile& f) { LOGFONT l; READLOGFONT(f, &l); },
       "error #4 reading logfont"},
      // Cut-off files.
      {"int at end", {}, [](FieldFile& f) { MZINTEGER v; READINT(f, v); }, "io 100"},
      {"int of 3 bytes", {1, 2, 3}, [](FieldFile& f) { MZINTEGER v; READINT(f, v); }, "io 100"},
      {"int2 of 1 byte", {1}, [](FieldFile& f) { MZINTEGER v; READINT2(f, v); }, "io 100"},
      {"word of 1 byte", {1}, [](FieldFile& f) { uint16_t v; READWORD(f, v); }, "io 100"},
      {"word2 at end", {}, [](FieldFile& f) { uint16_t v; READWORD2(f, v); }, "io 100"},
      {"string at end", {}, [](FieldFile& f) { MZSTRING s; READSTR(f, s); }, "io 100"},
      {"string cut", cat({be32(5), text("abc")}), [](FieldFile& f) { MZSTRING s; READSTR(f, s); }, "io 100"},
      {"real cut", cat({be32(3), text("2.")}), [](FieldFile& f) { double r; READREAL(f, r); }, "io 100"},
      {"font cut in bytes", Bytes(24, 0), [](FieldFile& f) { LOGFONT l; READLOGFONT(f, &l); }, "io 100"},
      {"font cut in name", cat({Bytes(28, 0), be32(32), Bytes(31, 'n')}),
       [](FieldFile& f) { LOGFONT l; READLOGFONT(f, &l); }, "io 100"},
      {"raw byte at end", {}, [](FieldFile& f) { f.read_char(); }, "io 100"},
  };
  for (const Case& c : cases) {
    FieldFile f;
    open_bytes(f, c.bytes);
    EXPECT_EQ(outcome([&] { c.read(f); }), c.expected) << c.what;
  }
}

TEST_F(FieldIo, RefusedLengthLeavesTargetAndPosition) {
  FieldFile f;
  // 256 is one above the limit, and the 7 is a separate field that shows where reading goes on.
  open_bytes(f, cat({be32(256), be32(7)}));
  MZSTRING s = "kept";
  EXPECT_EQ(outcome([&] { READSTR(f, s); }), "error #2 reading string");
  EXPECT_EQ(s, "kept");
  MZINTEGER next = 0;
  READINT(f, next);  // the file stands just after the length field
  EXPECT_EQ(next, 7);

  // Only three of the six characters exist. The target may change only after a complete read, so s
  // stays as it was.
  open_bytes(f, cat({be32(6), text("abc")}));
  EXPECT_EQ(outcome([&] { READSTR(f, s); }), "io 100");
  EXPECT_EQ(s, "kept");

  open_bytes(f, {9, 9});
  MZINTEGER v = 42;
  EXPECT_EQ(outcome([&] { READINT(f, v); }), "io 100");
  EXPECT_EQ(v, 42);
}

TEST_F(FieldIo, FontRecordFillsOnlyTheStoredFaceBytes) {
  LOGFONT lf = sample_font();
  FieldFile f;
  // The eight 9s are the single-byte fields, and the name is stored as 5 bytes without a
  // terminator.
  open_bytes(f, cat({be32(1), be32(2), be32(3), be32(4), be32(5), {9, 9, 9, 9, 9, 9, 9, 9}, be32(5), text("Serif")}));
  READLOGFONT(f, &lf);
  EXPECT_EQ(lf.LFHEIGHT, 1);
  EXPECT_EQ(lf.LFWEIGHT, 5);
  EXPECT_EQ(lf.LFPITCHANDFAMILY, 9);
  // The reader adds no zero. "Serif" overwrites the one that sample_font put after "Sans", so the
  // array now holds none and the length has to be given.
  EXPECT_EQ(std::string(lf.LFFACENAME, 5), "Serif");
  EXPECT_EQ(lf.LFFACENAME[5], 0x7E);  // the other 27 bytes as they were
  EXPECT_EQ(lf.LFFACENAME[31], 0x7E);
}

TEST_F(FieldIo, FilesNotOpenOrOpenTheOtherWay) {
  // 103 is a file that is not open, 104 one not open for reading and 105 one not open for writing,
  // as in Pascal's run-time library.
  FieldFile closed;
  EXPECT_EQ(outcome([&] { WRITEINT(closed, 1); }), "io 103");
  EXPECT_EQ(outcome([&] { MZINTEGER v; READINT(closed, v); }), "io 103");
  EXPECT_EQ(outcome([&] { closed.commit(); }), "io 103");

  FieldFile w;
  w.create(internal("dir.bin"));
  EXPECT_EQ(outcome([&] { MZSTRING s; READSTR(w, s); }), "io 104");
  WRITESTR(w, "ok");
  w.commit();
  EXPECT_EQ(load("dir.bin"), cat({be32(2), text("ok")}));

  FieldFile r;
  r.open_read(internal("dir.bin"));
  EXPECT_EQ(outcome([&] { WRITESTR(r, "no"); }), "io 105");
  EXPECT_EQ(outcome([&] { r.commit(); }), "io 105");
  MZSTRING s;
  READSTR(r, s);  // the refused write left the result clear
  EXPECT_EQ(s, "ok");

  FieldFile missing;
  EXPECT_EQ(outcome([&] { missing.open_read(internal("nothing.bin")); }), "io 2");
  EXPECT_FALSE(missing.is_open());
  // A folder exists but cannot be opened as a file, hence 5 and not 2. After either failure the
  // object is still closed and can be used for another try.
  EXPECT_EQ(outcome([&] { missing.open_read(platform::from_host_path(dir_)); }), "io 5");
  EXPECT_FALSE(missing.is_open());
}

// A save replaces the old file only when it commits; a failed or abandoned save leaves it.
TEST_F(FieldIo, SavesAreAtomic) {
  store("save.bin", {1, 2, 3});
  {
    FieldFile f;
    f.create(internal("save.bin"));
    WRITEINT(f, 99);
    f.close();  // abandoned half-way
  }
  EXPECT_EQ(load("save.bin"), (Bytes{1, 2, 3}));
  {
    FieldFile f;
    f.create(internal("save.bin"));
    // The new value is still pending when the block ends, and the destructor has to drop it just
    // as close does.
    WRITEINT(f, 99);
  }  // destroyed without commit
  EXPECT_EQ(load("save.bin"), (Bytes{1, 2, 3}));
  {
    FieldFile f;
    f.create(internal("save.bin"));
    WRITEINT(f, 99);
    f.commit();
    // commit closes the file as well, so no separate close is needed after a save.
    EXPECT_FALSE(f.is_open());
  }
  EXPECT_EQ(load("save.bin"), be32(99));

  FieldFile f;
  // create and WRITEINT go through even though the folder does not exist; the failure comes out at
  // commit, which does not make the folder either.
  f.create(internal("no_such_folder\\x.bin"));
  WRITEINT(f, 1);
  EXPECT_EQ(outcome([&] { f.commit(); }), "io 101");
  EXPECT_FALSE(std::filesystem::exists(host("no_such_folder")));
  // Counts whatever is left beside save.bin, from the failed save and from the two abandoned ones
  // above.
  size_t entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_)) entries += e.path().filename() != "save.bin";
  EXPECT_EQ(entries, 0u) << "no temporary file left behind";
}

}  // namespace
