// Loads the native builds as a host would.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "kernel/quarvel.h"

// `build` is, for instance, "current/quarvel_athlon".
inline QuarvelProcessor NativeProcessor(const std::string& build, const char* name) {
  void* library = dlopen((NATIVE_DIR "/" + build + ".so").c_str(), RTLD_NOW);
  void* symbol = library != nullptr ? dlsym(library, name) : nullptr;
  if (symbol == nullptr) throw std::runtime_error(dlerror());
  return reinterpret_cast<QuarvelProcessor>(symbol);
}
