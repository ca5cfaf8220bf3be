#pragma once
// What the combination and multi Plexa pages share; the two pages differ only in where their
// mode's Plexa blocks lie and in their form ids. Above the sub-pages: per module (A-D) its GE
// selector, its letter and its run switch. Below: sixteen sub-pages on a strip shown twelve tabs at
// a time; the eight GE real-time sub-pages (four master sets, four module sets) name the rows after
// their module's current GE, and the scene sub-page carries the five scene lamps.
//
// Main (GUI) thread only.

#include <vector>

#include "remote/synth/IRemoteSynth.h"

class CombiMultiLayerBase;
class CPlexaTabPageLayer;

namespace PlexaPage {

inline constexpr int kModules = 4;
inline constexpr int kSubPages = 16;
inline constexpr int kModuleStep = 0x400;
inline constexpr int kRunOffset = 2;       // a module's run switch, after its GE number
inline constexpr int kSceneOffset = 0x63;  // a module's selected scene
inline constexpr int kScenePage = 1;
inline constexpr int kSceneLampX = 467, kSceneLampY = 45, kSceneLampStep = 18;

// One mode's page.
struct Layout {
  int firstModule;  // module m's block (its GE number first) is firstModule + 0x400 m
  int masterScene;  // the master's selected scene
  int forms[kSubPages];
  int firstMasterForm;  // forms firstMasterForm + m and firstModuleForm + m are module m's GE
  int firstModuleForm;  // real-time sub-pages on its master and module sets
};

// The sub-pages' GE real-time pages by module, null until made.
struct GEPages {
  std::vector<CPlexaTabPageLayer*> master = std::vector<CPlexaTabPageLayer*>(kModules, nullptr);
  std::vector<CPlexaTabPageLayer*> module = std::vector<CPlexaTabPageLayer*>(kModules, nullptr);
};

void CreateModuleStrip(CombiMultiLayerBase& page, const Layout& layout);
// The strip and its sixteen sub-pages, each made by `make` with its module index (-1 for none).
using MakeSubPage = CPlexaTabPageLayer* (*)(Z6200::IRemoteSynth* synth, int module);
void CreateSubPages(CombiMultiLayerBase& page, const Layout& layout, MakeSubPage make, GEPages& pages);
// The module index of a strip position's sub-page: module m's GE real-time pages have m, the others -1.
int ModuleOfForm(const Layout& layout, int form);

// Module m's GE real-time pages rename their rows; nothing for a module outside the pages' lists or a
// page not made yet.
void UpdateGELabel(GEPages& pages, int module);
void UpdateGELabels(GEPages& pages);
// The module whose GE number the id is, -1 for any other id.
int ModuleOfGEId(const Layout& layout, int id);

}  // namespace PlexaPage
