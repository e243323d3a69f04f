// What the runtime does with an error that the program never handles: it ends the
// program, as an exception that nothing catches would.
//
// The C++ runtime's own handler first prints the exception's name, demangled, on a
// console that a windowed program does not have, and brings a demangler and a printf
// of its own to do so; its helpers that throw the library's errors bring the error
// classes with strings of an older layout. Together they were a third of the
// program. The program catches no exception, so ending at once changes nothing a
// user can see.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx

namespace std {

[[noreturn]] void __throw_bad_alloc() { std::abort(); }
[[noreturn]] void __throw_bad_array_new_length() { std::abort(); }
[[noreturn]] void __throw_bad_function_call() { std::abort(); }
[[noreturn]] void __throw_length_error(const char*) { std::abort(); }
[[noreturn]] void __throw_logic_error(const char*) { std::abort(); }
[[noreturn]] void __throw_out_of_range(const char*) { std::abort(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
[[noreturn]] void __throw_invalid_argument(const char*) { std::abort(); }

}  // namespace std
