// Binary field I/O: typed fields (integers, words, strings, reals, font records) as raw bytes.
//
// Every game file (settings, players, levels) is a plain sequence of these fields. Fields have
// no tags or separators; a reader reads them back in the order and kinds they were written.
//
// Failures travel to the caller as exceptions, which catches them around its whole load or save:
// - InOutError, the runtime's input/output error: a byte that cannot be read or written, a file
//   that is not open or is open in the other direction, and a read past the end of the file;
// - EMZ8EXCEPTION (through FATAL) for a length field out of range, raised before any character
//   is read, leaving the target unchanged.
// Both derive from std::exception.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mz8suite/mz8types.h"
#include "platform/platform.h"
#include "quelso2/logfont.h"

// The runtime's input/output error, carrying its number.
class InOutError : public std::runtime_error {
 public:
  explicit InOutError(int code);
  int code;
};

// Error numbers of InOutError.
enum : int {
  IO_FILE_NOT_FOUND = 2,
  IO_PATH_NOT_FOUND = 3,
  IO_ACCESS_DENIED = 5,     // e.g. a folder opened as a file
  IO_DISK_READ = 100,       // also a read past the end of the file
  IO_DISK_WRITE = 101,
  IO_NOT_OPEN = 103,
  IO_NOT_OPEN_INPUT = 104,
  IO_NOT_OPEN_OUTPUT = 105,
};

// The file variable of the field operations: opened for reading at its start, or created afresh
// for writing. A written file replaces the old one atomically, and only at commit(): a save that
// fails half-way leaves the old file as it was.
class FieldFile {
 public:
  FieldFile() = default;
  ~FieldFile();
  FieldFile(const FieldFile&) = delete;
  FieldFile& operator=(const FieldFile&) = delete;

  // Opens an existing file for reading; InOutError(IO_FILE_NOT_FOUND) when it cannot.
  void open_read(std::string_view path);
  // Starts a new file at path; nothing reaches the disk before commit().
  void create(std::string_view path);
  // Writes everything written so far to the file atomically and closes it; InOutError
  // (IO_DISK_WRITE) when it cannot, the old file then untouched.
  void commit();
  // Closes without raising; a created file that was not committed is discarded.
  void close();

  bool is_open() const { return mode_ != Mode::Closed; }
  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }

  // One raw byte, checked at once (the single byte at the head of player and level files).
  void write_char(uint8_t b);
  uint8_t read_char();

  // Unchecked byte access: a failure sets the I/O result instead of raising, and a failed read
  // gives 0. check() raises the pending result as InOutError and clears it.
  void put(uint8_t b);
  uint8_t get();
  void check();

 private:
  enum class Mode { Closed, Read, Write };
  Mode mode_ = Mode::Closed;
  int ioresult_ = 0;
  std::string path_;
  platform::File file_;
  std::vector<uint8_t> buf_;  // read: a window of the file; write: the whole new file
  size_t pos_ = 0;            // read position inside buf_
  bool at_end_ = false;
};

// Integers and words, most significant byte first.
void WRITEINT(FieldFile& FI, MZINTEGER C);
void READINT(FieldFile& FI, MZINTEGER& C);
void WRITEWORD(FieldFile& FI, uint16_t C);
void READWORD(FieldFile& FI, uint16_t& C);
// Least significant byte first (the headers of BMP files).
void WRITEINT2(FieldFile& FI, MZINTEGER C);
void READINT2(FieldFile& FI, MZINTEGER& C);
void WRITEWORD2(FieldFile& FI, uint16_t C);
void READWORD2(FieldFile& FI, uint16_t& C);

// A string: its length as a 32-bit integer, then its characters. The reader refuses a length
// below 0 or above 255 ("error #2 reading string"); with MAXLENGTH, a length below 0, above
// MAXLENGTH or above 255 ("error #1 reading string").
void WRITESTR(FieldFile& FI, const MZSTRING& ST);
void READSTR(FieldFile& FI, MZSTRING& ST);
void READSTR(FieldFile& FI, MZSTRING& ST, MZINTEGER MAXLENGTH);

// A real as the length and the characters of its decimal text (at most 250 written). The reader
// refuses a length below 0 or above 255, the text's capacity ("error #3 reading real string").
void WRITEREAL(FieldFile& FI, double R);
void READREAL(FieldFile& FI, double& R);

// A font record: five integers, eight bytes, the face-name count (always 32 written) and the
// face-name bytes; 64 bytes as written. The reader fills the record in place and refuses a count
// below 0 or above 32, the face name's size ("error #4 reading logfont").
void WRITELOGFONT(FieldFile& FI, PLOGFONT LOGP);
void READLOGFONT(FieldFile& FI, PLOGFONT LOGP);
