# The product's libraries as shared libraries.
#
# Every test program links most of the product: with static archives each of
# them is a link of the whole product (and, under the sanitizers, of its debug
# information), most of a clean build's link time. Shared, the product is
# linked once and each test program links only its own files.
#
# The layers' folders declare their libraries STATIC; between
# tv_product_libraries_begin() and tv_product_libraries_end() such a library
# is built SHARED when TV_SHARED_PRODUCT is on. Whole libraries are loaded, so
# every class that registers itself at start is there, as when the archives'
# members are all linked. Programs find the libraries beside them in the build
# tree through an $ORIGIN-relative run path, so a build folder works wherever
# it is cloned or moved.
include_guard(GLOBAL)

function(add_library name)
  if(TV_SHARED_PRODUCT AND TV_PRODUCT_LIBRARIES_NOW AND ARGC GREATER 1 AND "${ARGV1}" STREQUAL "STATIC")
    set(rest ${ARGN})
    list(POP_FRONT rest)
    _add_library(${name} SHARED ${rest})
  else()
    _add_library(${name} ${ARGN})
  endif()
endfunction()

# Only the product's code is compiled position-independent: the test
# programs' precompiled header must match their own -fPIE.
macro(tv_product_libraries_begin)
  set(TV_PRODUCT_LIBRARIES_NOW ON)
  if(TV_SHARED_PRODUCT)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
endmacro()

macro(tv_product_libraries_end)
  unset(TV_PRODUCT_LIBRARIES_NOW)
  unset(CMAKE_POSITION_INDEPENDENT_CODE)
endmacro()

if(TV_SHARED_PRODUCT)
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
endif()
