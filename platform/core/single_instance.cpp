// One copy of the game per display. The lock is a name in Linux's abstract
// socket namespace, made from the display's key: it needs no writable
// directory, the kernel drops it with the process however that ends, and it
// leaves nothing on disk. Abstract names are per network namespace, so a copy
// in a sandbox with a network of its own does not see one outside.
#include "single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace plat {

namespace {

constexpr std::string_view kLockPrefix = "korvessa-remake/";
// The X server's own socket files: `/tmp/.X11-unix/X1` is display 1.
constexpr std::string_view kLocalXSockets = "/tmp/.X11-unix/X";

int lock_fd = -1;

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A display number without its leading zeros, as the X library reads it.
std::string_view Number(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// "[protocol/][host]:number[.screen]", or a socket path: the host part
// "unix" or nothing (with no protocol or "unix/") is this machine's server,
// and the screen does not change the server. Any other host stays in the key
// as written: "localhost:10" is often a forwarded server, not ":10".
std::string XServerKey(std::string_view display) {
  if (display.front() == '/') {
    const size_t dot = display.rfind('.');
    if (dot != std::string_view::npos && IsDigits(display.substr(dot + 1))) {
      display = display.substr(0, dot);
    }
    if (display.substr(0, kLocalXSockets.size()) == kLocalXSockets &&
        IsDigits(display.substr(kLocalXSockets.size()))) {
      return "x11/:" + std::string(Number(display.substr(kLocalXSockets.size())));
    }
    return "x11/" + std::string(display);
  }
  std::string_view protocol;
  const size_t colon = display.rfind(':');
  const size_t slash = display.find('/');
  if (slash != std::string_view::npos && (colon == std::string_view::npos || slash < colon)) {
    protocol = display.substr(0, slash);
    display = display.substr(slash + 1);
  }
  const size_t at = display.rfind(':');
  if (at == std::string_view::npos) return "x11/" + Lower(protocol) + "/" + std::string(display);
  const std::string_view host = display.substr(0, at);
  std::string_view number = display.substr(at + 1);
  const size_t dot = number.find('.');
  if (dot != std::string_view::npos) number = number.substr(0, dot);
  if (!IsDigits(number)) return "x11/" + Lower(protocol) + "/" + std::string(display);
  const std::string proto = Lower(protocol);
  const std::string name = Lower(host);
  const bool local = proto == "unix" || (proto.empty() && (name.empty() || name == "unix"));
  if (local) return "x11/:" + std::string(Number(number));
  return "x11/" + (proto.empty() ? "" : proto + "/") + name + ":" + std::string(Number(number));
}

// The compositor's socket: WAYLAND_DISPLAY is a path, or a name in
// XDG_RUNTIME_DIR; without it the client library connects to "wayland-0".
std::string WaylandKey(const DisplayEnv& env) {
  std::string name =
      (env.wayland_display != nullptr && env.wayland_display[0] != '\0') ? env.wayland_display
                                                                         : "wayland-0";
  if (name.front() != '/') {
    const std::string dir = env.runtime_dir != nullptr ? env.runtime_dir : "";
    name = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + name;
  }
  return "wayland/" + name;
}

// The key of the display the driver would show on in `env`, "" when it
// would show on none: the X driver needs DISPLAY, while the Wayland client
// library has a default socket.
std::string DriverKey(std::string_view driver, const DisplayEnv& env) {
  const std::string name = Lower(driver);
  if (name == "x11") {
    return (env.display != nullptr && env.display[0] != '\0') ? XServerKey(env.display) : "";
  }
  if (name == "wayland") return WaylandKey(env);
  if (name == "kmsdrm") return "kmsdrm";  // the console: one per machine
  return "";
}

// The abstract socket address for `key` (the name begins with a NUL byte);
// a key too long for the address is cut and ended by a hash of the whole.
socklen_t LockAddress(const std::string& key, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  std::string name = std::string(kLockPrefix) + key;
  constexpr size_t kRoom = sizeof(address.sun_path) - 1;
  if (name.size() > kRoom) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string tail = "#";
    for (int shift = 60; shift >= 0; shift -= 4) tail += kHex[(hash >> shift) & 15];
    name = name.substr(0, kRoom - tail.size()) + tail;
  }
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

}  // namespace

std::string DisplayKey(const char* drivers, const DisplayEnv& env) {
  std::string_view list = drivers != nullptr ? drivers : "";
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string key = DriverKey(list.substr(0, comma), env);
    if (!key.empty()) return key;
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return "";
}

DisplayEnv ProcessDisplayEnv() {
  return {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")};
}

bool AnotherCopyRuns(const char* drivers) {
  if (lock_fd >= 0) return false;
  const std::string key = DisplayKey(drivers, ProcessDisplayEnv());
  if (key.empty()) return false;
  // Connecting a datagram socket only finds out whether the name is bound;
  // nothing is sent and the holder is not disturbed.
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = LockAddress(key, address);
  const bool held = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return held;
}

bool TakeCopyLock(const char* drivers) {
  if (lock_fd >= 0) return true;
  const std::string key = DisplayKey(drivers, ProcessDisplayEnv());
  if (key.empty()) return true;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no lock to be had here: do not stand in the way
  sockaddr_un address;
  const socklen_t length = LockAddress(key, address);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const bool taken = errno == EADDRINUSE;
    close(fd);
    return !taken;
  }
  lock_fd = fd;
  return true;
}

void ReleaseCopyLock() {
  if (lock_fd < 0) return;
  close(lock_fd);
  lock_fd = -1;
}

}  // namespace plat
