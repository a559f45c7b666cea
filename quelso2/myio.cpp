// Binary field I/O: typed fields (integers, words, strings, reals, font records) as raw bytes.
#include "quelso2/myio.h"

#include <algorithm>

#include "mz8suite/convert.h"
#include "mz8suite/mz8error.h"

namespace {

// Turns fields into bytes through FieldFile's put() and get(), which note a failure instead of
// raising it, while check() raises it at points where no bad value has been stored yet. Reading
// pulls the file through a window of 4096 bytes; writing gathers the new file in memory until
// commit() hands it over whole. A caller opens with open_read() or create(), moves fields in a
// fixed order, and ends a written file with commit(), since close() and the destructor drop
// uncommitted bytes.
constexpr size_t kReadWindow = 4096;

// A number without a case keeps the general text: 2 gives "File not found (2)", 7 gives "I/O error
// (7)".
std::string io_message(int code) {
  const char* what = "I/O error";
  switch (code) {
    case IO_FILE_NOT_FOUND: what = "File not found"; break;
    case IO_PATH_NOT_FOUND: what = "Path not found"; break;
    case IO_ACCESS_DENIED: what = "File access denied"; break;
    case IO_DISK_READ: what = "Disk read error"; break;
    case IO_DISK_WRITE: what = "Disk write error"; break;
    case IO_NOT_OPEN: what = "File not open"; break;
    case IO_NOT_OPEN_INPUT: what = "File not open for input"; break;
    case IO_NOT_OPEN_OUTPUT: what = "File not open for output"; break;
  }
  return std::string(what) + " (" + std::to_string(code) + ")";
}

void put32_be(FieldFile& fi, uint32_t v) {
  fi.put(static_cast<uint8_t>(v >> 24));
  fi.put(static_cast<uint8_t>(v >> 16));
  fi.put(static_cast<uint8_t>(v >> 8));
  fi.put(static_cast<uint8_t>(v));
}

// A failed get() adds a zero byte and the loop runs on, so the caller must call check() before
// using the value. Bytes 0, 0, 1, 2 give 258.
uint32_t get32_be(FieldFile& fi) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | fi.get();
  return v;
}

// The length field of a string, real or font record, checked after its last byte.
MZINTEGER read_length(FieldFile& fi) {
  uint32_t v = get32_be(fi);
  fi.check();
  return static_cast<MZINTEGER>(v);
}

// A counted string of at most MAX characters into buf, each checked before it is kept; a
// length out of range is fatal with ERROR. Returns the length.
size_t read_counted(FieldFile& fi, char* buf, MZINTEGER max, const char* error) {
  // The signed result matters: a stored FFFFFFFF arrives as -1 and is caught by n < 0 rather than
  // passing as a huge count.
  const MZINTEGER n = read_length(fi);
  if (n < 0 || n > max) FATAL(error);
  for (MZINTEGER i = 0; i < n; ++i) {
    const char c = static_cast<char>(fi.get());
    fi.check();
    buf[i] = c;
  }
  return static_cast<size_t>(n);
}

void write_chars(FieldFile& fi, const char* buf, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    fi.put(static_cast<uint8_t>(buf[i]));
    fi.check();
  }
}

}  // namespace

InOutError::InOutError(int c) : std::runtime_error(io_message(c)), code(c) {}

// ---------------------------------------------------------------- the file variable

FieldFile::~FieldFile() { close(); }

void FieldFile::open_read(std::string_view path) {
  // Closing comes first, so a failed open still ends the previous file and drops its uncommitted
  // bytes. The mode is set after the open succeeded; until then the object stays closed.
  close();
  if (platform::file_info(path).is_dir) throw InOutError(IO_ACCESS_DENIED);
  if (!file_.open(path, platform::File::Read)) throw InOutError(IO_FILE_NOT_FOUND);
  path_.assign(path);
  mode_ = Mode::Read;
  ioresult_ = 0;
  // An empty window with pos_ at 0 makes the first get() fetch data.
  buf_.clear();
  pos_ = 0;
  at_end_ = false;
}

void FieldFile::create(std::string_view path) {
  close();
  if (!platform::to_host_path(path)) throw InOutError(IO_PATH_NOT_FOUND);
  path_.assign(path);
  mode_ = Mode::Write;
  ioresult_ = 0;
  buf_.clear();
  pos_ = 0;
}

