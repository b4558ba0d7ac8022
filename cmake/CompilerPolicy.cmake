# One place for compiler policy; every target links this.
add_library(quirlon_policy INTERFACE)
target_compile_features(quirlon_policy INTERFACE cxx_std_20)
target_compile_options(quirlon_policy INTERFACE -Wall -Wextra -pedantic)
target_compile_definitions(quirlon_policy INTERFACE
  QT_NO_CAST_FROM_ASCII QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)

option(QUIRLON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUIRLON_SANITIZE)
  target_compile_options(quirlon_policy INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quirlon_policy INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a build with AddressSanitizer: a build of its
# own (scripts/test-tsan.sh).
option(QUIRLON_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(QUIRLON_SANITIZE_THREAD)
  if(QUIRLON_SANITIZE)
    message(FATAL_ERROR "QUIRLON_SANITIZE_THREAD and QUIRLON_SANITIZE exclude each other")
  endif()
  target_compile_options(quirlon_policy INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(quirlon_policy INTERFACE -fsanitize=thread)
endif()
