#pragma once
// The modal pick lists that choose one value of one parameter with live audition: every choice is
// written into the model at once (and so reaches the synthesizer); the first one asks the remote
// synthesizer to keep a snapshot of what the browser changes. OK keeps the change; Cancel, Escape, a
// press beside the browser and any other close put the snapshot back. When no snapshot was taken
// (one was already running, the context has none outside Global mode, or records none by design),
// closing without OK writes the value from before the browser opened instead, so that Cancel always
// leaves the parameter as it found it.
//
// The browser is the single page of a strip on the dimmed overlay. It builds its own controls (list
// id 2, scroll bar id 3, OK id 0, Cancel id 1, optional filter drop-down id 4) and never registers
// with the remote synthesizer: it reads the model when it fills its list. The value browsers and
// the parameter browsers differ only in their colour scheme, so both bases are this one class.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"
#include "remote/synth/RemoteSynthTypes.h"

class CHfcCtrlListItem;
class CHfcCtrlSwitch;
class CMMPCtrlList;
class CMMPCtrlScrollBar;
class XEDropdownList;

// How one family of browsers looks: the control factory's style number of list and scroll bar and
// the two switch images.
struct ListBrowserScheme {
  int style;
  const char* okImage;
  const char* cancelImage;
};

class ListBrowserBase : public CTabPageLayer {
public:
  static constexpr int kOKId = 0, kCancelId = 1, kListId = 2, kScrollBarId = 3, kFilterId = 4;
  static constexpr int kKeyEscape = 27;
  // Lines per page of the list and the scroll bar's page size.
  static constexpr int kRowsWithFilter = 23, kRowsPlain = 25, kScrollPage = 23;
  static constexpr int kListX = 12, kListWidth = 200, kScrollBarX = 213;
  static constexpr int kPlainListY = 21, kPlainListHeight = 350, kFilterListY = 51, kFilterListHeight = 322;
  // How far below the initial value's item the list scrolls on opening.
  static constexpr int kInitialLookAhead = 15;
  // Lines one wheel step scrolls, whatever the size of its delta.
  static constexpr int kWheelLines = 2;

  // Reads the parameter's value as the one to preselect; no controls until created.
  ListBrowserBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption, bool filterRow,
                  const ListBrowserScheme& scheme);

  // Asks for the list to be rebuilt on the next idle (a filter changed).
  void RequestInitListControl() { m_bInitRequested = true; }
  void OnOK();
  void OnCancel();

  virtual void InitListControl() = 0;
  virtual Z6200::AUDCTX GetAuditionContex() const { return Z6200::kAudCurSoundQuiet; }
  virtual void OnItemSelected(CHfcCtrlListItem* item);
  // With a selected item: keep the audition and close. Without one nothing happens.
  virtual void DoOK();
  // Puts the snapshot back (or the initial value when there is none) and closes.
  virtual void DoCancel();
  // Writes a chosen value.
  virtual void DoIt(int value) = 0;
  virtual void Undo() = 0;

  // The browser's own build in place of the page framework's: no registration with the synthesizer.
  bool OnCreate() override;
  // A browser closed without OK or Cancel is cancelled.
  bool OnDestroy() override;
  // Presses inside the browser never end its audition.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Two lines per step, consumed always.
  bool PreMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
  // A requested rebuild first, then the page's idle.
  void OnIdle(unsigned long elapsedMs) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // OK and Cancel act on the press, before the switch reacts.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  bool OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* item) override;
  bool OnHfcCtrlKeyDown(CHfcControl* control, int character, int keyCode, int modifiers) override;
  bool OnHfcKeyChar(CHfcKey* key, int character, int modifiers) override;

  // --- What tests and subclasses read -----------------------------------------------------------
  int GetParamId() const { return m_iParamId; }
  int GetInitialValue() const { return m_iInitialValue; }
  bool HasFilterRow() const { return m_bFilterRow; }
  int GetRows() const { return m_iRows; }
  bool IsOKChosen() const { return m_bOKChosen; }
  bool IsCancelChosen() const { return m_bCancelChosen; }
  bool IsInitRequested() const { return m_bInitRequested; }
  CMMPCtrlList* GetList() const { return m_pList; }
  CMMPCtrlScrollBar* GetScrollBar() const { return m_pScrollBar; }
  CHfcCtrlSwitch* GetOKSwitch() const { return m_pOKSwitch; }
  CHfcCtrlSwitch* GetCancelSwitch() const { return m_pCancelSwitch; }
  XEDropdownList* GetFilterControl() const { return m_pFilter; }
  const ListBrowserScheme& GetScheme() const { return m_scheme; }

protected:
  // Appends one visible item.
  CHfcCtrlListItem* AddListItem(const std::string& caption, int value);
  // After a fill: the scroll range for the item count, the bar and the list at the top.
  void FinishListFill();
  // The first text of the converter's display pair for v (empty without a converter).
  static std::string ConverterText(const Z6200::PARAMDESC& desc, int value);
  // The same with its first ":" replaced by two blanks, so that number and name stand apart.
  static std::string ConverterCaption(const Z6200::PARAMDESC& desc, int value);
  // "CATEGORY"-style label over a filter drop-down.
  void AddFilterLabel(int x, const char* text);
  // A filter drop-down in the browser style, the page its listener; null when it cannot be built.
  XEDropdownList* AddFilterDropdown(int x, int id);
  // "ALL" (value -1), then the names (0 on); value -1.
  static void FillCategoryMenu(XEDropdownList* menu, const char* const* names, int count);
  // Ends a running audition with restore and closes; writes the initial value back when this
  // browser wrote a value without a snapshot of its own to restore, if asked to.
  void CancelAndClose(bool writeBackWithoutSnapshot);
  // Selects the first item holding the value and brings the given line into view; -1 when none.
  int SelectValue(int value, int viewLine);
  void SetFilterControl(XEDropdownList* filter) { m_pFilter = filter; }

  bool m_bOKChosen = false;
  bool m_bCancelChosen = false;

private:
  void BeginAuditionOnce();
  void ScrollListTo(int index);

  bool m_bFilterRow;
  int m_iParamId;
  int m_iInitialValue;
  int m_iRows = kRowsWithFilter;
  int m_iColumns = 1;
  ListBrowserScheme m_scheme;
  CMMPCtrlList* m_pList = nullptr;
  CMMPCtrlScrollBar* m_pScrollBar = nullptr;
  CHfcCtrlSwitch* m_pOKSwitch = nullptr;
  CHfcCtrlSwitch* m_pCancelSwitch = nullptr;
  XEDropdownList* m_pFilter = nullptr;
  bool m_bInitRequested = false;
  // The running audition is the one this browser's BeginAudition started.
  bool m_bOwnAudition = false;
  // A choice was written since the browser opened.
  bool m_bWritten = false;
};

// The value browsers' red scheme.
class RedBrowserBase : public ListBrowserBase {
public:
  static const ListBrowserScheme kScheme;
  RedBrowserBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption, bool filterRow)
      : ListBrowserBase(synth, mode, paramId, std::move(caption), filterRow, kScheme) {}
};

// The parameter browsers' green scheme; never a filter row.
class ParamBrowserBase : public ListBrowserBase {
public:
  static const ListBrowserScheme kScheme;
  ParamBrowserBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption, bool filterRow)
      : ListBrowserBase(synth, mode, paramId, std::move(caption), filterRow, kScheme) {}
};
