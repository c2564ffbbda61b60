// C++ exceptions for the page. WebAssembly as the browsers and node run it
// here has no unwinding of its own that our toolchain's C++ library uses, so
// the compiler turns every call that may throw into a call through the page's
// module (an "invoke"), which catches the JavaScript throw a C++ throw becomes
// and tells the caller through __THREW__. This file holds the C++ side of
// that: the thrown object's header, throw, catch, and the names the compiler
// calls. The page's module holds the other side (kelpo.js).
//
// The program's errors are plain structs caught by their exact type, so a
// catch matches by type identity or catches all; there is no base-class
// matching.
#include <cstdint>
#include <cstdlib>
#include <typeinfo>

namespace {

// What stands before every thrown object in memory.
struct ThrownHeader {
  const std::type_info* type;
  void (*destructor)(void*);
  ThrownHeader* next_caught;  // the catch this one is nested in
  int handlers;               // catch blocks that hold it
  int rethrown;
};
constexpr size_t kHeaderBytes = 32;  // keeps the object 16-byte aligned
static_assert(sizeof(ThrownHeader) <= kHeaderBytes);

ThrownHeader* HeaderOf(void* object) {
  return reinterpret_cast<ThrownHeader*>(static_cast<char*>(object) - kHeaderBytes);
}

}  // namespace

extern "C" {

// The C++ runtime's own state, which a C++ library keeps once a thread (the
// page has one): the program's objects never see it.
//
// Set by the page's invoke when a call it made threw: the compiler's code
// reads and clears it after every invoke, by this name.
uintptr_t __THREW__ = 0;
// The innermost exception a catch block holds, for rethrow and end of catch.
static ThrownHeader* caught_top = nullptr;

// From the page's module: throws the object as a JavaScript exception.
[[noreturn]] __attribute__((import_module("env"), import_name("kelpo_throw"))) void KelpoThrow(void* object);

__attribute__((export_name("setThrew"))) void setThrew(uintptr_t threw, int) {
  if (__THREW__ == 0) __THREW__ = threw;
}

// The type of a thrown object, for the page's matching of catch clauses.
__attribute__((export_name("kelpo_thrown_type"))) const std::type_info* KelpoThrownType(void* object) {
  return HeaderOf(object)->type;
}

void* __cxa_allocate_exception(size_t size) noexcept {
  char* block = static_cast<char*>(std::aligned_alloc(16, (kHeaderBytes + size + 15) / 16 * 16));
  if (block == nullptr) std::abort();
  return block + kHeaderBytes;
}

void __cxa_free_exception(void* object) noexcept { std::free(HeaderOf(object)); }

[[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  ThrownHeader* header = HeaderOf(object);
  *header = ThrownHeader{type, destructor, nullptr, 0, 0};
  KelpoThrow(object);
}

void* __cxa_begin_catch(void* object) noexcept {
  ThrownHeader* header = HeaderOf(object);
  if (header->handlers++ == 0) {
    header->next_caught = caught_top;
    caught_top = header;
  }
  header->rethrown = 0;
  return object;
}

void __cxa_end_catch() {
  ThrownHeader* header = caught_top;
  if (header == nullptr || --header->handlers > 0) return;
  caught_top = header->next_caught;
  if (header->rethrown) return;
  void* object = reinterpret_cast<char*>(header) + kHeaderBytes;
  if (header->destructor != nullptr) header->destructor(object);
  std::free(header);
}

[[noreturn]] void __cxa_rethrow() {
  ThrownHeader* header = caught_top;
  if (header == nullptr) std::abort();
  header->rethrown = 1;
  KelpoThrow(reinterpret_cast<char*>(header) + kHeaderBytes);
}

void* __cxa_get_exception_ptr(void* object) noexcept { return object; }

}  // extern "C"
