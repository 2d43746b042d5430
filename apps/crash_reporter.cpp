// Turns a fatal signal into a text report on standard output, then lets the signal take the course
// it had before. Arming saves the earlier handlers and installs the reporter; when a signal
// arrives, the reporter first gives those handlers back, then prints the signal, the registers and
// a backtrace. For the backtrace, the executable mappings of the process are listed, the stack is
// unwound into plain addresses, and each address is matched to a mapping whose file is opened with
// BFD the first time it is needed. The mapping list lives for one backtrace, while the saved
// handlers are shared between arming and the report.
#define PACKAGE "tvapp"
// bfd.h refuses to compile unless PACKAGE or PACKAGE_VERSION is defined, so these must stand
// before the includes.
#define PACKAGE_VERSION "1"
// Set to 1, this keeps the libiberty header from declaring a basename of its own beside the C
// library's.
#define HAVE_DECL_BASENAME 1
#include "apps/crash_reporter.h"

#include <bfd.h>
#include <fcntl.h>
#include <libiberty/demangle.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bcm.h"
#include "platform/bkni.h"
#include "platform/db.h"
#include "platform/siblings.h"

namespace shell {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGQUIT, SIGABRT, SIGILL, SIGBUS};
// The whole report runs on this stack, symbol reading and demangling included, so it is far larger
// than a plain handler would need.
constexpr std::size_t kAltStackSize = 256 * 1024;
// The report must end: past this many seconds the default action of
// SIGALRM ends the process.
constexpr unsigned kReportSeconds = 30;
// Counts the reporter's own frames too, as the walk begins inside the handler.
constexpr int kMaxFrames = 64;

// Read in the signal handler and set from outside it, hence atomic.
std::atomic<bool> fault_in_reporter{false};

// What the fatal signals did before the reporter took them: the sanitizers'
// handlers when the program runs under them, else the default action. The
// report hands the signal on to them, so their own report follows it.
struct sigaction previous_actions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
// Stays false until arming has filled previous_actions; until then handing back means the default
// action.
bool previous_saved = false;

void hand_back_fatal_signals() {
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    if (previous_saved) sigaction(kFatalSignals[i], &previous_actions[i], nullptr);
    else signal(kFatalSignals[i], SIG_DFL);
  }
}

// A store to the never-mapped first page, past the sanitizers' checks.
__attribute__((noinline, no_sanitize("address", "undefined", "thread"))) void fault_now() {
  volatile int* nowhere = reinterpret_cast<volatile int*>(16);
  // Hides the constant address from the optimizer, which could otherwise see an invalid store and
  // drop or replace it.
  asm volatile("" : "+r"(nowhere));
  *nowhere = 1;
}

// Written with write(2): stdio may be locked by the thread that died.
void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed buffer, so one call prints at most 1023 characters and the rest is cut off.
void out(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length <= 0) return;
  // vsnprintf returns the length the full text would have had: for 3000 characters only the 1023
  // in the buffer may be written.
  std::size_t left = static_cast<std::size_t>(length) < sizeof text ? static_cast<std::size_t>(length) : sizeof text - 1;
  const char* cursor = text;
  while (left > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped; on an error
    // the rest of this text is given up.
    ssize_t written = write(STDOUT_FILENO, cursor, left);
    if (written <= 0) return;
    cursor += written;
    left -= static_cast<std::size_t>(written);
  }
}

const char* signal_text(int signal_number) {
  switch (signal_number) {
    case SIGSEGV: return "Segmentation fault";
    case SIGQUIT: return "Quit";
    case SIGABRT: return "Aborted";
    case SIGILL: return "Illegal instruction";
    case SIGBUS: return "Bus error";
    default: return "Unknown signal";
  }
}

// One executable mapping and what has been read from its file. The addresses run from start up to
// but not including end. The list comes zeroed from calloc, so a region starts untried and with
// null pointers, which free_regions relies on.
struct Region {
  unsigned long start;
  unsigned long end;
  unsigned long base;  // lowest address the file is mapped at with offset 0
  char path[128];
  // Set at the first attempt to load, successful or not, so a file that fails is not opened again
  // for each frame.
  bool tried;
  bfd* file;
  // The arrays here are owned by the region, but the symbols they point to belong to the open BFD
  // file.
  asymbol** symbols;
  long symbol_count;
  asymbol** dynamic_symbols;
  long dynamic_count;
  // Points to the same symbols as one of the two tables above, filtered and in the order of
  // compare_symbols.
  asymbol** sorted;
  long sorted_count;
  asection* text;
};

