#pragma once
// The names of the sound categories: for programs, combinations and PLEXA, 18 main categories of 8
// sub categories each, every name 24 characters in the global section. The page shows the main
// names of one type and the sub names of one main category; the type list and a click on a main
// name rebind the edit fields. The type list's parameter is the editor's own choice of view, kept
// apart from the synthesizer's global data. The page carries the dump switch. Target mode 6.
//
// Main (GUI) thread only.

#include <string>

#include "editor/pages/global/GlobalPageLayerBase.h"

class CHfcCtrlCharEditText;

class GlobalCategoryNameLayer : public GlobalPageLayerBase {
public:
  enum eCAT_TYPE { kCatProgram = 0, kCatCombination = 1, kCatPlexa = 2 };

  static constexpr int kTypeListId = static_cast<int>(0x88000000u);
  static constexpr int kMainCategories = 18;
  static constexpr int kSubCategories = 8;
  static constexpr int kNameLength = 24;

  explicit GlobalCategoryNameLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  // The type list starts over at main category 0 of the chosen type; every value then goes on to
  // the base (the dump switch and the bindings).
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // Typed names are stored as exactly 24 characters, cut or ended early; nothing else is taken.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  // A click on a main name shows its sub names before the field takes the click.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The id of the first main name of a type and of the first sub name of a main category (type
  // and index clamped to their ranges).
  virtual int GetMainCatIdTop(int type);
  virtual int GetSubCatIdTop(int type, int mainIndex);
  // The main heading: "Program", "Combination" or "PLEXA".
  virtual std::string GetSectionLabel();
  // The sub heading: "Sub Category of [mm: name]", the selected main name without its padding.
  virtual void GetSectionLabel2(std::string& out);

  int GetCurrentType() const { return mCurrentType; }
  int GetSelectedMainIndex() const { return mMainIndex; }
  CHfcControl* GetMainHeading() const { return mMainHeading; }
  CHfcControl* GetSubHeading() const { return mSubHeading; }

protected:
  virtual void CreateEditControls();
  virtual void ChangeNewMainCategory();
  virtual void ChangeNewSubCategory();

private:
  int mCurrentType = kCatProgram;
  int mMainIdTop;
  int mSubIdTop;
  int mMainIndex = 0;
  CHfcCtrlCharEditText* mMainEdits[kMainCategories] = {};
  CHfcCtrlCharEditText* mSubEdits[kSubCategories] = {};
  CHfcControl* mMainHeading = nullptr;
  CHfcControl* mSubHeading = nullptr;
};
