// Error codes, the library's exception and the fatal-error routines.
#pragma once

#include <exception>
#include <string>

#include "mz8suite/mz8types.h"

constexpr MZRESULT MZ_OK = 0;
constexpr MZRESULT MZERROR_UNKNOWN = 0x10000000;
constexpr MZRESULT MZERROR_SELF_UNASSIGNED = 0x00000001;
constexpr MZRESULT MZERROR_TARGET_UNASSIGNED = 0x00000002;
constexpr MZRESULT MZERROR_AUDIO_UNSUPPORTED = 0x00010000;
constexpr MZRESULT MZERROR_AUDIO_NOTOPEN = 0x00010001;
constexpr MZRESULT MZERROR_FILE_NOT_FOUND = 0x00020000;
constexpr MZRESULT MZERROR_FILE_UNSUPPORTED = 0x00020001;
constexpr MZRESULT MZERROR_GRAPH_UNSUPPORTED = 0x00040000;
constexpr MZRESULT MZERROR_GRAPH_NOTOPEN = 0x00040001;
constexpr MZRESULT MZERROR_GRAPH_LFB_UNDER_NT = 0x00040002;
constexpr MZRESULT MZERROR_GRAPH_WINDOW_NOT_DX = 0x00040003;
constexpr MZRESULT MZERROR_GRAPH_NODRIVER = 0x00040004;
constexpr MZRESULT MZERROR_GRAPH_NOT8BITWINDOW = 0x00040005;
constexpr MZRESULT MZERROR_GRAPH_UNKNOWN = 0x00040006;
constexpr MZRESULT MZERROR_IMAGE_INVALIDATED = 0x00080000;
constexpr MZRESULT MZERROR_MEM_ALLOCFAILED = 0x00100000;
constexpr MZRESULT MZERROR_WEB_INVALIDURI = 0x00800001;
constexpr MZRESULT MZERROR_WEB_NOWINSOCK = 0x00800002;
constexpr MZRESULT MZERROR_WEB_CANNOTRESOLVE = 0x00800003;
constexpr MZRESULT MZERROR_WEB_OPENSOCKETFAIL = 0x00800004;
constexpr MZRESULT MZERROR_WEB_CONNECTIONFAIL = 0x00800005;
constexpr MZRESULT MZERROR_WEB_SENDREQUEST = 0x00800006;
constexpr MZRESULT MZERROR_WEB_BADHTTPHEADER = 0x00800007;

// The library's exception: a message of at most 255 characters and a code.
class EMZ8EXCEPTION : public std::exception {
 public:
  EMZ8EXCEPTION(const MZSTRING& message, MZRESULT code) : message_(message), MZERRORCODE(code) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const MZSTRING& message() const { return message_; }

 private:
  MZSTRING message_;

 public:
  MZRESULT MZERRORCODE;
};

// Raise EMZ8EXCEPTION; they never return.
[[noreturn]] void FATAL(const MZSTRING& message);
[[noreturn]] void FATALCODE(const MZSTRING& message, MZRESULT code);
// Raises a new exception with the message and code of the given one.
[[noreturn]] void RAISEMZ8(const EMZ8EXCEPTION& e);

// One row of the error table.
struct TMZERRORDESC {
  MZRESULT ERRORCODE;
  const char* DESCRIPTION;  // at most 255 characters; lines joined by a line feed
};
constexpr MZINTEGER MZERROR_COUNT = 23;
// The error table: row N (1 to MZERROR_COUNT) is MZERROR_DESC[N - 1].
extern const TMZERRORDESC MZERROR_DESC[MZERROR_COUNT];

// The table text of a code (the last matching row); "No error description
// available." when no row has the code or its text is empty.
MZSTRING DESCRIBE_ERROR(MZRESULT code);