bool has_text(const char* name, const char* part) { return name != nullptr && std::strstr(name, part) != nullptr; }

// Unlike has_text, this needs a name that is not null.
bool ends_with(const char* name, const char* tail) {
  std::size_t length = std::strlen(name);
  std::size_t tail_length = std::strlen(tail);
  return length >= tail_length && std::strcmp(name + length - tail_length, tail) == 0;
}

// Orders by address first, as the binary search in find_symbol needs. Among symbols at one address
// the more telling name comes first, because find_symbol returns the first of them. The tests run
// from strongest to weakest: a local function beats a global data symbol, since the function test
// comes before the local and global ones. Names must not be null; load_region leaves nameless
// symbols out.
int compare_symbols(const void* left, const void* right) {
  const asymbol* a = *static_cast<asymbol* const*>(left);
  const asymbol* b = *static_cast<asymbol* const*>(right);
  bfd_vma address_a = bfd_asymbol_value(a);
  bfd_vma address_b = bfd_asymbol_value(b);
  if (address_a != address_b) return address_a < address_b ? -1 : 1;
  if (a->section->index != b->section->index) return a->section->index < b->section->index ? -1 : 1;
  const char* name_a = bfd_asymbol_name(a);
  const char* name_b = bfd_asymbol_name(b);
  // Compiler marker symbols say nothing about the code at their address, so they go behind real
  // names.
  bool compiled_a = has_text(name_a, "gnu_compiled") || has_text(name_a, "gcc2_compiled");
  bool compiled_b = has_text(name_b, "gnu_compiled") || has_text(name_b, "gcc2_compiled");
  if (compiled_a != compiled_b) return compiled_a ? 1 : -1;
  bool file_a = (a->flags & BSF_FILE) != 0 || ends_with(name_a, ".o") || ends_with(name_a, ".a");
  bool file_b = (b->flags & BSF_FILE) != 0 || ends_with(name_b, ".o") || ends_with(name_b, ".a");
  if (file_a != file_b) return file_a ? 1 : -1;
  bool debug_a = (a->flags & BSF_DEBUGGING) != 0;
  bool debug_b = (b->flags & BSF_DEBUGGING) != 0;
  if (debug_a != debug_b) return debug_a ? 1 : -1;
  bool function_a = (a->flags & BSF_FUNCTION) != 0;
  bool function_b = (b->flags & BSF_FUNCTION) != 0;
  if (function_a != function_b) return function_a ? -1 : 1;
  bool local_a = (a->flags & BSF_LOCAL) != 0;
  bool local_b = (b->flags & BSF_LOCAL) != 0;
  if (local_a != local_b) return local_a ? 1 : -1;
  bool global_a = (a->flags & BSF_GLOBAL) != 0;
  bool global_b = (b->flags & BSF_GLOBAL) != 0;
  if (global_a != global_b) return global_a ? -1 : 1;
  bool dot_a = name_a[0] == '.';
  bool dot_b = name_b[0] == '.';
  if (dot_a != dot_b) return dot_a ? 1 : -1;
  // The name decides last, so that the result does not depend on how qsort treats equal elements.
  return std::strcmp(name_a, name_b);
}

// ---- region list ----

char* read_maps(const char* path) {
  // Returns the whole file as one terminated text which the caller frees, or null when it can't be
  // opened or memory runs out.
  int fd = open(path, O_RDONLY);
  if (fd < 0) return nullptr;
  std::size_t capacity = 64 * 1024;
  std::size_t used = 0;
  char* text = static_cast<char*>(std::malloc(capacity));
  while (text != nullptr) {
    // Keeps one byte free for the terminator; the buffer doubles, from 64 KiB to 128 KiB and so
    // on, as the size of a /proc file is not known beforehand.
    if (used + 1 >= capacity) {
      char* larger = static_cast<char*>(std::realloc(text, capacity * 2));
      if (larger == nullptr) {
        std::free(text);
        text = nullptr;
        break;
      }
      text = larger;
      capacity *= 2;
    }
    ssize_t got = read(fd, text + used, capacity - used - 1);
    // The end of the file and a read error both stop here; what was read so far is still used.
    if (got <= 0) break;
    used += static_cast<std::size_t>(got);
  }
  close(fd);
  if (text != nullptr) text[used] = '\0';
  return text;
}

