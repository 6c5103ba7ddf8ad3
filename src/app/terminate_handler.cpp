// What ends the program when an exception escapes, which its code never lets happen: the
// library's default handler would write the exception's name to a console the program does
// not have, and brings the C++ name demangler (about 50 KiB, a tenth of the program) into
// the executable with it. Defined here, the library's is never linked.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort(); // as the library's handler ends, after its message
}

} // namespace __gnu_cxx
