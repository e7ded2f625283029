// The code generator: i386 assembly text for the compiled functions, in
// the calling and unwinding conventions that the runtime relies on.
#pragma once
#include <string>

#include "compiler/asm_out.h"
#include "compiler/sema.h"

namespace qx::lang {

// Fixed slots of every compiled frame (offsets from EBP).
namespace frame {
constexpr int kExceptionSlot = -4;
constexpr int kSavedEbx = -8;
constexpr int kSavedEsi = -12;
constexpr int kSavedEdi = -16;
constexpr int kTryState = -20;
constexpr int kResult = -28;  // 8 bytes
constexpr int kFirstLocal = -28;
}  // namespace frame

// An assigned String or object parameter (by value) is kept in a copy
// that the frame owns, at its copyOffset.
inline bool paramHasOwnCopy(const Var& p) { return p.assigned && p.type.isRef() && !p.byRef; }

// Appends the code of f to out.text.
void generateFunction(Unit& unit, Func& f, AsmOut& out);

// The runtime hooks of an own class: a constructor hook that does nothing
// and a destructor hook that runs the class's Destructor and releases the
// String and object fields that the class declares.
void generateClassHooks(Unit& unit, ClassInfo& c, AsmOut& out);

// qx_start: creates the default window through its accessor (returns it)
// or calls Sub Main (returns Nil). qx_entry: the image's entry function.
void generateEntry(Unit& unit, AsmOut& out, const std::string& startCall, bool hasPlugins);

// The accessor of a window's implicit instance, and the labels of the
// window's global variable and definition block.
void generateWindowAccessor(Unit& unit, ClassInfo& window, AsmOut& out);
std::string windowGlobalLabel(const ClassInfo& w);
std::string windowDefinitionLabel(const ClassInfo& w);

bool needsHooks(const ClassInfo& c);
std::string ctorHookLabel(const ClassInfo& c);
std::string dtorHookLabel(const ClassInfo& c);

}  // namespace qx::lang
