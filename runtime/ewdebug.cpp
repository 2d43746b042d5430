/*
 * Writes fatal messages, typed trace lines and plain printf output to stdout. Each of these calls
 * flushes stdout before it goes on, so the text is out even if the process then hangs or dies. A
 * panic prints, calls the hook, sets the halted flag and then sleeps for good, in that order. A
 * trace gathers its whole line in one string and writes it with a single call.
 */
#include "runtime/ewdebug.h"

#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "runtime/ewobject.h"
#include "runtime/ewstring.h"

namespace {

Ew::PanicHook Hook = nullptr;
// Atomic because the panicking thread never leaves its pause loop, so another thread has to be the
// one that asks.
std::atomic<bool> HaltedFlag{false};

// Printable ASCII as itself, everything else as \xHHHH.
void PutEscaped(std::string& out, const XChar* text) {
  if (!text) return;
  // Backslash, x, four digits and the terminator take seven bytes, so eight hold any 16-bit
  // character: 0x00E9 becomes \x00E9.
  char code[8];
  for (; *text; ++text) {
    if (*text >= 0x20 && *text <= 0x7F) {
      out += static_cast<char>(*text);
    } else {
      std::snprintf(code, sizeof code, "\\x%04X", static_cast<unsigned>(*text));
      out += code;
    }
  }
}

void Appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(std::string& out, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, not what it stored. A 300-character
  // result is cut to the 255 that fit before the terminator, and a negative result, an error,
  // appends nothing.
  if (length > 0) out.append(buffer, static_cast<size_t>(length) < sizeof buffer ? static_cast<size_t>(length) : sizeof buffer - 1);
}

unsigned long Address(const void* p) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)); }
// A function's address as a number: a function pointer is no object pointer.
template <class Function>
unsigned long FunctionAddress(Function* f) {
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(f));
}

}  // namespace

namespace Ew {
PanicHook SetPanicHook(PanicHook hook) {
  PanicHook previous = Hook;
  Hook = hook;
  return previous;
}
bool Halted() { return HaltedFlag.load(); }
}  // namespace Ew

extern "C" {

void EwPanic(const XChar* message) {
  std::string text;
  PutEscaped(text, message);
  std::printf("\nPANIC: %s\nSystem halted\n", text.c_str());
  std::fflush(stdout);
  // A hook that throws or exits leaves before the flag is set, so Halted stays false then.
  if (Hook) Hook(text);
  HaltedFlag = true;
  // pause returns whenever a signal handler has run, so only the loop keeps this function from
  // returning.
  for (;;) pause();
}

void EwPanicAnsi(const char* message) {
  std::string text;
  for (const char* p = message ? message : ""; *p; ++p) {
    // Where char is signed, byte 0xE9 would be negative and print as \xFFFFFFE9; the cast makes it
    // \x00E9.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c <= 0x7F) text += static_cast<char>(c);
    else Appendf(text, "\\x%04X", c);
  }
  // Printed directly: building a string could itself fail when memory is gone.
  std::printf("\nPANIC: %s\nSystem halted\n", text.c_str());
  std::fflush(stdout);
  if (Hook) Hook(text);
  HaltedFlag = true;
  for (;;) pause();
}

// Only the letters after a percent sign count; other text in the format is skipped. EwTrace("%i
// %b", 5, 1) prints trace: 5, true. A case must read exactly the type the caller passed, since a
// wrong read garbles the arguments after it.
void EwTrace(const char* format, ...) {
  std::string out = "trace: ";
  va_list args;
  va_start(args, format);
  bool first = true;
  for (const char* p = format; p && *p; ++p) {
    if (*p != '%') continue;
    char directive = *++p;
    // A format that ends in a lone percent sign stops here, before the loop could step past the
    // terminator.
    if (!directive) break;
    if (!first) out += ", ";
    first = false;
    switch (directive) {
      case 'i': Appendf(out, "%d", va_arg(args, int)); break;
      case 'u': Appendf(out, "%u", va_arg(args, unsigned)); break;
      case 'b': out += va_arg(args, int) ? "true" : "false"; break;
      case 'c': {
        // The argument is read as a full unsigned, and the mask keeps its 16 character bits: 0x41
        // prints as 'A', 0x20AC as 0x20AC.
        unsigned c = va_arg(args, unsigned) & 0xFFFF;
        if (c >= 0x20 && c <= 0x7F) Appendf(out, "'%c'", static_cast<char>(c));
        else Appendf(out, "0x%04X", c);
        break;
      }
      case 's':
        out += '"';
        PutEscaped(out, va_arg(args, const XChar*));
        out += '"';
        break;
      case 'f': Appendf(out, "%f", va_arg(args, double)); break;
      case 'e': Appendf(out, "enum:0x%08X", va_arg(args, unsigned)); break;
      case 't': Appendf(out, "set:0x%08X", va_arg(args, unsigned)); break;
      case 'g': Appendf(out, "styles:0x%08X", va_arg(args, unsigned)); break;
      case 'l': Appendf(out, "language:0x%08X", va_arg(args, unsigned)); break;
      case 'o': {
        XColor c = va_arg(args, XColor);
        Appendf(out, "#%02X%02X%02X%02X", c.Red, c.Green, c.Blue, c.Alpha);
        break;
      }
      case 'p': {
        XPoint pt = va_arg(args, XPoint);
        Appendf(out, "<%d,%d>", pt.X, pt.Y);
        break;
      }
      case 'r': {
        XRect r = va_arg(args, XRect);
        Appendf(out, "<%d,%d,%d,%d>", r.Point1.X, r.Point1.Y, r.Point2.X, r.Point2.Y);
        break;
      }
      case '*': {
        XObject* object = va_arg(args, XObject*);
        if (object) Appendf(out, "(%s)0x%08lX", object->EwGetClass()->Name, Address(object));
        else out += "null";
        break;
      }
      case '$': {
        XClass aClass = va_arg(args, XClass);
        out += aClass ? aClass->Name : "null";
        break;
      }
      case '&': {
        // Slots and references are trivially copyable: their constructors
        // only register fields, which a copy off the argument list needs not.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wnon-pod-varargs"
#endif
        XSlot slot = va_arg(args, XSlot);
        if (slot.Object)
          Appendf(out, "slot:(Object:(%s)0x%08lX,SlotProc:0x%08lX)", slot.Object->EwGetClass()->Name,
                  Address(slot.Object), FunctionAddress(slot.Proc));
        else out += "null";
        break;
      }
      case '^': {
        XRef ref = va_arg(args, XRef);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
        if (ref.Object)
          Appendf(out, "ref:(Object:(%s)0x%08lX,OnGet:0x%08lX,OnSet:0x%08lX)", ref.Object->EwGetClass()->Name,
                  Address(ref.Object), FunctionAddress(ref.OnGet),
                  FunctionAddress(ref.OnSet));
        else out += "null";
        break;
      }
      case '0': out += "null"; break;
      default: break;
    }
  }
  va_end(args);
  out += '\n';
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

void EwPrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

}  // extern "C"
