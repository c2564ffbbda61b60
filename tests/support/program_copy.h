// A copy of the built KELPO.EXE in a fresh temp dir, started as a child
// process with no terminal and no display (so it prints its last text screen
// on its output), and read back: the usage record it carries and the files
// beside it.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "support/program_file.h"

namespace kelpo::testing {

inline std::filesystem::path DeliveredProgram() {
  const char* folder = std::getenv("KELPO_PROGRAM_DIR");
  return std::filesystem::path(folder ? folder : "") / "KELPO.EXE";
}

class ProgramCopy {
 public:
  // In a fresh folder under parent (the temp dir when empty).
  explicit ProgramCopy(const std::filesystem::path& parent = {}) {
    std::string pattern =
        ((parent.empty() ? std::filesystem::temp_directory_path() : parent) / "kelpo-hard-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~ProgramCopy() { std::filesystem::remove_all(folder_); }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  void CopyProgramInto(const std::filesystem::path& folder) const {
    std::filesystem::copy_file(DeliveredProgram(), folder / "KELPO.EXE");
  }

  // Starts KELPO.EXE in folder with one switch (or none); output to out_file
  // (or nowhere). Returns the child's pid.
  static pid_t Start(const std::filesystem::path& folder, const char* tail_switch,
                     const std::filesystem::path& out_file = {}) {
    const pid_t pid = ::fork();
    // A failed fork must never reach a caller that signals the pid it got.
    if (pid < 0) throw std::runtime_error("cannot start KELPO.EXE: fork failed");
    if (pid != 0) return pid;
    const int in = ::open("/dev/null", O_RDONLY);
    const int out =
        ::open(out_file.empty() ? "/dev/null" : out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    if (tail_switch != nullptr) {
      ::execl("./KELPO.EXE", "KELPO.EXE", tail_switch, static_cast<char*>(nullptr));
    } else {
      ::execl("./KELPO.EXE", "KELPO.EXE", static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  // The exit code, or -signal for a child killed by one.
  static int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) throw std::runtime_error("lost the started KELPO.EXE");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  // Runs to its end in folder; the exit code, and its output in output_.
  int Run(const std::filesystem::path& folder, const char* tail_switch) {
    const std::filesystem::path out = folder_ / "out.txt";
    const int exit_code = Wait(Start(folder, tail_switch, out));
    output_ = ReadAll(out);
    std::filesystem::remove(out);
    return exit_code;
  }

  static std::string Record(const std::filesystem::path& folder) {
    std::ifstream in(folder / "KELPO.EXE", std::ios::binary);
    std::string record(10, '\0');
    in.seekg(kRecordAt);
    in.read(record.data(), 10);
    return record;
  }
  static std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename());
    return names;
  }

  const std::filesystem::path& Folder() const { return folder_; }
  const std::string& Output() const { return output_; }

 private:
  std::filesystem::path folder_;
  std::string output_;
};

inline constexpr const char* kComplaintOutput = " Unknown command, Type KELPO.EXE -? for help\n";

}  // namespace kelpo::testing
