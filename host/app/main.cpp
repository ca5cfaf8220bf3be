// J7FxHost: the effect build on an audio device of the user's choice, with its MIDI inputs, under
// the host's menus and settings window; without a display (or with --headless) it runs without
// windows and says so.

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/app/HeadlessRun.h"
#include "host/app/HostWindows.h"
#include "platform/RunLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/midi/MidiSystem.h"

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) headless = true;
  // The effect opens windows of its own for a transfer's progress wherever a display is named.
  if (headless) unsetenv("DISPLAY");

  const int signalFd = BlockQuitSignals();
  RunLoop loop;
  SHostEnvironment env;
  env.audio = GetAudioSystem();
  env.midi = GetMidiSystem();
  env.componentFolders = ComponentSearchPath();
  env.settingsPath = SettingsFilePath();
  env.display = !headless;
  CHostApplication app(loop, env);
  const int status = headless ? RunHeadless(app, loop, signalFd) : RunWithWindows(app, loop, signalFd);
  std::fflush(nullptr);
  return status;
}
