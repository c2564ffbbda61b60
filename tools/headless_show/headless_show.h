// The show run on the headless backend from a seed, as the tools that make
// pictures of it need it: a fresh PC whose virtual clock is set so that the
// show's random numbers come from the seed, and a run that stops at a given
// moment of program time after everything scheduled for that moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "backends/headless/headless_backend.h"
#include "pc/pc.h"
#include "program/program.h"

namespace kelpo::tools {

// Why a folder a user names for the data files cannot serve the graphics
// show (it does not exist, or holds no KELPO.DAT); empty when it can.
std::string DataFolderProblem(const std::string& folder);

class HeadlessShow {
 public:
  // seed_seconds: the seconds since midnight (0-86399) the graphics show
  // seeds its random numbers with when the titles end; data_folder: where
  // KELPO.DAT and KELPO.ADV are looked for.
  HeadlessShow(int seed_seconds, const std::string& data_folder);
  HeadlessShow(const HeadlessShow&) = delete;
  HeadlessShow& operator=(const HeadlessShow&) = delete;

  // Where a tool schedules what it does at moments of program time.
  HeadlessBackend& Backend() { return backend_; }
  Pc& Machine() { return pc_; }

  // Reads the jokes and the message of the data folder (a missing file
  // leaves its list empty), once; RunGraphicsShow does if it was not done.
  // A file the program cannot read throws std::runtime_error that says so
  // in words.
  void LoadDataFiles();

  // Each runs until program time reaches stop_us, after every action
  // scheduled for then before the run began.
  //
  // The graphics show from its start, titles included, with the data
  // folder's jokes and message. A run-time error of the program in the show
  // throws std::runtime_error that says it in words.
  void RunGraphicsShow(int64_t stop_us);
  // The text-mode show (switch -T); it draws the same every run.
  void RunTextShow(int64_t stop_us);

 private:
  // Schedules the stop after every action already scheduled for stop_us.
  void StopAt(int64_t stop_us);
  // Runs the show up to the stop.
  void Run(const std::function<void()>& show);

  std::string data_folder_;
  bool data_loaded_ = false;
  HeadlessBackend backend_;
  Pc pc_;
  Program program_;
};

}  // namespace kelpo::tools