// fields is the number of values sscanf stored: 5 with a path, 4 for an anonymous mapping, fewer
// than 3 for a line without permissions.
struct MapLine {
  unsigned long start, end, offset;
  char permissions[6];
  char path[129];
  int fields;
};

MapLine parse_map_line(const char* line) {
  MapLine map{};
  // The device and inode are skipped with %*, which does not add to the count. The widths leave
  // room for the terminators: 5 in permissions[6], 128 in path[129].
  map.fields = std::sscanf(line, "%lx-%lx %5s %lx %*x:%*x %*d %128s", &map.start, &map.end, map.permissions,
                           &map.offset, map.path);
  return map;
}

// Executable, not writable regions in map order; null and a message on failure.
Region* build_regions(int thread_id, int* count) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/maps", thread_id);
  char* text = read_maps(path);
  if (text == nullptr) {
    out("Error opening %s\n", path);
    return nullptr;
  }
  // The end must be taken before the line feeds become terminators; afterwards strlen would see
  // only the first line.
  char* end = text + std::strlen(text);
  for (char* cursor = text; cursor < end; ++cursor)
    if (*cursor == '\n') *cursor = '\0';
  auto executable = [](const MapLine& map) {
    // The permissions read like "r-xp": the second character is the write flag, the third the
    // execute flag.
    return map.fields >= 3 && map.permissions[1] == '-' && map.permissions[2] == 'x';
  };
  // The first pass only counts, so that the list can be allocated in one piece; the second one
  // fills it with the same test.
  int regions = 0;
  for (char* line = text; line < end; line += std::strlen(line) + 1)
    if (executable(parse_map_line(line))) ++regions;
  // At least one entry is asked for, because calloc may return null for a size of zero, which
  // would look like a lack of memory.
  auto* list = static_cast<Region*>(std::calloc(static_cast<std::size_t>(regions > 0 ? regions : 1), sizeof(Region)));
  if (list == nullptr) {
    out("Error doing malloc of regions database\n");
    std::free(text);
    return nullptr;
  }
  int index = 0;
  for (char* line = text; line < end && index < regions; line += std::strlen(line) + 1) {
    MapLine map = parse_map_line(line);
    if (!executable(map)) continue;
    Region& region = list[index++];
    region.start = map.start;
    region.end = map.end;
    std::snprintf(region.path, sizeof region.path, "%.127s", map.fields >= 5 ? map.path : "");
    // A first estimate from the mapping itself: start 0x5000 with file offset 0x1000 gives base
    // 0x4000. The next pass lowers it if the same file is mapped with offset 0 further down.
    region.base = map.start - (map.fields >= 4 ? map.offset : 0);
  }
  // The load base of a file is where its offset 0 is mapped.
  for (char* line = text; line < end; line += std::strlen(line) + 1) {
    MapLine map = parse_map_line(line);
    // This pass looks at mappings of any permission, as the start of a file is often mapped
    // without the execute flag.
    if (map.fields < 5 || map.offset != 0) continue;
    for (int i = 0; i < regions; ++i)
      if (std::strcmp(list[i].path, map.path) == 0 && map.start < list[i].base) list[i].base = map.start;
  }
  std::free(text);
  *count = regions;
  return list;
}

// Closing a file also releases its symbols, so no symbol pointer may be used after this. Regions
// that were never loaded hold only null pointers.
void free_regions(Region* regions, int count) {
  if (regions == nullptr) return;
  for (int i = 0; i < count; ++i) {
    Region& region = regions[i];
    std::free(region.symbols);
    std::free(region.dynamic_symbols);
    std::free(region.sorted);
    if (region.file != nullptr) bfd_close(region.file);
  }
  std::free(regions);
}

