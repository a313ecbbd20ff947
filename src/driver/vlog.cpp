// The diagnostics log.
#include "driver/vlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

std::string vlogpath() {
  const char* path = std::getenv("QEL_LOG");
  return path && *path ? path : "/tmp/voza.log";
}

void vlogaddl(std::string_view text) {
  std::string path = vlogpath();
  // With O_NONBLOCK, a FIFO that has no reader fails to open instead of hanging.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) return;
  struct stat st;
  // The check runs on the opened descriptor itself, so the file that is tested is the file that
  // gets written.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
      // Loops over short writes; an interrupted write is retried, while a zero or an error drops
      // the rest of the line.
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  ::close(fd);
}
