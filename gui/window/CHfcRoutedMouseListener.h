/*
 * Reduces ten virtual calls to one, so that a derived class implements RouteGlobal instead of ten
 * overrides. An event enters through a screen-coordinate handler, gains the route constant of its
 * button and action, and goes on with mouse, point and modifiers unchanged; the answer of
 * RouteGlobal is returned as it is. No state is kept here. The wheel, which also carries an axis
 * and a delta, is not among the routes and is overridden by CHfcWindow itself.
 */
#pragma once
// A mouse listener whose ten screen-coordinate button and move handlers all lead into one routing
// operation by kind: the windows and layers convert the point and pass the event on alike.

#include "gui/window/HfcMouseRoutes.h"

// Declaring an override hides other base overloads of the same name, so the using lines keep them
// callable through this class.
class CHfcRoutedMouseListener : public CHfcMouseListener {
public:
  using CHfcMouseListener::OnHfcMouseLButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseLButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseMButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseMButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseMButtonUpGlobal;
  using CHfcMouseListener::OnHfcMouseMoveGlobal;
  using CHfcMouseListener::OnHfcMouseRButtonDoubleClickGlobal;
  using CHfcMouseListener::OnHfcMouseRButtonDownGlobal;
  using CHfcMouseListener::OnHfcMouseRButtonUpGlobal;
  // CHfcWindow uses the route as an index into its handler table, so each override must pass the
  // constant of its own event.
  bool OnHfcMouseLButtonDownGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteLButtonDown, m, x, y, mod);
  }
  bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteLButtonDoubleClick, m, x, y, mod);
  }
  bool OnHfcMouseLButtonUpGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteLButtonUp, m, x, y, mod);
  }
  bool OnHfcMouseRButtonDownGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteRButtonDown, m, x, y, mod);
  }
  bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteRButtonDoubleClick, m, x, y, mod);
  }
  bool OnHfcMouseRButtonUpGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteRButtonUp, m, x, y, mod);
  }
  bool OnHfcMouseMButtonDownGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteMButtonDown, m, x, y, mod);
  }
  bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteMButtonDoubleClick, m, x, y, mod);
  }
  bool OnHfcMouseMButtonUpGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteMButtonUp, m, x, y, mod);
  }
  bool OnHfcMouseMoveGlobal(CHfcMouse* m, int x, int y, int mod) override {
    return RouteGlobal(kHfcRouteMove, m, x, y, mod);
  }

protected:
  // The event of that kind (EHfcMouseRoute) at a screen point.
  virtual bool RouteGlobal(int route, CHfcMouse* mouse, int screenX, int screenY, int modifiers) = 0;
};
