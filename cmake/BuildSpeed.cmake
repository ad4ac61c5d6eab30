# Build speed from scratch, which is what CI pays for on every run.
#
# Unity batches: each library and test program is compiled as a few larger files that include
# several sources each, so the standard library, JSON, GoogleTest and the engine's headers are
# parsed once a batch instead of once a source. -DZARVOK_UNITY_BUILD=OFF compiles source by
# source (quicker after a one-file change).
option(ZARVOK_UNITY_BUILD "Compile sources in unity batches (a quicker build from scratch)" ON)
set(ZARVOK_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# Helpers in a source's anonymous namespace share a batch with the other sources of its folder,
# so they need names of their own there (the compiler names any clash).
if(ZARVOK_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZARVOK_UNITY_BATCH})
  # GCC takes an included source for a header and warns of every test fixture in an anonymous
  # namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# LLVM's linker where there is one: every test program links most of the game, and the default
# linker spends seconds on each of them.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZARVOK_HAS_LLD)
if(ZARVOK_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
