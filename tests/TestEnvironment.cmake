# The one place that sets the tests' environment. ctest reads this file and
# sets these in its own process, so every test it starts inherits them, and
# so does every game executable a test starts.
#
# No window and no sound device; local time is UTC unless a test asks for a
# zone itself; a sanitizer report ends the test with a failure.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{TZ} UTC)
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
