/*
 * Runs a piece of work in a forked child and brings its text answer back to the parent through a
 * pipe. The child's exit status tells whether the whole answer was written; the parent reads
 * first, then reaps the child. One global carries the CPU time across the fork.
 */
#include "tools/sim/ForkedCopy.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {
// The CPU seconds of the ancestors when this process was made (a child starts counting at 0).
double g_inheritedCpu = 0;

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double Usage(int who) {
  rusage u{};
  getrusage(who, &u);
  return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}
}  // namespace

// RUSAGE_CHILDREN counts only children already waited for. With 3 s spent here and 2 s in a copy,
// the copy reads 3 + 2 = 5 at its end, and the caller about the same once Run has reaped it.
double ForkedCopy::CpuSeconds() { return g_inheritedCpu + Usage(RUSAGE_SELF) + Usage(RUSAGE_CHILDREN); }

bool ForkedCopy::Run(const std::function<std::string()>& work, std::string& answer, std::string& error) {
  int fds[2];
  if (::pipe(fds) != 0) {
    error = std::string("cannot make a pipe to a copy of the search: ") + std::strerror(errno);
    return false;
  }
  const double spent = CpuSeconds();
  // Output still buffered here would otherwise be written once more by the copy.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("cannot copy the search process: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    g_inheritedCpu = spent;
    // 3 stays when the work throws; 4 means the answer could not be written whole.
    int status = 3;
    try {
      status = WriteAll(fds[1], work()) ? 0 : 4;
    } catch (...) {
    }
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(fds[1]);
  answer.clear();
  char buffer[4096];
  // Reading comes before waiting: a child whose answer exceeds the pipe's capacity blocks in write
  // until it is read, so waiting first would hang both.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = WIFSIGNALED(status) ? "a copy of the search died of signal " + std::to_string(WTERMSIG(status))
                              : "a copy of the search failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return false;
}

}  // namespace sim
