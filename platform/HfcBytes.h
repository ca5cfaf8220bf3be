#pragma once
// Byte swapping and counted (Pascal) strings. Any thread.

#include <cstddef>

// Reverses the 4 bytes at p in place; returns p.
void* HfcSwap32(void* p);
// The same for n consecutive 32-bit words; returns p.
void* HfcSwap32Array(void* p, size_t n);

// out[0] = length, then the characters without terminator. The count is unsigned: a text
// longer than 255 characters is cut to 255. out holds at least 256 bytes.
void HfcMacC2PStringCopy(unsigned char* out, const char* text);
// Copies the counted characters (count 0..255 in in[0]) and a terminating zero;
// out holds at least in[0] + 1 bytes.
void HfcMacP2CStringCopy(char* out, const unsigned char* in);
