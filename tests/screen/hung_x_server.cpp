// A stand-in for an X server that has hung: it takes the display number it
// is given (or the first free one above it) on the abstract socket a local X
// client tries first, prints that number, then accepts every connection and
// never answers, until it is killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const int first = argc > 1 ? std::atoi(argv[1]) : 500;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 1;
  int display = first;
  for (; display < first + 500; ++display) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(display);
    // A real server's socket file would make clients try that one instead.
    if (access(name.c_str(), F_OK) == 0) continue;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) break;
  }
  if (display == first + 500 || listen(fd, 16) != 0) return 1;
  std::printf("%d\n", display);
  std::fflush(stdout);
  std::vector<int> held;
  for (;;) {
    const int client = accept(fd, nullptr, nullptr);
    if (client >= 0) held.push_back(client);
  }
}
