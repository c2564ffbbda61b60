// One start of the built KELPO.EXE as an attack makes it: in a given folder,
// perhaps as another user (through setpriv), under a file-size limit, with
// keys from a pipe; waited for with a deadline, so that a start that hangs
// fails its test instead of holding it.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kelpo::testing {

struct ProgramStart {
  explicit ProgramStart(std::filesystem::path in_folder, std::vector<std::string> with_args = {})
      : folder(std::move(in_folder)), args(std::move(with_args)) {}

  std::filesystem::path folder;         // the current directory
  std::string program = "./KELPO.EXE";  // what is run
  std::vector<std::string> args;        // after the program's name
  std::string as_user;                  // setpriv's options ("--reuid=1001 ..."); empty: this user
  rlim_t file_size_limit_bytes = RLIM_INFINITY;
  int keys_fd = -1;                // standard input; /dev/null when -1
  std::filesystem::path out_file;  // standard output and error; nowhere when empty
};

inline pid_t Launch(const ProgramStart& start) {
  std::vector<std::string> argv;
  if (!start.as_user.empty()) {
    argv.emplace_back("setpriv");
    for (size_t from = 0; from < start.as_user.size();) {
      const size_t blank = start.as_user.find(' ', from);
      const size_t to = blank == std::string::npos ? start.as_user.size() : blank;
      if (to > from) argv.push_back(start.as_user.substr(from, to - from));
      from = to + 1;
    }
    argv.emplace_back("--");
  }
  argv.push_back(start.program);
  argv.insert(argv.end(), start.args.begin(), start.args.end());
  std::vector<char*> c_argv;
  for (std::string& arg : argv) c_argv.push_back(arg.data());
  c_argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start KELPO.EXE: fork failed");
  if (pid != 0) return pid;
  const int in = start.keys_fd >= 0 ? start.keys_fd : ::open("/dev/null", O_RDONLY);
  const int out = ::open(start.out_file.empty() ? "/dev/null" : start.out_file.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  if (start.file_size_limit_bytes != RLIM_INFINITY) {
    const rlimit limit{start.file_size_limit_bytes, start.file_size_limit_bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  if (::chdir(start.folder.c_str()) != 0) ::_exit(127);
  ::execvp(c_argv[0], c_argv.data());
  ::_exit(127);
}

// The exit code, or -signal for a start ended by one; nothing for a start
// still running after the deadline (it is killed then).
inline std::optional<int> WaitAtMost(pid_t pid, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    if (done < 0 && errno != EINTR) throw std::runtime_error("lost the started KELPO.EXE");
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Runs a shell command; nothing when it succeeds, else what it printed.
inline std::optional<std::string> Shell(const std::filesystem::path& folder, const std::string& command) {
  const std::string line = "cd '" + folder.string() + "' && (" + command + ") 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return "cannot run a shell";
  std::string said;
  char piece[256];
  while (std::fgets(piece, sizeof piece, pipe) != nullptr) said += piece;
  const int status = ::pclose(pipe);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  return said.empty() ? "\"" + command + "\" failed" : said;
}

}  // namespace kelpo::testing
