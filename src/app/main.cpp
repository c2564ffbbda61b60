// KELPO.EXE: the program on the user's own display, keyboard and clock,
// looking for its files in the current directory.
#include "app/kelpo.h"
#include "app/open_backend.h"
#include "pc/exit_codes.h"
#include "pc/files.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  kelpo::LetOversizedWritesFail();
  std::unique_ptr<kelpo::Backend> backend = kelpo::OpenUserBackend();
  if (!backend) return kelpo::kExitNoDisplay;
  kelpo::Pc pc(*backend, kelpo::Clock::RealTime(), kelpo::Files("."), kelpo::JoinArguments(argc, argv));
  return kelpo::RunKelpo(pc);
}
