#pragma once
// The ten button and move kinds that windows and layers route alike, with the listener handlers
// of each kind, so that one walk serves every kind.

#include "gui/window/HfcInputListeners.h"
#include "platform/HfcGeometry.h"

enum EHfcMouseRoute {
  kHfcRouteLButtonDown,
  kHfcRouteLButtonDoubleClick,
  kHfcRouteLButtonUp,
  kHfcRouteRButtonDown,
  kHfcRouteRButtonDoubleClick,
  kHfcRouteRButtonUp,
  kHfcRouteMButtonDown,
  kHfcRouteMButtonDoubleClick,
  kHfcRouteMButtonUp,
  kHfcRouteMove,
  kHfcNumMouseRoutes
};

using HfcMouseHandler = bool (CHfcMouseListener::*)(CHfcMouse*, int, int, int);

// Handlers in listener coordinates, by kind.
inline constexpr HfcMouseHandler kHfcLocalMouseHandlers[kHfcNumMouseRoutes] = {
    &CHfcMouseListener::OnHfcMouseLButtonDown,        &CHfcMouseListener::OnHfcMouseLButtonDoubleClick,
    &CHfcMouseListener::OnHfcMouseLButtonUp,          &CHfcMouseListener::OnHfcMouseRButtonDown,
    &CHfcMouseListener::OnHfcMouseRButtonDoubleClick, &CHfcMouseListener::OnHfcMouseRButtonUp,
    &CHfcMouseListener::OnHfcMouseMButtonDown,        &CHfcMouseListener::OnHfcMouseMButtonDoubleClick,
    &CHfcMouseListener::OnHfcMouseMButtonUp,          &CHfcMouseListener::OnHfcMouseMove};

// Handlers in screen coordinates (the four-argument forms), by kind.
inline constexpr HfcMouseHandler kHfcGlobalMouseHandlers[kHfcNumMouseRoutes] = {
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseLButtonDownGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseLButtonUpGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseRButtonDownGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseRButtonDoubleClickGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseRButtonUpGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseMButtonDownGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseMButtonDoubleClickGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseMButtonUpGlobal),
    static_cast<HfcMouseHandler>(&CHfcMouseListener::OnHfcMouseMoveGlobal)};

// Left ≤ x < right and top ≤ y < bottom.
inline bool HfcRectContains(const tagHfcRect& rect, int x, int y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}
