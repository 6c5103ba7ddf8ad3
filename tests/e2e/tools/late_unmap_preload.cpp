// Preloaded into the program under Wine: the X server carries out each hide of a window
// (XUnmapWindow) some milliseconds late, from another thread, as a busy server may when the
// hide and a screen copy come on two connections. A later show or end of a window waits for
// the hide before it, so the order of a window's own requests stays.
//
// Built for the machine, not for Windows: g++ -shared -fPIC; LATE_UNMAP_MS sets the delay.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using Display = void;
using Window = unsigned long;
using WindowCall = int (*)(Display*, Window);
using DisplayCall = int (*)(Display*);
using LockCall = void (*)(Display*);

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
pthread_t Later;
bool Pending = false;
Display* LateDisplay = nullptr;
Window LateWindow = 0;

void* UnmapLater(void*) {
    const char* ms = std::getenv("LATE_UNMAP_MS");
    usleep(static_cast<useconds_t>((ms ? std::atoi(ms) : 20) * 1000));
    static const auto lock = reinterpret_cast<LockCall>(dlsym(RTLD_DEFAULT, "XLockDisplay"));
    static const auto unlock = reinterpret_cast<LockCall>(dlsym(RTLD_DEFAULT, "XUnlockDisplay"));
    static const auto flush = reinterpret_cast<DisplayCall>(dlsym(RTLD_DEFAULT, "XFlush"));
    static const auto unmap = Real<WindowCall>("XUnmapWindow");
    lock(LateDisplay);
    unmap(LateDisplay, LateWindow);
    flush(LateDisplay);
    unlock(LateDisplay);
    return nullptr;
}

// The hide still on its way is carried out first. Called with Lock held.
void FinishPending() {
    if (Pending) {
        pthread_join(Later, nullptr);
        Pending = false;
    }
}

int AfterPending(const char* name, Display* d, Window w) {
    pthread_mutex_lock(&Lock);
    FinishPending();
    pthread_mutex_unlock(&Lock);
    return Real<WindowCall>(name)(d, w);
}

} // namespace

extern "C" int XUnmapWindow(Display* d, Window w) {
    pthread_mutex_lock(&Lock);
    FinishPending();
    LateDisplay = d;
    LateWindow = w;
    Pending = pthread_create(&Later, nullptr, UnmapLater, nullptr) == 0;
    pthread_mutex_unlock(&Lock);
    return Pending ? 1 : Real<WindowCall>("XUnmapWindow")(d, w);
}

extern "C" int XMapWindow(Display* d, Window w) {
    return AfterPending("XMapWindow", d, w);
}

extern "C" int XDestroyWindow(Display* d, Window w) {
    return AfterPending("XDestroyWindow", d, w);
}
