// The records compiled code leaves for the exception unwinder, written by
// the compiler and read by the unwinder (it also builds in 64-bit tools).
//
// A call that may raise is followed by its call-site record, which the code
// jumps over: EB n 2F, entries, 00 (n counts the bytes after "EB n"). Each
// entry names what the call's argument area holds at a byte offset.
//
// A compiled function ends with leave; ret (C9 C3) and its frame record
// list: 2F, entries, 00. Offsets and the class index are big-endian; the
// handler's displacement counts from the byte after the class index.
#pragma once
#include <cstdint>

namespace qx::frame_records {

constexpr uint8_t kJumpShort = 0xEB;  // "jmp rel8" over the call-site record
constexpr uint8_t kLeave = 0xC9;
constexpr uint8_t kReturn = 0xC3;
constexpr uint8_t kMarker = 0x2F;  // opens every record
constexpr uint8_t kEnd = 0x00;     // closes every record

// Call-site entries.
constexpr uint8_t kArgumentString = 0x01;  // u8 offset: a String to release
constexpr uint8_t kArgumentObject = 0x02;  // u8 offset: an object to release
constexpr uint8_t kNoHandler = 0x07;       // no field: this function's handler is not entered

// Frame record entries.
constexpr uint8_t kHandler = 0x04;      // u16 class index, s32 displacement to the handler
constexpr uint8_t kLocalString = 0x05;  // s16 EBP offset of a String local
constexpr uint8_t kLocalObject = 0x06;  // s16 EBP offset of an object local

// "C9 C3 2F" as the low three bytes of a little-endian word: an integer
// constant holding them would be taken for a function's end.
constexpr uint32_t kTrailerWord = kLeave | kReturn << 8 | kMarker << 16;

}  // namespace qx::frame_records
