#include "platform/media/MpvLibrary.h"

#include "platform/media/VideoPlayer.h"

#include <dlfcn.h>

namespace {

// The library's name with the major version of the API the player is built
// against, so a later incompatible libmpv is never picked up.
constexpr const char *kLibraryName = "libmpv.so.2";

} // namespace

const MpvLibrary &Mpv()
{
    static const MpvLibrary library = [] {
        void *handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            throw EVideoPlayerError(QStringLiteral("The video player cannot be created: %1.")
                                        .arg(QString::fromLocal8Bit(::dlerror())));
        }
        MpvLibrary loaded;
#define PENWICK_MPV_RESOLVE(name)                                                                  \
    loaded.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                     \
    if (!loaded.name) {                                                                            \
        throw EVideoPlayerError(                                                                   \
            QStringLiteral("The video player cannot be created: %1 lacks %2.")                     \
                .arg(QString::fromLatin1(kLibraryName), QStringLiteral(#name)));                   \
    }
        PENWICK_MPV_FUNCTIONS(PENWICK_MPV_RESOLVE)
#undef PENWICK_MPV_RESOLVE
        // The handle stays open for the rest of the program: mpv's threads
        // may still be winding down while the last player goes.
        return loaded;
    }();
    return library;
}
