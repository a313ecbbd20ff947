// Directory reading in the records that programs are given. A handle block of
// DIRS_HAND bytes holds the real directory stream; each read fills one entry
// record of DIRS_ENTR bytes, owned by the handle and reused by the next read:
//
//   offset  width  field
//        0      4  d_ino     always 0
//        4      4  d_off     ordinal of the entry that follows (1 after the first)
//        8      2  d_reclen  DIRS_ENTR
//       16      8  d_namlen  length of d_name
//       24      4  d_type    DIRS_DIRE, DIRS_FILE, DIRS_DEVI, DIRS_LINK or 0
//       28    261  d_name    the name and a zero byte
//
// The other bytes stay zero. A name longer than 260 bytes comes back as "?"
// with d_namlen 1, d_type 0, d_reclen 0 and d_off -1.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t DIRS_HAND = 304;
constexpr size_t DIRS_ENTR = 296;
constexpr size_t DIRS_NAME = 28;     // offset of d_name
constexpr size_t DIRS_NAMELEN = 16;  // offset of d_namlen
constexpr size_t DIRS_TYPE = 24;     // offset of d_type
constexpr size_t DIRS_OFFS = 4;      // offset of d_off
constexpr size_t DIRS_RECLEN = 8;    // offset of d_reclen
constexpr size_t DIRS_LONG = 260;    // the longest name the record holds

constexpr uint32_t DIRS_DIRE = 0x4000;  // a directory
constexpr uint32_t DIRS_FILE = 0x8000;  // a regular file
constexpr uint32_t DIRS_DEVI = 0x2000;  // a character or block device
constexpr uint32_t DIRS_LINK = 0xC000;  // a symbolic link

// Opens the directory: its handle block, or null with errno set (ENOENT for
// an empty path, EFAULT for a null one).
void* dirsopen(const char* path);
// The next entry's record, or null after the last one (errno unchanged) or
// on an error (errno set); a null handle gives null with errno EBADF.
void* dirsread(void* hand);
// Closes the stream and frees the handle block and its record: 0, or -1 with
// errno set; a null handle gives -1 with errno EBADF.
int dirsshut(void* hand);