// Opens the region's file and builds its sorted symbol list. On failure it prints why and leaves
// what it has opened or allocated in the region, where free_regions releases it.
bool load_region(Region& region) {
  region.tried = true;
  region.file = bfd_openr(region.path, nullptr);
  if (region.file == nullptr) {
    out("Error,  NULL returned from bfd_openr()\n");
    return false;
  }
  if (!bfd_check_format(region.file, bfd_object)) {
    out("Error,  bfd_format_check() failed()\n");
    return false;
  }
  if (bfd_get_file_flags(region.file) & HAS_SYMS) {
    long bound = bfd_get_symtab_upper_bound(region.file);
    if (bound > 0) {
      region.symbols = static_cast<asymbol**>(std::malloc(static_cast<std::size_t>(bound)));
      // A failed allocation is turned into -1, so it takes the same path as a failed read, and the
      // dynamic symbols can still serve.
      region.symbol_count = region.symbols != nullptr ? bfd_canonicalize_symtab(region.file, region.symbols) : -1;
      if (region.symbol_count < 0) {
        out("bfd_canonicalize_symtab returned error\n");
        region.symbol_count = 0;
      }
    }
  }
  long dynamic_bound = bfd_get_dynamic_symtab_upper_bound(region.file);
  if (dynamic_bound <= 0) {
    if (bfd_get_file_flags(region.file) & DYNAMIC) out("Error getting upper bound for dynamic symtab\n");
  } else {
    region.dynamic_symbols = static_cast<asymbol**>(std::malloc(static_cast<std::size_t>(dynamic_bound)));
    region.dynamic_count =
        region.dynamic_symbols != nullptr ? bfd_canonicalize_dynamic_symtab(region.file, region.dynamic_symbols) : -1;
    if (region.dynamic_count < 0) {
      out("bfd_canonicalize_dynsymtab returned error\n");
      region.dynamic_count = 0;
    }
  }
  region.text = bfd_get_section_by_name(region.file, ".text");
  if (region.text == nullptr) {
    out("Error, NULL returned from bfd_get_section_by_name()\n");
    return false;
  }
  // The full symbol table is preferred; a stripped file has none, and then the dynamic symbols are
  // used.
  asymbol** source = region.symbol_count > 0 ? region.symbols : region.dynamic_symbols;
  long source_count = region.symbol_count > 0 ? region.symbol_count : region.dynamic_count;
  // One entry more than needed, so that the size is not zero for a file without symbols.
  region.sorted = static_cast<asymbol**>(std::malloc(static_cast<std::size_t>(source_count + 1) * sizeof(asymbol*)));
  if (region.sorted == nullptr) {
    out("Error mallocing sorted symbol table\n");
    return false;
  }
  for (long i = 0; i < source_count; ++i) {
    asymbol* symbol = source[i];
    const char* name = bfd_asymbol_name(symbol);
    if (name == nullptr || *name == '\0') continue;
    if (symbol->flags & (BSF_DEBUGGING | BSF_SECTION_SYM)) continue;
    // Undefined and common symbols have no place in this file, so their values would mislead the
    // search by address.
    if (bfd_is_und_section(symbol->section) || bfd_is_com_section(symbol->section)) continue;
    region.sorted[region.sorted_count++] = symbol;
  }
  std::qsort(region.sorted, static_cast<std::size_t>(region.sorted_count), sizeof(asymbol*), compare_symbols);
  return true;
}

