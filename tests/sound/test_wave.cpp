/*
 * Checks how WAV files are decoded into the offsets, length and format fields of a TWAVEINFOBLOCK.
 * Most tests describe a file as a WavLayout, turn it into bytes with wavfix::build, sometimes
 * damage a few of them, and pass the result through decode_exact. The expectations tell two ways
 * of finding chunks apart: following chunk sizes from header to header, and a fallback scan at
 * multiples of 4. An offset of 0 stands for a chunk that was not found. The last tests do the same
 * kind of work on a TMEMORY block, including the in-place sign switch of 8-bit samples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mz8suite/features/mz8_wave.h"
#include "mz8suite/mz8mem.h"
#include "wav_fixture.h"

namespace {

// Decodes from a heap buffer of exactly the file's size, so that any read past
// the end shows under the address sanitizer.
TWAVEINFOBLOCK decode_exact(const std::vector<uint8_t>& file, int32_t& cursor) {
  // An empty file still gets a one-byte buffer, but the length passed on stays 0. The copy is
  // skipped then, because data() of an empty vector may be null.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() ? file.size() : 1]);
  if (!file.empty()) std::memcpy(exact.get(), file.data(), file.size());
  return wave_decode_bytes(exact.get(), file.size(), cursor);
}

// For tests that don't look at where the cursor ends.
TWAVEINFOBLOCK decode_exact(const std::vector<uint8_t>& file) {
  int32_t cursor = 0;
  return decode_exact(file, cursor);
}

// Gives 1, 8, 15 and so on, wrapping at 256. Neighbouring bytes always differ by 7 modulo 256, so
// the samples can never spell "data" and be taken for a chunk identifier.
std::vector<uint8_t> ramp(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

}  // namespace

TEST(WaveDecode, CanonicalFileGivesTheFixedOffsets) {
  wavfix::WavLayout s;
  s.channels = 2;
  s.rate = 22050;
  s.samples = ramp(100);
  const auto file = wavfix::build(s);
  // Starts out of range, so the last check shows that decoding sets the cursor instead of adding
  // to it.
  int32_t cursor = -1;
  TWAVEINFOBLOCK info = decode_exact(file, cursor);
  // The RIFF header takes 12 bytes and the format chunk's own header 8, hence 20.
  EXPECT_EQ(info.FORMATSTART, 20);
  // The 16 format bytes end at 36, the data chunk's header ends at 44, and the decoder skips 4
  // sample bytes more.
  EXPECT_EQ(info.DATASTART, 48);
  EXPECT_EQ(info.DATALENGTH, 96);  // the declared size less 4
  EXPECT_EQ(info.FORMAT.WFORMATTAG, 1);
  EXPECT_EQ(info.FORMAT.NCHANNELS, 2);
  EXPECT_EQ(info.FORMAT.NSAMPLESPERSEC, 22050u);
  // One block is 2 channels of 2 bytes, so 4 bytes per sample frame.
  EXPECT_EQ(info.FORMAT.NAVGBYTESPERSEC, 22050u * 4);
  EXPECT_EQ(info.FORMAT.NBLOCKALIGN, 4);
  EXPECT_EQ(info.FORMAT.WBITSPERSAMPLE, 16);
  // With a 16-byte format chunk the last field is the next chunk's "da".
  EXPECT_EQ(info.FORMAT.CBSIZE, 'd' | ('a' << 8));
  EXPECT_EQ(cursor, static_cast<int32_t>(file.size()));
}

TEST(WaveDecode, ChunksAreWalkedWhereverTheyLie) {
  struct Case {
    const char* what;
    uint32_t fmt_size;
    int filler;  // payload of a chunk before the data chunk; -1 for none
    bool pad;    // an odd filler is followed by its pad byte
    int32_t start;
  };
  // Each start is 20 + fmt_size, plus 8 + payload + pad when there is a filler, plus 12 for the
  // data header and the 4 skipped bytes. For the filler of 5 with its pad byte: 20 + 16 + 14 + 12
  // = 62.
  const Case cases[] = {
      {"canonical", 16, -1, false, 48},
      {"18-byte format chunk", 18, -1, false, 50},
      {"40-byte extensible format chunk", 40, -1, false, 72},
      {"filler of 8", 16, 8, false, 64},
      {"filler of 6", 16, 6, false, 62},
      {"odd filler with its pad byte", 16, 7, true, 64},
      // The pad byte puts the data chunk off the 4-byte grid, where only the walk finds it.
      {"filler of 5 with its pad byte", 16, 5, true, 62},
      {"filler of 7 with its pad byte after an 18-byte format", 18, 7, true, 66},
      {"data identifier at offset 200", 16, 156, false, 212},
      {"data identifier at offset 204", 16, 160, false, 216},
      {"data identifier far out", 16, 5000, false, 5056},
  };
  for (const Case& c : cases) {
    wavfix::WavLayout s;
    s.fmt_size = c.fmt_size;
    // With -1, before_data stays empty and the data chunk directly follows the format chunk.
    if (c.filler >= 0) s.before_data = wavfix::filler_chunk(static_cast<uint32_t>(c.filler), c.pad);
    s.samples = ramp(40);
    const auto file = wavfix::build(s);
    int32_t cursor = 0;
    TWAVEINFOBLOCK info = decode_exact(file, cursor);
    EXPECT_EQ(info.DATASTART, c.start) << c.what;
    EXPECT_EQ(info.DATALENGTH, 36) << c.what;
    EXPECT_EQ(info.FORMATSTART, 20) << c.what;
    EXPECT_EQ(info.FORMAT.NSAMPLESPERSEC, 44100u) << c.what;
    EXPECT_EQ(info.FORMAT.WBITSPERSAMPLE, 16) << c.what;
    EXPECT_EQ(cursor, static_cast<int32_t>(file.size())) << c.what;
    // The fixture fills a longer format chunk with zeros after its first 16 bytes, so here the
    // field is really part of the chunk.
    if (c.fmt_size >= 18) {
      EXPECT_EQ(info.FORMAT.CBSIZE, 0) << c.what;
    }
  }
}

TEST(WaveDecode, FilesTheWalkCannotFollowAreScannedOnTheGrid) {
  // Without the "WAVE" form (which the scan never looks at) the fixed scan
  // decides: identifiers at multiples of 4 within the first 200 bytes.
  struct Case {
    const char* what;
    uint32_t fmt_size;
    int filler;
    bool found;
    int32_t start;
  };
  // The identifier lies 12 bytes before the start: the 18-byte format puts it at 38 and the filler
  // of 6 at 50, both off the grid. Offset 200 is still scanned, 204 no longer.
  const Case cases[] = {
      {"canonical", 16, -1, true, 48},
      {"18-byte format chunk", 18, -1, false, 0},
      {"filler of 8 keeps the grid", 16, 8, true, 64},
      {"filler of 6 leaves the grid", 16, 6, false, 0},
      {"data identifier at offset 200", 16, 156, true, 212},
      {"data identifier at offset 204", 16, 160, false, 0},
  };
  for (const Case& c : cases) {
    wavfix::WavLayout s;
    s.fmt_size = c.fmt_size;
    if (c.filler >= 0) s.before_data = wavfix::filler_chunk(static_cast<uint32_t>(c.filler));
    s.samples = ramp(40);
    const auto walked = wavfix::build(s);
    auto scanned = walked;
    // Overwrites the form at offset 8 only. The format identifier at 12 stays on the grid, so the
    // format is found in each case.
    std::memcpy(&scanned[8], "XXXX", 4);
    TWAVEINFOBLOCK info = decode_exact(scanned);
    EXPECT_EQ(info.DATALENGTH > 0, c.found) << c.what;
    EXPECT_EQ(info.DATASTART, c.start) << c.what;
    EXPECT_EQ(info.FORMATSTART, 20) << c.what;
    if (c.found) {
      // What the scan finds the walk finds alike.
      TWAVEINFOBLOCK w = decode_exact(walked);
      // Compares raw bytes, so any padding inside the struct has to match as well.
      EXPECT_EQ(std::memcmp(&w, &info, sizeof info), 0) << c.what;
    }
  }

  // A chunk size that leads the walk astray: the scan still finds the grid's data.
  wavfix::WavLayout s;
  s.samples = ramp(40);
  s.before_data = wavfix::filler_chunk(8);
  auto astray = wavfix::build(s);
  // The filler's size field is at 40, low byte first, so the claimed size becomes 0xFFF0, or
  // 65520. The data identifier is still at 36 + 16 = 52, a multiple of 4, which gives the start
  // 64.
  astray[40] = 0xF0;         // the filler claims far more than the file holds
  astray[41] = 0xFF;
  TWAVEINFOBLOCK info = decode_exact(astray);
  EXPECT_EQ(info.DATASTART, 64);
  EXPECT_EQ(info.DATALENGTH, 36);
}

TEST(WaveDecode, ProblemsAreNamed) {
  wavfix::WavLayout s;
  s.samples = ramp(20);
  const auto good = wavfix::build(s);
  auto no_data = good;
  // Changing one letter's case is enough to hide a chunk, here "data" and below "fmt ".
  no_data.at(36) = 'D';
  auto no_fmt = good;
  no_fmt.at(12) = 'F';
  wavfix::WavLayout empty;
  // The file without bytes lacks both chunks and gets the format message, so that problem has to
  // be reported ahead of the missing data.
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    const char* problem;
  } cases[] = {
      {"good", good, ""},
      {"no data chunk", no_data, "The file has no data chunk"},
      {"no format chunk", no_fmt, "The file has no wave format chunk"},
      {"empty data chunk", wavfix::build(empty), "The data chunk holds no samples"},
      {"no bytes", {}, "The file has no wave format chunk"},
  };
  for (const auto& c : cases) EXPECT_EQ(wave_problem(decode_exact(c.file)).str(), c.problem) << c.what;
}

TEST(WaveDecode, DataLengthIsClampedToTheFile) {
  struct Case {
    const char* what;
    uint32_t declared;
    size_t actual;
    int32_t length;
  };
  // The length is the smaller of declared and actual size, less 4, and never below 0. Declared
  // 1000 with 16 held gives 12; declared 3 gives 0, not -1.
  const Case cases[] = {
      {"declared 0", 0, 16, 0},
      {"declared 3", 3, 16, 0},
      {"declared 4", 4, 16, 0},
      {"declared 5", 5, 16, 1},
      {"declared as held", 16, 16, 12},
      {"declared past the end", 1000, 16, 12},
      {"declared 4 GiB", 0xFFFFFFFFu, 16, 12},
      {"no sample bytes at all", 100, 0, 0},
      {"fewer than the skipped 4", 100, 3, 0},
  };
  for (const Case& c : cases) {
    wavfix::WavLayout s;
    s.samples = ramp(c.actual);
    // Makes the fixture write the declared size into the data header while the sample bytes stay
    // as they are.
    s.override_data_size = true;
    s.data_size = c.declared;
    const auto file = wavfix::build(s);
    TWAVEINFOBLOCK info = decode_exact(file);
    EXPECT_EQ(info.DATALENGTH, c.length) << c.what;
    EXPECT_GE(info.DATALENGTH, 0) << c.what;
    if (info.DATALENGTH > 0) {
      EXPECT_LE(static_cast<size_t>(info.DATASTART) + info.DATALENGTH, file.size()) << c.what;
    }
  }
}

TEST(WaveDecode, EveryTruncationIsSafe) {
  wavfix::WavLayout s;
  s.samples = ramp(24);
  const auto file = wavfix::build(s);
  // Runs from the empty file up to the whole one of 68 bytes, both included.
  for (size_t n = 0; n <= file.size(); ++n) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + n);
    int32_t cursor = 0;
    TWAVEINFOBLOCK info = decode_exact(cut, cursor);
    EXPECT_GE(info.DATALENGTH, 0) << n;
    if (info.DATALENGTH > 0) {
      EXPECT_LE(static_cast<size_t>(info.DATASTART) + info.DATALENGTH, n) << n;
    }
    // A found format must fit as a whole TWAVEFORMATEX, including the last field that lies beyond
    // a 16-byte format chunk.
    if (info.FORMATSTART > 0) {
      EXPECT_LE(static_cast<size_t>(info.FORMATSTART) + sizeof(TWAVEFORMATEX), n) << n;
    }
  }
  // Cut inside the format record: the format is not found.
  std::vector<uint8_t> cut(file.begin(), file.begin() + 30);
  EXPECT_EQ(decode_exact(cut).FORMATSTART, 0);
}

TEST(WaveDecode, IdentifiersAreCaseSensitiveAndNeedNoRiff) {
  wavfix::WavLayout s;
  s.samples = ramp(20);
  auto file = wavfix::build(s);
  auto upper = file;
  std::memcpy(&upper[36], "DATA", 4);
  EXPECT_EQ(decode_exact(upper).DATALENGTH, 0);
  auto no_riff = file;
  std::memcpy(&no_riff[0], "XXXX", 4);  // "RIFF" is not required; the size is then scanned too
  EXPECT_EQ(decode_exact(no_riff).DATASTART, 48);
}

TEST(WaveDecode, WorksOnAMemoryBlockAndMovesItsCursor) {
  wavfix::WavLayout s;
  s.samples = ramp(20);
  auto file = wavfix::build(s);
  TMEMORY mem;
  // The block works on the vector's own bytes, as the sign switch test shows by reading its result
  // from there, so the vector has to outlive its use.
  mem.MASSIGN(file.data(), static_cast<MZINTEGER>(file.size()));
  TWAVEINFOBLOCK info = WAVE_DECODE(&mem);
  EXPECT_EQ(info.DATASTART, 48);
  EXPECT_EQ(mem.MYSTREAMPOS, static_cast<MZINTEGER>(file.size()));

  TMEMORY empty;
  info = WAVE_DECODE(&empty);
  EXPECT_EQ(info.DATALENGTH, 0);
  EXPECT_EQ(info.FORMATSTART, 0);
}

TEST(WaveSignSwitch, FlipsAndRestores) {
  std::vector<uint8_t> bytes = {0, 1, 127, 128, 200, 255};
  const auto original = bytes;
  TMEMORY mem;
  mem.MASSIGN(bytes.data(), static_cast<MZINTEGER>(bytes.size()));
  WAVE_SIGNSWITCH(&mem);
  // Each byte moves by 128 modulo 256, which flips its top bit: 200 becomes 328 - 256 = 72. A
  // second pass therefore restores the original.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{128, 129, 255, 0, 72, 127}));
  WAVE_SIGNSWITCH(&mem);
  EXPECT_EQ(bytes, original);
  TMEMORY empty;
  WAVE_SIGNSWITCH(&empty);
  EXPECT_EQ(empty.MYSIZE, 0);
}
