# The device's C library gives the rand() sequence of glibc and uClibc: rand_sequence is built
# over the device's musl, and the test runs it under qemu-user beside the same source built
# over the host's glibc.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
  set(rand_qemu qemu-mipsel)
else()
  set(rand_qemu qemu-arm)
endif()
add_executable(rand_sequence ${PROJECT_SOURCE_DIR}/tests/device/rand/rand_sequence.cpp)
add_test(NAME device.rand_is_glibcs
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/device/rand/rand_test.py ${rand_qemu}
                 $<TARGET_FILE:rand_sequence>
                 ${PROJECT_SOURCE_DIR}/tests/device/rand/rand_sequence.cpp)