void FieldFile::commit() {
  if (mode_ != Mode::Write) throw InOutError(mode_ == Mode::Closed ? IO_NOT_OPEN : IO_NOT_OPEN_OUTPUT);
  bool ok = platform::write_file_atomic(path_, buf_.data(), buf_.size());
  // The object is closed and its buffer emptied before the result is tested, so after a failed
  // write a retry needs create() and all fields again.
  mode_ = Mode::Closed;
  buf_.clear();
  buf_.shrink_to_fit();
  if (!ok) throw InOutError(IO_DISK_WRITE);
}

void FieldFile::close() {
  // Only read mode holds an open file_; in write mode there is nothing but the buffer. A pending
  // ioresult_ survives closing until check() or the next successful open.
  if (mode_ == Mode::Read) file_.close();
  mode_ = Mode::Closed;
  buf_.clear();
  buf_.shrink_to_fit();
  pos_ = 0;
}

void FieldFile::put(uint8_t b) {
  if (mode_ != Mode::Write) {
    // The first failure is kept; later ones do not replace it.
    if (!ioresult_) ioresult_ = mode_ == Mode::Closed ? IO_NOT_OPEN : IO_NOT_OPEN_OUTPUT;
    return;
  }
  buf_.push_back(b);
}

uint8_t FieldFile::get() {
  if (mode_ != Mode::Read) {
    if (!ioresult_) ioresult_ = mode_ == Mode::Closed ? IO_NOT_OPEN : IO_NOT_OPEN_INPUT;
    return 0;
  }
  if (pos_ >= buf_.size()) {
    if (!at_end_) {
      buf_.resize(kReadWindow);
      // A short read just makes a smaller window, and the end is noted when a read yields nothing.
      // A file of 5000 bytes can come as 4096, then 904, then 0.
      long long got = file_.read(buf_.data(), buf_.size());
      buf_.resize(got > 0 ? static_cast<size_t>(got) : 0);
      pos_ = 0;
      if (got <= 0) at_end_ = true;
    }
    if (pos_ >= buf_.size()) {
      // Past the end (or unreadable): an error, never a made-up byte.
      if (!ioresult_) ioresult_ = IO_DISK_READ;
      return 0;
    }
  }
  return buf_[pos_++];
}

void FieldFile::check() {
  if (int r = ioresult_) {
    // Cleared before the throw, so a caller that catches the error does not meet it again at the
    // next check().
    ioresult_ = 0;
    throw InOutError(r);
  }
}

void FieldFile::write_char(uint8_t b) {
  put(b);
  check();
}

uint8_t FieldFile::read_char() {
  uint8_t b = get();
  check();
  return b;
}

// ---------------------------------------------------------------- integers and words

void WRITEINT(FieldFile& FI, MZINTEGER C) {
  put32_be(FI, static_cast<uint32_t>(C));
  FI.check();
}

// C is assigned after check(), so a failed read leaves the caller's value alone; the other integer
// and word readers do the same.
void READINT(FieldFile& FI, MZINTEGER& C) {
  uint32_t v = get32_be(FI);
  FI.check();
  C = static_cast<MZINTEGER>(v);
}

void WRITEWORD(FieldFile& FI, uint16_t C) {
  FI.put(static_cast<uint8_t>(C >> 8));
  FI.put(static_cast<uint8_t>(C));
  FI.check();
}

void READWORD(FieldFile& FI, uint16_t& C) {
  uint16_t hi = FI.get();
  uint16_t lo = FI.get();
  FI.check();
  C = static_cast<uint16_t>(hi << 8 | lo);
}

void WRITEINT2(FieldFile& FI, MZINTEGER C) {
  uint32_t v = static_cast<uint32_t>(C);
  // Takes the low byte first: 258 is written as 2, 1, 0, 0, where WRITEINT gives 0, 0, 1, 2.
  for (int i = 0; i < 4; ++i) FI.put(static_cast<uint8_t>(v >> (8 * i)));
  FI.check();
}

void READINT2(FieldFile& FI, MZINTEGER& C) {
  uint32_t v = 0;
  // The cast to unsigned comes before the shift because a byte of 128 or more moved up 24 bits
  // does not fit a signed int.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(FI.get()) << (8 * i);
  FI.check();
  C = static_cast<MZINTEGER>(v);
}

void WRITEWORD2(FieldFile& FI, uint16_t C) {
  FI.put(static_cast<uint8_t>(C));
  FI.put(static_cast<uint8_t>(C >> 8));
  FI.check();
}

void READWORD2(FieldFile& FI, uint16_t& C) {
  uint16_t lo = FI.get();
  uint16_t hi = FI.get();
  FI.check();
  C = static_cast<uint16_t>(hi << 8 | lo);
}