// Last symbol at or below the address; the first in order among equals.
asymbol* find_symbol(const Region& region, bfd_vma address) {
  // Binary search: with values 0x10, 0x20, 0x20, 0x30 and address 0x25 it ends on index 2, and the
  // step back below moves to index 1, the preferred one of the equal pair. An address below all
  // symbols gives null.
  long low = 0;
  long high = region.sorted_count - 1;
  long found = -1;
  while (low <= high) {
    long middle = low + (high - low) / 2;
    if (bfd_asymbol_value(region.sorted[middle]) <= address) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  if (found < 0) return nullptr;
  bfd_vma value = bfd_asymbol_value(region.sorted[found]);
  while (found > 0 && bfd_asymbol_value(region.sorted[found - 1]) == value) --found;
  return region.sorted[found];
}

const char* base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Prints one frame; false when the walk must stop here.
bool print_frame(Region* regions, int count, unsigned long pc, bool return_address) {
  // Finds the mapping, loads its file if this is the first frame in it, then prints function,
  // offset, file and line as far as each is known.
  Region* region = nullptr;
  for (int i = 0; i < count; ++i)
    if (regions[i].start <= pc && pc < regions[i].end) region = &regions[i];
  if (region == nullptr) {
    out("Error in backtrace, address 0x%lx is out of bounds\n", pc);
    return false;
  }
  // For a region tried earlier, a sorted list shows that loading succeeded; a failed attempt
  // leaves it null.
  bool loaded = region->file != nullptr && region->sorted != nullptr;
  if (!region->tried) loaded = load_region(*region);
  // The symbols of an executable that is not a dynamic object hold absolute addresses, so nothing
  // is subtracted; otherwise they count from the load base.
  bool executable = loaded && (bfd_get_file_flags(region->file) & EXEC_P) != 0 &&
                    (bfd_get_file_flags(region->file) & DYNAMIC) == 0;
  unsigned long base = executable ? 0 : region->base;
  // A return address points behind the call; its line is the call's.
  bfd_vma address = pc - base - (return_address ? 1 : 0);

  const char* file = nullptr;
  const char* function = nullptr;
  unsigned int line = 0;
  if (loaded && region->text != nullptr) {
    bfd_vma text_start = bfd_section_vma(region->text);
    // BFD wants an offset into the section: address 0x1233 with .text at 0x1000 is looked up as
    // 0x233. Addresses outside .text get no line, only the name of the mapped file.
    if (address >= text_start && address < text_start + bfd_section_size(region->text)) {
      asymbol** symbols = region->symbol_count > 0 ? region->symbols : region->dynamic_symbols;
      if (!bfd_find_nearest_line(region->file, region->text, symbols, address - text_start, &file, &function, &line))
        file = nullptr;
    }
  }
  if (file == nullptr) {
    file = region->path[0] != '\0' ? region->path : "unknown";
    line = 0;
  }
  asymbol* symbol = loaded ? find_symbol(*region, address) : nullptr;
  if (symbol == nullptr) {
    out("?() at %s:%d\n", base_name(file), static_cast<int>(line));
    // Without a name the walk still goes on if the file was loaded, and stops if it was not.
    return loaded;
  }
  char* readable = demangle(bfd_get_symbol_leading_char(region->file), bfd_asymbol_name(symbol));
  const char* name = readable != nullptr ? readable : bfd_asymbol_name(symbol);
  // Uses the program counter itself, not the address moved back by one: pc 0x1234 past the base in
  // a symbol at 0x1200 prints +52.
  long offset = static_cast<long>(pc - base - bfd_asymbol_value(symbol));
  // A demangled C++ name brings its parameter list along; a plain C name has no bracket and gets
  // "()" added.
  out("%s%s+%ld at %s", name, std::strchr(name, '(') != nullptr ? "" : "()", offset, base_name(file));
  if (line != 0)
    out(":%d\n", static_cast<int>(line));
  else
    out("\n");
  std::free(readable);
  return true;
}

// Holds the addresses from the innermost frame outwards. They are gathered first, and looked up
// only after the unwinding is over.
struct Walk {
  unsigned long frames[kMaxFrames];
  int count;
};

// Called by the unwinder for each frame; any result but _URC_NO_REASON ends the walk, which is how
// the limit of kMaxFrames is kept.
_Unwind_Reason_Code collect(_Unwind_Context* context, void* argument) {
  auto* walk = static_cast<Walk*>(argument);
  if (walk->count >= kMaxFrames) return _URC_END_OF_STACK;
  int before = 0;
  unsigned long pc = _Unwind_GetIPInfo(context, &before);
  walk->frames[walk->count++] = pc;
  return _URC_NO_REASON;
}

void print_registers(const ucontext_t* context) {
  out("\nREGISTERS\n---------\n");
#if defined(__x86_64__)
  // The headers follow the order of gregs, four to a row, so the loop can simply count: indexes 0
  // to 15 fill four rows, and the last row holds 16 and 17, ending at REG_EFL.
  static const char* const kHeaders[] = {
      "             r8               r9              r10              r11",
      "            r12              r13              r14              r15",
      "            rdi              rsi              rbp              rbx",
      "            rdx              rax              rcx              rsp",
      "            rip              efl"};
  const greg_t* registers = context->uc_mcontext.gregs;
  int index = 0;
  for (const char* header : kHeaders) {
    out("%s\n", header);
    for (int column = 0; column < 4 && index <= REG_EFL; ++column, ++index)
      out("%016llx ", static_cast<unsigned long long>(registers[index]));
    out("\n");
  }
#else
  (void)context;
  out("(registers of this target are not shown)\n");
#endif
}

// Gives 0 on other targets; backtrace_from then finds no matching frame.
unsigned long context_pc(const ucontext_t* context) {
#if defined(__x86_64__)
  return static_cast<unsigned long>(context->uc_mcontext.gregs[REG_RIP]);
#else
  (void)context;
  return 0;
#endif
}

unsigned long context_sp(const ucontext_t* context) {
#if defined(__x86_64__)
  return static_cast<unsigned long>(context->uc_mcontext.gregs[REG_RSP]);
#else
  (void)context;
  return 0;
#endif
}

void backtrace_from(const ucontext_t* context, int thread_id) {
  int count = 0;
  Region* regions = build_regions(thread_id, &count);
  if (regions == nullptr) {
    out("Error in init_backtrace()\n");
    return;
  }
  // Must come before the first file is opened, which happens in print_frame.
  bfd_init();
  out("BACKTRACE (walked with the unwind tables of this target)\n---------\n");

  // The walk starts in this handler; the interrupted frames follow the
  // frame whose address is the interrupted program counter.
  Walk walk{};
  _Unwind_Backtrace(collect, &walk);
  unsigned long pc = context_pc(context);
  int first = -1;
  for (int i = 0; i < walk.count; ++i)
    if (walk.frames[i] == pc) {
      first = i;
      break;
    }
  // The interrupted address may be missing from the walk, for instance when the unwinder could not
  // get past the handler or the frame limit was reached. Then that one address is printed alone,
  // as an exact address and not as a return address.
  if (first < 0) {
    print_frame(regions, count, pc, false);
  } else {
    // The outermost frame's return address is 0: the walk ends there.
    for (int i = first; i < walk.count && walk.frames[i] != 0; ++i)
      if (!print_frame(regions, count, walk.frames[i], i != first)) break;
  }
  free_regions(regions, count);
}

}  // namespace

