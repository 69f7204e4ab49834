# Compiler flags shared by every target.
#
# The simulation's results must not depend on the optimiser: floating point stays in SSE registers
# with IEEE single and double precision, no fused multiply-adds and no fast-math reordering.
add_compile_options(-Wall -Wextra -msse2 -mfpmath=sse -ffp-contract=off -fno-fast-math)

if(QUARZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUARZEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each area under src/ is one static library built from every source file in its folder.
function(quarzel_add_area target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
