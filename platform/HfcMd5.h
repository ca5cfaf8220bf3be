#pragma once
// The MD5 message digest (RFC 1321). Any thread: the functions keep no state.

#include <cstddef>

// The digest of length bytes of data into 16 bytes. With a 16-byte initial state its four
// little-endian words replace the standard chaining values A, B, C, D; the padding and length
// still describe this data only. Null initial: the standard digest.
void HfcMd5Calc(const void* data, std::size_t length, unsigned char* digest, const unsigned char* initial);
// HfcMd5Calc over the text up to its terminating zero.
void HfcMd5CalcFromCString(const char* text, unsigned char* digest, const unsigned char* initial);
// The 16 bytes as 32 lowercase hexadecimal digits and a zero; the buffer holds 33 bytes. Returns 32.
int HfcMd5ToCString(const unsigned char* digest, char* buffer);
