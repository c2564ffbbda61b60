// What the loader tests share: a fresh program folder in /tmp per test, with
// a machine whose files are looked up there.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "pc/pc.h"
#include "program/program.h"

namespace kelpo::testing {

class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolderTest() : folder_(MakeFolder()), pc_{backend_, Clock{}, Files{folder_}, ""} {}
  ~ProgramFolderTest() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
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
