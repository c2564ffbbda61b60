// What the loader tests share: a fresh program folder in /tmp per test, with
// a machine whose files are looked up there.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc.h"

namespace kelpo::testing {

class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolderTest() : folder_(MakeFolder()), pc_{backend_, Clock{}, Files{folder_}, ""} {}
  ~ProgramFolderTest() override {
    if (DIR* dir = ::opendir(folder_.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") std::remove((folder_ + "/" + name).c_str());
      }
      ::closedir(dir);
    }
    ::rmdir(folder_.c_str());
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }

  static std::string MakeFolder() {
    char pattern[] = "/tmp/kelpo-messages-XXXXXX";
    return ::mkdtemp(pattern) ? pattern : "";
  }

  std::string folder_;
  HeadlessBackend backend_;
  Pc pc_;
  Program program_{pc_};
};

}  // namespace kelpo::testing
