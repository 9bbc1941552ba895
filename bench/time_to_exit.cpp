// Starts a program and prints how long it took from just before the exec to
// its exit, in microseconds, and its peak resident memory in KiB.
// Usage: time_to_exit PROGRAM [ARGS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 2;
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("%lld %ld\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::microseconds>(took).count()),
              usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}