// The same code number means different things for different signals, so the signal is looked at
// first. A code its own list does not cover, and every code of the other signals, goes on to the
// general list below.
const char* crash_cause(int signal_number, int code) {
  if (signal_number == SIGBUS) {
    switch (code) {
      case 1: return "invalid address alignment";
      case 2: return "non-existent physical address";
      case 3: return "object specific hardware error";
    }
  } else if (signal_number == SIGSEGV) {
    switch (code) {
      case 1: return "address not mapped to object";
      case 2: return "invalid permissions for mapped object";
    }
  } else if (signal_number == SIGILL) {
    static const char* const kIll[] = {"Illegal opcode",    "illegal operand",    "illegal addressing mode",
                                       "illegal trap",      "privileged opcode",  "privileged register",
                                       "coprocessor error", "internal stack error"};
    // Codes count from 1 and the table from 0: code 2 gives kIll[1], "illegal operand".
    if (code >= 1 && code <= 8) return kIll[code - 1];
  }
  switch (code) {
    case 0: return "user";
    case -1: return "sigqueue";
    case -2: return "async io";
    case -3: return "timer";
    case -4: return "message queue";
    case -5: return "queued SIGIO";
    case 128: return "kernel";
    default: return "unknown or uncoded\n";
  }
}

// Takes off what the demangler would not accept, namely the leading character, leading dots and a
// version after '@', and puts dots and version back afterwards: "._Z3foov@@V1" becomes
// ".foo()@@V1". A name that can't be demangled is returned as a copy without the leading
// character. The caller frees the result; it is null for a null name or when memory runs out.
char* demangle(char leading_char, const char* name) {
  if (name == nullptr) return nullptr;
  if (leading_char != '\0' && *name == leading_char) ++name;
  std::size_t dots = 0;
  while (name[dots] == '.') ++dots;
  const char* body = name + dots;
  const char* at = std::strchr(body, '@');
  std::size_t body_length = at != nullptr ? static_cast<std::size_t>(at - body) : std::strlen(body);
  char* core = static_cast<char*>(std::malloc(body_length + 1));
  if (core == nullptr) return nullptr;
  std::memcpy(core, body, body_length);
  core[body_length] = '\0';
  char* readable = cplus_demangle(core, DMGL_PARAMS | DMGL_ANSI);
  if (readable == nullptr) {
    std::free(core);
    std::size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr) std::memcpy(copy, name, length + 1);
    return copy;
  }
  std::free(core);
  const char* version = at != nullptr ? at : "";
  // In the example above: 1 dot, 5 for "foo()", 4 for "@@V1" and 1 for the terminator, 11 bytes.
  std::size_t total = dots + std::strlen(readable) + std::strlen(version) + 1;
  char* result = static_cast<char*>(std::malloc(total));
  if (result != nullptr) std::snprintf(result, total, "%.*s%s%s", static_cast<int>(dots), name, readable, version);
  std::free(readable);
  return result;
}