// ---------------------------------------------------------------- strings and reals

void WRITESTR(FieldFile& FI, const MZSTRING& ST) {
  put32_be(FI, static_cast<uint32_t>(ST.size()));
  FI.check();
  write_chars(FI, ST.data(), ST.size());
}

void READSTR(FieldFile& FI, MZSTRING& ST) {
  // Characters land in a local buffer, so ST keeps its old text when the file ends in the middle
  // of the string.
  char buf[MZSTRING::kMax];
  const size_t n = read_counted(FI, buf, MZSTRING::kMax, "error #2 reading string");
  ST.assign(std::string_view(buf, n));
}

void READSTR(FieldFile& FI, MZSTRING& ST, MZINTEGER MAXLENGTH) {
  char buf[MZSTRING::kMax];
  // The smaller limit protects buf: MAXLENGTH 20 refuses a count of 21, MAXLENGTH 1000 still stops
  // at the buffer's size, and a negative one refuses every count.
  const size_t n = read_counted(FI, buf, std::min<MZINTEGER>(MAXLENGTH, MZSTRING::kMax), "error #1 reading string");
  ST.assign(std::string_view(buf, n));
}

void WRITEREAL(FieldFile& FI, double R) {
  MZSTRING text = MYR2S(R);
  if (text.size() > 250) text.set_length(250);
  put32_be(FI, static_cast<uint32_t>(text.size()));
  FI.check();
  write_chars(FI, text.data(), text.size());
}

void READREAL(FieldFile& FI, double& R) {
  char buf[MZSTRING::kMax];
  const size_t n = read_counted(FI, buf, MZSTRING::kMax, "error #3 reading real string");
  R = S2R(MZSTRING(std::string_view(buf, n)));
}

// ---------------------------------------------------------------- font records

void WRITELOGFONT(FieldFile& FI, PLOGFONT LOGP) {
  // This order is the file format; READLOGFONT must take the fields in the same sequence.
  WRITEINT(FI, LOGP->LFHEIGHT);
  WRITEINT(FI, LOGP->LFWIDTH);
  WRITEINT(FI, LOGP->LFESCAPEMENT);
  WRITEINT(FI, LOGP->LFORIENTATION);
  WRITEINT(FI, LOGP->LFWEIGHT);
  const uint8_t bytes[8] = {LOGP->LFITALIC,       LOGP->LFUNDERLINE,     LOGP->LFSTRIKEOUT,
                            LOGP->LFCHARSET,      LOGP->LFOUTPRECISION,  LOGP->LFCLIPPRECISION,
                            LOGP->LFQUALITY,      LOGP->LFPITCHANDFAMILY};
  for (uint8_t b : bytes) FI.put(b);
  FI.check();
  // The whole array is written, including whatever follows the name's terminating zero, which
  // keeps the record's size constant.
  constexpr MZINTEGER kFace = sizeof(LOGP->LFFACENAME);
  put32_be(FI, kFace);
  FI.check();
  write_chars(FI, LOGP->LFFACENAME, kFace);
}

void READLOGFONT(FieldFile& FI, PLOGFONT LOGP) {
  // Fields go straight into the record, so an error part-way leaves the earlier ones already
  // replaced.
  READINT(FI, LOGP->LFHEIGHT);
  READINT(FI, LOGP->LFWIDTH);
  READINT(FI, LOGP->LFESCAPEMENT);
  READINT(FI, LOGP->LFORIENTATION);
  READINT(FI, LOGP->LFWEIGHT);
  // Must list the bytes in the same order as the array in WRITELOGFONT.
  uint8_t* fields[8] = {&LOGP->LFITALIC,       &LOGP->LFUNDERLINE,    &LOGP->LFSTRIKEOUT,
                        &LOGP->LFCHARSET,      &LOGP->LFOUTPRECISION, &LOGP->LFCLIPPRECISION,
                        &LOGP->LFQUALITY,      &LOGP->LFPITCHANDFAMILY};
  for (uint8_t* f : fields) {
    uint8_t b = FI.get();
    // Checked before the store, so the 0 of a failed read never reaches the record.
    FI.check();
    *f = b;
  }
  // A count below 32 replaces just that many bytes; the rest of the name keeps its former content
  // and no zero is appended.
  read_counted(FI, LOGP->LFFACENAME, sizeof(LOGP->LFFACENAME), "error #4 reading logfont");
}
