#pragma once
// A window of the X server saved as a PNG file in the working folder, for the product's window tests to show what a
// user would see.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gui/PngEncoder.h"

// Whether the window shows what was drawn in it: more than a few pixels differ from its top-left one (its face), so
// that a screenshot waits for the paint rather than catch the bare window.
inline bool X11WindowDrawn(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long face = XGetPixel(image, 0, 0);
  int other = 0;
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) other += XGetPixel(image, x, y) != face ? 1 : 0;
  XDestroyImage(image);
  return other > 200;
}

// The file's path, or empty when the window could not be read. A size of 0 takes the window's own.
inline std::string SaveX11Screenshot(Display* display, Window window, const std::string& name, int w = 0, int h = 0) {
  if (w <= 0 || h <= 0) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    w = attributes.width;
    h = attributes.height;
  }
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return {};
  TestPng png;
  png.colorType = PNG_COLOR_TYPE_RGB;
  png.width = w;
  png.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      png.samples.push_back((pixel >> 16) & 0xFF);
      png.samples.push_back((pixel >> 8) & 0xFF);
      png.samples.push_back(pixel & 0xFF);
    }
  XDestroyImage(image);
  const std::vector<unsigned char> bytes = EncodePng(png);
  const std::string path = (std::filesystem::current_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}
