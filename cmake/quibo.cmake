# quibo_library(NAME DEPS...): a static library of every .cpp in the calling folder.
# Headers are included from the repository root ("platform/core/text.h").
function(quibo_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# quibo_test(NAME DEPS...): one GoogleTest binary of every .cpp in the calling folder,
# registered with CTest. Tests run with the fontconfig file of the tests, so that font
# metrics do not depend on what the machine has installed.
function(quibo_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUIBO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    QUIBO_TEST_OUT="${CMAKE_BINARY_DIR}/test-output")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/fonts.conf;QUIBO_TEST=1"
    TIMEOUT ${QUIBO_TEST_TIMEOUT})
endfunction()
