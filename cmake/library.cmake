# How one row of builds.cmake becomes a library.

# All of the kernel's arithmetic is in this unit. Every operation stays as written, under the
# caller's rounding mode: none is fused, reordered, folded or speculated.
set_source_files_properties(kernel/block_loop.cpp PROPERTIES COMPILE_OPTIONS -ffp-model=strict)

set(QUARVEL_FREESTANDING -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti)

set(QUARVEL_INSTRUCTIONS_X87)
set(QUARVEL_INSTRUCTIONS_SseAndX87 -msse)
set(QUARVEL_INSTRUCTIONS_Sse2 -msse2)

function(quarvel_add set target policy offsets arithmetic shaper_sums)
  set(name ${set}_${target})

  # The units' load-time probes run in this order.
  add_library(${name} SHARED kernel/quarvel_m.cpp kernel/block_loop.cpp kernel/quarvel_s.cpp)
  if(set STREQUAL current)
    target_sources(${name} PRIVATE
      fixed_string/core.cpp fixed_string/append.cpp fixed_string/search.cpp)
  endif()

  target_compile_definitions(${name} PRIVATE
    QUARVEL_SET=${set} QUARVEL_POLICY=${policy} QUARVEL_OFFSETS=${offsets}
    QUARVEL_ARITHMETIC=${arithmetic} QUARVEL_SHAPER_SUMS=${shaper_sums})
  target_compile_options(${name} PRIVATE
    ${QUARVEL_FREESTANDING} ${QUARVEL_INSTRUCTIONS_${arithmetic}})
  target_link_libraries(${name} PRIVATE platform)
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME quarvel_${target}
    PREFIX ""
    DEFINE_SYMBOL QUARVEL_BUILDING
    CXX_VISIBILITY_PRESET hidden
    RUNTIME_OUTPUT_DIRECTORY ${set}
    LIBRARY_OUTPUT_DIRECTORY ${set}
    ARCHIVE_OUTPUT_DIRECTORY ${set})

  set_property(GLOBAL APPEND PROPERTY QUARVEL_LIBRARIES ${name})
  install(TARGETS ${name}
    RUNTIME DESTINATION bin/${set} LIBRARY DESTINATION lib/${set} ARCHIVE DESTINATION lib/${set})
endfunction()
