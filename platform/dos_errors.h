// DOS result codes, as the program expects them from file operations.
#pragma once

#include <cstdint>

namespace platform {

namespace dos {
constexpr uint16_t Ok = 0;
constexpr uint16_t FileNotFound = 2;
constexpr uint16_t PathNotFound = 3;
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;
constexpr uint16_t InvalidHandle = 6;
constexpr uint16_t NotEnoughMemory = 8;
constexpr uint16_t InvalidFormat = 11;  // a file that is not what it must be (or no file nor disk)
constexpr uint16_t InvalidAccessCode = 12;
constexpr uint16_t InvalidDrive = 15;
constexpr uint16_t NotSameDevice = 17;
constexpr uint16_t NoMoreFiles = 18;
constexpr uint16_t DriveNotReady = 21;
constexpr uint16_t ReadFault = 30;   // the device failed a read
constexpr uint16_t FileExists = 80;  // a new file's name is taken
constexpr uint16_t ShortRead = 100;  // fewer bytes read than asked (end of file)
constexpr uint16_t DiskWriteError = 101;
constexpr uint16_t FileNotOpen = 103;
constexpr uint16_t NegativeSeek = 131;
}  // namespace dos

// The one table from errno to DOS result codes. Anything it does not know
// becomes a general read or write failure by direction: a read fault (30)
// or a disk write error (101). A failed read is never 100, which callers
// take for an ordinary end of file.
uint16_t DosCodeFromErrno(int error, bool writing = false);

}  // namespace platform
