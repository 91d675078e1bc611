# The ten builds. Nothing else tells them apart. The words are those of kernel/build_settings.h.
#
#           set     target    DenormalModePolicy         offsets arithmetic shaper sums
quarvel_add(current generic   Untouched                  true    Sse2       InTapOrder)
quarvel_add(current athlon    Untouched                  true    Sse2       Paired)
quarvel_add(current athlon4   ScopedFlushToZero          true    Sse2       Paired)
quarvel_add(current pentium4  ScopedFlushToZeroProbedDaz true    Sse2       Paired)
quarvel_add(current multicore FlushAndDazLeftOn          false   Sse2       Paired)
quarvel_add(legacy  generic   Untouched                  true    X87        InTapOrder)
quarvel_add(legacy  athlon    Untouched                  true    X87        InTapOrder)
quarvel_add(legacy  athlon4   ScopedFlushToZero          true    SseAndX87  InTapOrder)
quarvel_add(legacy  pentium4  ScopedFlushToZeroProbedDaz true    Sse2       InTapOrder)
quarvel_add(legacy  multicore ScopedFlushAndDazBits      false   Sse2       Paired)
