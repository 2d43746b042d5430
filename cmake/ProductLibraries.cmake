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
# members are all linked. Programs find the libraries in the build folder
# through its absolute path, also when a test copies a program elsewhere.
include_guard(GLOBAL)

function(add_library name)
  if(TV_SHARED_PRODUCT AND TV_PRODUCT_LIBRARIES_NOW AND ARGC GREATER 1 AND "${ARGV1}" STREQUAL "STATIC")
    set(rest ${ARGN})
    list(POP_FRONT rest)
    _add_library(${name} SHARED ${rest})
    set_property(GLOBAL APPEND PROPERTY TV_PRODUCT_SHARED_LIBRARIES ${name})
  else()
    _add_library(${name} ${ARGN})
  endif()
endfunction()

# Only the product's code is compiled position-independent: the test
# programs' precompiled header must match their own -fPIE. The libraries go
# to one folder, so that a program's run path has one entry to search.
#
# TV_PRODUCT_COMPILE_OPTIONS, when set, apply to the product's folders only
# (added after the folder's own build type flags, so they win).
macro(tv_product_libraries_begin)
  set(TV_PRODUCT_LIBRARIES_NOW ON)
  get_directory_property(tv_compile_options_outside_product COMPILE_OPTIONS)
  add_compile_options(${TV_PRODUCT_COMPILE_OPTIONS})
  if(TV_SHARED_PRODUCT)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  endif()
endmacro()

macro(tv_product_libraries_end)
  unset(TV_PRODUCT_LIBRARIES_NOW)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tv_compile_options_outside_product}")
  unset(tv_compile_options_outside_product)
  unset(CMAKE_POSITION_INDEPENDENT_CODE)
  unset(CMAKE_LIBRARY_OUTPUT_DIRECTORY)
endmacro()

# A static library's private links reach the programs that link it; a
# shared one's do not, and tests call into the libraries that a library they
# link uses. Once every folder has said what it links, each shared library
# passes its links on, for linking only, as its archive did.
function(tv_product_libraries_pass_links_on)
  get_property(libraries GLOBAL PROPERTY TV_PRODUCT_SHARED_LIBRARIES)
  foreach(library ${libraries})
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link ${links})
      if(NOT link MATCHES "^\\$<")
        set_property(TARGET ${library} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:${link}>")
      endif()
    endforeach()
  endforeach()
endfunction()

if(TV_SHARED_PRODUCT)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tv_product_libraries_pass_links_on)
endif()
