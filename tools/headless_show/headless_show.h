// The show run on the headless backend from a seed, as the tools that make
// pictures of it need it: a fresh PC whose virtual clock is set so that the
// show's random numbers come from the seed, and a run that stops at a given
// moment of program time after everything scheduled for that moment.
#pragma once

#include <cstdint>
#include <string>

#include "backends/headless/headless_backend.h"
#include "pc/pc.h"
#include "program/program.h"

namespace kelpo::tools {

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

  // Each runs until program time reaches stop_us, after every action
  // scheduled for then before the run began.
  //
  // The graphics show from its start, titles included, with the jokes and
  // the message of the data folder (a missing file leaves its list empty).
  void RunGraphicsShow(int64_t stop_us);
  // The text-mode show (switch -T); it draws the same every run.
  void RunTextShow(int64_t stop_us);

 private:
  // Schedules the stop after every action already scheduled for stop_us.
  void StopAt(int64_t stop_us);

  std::string data_folder_;
  HeadlessBackend backend_;
  Pc pc_;
  Program program_;
};

}  // namespace kelpo::tools
