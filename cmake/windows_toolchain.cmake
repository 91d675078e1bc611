# 32-bit Windows with the platform's own C++ ABI, and without its SDK or any runtime library.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_MSVC_RUNTIME_LIBRARY "")
set(CMAKE_RC_COMPILER llvm-rc-19)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/windows_link_rules.cmake)

# The baseline needs an x87 unit and nothing more. A build that has SSE asks for it.
foreach(language C CXX)
  set(CMAKE_${language}_COMPILER_TARGET i686-pc-windows-msvc)
  set(CMAKE_${language}_FLAGS_INIT "-march=i586 -mtune=generic -mlong-double-80")
endforeach()
