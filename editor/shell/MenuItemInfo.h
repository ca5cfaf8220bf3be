/*
 * Gives menu commands one shared constant each, so that code can name a command without repeating
 * its number and text. An entry is a plain value of three fields, and a copy of it is independent
 * of the constant it came from. The constants are declared here and defined once in
 * MenuItemInfo.cpp, so every source file that includes this header refers to the same objects. A
 * new entry needs both a declaration here and a definition there; with the declaration alone, code
 * that uses it compiles but does not link.
 */
#pragma once
// An entry of a page's utility menu: its command id (1000 to 1061, -1 for the separator), its pop-up
// item flags (bit 0 separator, bit 1 disabled) and its text. Pages offer copies of the predefined
// entries below; every predefined entry has flags 0, since the utility menu works the flags out
// when it builds the menu. No entry has the id 1006.
//
// The predefined entries are built when the library is loaded, before any page exists.

#include <string>

// The struct has no constructor, so that braces can fill it as an aggregate. The definitions list
// their values by position, which ties them to the order id, flag, text: swapping id and flag
// would still compile and give every entry a wrong id.
struct MenuItemInfo {
  // A default-made entry has id 0, which none of the predefined entries uses.
  int id = 0;
  // Set per copy: the constants are const, so a disabled state can only be put on a copy of an
  // entry.
  int flag = 0;
  // Owned by the entry, so a copy keeps its text without relying on the constant.
  std::string text;

  // A static member may have the type of the struct still being defined, but only as a
  // declaration; the value has to follow where the struct is complete. Static members add nothing
  // to the size of an entry.
  static const MenuItemInfo kMenuItemInfo_Separator;
  static const MenuItemInfo kMenuItemInfo_WriteProgram;
  static const MenuItemInfo kMenuItemInfo_CopyOscillator;
  static const MenuItemInfo kMenuItemInfo_SwapOscillator;
  static const MenuItemInfo kMenuItemInfo_Load;
  static const MenuItemInfo kMenuItemInfo_Save;
  static const MenuItemInfo kMenuItemInfo_Import;
  static const MenuItemInfo kMenuItemInfo_ReceiveAll;
  static const MenuItemInfo kMenuItemInfo_TransmitAll;
  static const MenuItemInfo kMenuItemInfo_ReceiveProg;
  static const MenuItemInfo kMenuItemInfo_TransmitProg;
  static const MenuItemInfo kMenuItemInfo_Receive1Prog;
  static const MenuItemInfo kMenuItemInfo_Transmit1Prog;
  static const MenuItemInfo kMenuItemInfo_ReceiveBankProg;
  static const MenuItemInfo kMenuItemInfo_TransmitBankProg;
  static const MenuItemInfo kMenuItemInfo_ReceiveCombi;
  static const MenuItemInfo kMenuItemInfo_TransmitCombi;
  static const MenuItemInfo kMenuItemInfo_Receive1Combi;
  static const MenuItemInfo kMenuItemInfo_Transmit1Combi;
  static const MenuItemInfo kMenuItemInfo_ReceiveBankCombi;
  static const MenuItemInfo kMenuItemInfo_TransmitBankCombi;
  static const MenuItemInfo kMenuItemInfo_ReceiveMulti;
  static const MenuItemInfo kMenuItemInfo_TransmitMulti;
  static const MenuItemInfo kMenuItemInfo_Receive1Multi;
  static const MenuItemInfo kMenuItemInfo_Transmit1Multi;
  static const MenuItemInfo kMenuItemInfo_WriteCombination;
  static const MenuItemInfo kMenuItemInfo_CopyInsertEffect;
  static const MenuItemInfo kMenuItemInfo_CopyMasterEffect;
  static const MenuItemInfo kMenuItemInfo_SwapMasterEffect;
  static const MenuItemInfo kMenuItemInfo_DrumKitIFXPatch;
  static const MenuItemInfo kMenuItemInfo_WriteMulti;
  static const MenuItemInfo kMenuItemInfo_CopyFromCombination;
  static const MenuItemInfo kMenuItemInfo_CopyArpeggiator;
  static const MenuItemInfo kMenuItemInfo_ReceiveGlobal;
  static const MenuItemInfo kMenuItemInfo_TransmitGlobal;
  static const MenuItemInfo kMenuItemInfo_ReceiveDrumKit;
  static const MenuItemInfo kMenuItemInfo_TransmitDrumKit;
  static const MenuItemInfo kMenuItemInfo_ReceiveFormantMotion;
  static const MenuItemInfo kMenuItemInfo_TransmitFormantMotion;
  static const MenuItemInfo kMenuItemInfo_ReceiveCurFormantMotion;
  static const MenuItemInfo kMenuItemInfo_TransmitCurFormantMotion;
  static const MenuItemInfo kMenuItemInfo_SaveDefault;
  static const MenuItemInfo kMenuItemInfo_RestoreData;
  static const MenuItemInfo kMenuItemInfo_WriteGlobalSetting;
  static const MenuItemInfo kMenuItemInfo_CopyScale;
  static const MenuItemInfo kMenuItemInfo_RenameExtControlSetup;
  static const MenuItemInfo kMenuItemInfo_WriteDrumKit;
  static const MenuItemInfo kMenuItemInfo_RenameDrumKit;
  static const MenuItemInfo kMenuItemInfo_CopyDrumKit;
  static const MenuItemInfo kMenuItemInfo_CopyKeySetup;
  static const MenuItemInfo kMenuItemInfo_WriteFormantMotion;
  static const MenuItemInfo kMenuItemInfo_RenameFormantMotion;
  static const MenuItemInfo kMenuItemInfo_CopyFormantMotion;
  static const MenuItemInfo kMenuItemInfo_AllSoundOff;
  static const MenuItemInfo kMenuItemInfo_SelectAutoLoadFile;
  static const MenuItemInfo kMenuItemInfo_SyncRAMBankSampleName;
  static const MenuItemInfo kMenuItemInfo_SyncAllPCMBankSampleName;
  static const MenuItemInfo kMenuItemInfo_SyncPLEXAUserGE;
  static const MenuItemInfo kMenuItemInfo_SyncUserDrumName;
  static const MenuItemInfo kMenuItemInfo_PatchProgramOrderOnCombination;
  static const MenuItemInfo kMenuItemInfo_PatchProgramOrderOnSequence;
  static const MenuItemInfo kMenuItemInfo_PatchProgramOrderOnProgram;
};
