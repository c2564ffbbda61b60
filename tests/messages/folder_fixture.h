// What the loader tests share: a fresh program folder per test, with
// a machine whose files are looked up there.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "pc/pc.h"
#include "program/program.h"
#include "support/temporary_folder.h"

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

  static std::string MakeFolder() { return MakeTemporaryFolder("kelpo-messages").string(); }

  std::string folder_;
  HeadlessBackend backend_;
  Pc pc_;
  Program program_{pc_};
};

}  // namespace kelpo::testing
