#pragma once
// The host's menu description "Menu.menus" (bar "MenuBar") among its embedded resources.

// Registers the description; true. Main thread, before the menu bar is loaded.
bool RegisterHostMenuResource();