void wyr_vuq_handle_exception(int signal_number, siginfo_t* information, void* raw_context) {
  // Any fault from here on goes where it went before the reporter (the
  // sanitizer, or the default action that ends the process); a report that
  // stalls is ended by the alarm.
  hand_back_fatal_signals();
  alarm(kReportSeconds);

  auto* context = static_cast<ucontext_t*>(raw_context);
  int thread_id = static_cast<int>(syscall(SYS_gettid));
  // PR_GET_NAME writes up to 16 bytes, terminator included, so the buffer must not be smaller. The
  // preset text stays if the call fails.
  char thread_name[16] = "unknown";
  prctl(PR_GET_NAME, thread_name, 0, 0, 0);
  thread_name[sizeof thread_name - 1] = '\0';
  out("\nEXCEPTION\n---------\n");
  out("%s in thread %s\n", signal_text(signal_number), thread_name);
  out("pid %d, tid %d, signal %d\n", static_cast<int>(getpid()), thread_id, signal_number);
  out("PC: 0x%08lx, STACK: 0x%08lx\n", context_pc(context), context_sp(context));
  int code = information != nullptr ? information->si_code : 0;
  out("Cause: %s\n", crash_cause(signal_number, code));
  // Codes of zero or below mark signals sent by a program and not raised by the kernel for a
  // fault, so the sender is worth printing.
  if (code <= 0 && information != nullptr)
    out("code %d pid %d uid %d\n", code, static_cast<int>(information->si_pid), static_cast<int>(information->si_uid));
  print_registers(context);

  // Placed after the registers and before the backtrace, so the forced fault meets a report
  // already half written and handlers already given back.
  if (fault_in_reporter.load()) fault_now();
  backtrace_from(context, thread_id);

  out("Finish recording, Auto Reboot here\n");
  Crash_Clean_for_recording();
  BKNI_Sleep(800);
  out("End Delay 800ms, Reboot\n");
  DB_Update_PowerDown_Status(3);
  DB_Update_System_Log(3);
  bcm_xmc_ResetHost_BCM35230();
  // The simulated board does not reset: the process ends by the signal, as
  // it would without the reporter, through whatever handled it before (a
  // sanitizer adds its own report). A fault comes back by itself when the
  // faulting instruction runs again; a sent signal is raised once more, and
  // is taken when the handler returns. No exit handlers run: the dead
  // thread may hold locks they need.
  alarm(kReportSeconds);
  // A code above 0 on one of these three signals means that an instruction failed: a SIGSEGV with
  // code 1 comes back by itself, while one sent with kill has code 0 and must be raised. SIGABRT
  // and SIGQUIT are not in the list, so they are raised whatever their code.
  bool fault = information != nullptr && information->si_code > 0 &&
               (signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGILL);
  if (!fault) raise(signal_number);
}

void wyr_vuq_arm_backtrace() {
  stack_t current{};
  // A handler can't run on a stack that has overflowed, so it needs a stack of its own. One that
  // is already set up, such as a sanitizer's, is kept. The setting holds for the calling thread
  // only.
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    // Static, so that the memory is allocated once and stays in place for the life of the process.
    static char* stack_memory = static_cast<char*>(std::malloc(kAltStackSize));
    if (stack_memory != nullptr) {
      stack_t stack{};
      stack.ss_sp = stack_memory;
      stack.ss_size = kAltStackSize;
      sigaltstack(&stack, nullptr);
    }
  }
  struct sigaction action {};
  action.sa_sigaction = wyr_vuq_handle_exception;
  sigemptyset(&action.sa_mask);
  // Not blocked while the report runs: a fault inside it must reach the
  // handler given back, not end the process with no report at all.
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    struct sigaction before {};
    sigaction(kFatalSignals[i], &action, &before);
    // Armed twice, the first handlers stay the ones to hand back to.
    if (!previous_saved) previous_actions[i] = before;
  }
  // Set only after the whole loop, so that the first arming saves the earlier action of each
  // signal and not just of the first.
  previous_saved = true;
}

namespace crash_reporter_testing {
// While on, the next report faults on purpose after printing the registers, which exercises the
// handing back of the handlers.
void fault_inside_reporter(bool on) { fault_in_reporter.store(on); }
}  // namespace crash_reporter_testing

}  // namespace shell

#undef PACKAGE
#undef PACKAGE_VERSION
#undef HAVE_DECL_BASENAME
