#pragma once
// The settings window's controls as values: pop-up buttons over a menu (per-item enable, one check
// mark, a value within 0 to the number of items), sliders, a check box, static texts and the
// pane tabs. The window's algorithms work on these alone; a view draws them and turns the user's
// clicks into control hits, and the headless host has no view at all. Main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "gui/menus/CHfcPopupMenu.h"

class CPopupControl {
public:
  CPopupControl();

  void RemoveAllItems();
  // False (and nothing added) for a text that is not valid UTF-8.
  bool AppendItem(const std::string& text);
  bool DeleteLastItem();
  int ItemCount() const { return m_menu.GetNumItems(); }
  std::string ItemText(int item) const;  // item from 1
  void EnableItem(int item, bool enable);
  bool IsItemEnabled(int item) const;
  bool IsItemChecked(int item) const;

  // The value within 0 and the number of items; the chosen item alone carries the check mark.
  void SetValue(int item);
  int Value() const { return m_value; }
  // The range follows the items: 1 to the count, or 0 to 0 when empty; the value is kept in it.
  void SyncToMenu();
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool Enabled() const { return m_enabled; }
  const CHfcPopupMenu& Menu() const { return m_menu; }
  CHfcPopupMenu& Menu() { return m_menu; }  // for tracking it on screen

private:
  CHfcPopupMenu m_menu;
  int m_value = 0;
  bool m_enabled = true;
};

class CSliderControl {
public:
  void SetRange(int minimum, int maximum);
  void SetValue(int value);
  int Value() const { return m_value; }
  int Minimum() const { return m_minimum; }
  int Maximum() const { return m_maximum; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool Enabled() const { return m_enabled; }

private:
  int m_minimum = 0, m_maximum = 0, m_value = 0;
  bool m_enabled = true;
};

// Control ids {signature, index} as the window's controls carry them.
struct SControlId {
  std::uint32_t signature;
  int index;
  bool operator==(const SControlId&) const = default;
};

inline constexpr std::uint32_t kCtlTab = 'MTAB';
inline constexpr std::uint32_t kCtlOutput = 'OUTP';
inline constexpr std::uint32_t kCtlFormat = 'STRM';
inline constexpr std::uint32_t kCtlClock = 'CLOK';
inline constexpr std::uint32_t kCtlInputPair = 'INCH';
inline constexpr std::uint32_t kCtlOutputPair = 'CHAN';
inline constexpr std::uint32_t kCtlBufferSize = 'BFSZ';
inline constexpr std::uint32_t kCtlText = 'STTX';
inline constexpr std::uint32_t kCtlMidi = 'MIDI';
inline constexpr std::uint32_t kCtlAutoStop = 'fSTO';
inline constexpr std::uint32_t kCtlThreshold = 'bSTO';
inline constexpr std::uint32_t kCtlKnob = 'KNOB';
inline constexpr std::uint32_t kCtlOk = 'OK  ';
inline constexpr std::uint32_t kCtlCancel = 'CNCL';
inline constexpr std::uint32_t kCtlSetup = 'SETU';

// Every control of the window.
struct SSettingsControls {
  static constexpr int kThresholdMinimum = 10;
  static constexpr int kThresholdMaximum = 100;
  static constexpr int kKnobModes = 3;

  SSettingsControls();

  int tab = 1;  // the visible pane, 1 to 3
  CPopupControl output, format, clock, inputPair, outputPair;
  CSliderControl bufferSize;
  std::string texts[3];   // frames, latency, threshold
  CPopupControl midi[4];  // three inputs, then the clock
  bool autoStop = false;
  CSliderControl threshold;
  CPopupControl knob;
};
