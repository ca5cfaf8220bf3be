// The simulated synthesizer as a program: serves the development MIDI backend at a socket until
// interrupted, so that the plug-ins can be tried without the instrument.
//
//   j7-simsynth "$XDG_RUNTIME_DIR/j7.sock" &
//   J7_MIDI_SOCKET="$XDG_RUNTIME_DIR/j7.sock" <host> J7Editor.so

#include <csignal>
#include <cstdio>
#include <exception>

#include <unistd.h>

#include "tools/simsynth/SimServer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <socket path>\n", argv[0]);
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    Z6200::sim::CSimSynthServer server(argv[1]);
    Z6200::sim::FillSounds(server.Synth().Image());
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
