#pragma once
// Which menu commands are enabled. The shell and the settings window switch them; a menu bar on
// screen follows through the listener. Main thread.

#include <cstdint>
#include <functional>
#include <map>

inline constexpr std::uint32_t kCmdPreferences = 'pref';
inline constexpr std::uint32_t kCmdAbout = 'abou';
inline constexpr std::uint32_t kCmdPlay = 'PLAY';
inline constexpr std::uint32_t kCmdStop = 'STOP';
inline constexpr std::uint32_t kCmdLock = 'LOCK';
inline constexpr std::uint32_t kCmdUnlock = 'ULCK';
inline constexpr std::uint32_t kCmdBankOpen = 'open';
inline constexpr std::uint32_t kCmdBankSaveAs = 'svas';
inline constexpr std::uint32_t kCmdPresetImport = 'Impo';
inline constexpr std::uint32_t kCmdPresetExport = 'Expo';
inline constexpr std::uint32_t kCmdQuit = 'quit';

class CMenuCommands {
public:
  using Listener = std::function<void(std::uint32_t command, bool enabled)>;

  void Enable(std::uint32_t command, bool enabled) {
    m_enabled[command] = enabled;
    if (m_listener) m_listener(command, enabled);
  }
  // Commands never switched count as enabled.
  bool IsEnabled(std::uint32_t command) const {
    auto it = m_enabled.find(command);
    return it == m_enabled.end() || it->second;
  }
  // The playing state: Stop enabled and Play disabled, or the reverse.
  void SetPlaying(bool playing) {
    Enable(kCmdStop, playing);
    Enable(kCmdPlay, !playing);
  }
  void SetListener(Listener listener) { m_listener = std::move(listener); }

private:
  std::map<std::uint32_t, bool> m_enabled;
  Listener m_listener;
};
