#pragma once
// What the editor's windows, pages, browsers and dialogs share over the remote synthesizer: the
// category and sub-category of current and stored sounds with their names, bank labels, sound names
// and numbers as shown on screen, the tempo of the current sound, switch and knob assignments, the
// names of drum kits, external-control sets and formant motions, note names, display names of MIDI
// ports and audio devices, pop-up menu tracking, and the product name that heads every message box.
//
// Nothing is reported: each function answers the default its line names. Sound modes: 0
// combination, 2 program, 4 multi; 255 as a bank or number means none.
//
// Main (GUI) thread only.

#include <string>
#include <vector>

#include "platform/midi/MIDIDevKey.h"

namespace Z6200 {
class IRemoteSynth;
class ISection;
}  // namespace Z6200
class CHfcPopupMenu;
class CHfcWindow;

class XEUtils {
public:
  XEUtils() = delete;

  // The plug-in's product string, set by the editor window when it initialises, on its instance's message thread
  // (where every window that shows it runs).
  static thread_local std::string mProductName;

  // --- Categories ------------------------------------------------------------------------------
  // The current sound's category (sub-category) parameter in modes 2 and 0; -1 for another mode;
  // 0 without a synthesizer.
  static int GetCurSoundCategory(Z6200::IRemoteSynth* synth, int mode);
  static int GetCurSoundSubCategory(Z6200::IRemoteSynth* synth, int mode);
  // Written with the section's plain put; false without a synthesizer, true (nothing written) for
  // another mode.
  static bool SetCurSoundCategory(Z6200::IRemoteSynth* synth, int mode, int value);
  static bool SetCurSoundSubCategory(Z6200::IRemoteSynth* synth, int mode, int value);
  // From the stored sound's category byte; 255 for a mode other than 0 and 2, -1 for a sound that
  // is not there (no synthesizer, bank or number 255, no such bank or sound).
  static int GetCategory(Z6200::IRemoteSynth* synth, int mode, int bank, int number);
  static int GetSubCategory(Z6200::IRemoteSynth* synth, int mode, int bank, int number);
  // "-----" first; false for a mode other than 0 and 2 (or without the Global section), true for a
  // negative category (sub-category) with "-----" kept. The name is cut at its first zero byte; trim
  // removes trailing blanks unless the name is all blanks.
  static bool GetCategoryName(std::string& name, Z6200::IRemoteSynth* synth, int mode, int category, bool trim);
  static bool GetSubCategoryName(std::string& name, Z6200::IRemoteSynth* synth, int mode, int category, int subCategory,
                                 bool trim);

  // --- Banks -----------------------------------------------------------------------------------
  static int ConvertFromParamBank(int bank) { return bank; }
  static int ConvertToParamBank(int bank) { return bank; }
  static int GetBankCount(Z6200::IRemoteSynth* synth, int mode);
  // "-" without a synthesizer, bank list or bank.
  static std::string GetBankName(Z6200::IRemoteSynth* synth, int mode, int bank);
  // The General MIDI banks ("G", "g(1)" to "g(9)", "g(d)"), by name and in mode 2 only.
  static bool IsGMBank(Z6200::IRemoteSynth* synth, int mode, int bank);
  static bool IsTesselOSCBank(Z6200::IRemoteSynth* synth, int mode, int bank);
  // Labels of program banks 0 to 23 and combination banks 0 to 13; "" otherwise.
  static std::string GetProgramBankString(int bank);
  static std::string GetCombiBankString(int bank);

  // --- Sound names and numbers -----------------------------------------------------------------
  // Three digits at least, from 1 on a General MIDI bank ("001"), else from 0; "---" for 255.
  static std::string GetProgNumberAsString(Z6200::IRemoteSynth* synth, int mode, int bank, int number);
  // The bank's name and the number as above (no 255 rule): "I-A042", "G001".
  static std::string GetBankProgNumberAsString(Z6200::IRemoteSynth* synth, int mode, int bank, int number);
  // The sound's name, or with the flag "<bank><number>: <name>"; 24 hyphens without the bank. With
  // stripMark a leading "*" goes in modes 2 and 3 on banks 7 to 15.
  static std::string GetProgramName(Z6200::IRemoteSynth* synth, int mode, int bank, int number, bool withNumber,
                                    bool stripMark);
  // The number typed as shown on screen: the leading decimal integer, less 1 on a General MIDI
  // bank; text without a number counts as 0.
  static int GetProgramNumberByString(Z6200::IRemoteSynth* synth, int mode, int bank, const char* text);

  // --- Tempo and clock ---------------------------------------------------------------------------
  // The tempo parameter of the current sound mode, -1 above mode 4; section receives the mode's
  // fake edit buffer.
  static int GetTempoParamId(Z6200::IRemoteSynth* synth, Z6200::ISection** section);
  // In hundredths of a beat per minute; -1 without a parameter or section.
  static int GetTempo(Z6200::IRemoteSynth* synth);
  // Clamped to 4000 to 30000.
  static void SetTempo(Z6200::IRemoteSynth* synth, int tempo);
  static bool IsClockExternal(Z6200::IRemoteSynth* synth);

  // --- Assignments -------------------------------------------------------------------------------
  // A switch's assignment of a stored sound as display text; "-----" when it cannot be read.
  static std::string GetSWAssign(Z6200::IRemoteSynth* synth, int mode, int bank, int number, int sw);
  // A knob's raw assignment byte of a stored sound; -1 when it cannot be read.
  static int GetKnobAssign(Z6200::IRemoteSynth* synth, int mode, int bank, int number, int knob);
  // The knob's assignment in the mode's edit buffer; -1 for a mode other than 0, 2 and 4.
  static int GetCurKnobAssign(Z6200::IRemoteSynth* synth, int mode, int knob);

  // --- Names of stored sets ("" for an item outside the list) ----------------------------------------
  static std::string GetDrumKitName(Z6200::IRemoteSynth* synth, int kit);
  static std::string GetExternalControlName(Z6200::IRemoteSynth* synth, int set);
  static std::string GetFormantMotionName(Z6200::IRemoteSynth* synth, int motion);

  // --- Notes: "C-1" to "G9" ----------------------------------------------------------------------
  static const char* const* GetKeyNoteString();
  static std::string GetKeyNoteString(int note);
  static int GetKeyNoteCount() { return 128; }

  // --- Devices -------------------------------------------------------------------------------------
  // "USB-MIDI", "FW-MIDI", "AV/C-MIDI" with " #n" when the list holds several of the type;
  // "Unknown" for other types; "" when the key is not in the list.
  static std::string GetMIDIPortName(const std::vector<MIDIDevKey>& list, const MIDIDevKey& key);
  static int GetAudioInEntrySize(Z6200::IRemoteSynth* synth);
  static int GetAudioOutEntrySize(Z6200::IRemoteSynth* synth);
  static std::string GetAudioInName(Z6200::IRemoteSynth* synth, int index);
  static std::string GetAudioOutName(Z6200::IRemoteSynth* synth, int index);

  // --- Menus ----------------------------------------------------------------------------------------
  // The chosen item's id; 0 when nothing was chosen.
  static int TrackPopupMenu(CHfcPopupMenu* menu, int x, int y, CHfcWindow* window);
};
