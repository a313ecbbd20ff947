// Directory reading through handle blocks and entry records of our own layout
// (see dirs.h), translated from the system's directory streams.
#include "builtins/dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// What the handle block holds at its start; the rest of its bytes are zero.
struct DirsHand {
  DIR* real;
  unsigned char* entr;  // DIRS_ENTR bytes
  int32_t next;         // entries delivered so far
};
static_assert(sizeof(DirsHand) <= DIRS_HAND, "the handle block holds the stream");

template <typename T>
void dirsput(unsigned char* entr, size_t at, T v) {
  std::memcpy(entr + at, &v, sizeof v);
}

uint32_t dirskind(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return DIRS_DIRE;
    case DT_REG:
      return DIRS_FILE;
    case DT_CHR:
    case DT_BLK:
      return DIRS_DEVI;
    case DT_LNK:
      return DIRS_LINK;
    default:
      return 0;
  }
}

// The kind of an entry whose file system does not say: asked of the entry
// itself, without following a link.
unsigned char dirsstat(DIR* real, const char* name) {
  struct stat st;
  if (fstatat(dirfd(real), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  if (S_ISDIR(st.st_mode)) return DT_DIR;
  if (S_ISREG(st.st_mode)) return DT_REG;
  if (S_ISCHR(st.st_mode)) return DT_CHR;
  if (S_ISBLK(st.st_mode)) return DT_BLK;
  if (S_ISLNK(st.st_mode)) return DT_LNK;
  return DT_UNKNOWN;
}

}  // namespace

void* dirsopen(const char* path) {
  if (path == nullptr) {
    errno = EFAULT;
    return nullptr;
  }
  if (*path == 0) {
    errno = ENOENT;
    return nullptr;
  }
  void* block = std::calloc(1, DIRS_HAND);
  auto* entr = static_cast<unsigned char*>(std::calloc(1, DIRS_ENTR));
  if (block == nullptr || entr == nullptr) {
    std::free(block);
    std::free(entr);
    errno = ENOMEM;
    return nullptr;
  }
  DIR* real = opendir(path);
  if (real == nullptr) {
    int keep = errno;
    std::free(block);
    std::free(entr);
    errno = keep;
    return nullptr;
  }
  DirsHand h{real, entr, 0};
  std::memcpy(block, &h, sizeof h);
  return block;
}

void* dirsread(void* hand) {
  if (hand == nullptr) {
    errno = EBADF;
    return nullptr;
  }
  DirsHand h;
  std::memcpy(&h, hand, sizeof h);
  const struct dirent* d = readdir(h.real);
  if (d == nullptr) return nullptr;
  ++h.next;
  std::memcpy(hand, &h, sizeof h);

  unsigned char* e = h.entr;
  std::memset(e, 0, DIRS_ENTR);
  size_t len = std::strlen(d->d_name);
  if (len > DIRS_LONG) {
    dirsput<int32_t>(e, DIRS_OFFS, -1);
    dirsput<uint64_t>(e, DIRS_NAMELEN, 1);
    e[DIRS_NAME] = '?';
    return e;
  }
  unsigned char type = d->d_type == DT_UNKNOWN ? dirsstat(h.real, d->d_name) : d->d_type;
  dirsput<int32_t>(e, DIRS_OFFS, h.next);
  dirsput<uint16_t>(e, DIRS_RECLEN, static_cast<uint16_t>(DIRS_ENTR));
  dirsput<uint64_t>(e, DIRS_NAMELEN, len);
  dirsput<uint32_t>(e, DIRS_TYPE, dirskind(type));
  std::memcpy(e + DIRS_NAME, d->d_name, len + 1);
  return e;
}

int dirsshut(void* hand) {
  if (hand == nullptr) {
    errno = EBADF;
    return -1;
  }
  DirsHand h;
  std::memcpy(&h, hand, sizeof h);
  int done = closedir(h.real);
  std::free(h.entr);
  std::free(hand);
  return done;
}
