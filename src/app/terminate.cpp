// An exception that nothing catches ends the program at once, as the runtime's own handler
// would after printing the exception's type. The program has no console to print to, and
// that handler brings the runtime's C++ name demangler, over 40 KiB, into the program.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
