#pragma once
// The sound browser page without its layout: the list of the current sound mode's stored sounds,
// its scroll bar, OK and Cancel, and the rules of choosing. Each pick is auditioned on the
// synthesizer at once (the whole-sound audition); OK keeps the auditioned sound as the current one
// (in the Sequencer mode first offering to create a song on an empty one), Cancel puts the previous
// sound back with its unsaved edits. Presses inside the browser never end its audition.
//
// The list and the filters are shared with every other open sound browser through the
// BlueBrowserData; a filter change only marks the list, which is rebuilt once on the next idle.
//
// Main (GUI) thread only.

#include <string>

#include "editor/browsers/UnsentEdit.h"
#include "editor/shell/CTabPageLayer.h"
#include "remote/synth/RemoteSynthTypes.h"

class BlueBrowserData;
class CHfcCtrlListItem;
class CHfcCtrlSwitch;
class CMMPCtrlList;
class CMMPCtrlScrollBar;

class BlueBrowserBase : public CTabPageLayer {
public:
  enum : int { kIdList = 1005, kIdScrollBar = 1006, kIdOK = 1013, kIdCancel = 1014 };
  static constexpr int kKeyEscape = 27;

  // teller tells a new song that failed (without one, an alert on the page's window does).
  BlueBrowserBase(Z6200::IRemoteSynth* synth, BlueBrowserData* data, const std::string& caption,
                  UnsentEdit::Teller teller = {});

  // The value a list item carries for a sound: bank x 256 + number, -1 when either is 255.
  static int ItemValue(const Z6200::SOUNDINDEX& sound);
  // The category of a stored sound in modes 0 and 2 (0 to 17, higher bytes counting as 17), else
  // -1; -1 also when the sound's record cannot be read.
  static int GetCategory(Z6200::IRemoteSynth* synth, int mode, int bank, int number);
  // Highest scroll position of a list of count items: whole columns beyond the visible ones.
  static int ScrollMaximum(int count, int rows, int columns);

  // A pick: recorded and auditioned through the shared state, every browser shows it, then the
  // GUI thread rests so the synthesizer can follow (also when nothing was sent).
  void RequestSetCurrentSound(const Z6200::SOUNDINDEX& sound);
  // Refills the list from the current sound mode's banks through both filters.
  void InitSoundListControl();
  bool CreateOKSwitch();
  bool CreateCancelSwitch();

  // Switches of a full refresh and the rebuild mark; the list follows on the next idle.
  virtual void UpdateBrowser(bool full) = 0;
  // The recorded sound selected and scrolled into view, OK enabled only with a selection.
  virtual void OnUpdateSelection();
  bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) override { return false; }
  // Escape cancels.
  bool OnHfcCtrlKeyDown(CHfcControl* control, int key, int keyCode, int modifiers) override;
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnCategoryChanged(int category);
  virtual void OnBankChanged(int bank);
  // The list's selection, execute and scroll requests.
  bool OnHfcCtrlEvent(CHfcControl* control, int type, int value, void* item) override;
  virtual void UpdateCategorySwitch() = 0;
  virtual void UpdateBankSwitch() = 0;

  void OnIdle(unsigned long elapsedMs) override;
  // The scroll bar moves the list.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // Straight to the window layer's handling: a press inside the browser leaves the audition running.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // OK and Cancel.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;

  CMMPCtrlList* GetList() const { return m_pList; }
  CMMPCtrlScrollBar* GetScrollBar() const { return m_pScrollBar; }
  CHfcCtrlSwitch* GetOKSwitch() const { return m_pOKSwitch; }
  CHfcCtrlSwitch* GetCancelSwitch() const { return m_pCancelSwitch; }
  BlueBrowserData* GetData() const { return m_pData; }
  bool IsRebuildPending() const { return m_bRebuild; }
  // True while an OK runs anywhere in the process (its alerts run nested event loops).
  static bool IsProcessing() { return bNowProcessing; }

protected:
  // Selects the first item carrying value, scrolls it into view and moves the bar along; false
  // when no item carries it.
  bool SelectItemByValue(int value);
  // The bar follows the list's first visible column.
  void SyncScrollBar();
  // Adds a control made by the page's factory, with the page as its listener unless plain, and
  // shows it; null stays null.
  template <class T>
  T* Attach(T* control, bool listen = true) {
    AttachControl(control, listen);
    return control;
  }
  void AttachControl(CHfcControl* control, bool listen);
  // The Sequencer mode's question on an empty song, and the song made on OK, in the sequencer whatever mode a restore
  // the host gave meanwhile left; none when that restore put a song there.
  void OfferNewSong(const Z6200::SOUNDINDEX& song);
  // A new song that was not made: told by the teller, else in an alert of its own under the caption.
  void Tell(const std::string& text, const char* caption);
  void DisableInput(bool detachList);

  bool m_bRebuild = false;
  int m_nRows = 0;
  int m_nColumns = 0;
  CMMPCtrlList* m_pList = nullptr;
  CMMPCtrlScrollBar* m_pScrollBar = nullptr;
  CHfcCtrlSwitch* m_pOKSwitch = nullptr;
  CHfcCtrlSwitch* m_pCancelSwitch = nullptr;
  CHfcCtrlListItem* m_pSelectedItem = nullptr;  // the item last found selected; owned by the list
  BlueBrowserData* m_pData;
  UnsentEdit::Teller m_teller;

private:
  static bool bNowProcessing;
};
