// One copy of the game per desktop: a lock file named after the game and the
// display, held while the platform runs. A second copy finds it taken.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "device.h"

namespace plat {

namespace {

int lock_fd = -1;

std::string LockPath() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
  path += "/korvessa-remake-";
  if (dir == nullptr || dir[0] == '\0') path += std::to_string(getuid()) + "-";
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') display = std::getenv("WAYLAND_DISPLAY");
  for (const char* p = display != nullptr ? display : "none"; *p != '\0'; ++p) {
    path += (*p == '/') ? '_' : *p;
  }
  return path + ".lock";
}

}  // namespace

bool AnotherCopyRuns() {
  if (lock_fd >= 0) return false;
  const int fd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;  // no place for a lock: do not stand in the way
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return taken;
  }
  lock_fd = fd;
  return false;
}

void ReleaseCopyLock() {
  if (lock_fd < 0) return;
  flock(lock_fd, LOCK_UN);
  close(lock_fd);
  lock_fd = -1;
}

}  // namespace plat
