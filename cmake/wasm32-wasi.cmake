# Builds for WebAssembly (wasm32-wasi) with Debian's clang-14, wasi-libc,
# libc++-14-dev-wasm32, libclang-rt-14-dev-wasm32 and lld-14:
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
# Platform/WASI.cmake beside this file says what the system is.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

find_program(CMAKE_CXX_COMPILER NAMES clang++-14 REQUIRED)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian puts wasi-libc's headers and libraries under /usr (wasm32-wasi).
set(CMAKE_SYSROOT /usr)

# The program's errors are C++ exceptions. The toolchain's C++ library has
# no unwinder for WebAssembly, so calls that may throw go through the page's
# module, which catches the throw (the invoke scheme of LLVM's
# WebAssemblyLowerEmscriptenEHSjLj pass; only the pass, no emscripten).
# Mutable globals let the page's module save and restore the stack pointer
# around those calls.
set(CMAKE_CXX_FLAGS_INIT "-mmutable-globals -fexceptions -mllvm -enable-emscripten-cxx-exceptions")
# No main: the page calls in (a WASI reactor).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mexec-model=reactor")

set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
