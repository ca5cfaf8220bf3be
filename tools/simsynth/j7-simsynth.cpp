// The simulated synthesizer as a program: serves the development MIDI backend at a socket until
// interrupted, so that the plug-ins can be tried without the instrument.
//
//   j7-simsynth "$XDG_RUNTIME_DIR/j7.sock" &
//   J7_MIDI_SOCKET="$XDG_RUNTIME_DIR/j7.sock" <host> J7Editor.so

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include <unistd.h>

#include "tools/simsynth/SimServer.h"

namespace {

void PrintUsage(std::FILE* to, const char* program) {
  std::fprintf(to,
               "usage: %s <socket path>\n"
               "Serves a simulated synthesizer at the UNIX-domain socket until interrupted; a plug-in reaches it\n"
               "with J7_MIDI_SOCKET set to the same path.\n",
               program);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(stdout, argv[0]);
    return 0;
  }
  // Anything else that looks like an option is not taken for a path either.
  if (argc != 2 || argv[1][0] == '-') {
    PrintUsage(stderr, argv[0]);
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    // Named sounds before anybody can connect: a program that connects at once receives them.
    Z6200::sim::CSimSynthServer server(argv[1], {},
                                       [](Z6200::sim::CSimSynth& sim) { Z6200::sim::FillSounds(sim.Image()); });
    std::printf("simulated synthesizer at %s; set J7_MIDI_SOCKET=%s\n", argv[1], argv[1]);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
