// The one-copy rule below the window: every spelling of one display gives
// one key, and the lock on a key is seen from another process, whatever the
// spelling there, and is gone when it is released.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "single_instance.h"

namespace {

struct KeyCase {
  const char* drivers;
  const char* display;
  const char* wayland;
  const char* runtime_dir;
  const char* key;
};

constexpr const char* kDefaultDrivers = "x11,wayland,KMSDRM";

constexpr KeyCase kKeyCases[] = {
    // One local X server, however it is spelt; XDG_RUNTIME_DIR plays no part.
    {kDefaultDrivers, ":1", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, ":1.0", nullptr, "/run/user/1000", "x11/:1"},
    {kDefaultDrivers, ":1.3", "wayland-0", "/run/user/1000", "x11/:1"},
    {kDefaultDrivers, "unix:1", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, "unix:1.0", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, "UNIX:01", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, "unix/:1", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, "unix/anyhost:1.0", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, "/tmp/.X11-unix/X1", nullptr, nullptr, "x11/:1"},
    {kDefaultDrivers, "/tmp/.X11-unix/X1.0", nullptr, nullptr, "x11/:1"},
    {"x11", ":0", nullptr, nullptr, "x11/:0"},
    {"X11", ":10.0", nullptr, nullptr, "x11/:10"},
    // Other servers stay apart: display numbers, and hosts reached over the
    // network (an ssh-forwarded "localhost:10" is not the local ":10").
    {kDefaultDrivers, ":12", nullptr, nullptr, "x11/:12"},
    {kDefaultDrivers, "localhost:10.0", nullptr, nullptr, "x11/localhost:10"},
    {kDefaultDrivers, "Box.example:2", nullptr, nullptr, "x11/box.example:2"},
    {kDefaultDrivers, "tcp/box:2.1", nullptr, nullptr, "x11/tcp/box:2"},
    {kDefaultDrivers, "/run/x/socket", nullptr, nullptr, "x11//run/x/socket"},
    // Wayland, where no X display is named or the driver is asked for: the
    // socket's path, as a name in XDG_RUNTIME_DIR or as it stands.
    {kDefaultDrivers, nullptr, "wayland-1", "/run/user/1000", "wayland//run/user/1000/wayland-1"},
    {kDefaultDrivers, "", "wayland-1", "/run/user/1000/", "wayland//run/user/1000/wayland-1"},
    {"wayland", ":1", "/run/user/1000/wayland-1", nullptr, "wayland//run/user/1000/wayland-1"},
    {kDefaultDrivers, nullptr, nullptr, "/run/user/1000", "wayland//run/user/1000/wayland-0"},
    {"wayland,x11", ":1", "wayland-0", "/run/user/1000", "wayland//run/user/1000/wayland-0"},
    // The console, and drivers that show nothing and so take no lock.
    {"KMSDRM", nullptr, nullptr, nullptr, "kmsdrm"},
    {"x11", nullptr, nullptr, nullptr, ""},
    {"x11,KMSDRM", "", nullptr, nullptr, "kmsdrm"},
    {"dummy", ":1", nullptr, nullptr, ""},
    {"offscreen", ":1", "wayland-0", "/run/user/1000", ""},
    {"", ":1", nullptr, nullptr, ""},
    {nullptr, ":1", nullptr, nullptr, ""},
};

TEST(SingleCopy, EverySpellingOfADisplayGivesOneKey) {
  for (const KeyCase& c : kKeyCases) {
    const plat::DisplayEnv env{c.display, c.wayland, c.runtime_dir};
    EXPECT_EQ(plat::DisplayKey(c.drivers, env), c.key)
        << "drivers " << (c.drivers ? c.drivers : "(none)") << ", DISPLAY "
        << (c.display ? c.display : "(unset)") << ", WAYLAND_DISPLAY "
        << (c.wayland ? c.wayland : "(unset)");
  }
}

// What a fresh copy in a child process finds with DISPLAY `display`: 1 when
// another copy runs, 2 when it takes the lock itself, 3 when it cannot.
int ChildFinds(const std::string& display) {
  const pid_t child = fork();
  if (child == 0) {
    // A fresh copy: forget the parent's lock (the parent still holds it).
    plat::ReleaseCopyLock();
    setenv("DISPLAY", display.c_str(), 1);
    if (plat::AnotherCopyRuns("x11")) _exit(1);
    _exit(plat::TakeCopyLock("x11") ? 2 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleCopy, TheLockIsSeenFromAnotherProcessUnderAnySpelling) {
  // A display number no server here uses, so a game on this desktop is left
  // alone and tests running side by side do not meet.
  const std::string number = std::to_string(30000 + getpid() % 30000);
  unsetenv("XDG_RUNTIME_DIR");
  setenv("DISPLAY", (":" + number).c_str(), 1);
  ASSERT_FALSE(plat::AnotherCopyRuns("x11"));
  EXPECT_EQ(ChildFinds("unix:" + number + ".0"), 2) << "a free display is free";
  ASSERT_TRUE(plat::TakeCopyLock("x11"));
  for (const std::string& spelling : {":" + number, ":" + number + ".0", "unix:" + number}) {
    EXPECT_EQ(ChildFinds(spelling), 1) << spelling;
  }
  EXPECT_EQ(ChildFinds(":" + number + "1"), 2) << "another display is free";
  EXPECT_FALSE(plat::AnotherCopyRuns("x11")) << "the holder is not another copy";
  EXPECT_FALSE(plat::AnotherCopyRuns("dummy"));
  plat::ReleaseCopyLock();
  EXPECT_EQ(ChildFinds("unix:" + number), 2) << "released";
}

}  // namespace
