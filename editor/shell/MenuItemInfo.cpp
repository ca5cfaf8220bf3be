/*
 * Defines the menu entry constants that the header declares, one aggregate per entry in the field
 * order id, flag, text. Because the text is a std::string, the entries are set up by code that
 * runs while the library loads rather than being fixed data in the image. Within this file they
 * are built from top to bottom. Initialization order between source files is not defined, so a
 * global object elsewhere must not copy an entry from its own constructor.
 */
#include "editor/shell/MenuItemInfo.h"

// The texts are the menu's own, kept letter for letter (misspellings included) as users know them.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Separator{-1, 0, "Separator"};
// From here the ids rise by one per entry in the order of the definitions, apart from one gap
// after Import. Keeping that order makes a duplicate id easy to spot, as the compiler does not
// check for one.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteProgram{1000, 0, "Write Program..."};
// The identifier has the usual spelling and the text does not, so code that looks for an entry
// should compare ids, not texts.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyOscillator{1001, 0, "Copy Osillator"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapOscillator{1002, 0, "Swap Osillator"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Load{1003, 0, "Load..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Save{1004, 0, "Save..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Import{1005, 0, "Import..."};
// The ids jump from 1005 to 1007 here. From this entry to 1024, receive and transmit entries
// alternate: each receive id is odd and the matching transmit id is one higher, for example 1007
// and 1008.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveAll{1007, 0, "Receive All"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitAll{1008, 0, "Transmit All"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveProg{1009, 0, "Receive All Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitProg{1010, 0, "Transmit All Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Receive1Prog{1011, 0, "Receive Current Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Transmit1Prog{1012, 0, "Transmit Current Prog"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveBankProg{1013, 0, "Receive Current Prog Bank"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitBankProg{1014, 0, "Transmit Current Prog Bank"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveCombi{1015, 0, "Receive All Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitCombi{1016, 0, "Transmit All Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Receive1Combi{1017, 0, "Receive Current Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Transmit1Combi{1018, 0, "Transmit Current Combi"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveBankCombi{1019, 0, "Receive Current Combi Bank"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitBankCombi{1020, 0, "Transmit Current Combi Bank"};
// Identifiers with Multi go with texts that say SEQ, here and in the write entry 1030, so a search
// for the menu wording does not lead to the identifier.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveMulti{1021, 0, "Receive All SEQ"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitMulti{1022, 0, "Transmit All SEQ"};
// The entries with a 1 in their name read "Current" for programs and combis, but "1 SEQ" in this
// pair.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Receive1Multi{1023, 0, "Receive 1 SEQ"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_Transmit1Multi{1024, 0, "Transmit 1 SEQ"};
// The receive and transmit pairs pause here for eight entries, 1025 to 1032. As eight is even, the
// pairs that follow again start on odd ids.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteCombination{1025, 0, "Write Combination..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyInsertEffect{1026, 0, "Copy Insert Effect"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyMasterEffect{1027, 0, "Copy Master Effect"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SwapMasterEffect{1028, 0, "Swap Master Effect"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_DrumKitIFXPatch{1029, 0, "Drum Kit IFX Patch"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteMulti{1030, 0, "Write SEQ..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyFromCombination{1031, 0, "Copy From Combination"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyArpeggiator{1032, 0, "Copy Arpeggiator"};
// The second run of pairs, 1033 to 1040, with the same rule: 1033 receives and 1034 transmits.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveGlobal{1033, 0, "Receive Global Data"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitGlobal{1034, 0, "Transmit Global Data"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveDrumKit{1035, 0, "Receive Drum Kit"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitDrumKit{1036, 0, "Transmit Drum Kit"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveFormantMotion{1037, 0, "Receive Formant Motion"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitFormantMotion{1038, 0, "Transmit Formant Motion"};
// Cur in the identifier marks the entry for the current item only; the pair before it, 1037 and
// 1038, has no such limit in its text.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_ReceiveCurFormantMotion{1039, 0, "Receive Current Formant Motion"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_TransmitCurFormantMotion{1040, 0, "Transmit Current Formant Motion"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SaveDefault{1041, 0, "Save as Default"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RestoreData{1042, 0, "Restore Data"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteGlobalSetting{1043, 0, "Write Global Setting"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyScale{1044, 0, "Copy Scale"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RenameExtControlSetup{1045, 0, "Rename Ext.Control Setup..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteDrumKit{1046, 0, "Write Drum Kits"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RenameDrumKit{1047, 0, "Rename Drum Kit..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyDrumKit{1048, 0, "Copy Drum Kit"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyKeySetup{1049, 0, "Copy Key Setup"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_WriteFormantMotion{1050, 0, "Write Formant Motion..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_RenameFormantMotion{1051, 0, "Rename Formant Motion..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_CopyFormantMotion{1052, 0, "Copy Formant Motion"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_AllSoundOff{1053, 0, "All Sound Off"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SelectAutoLoadFile{1054, 0, "Select Auto Load File..."};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SyncRAMBankSampleName{1055, 0, "Synchronize RAM Banks"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SyncAllPCMBankSampleName{1056, 0, "Synchronize Borvane Banks"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SyncPLEXAUserGE{1057, 0, "Synchronize PLEXA User GE"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_SyncUserDrumName{1058, 0, "Synchronize User Drum Pattern Names"};
// The three conversion entries share their wording up to the parentheses, which alone tell the
// user what is converted: the current combi bank (1059), all SEQ (1060) or the current prog bank
// (1061).
const MenuItemInfo MenuItemInfo::kMenuItemInfo_PatchProgramOrderOnCombination{
    1059, 0, "Convert Preload Program Order V1 -> V2 (Current Combi Bank)"};
const MenuItemInfo MenuItemInfo::kMenuItemInfo_PatchProgramOrderOnSequence{
    1060, 0, "Convert Preload Program Order V1 -> V2 (All SEQ)"};
// The highest id of the predefined entries, so a further entry can take 1062 without clashing with
// one of them.
const MenuItemInfo MenuItemInfo::kMenuItemInfo_PatchProgramOrderOnProgram{
    1061, 0, "Convert Preload Program Order V1 -> V2 (Current Prog Bank)"};
