#pragma once

#include <QLibrary>
#include <QString>

#include <mutex>

namespace db {

// A database client library opened on its first use rather than at program
// start, so that a start-up never maps and links libraries (and all they
// bring) that no connection of the run may need. Opened once, from any
// thread, and never unloaded: handles of the library may outlive any owner.
class ClientLibrary {
public:
    // name and major version as the run-time linker knows them ("pq", 5);
    // label names the library in messages ("PostgreSQL client").
    ClientLibrary(const char* name, int majorVersion, const char* label);

    // Opens the library and calls resolveAll(*this) once; false, with the
    // reason in *error, when the library or one of its functions is missing.
    // The answer of the first call is the answer of every later call.
    template <typename ResolveAll>
    bool load(ResolveAll resolveAll, QString* error) {
        std::call_once(mOnce, [&] {
            if (open())
                mLoaded = resolveAll(*this);
        });
        if (!mLoaded && error)
            *error = mError;
        return mLoaded;
    }

    // Resolves one function into slot; on failure records it as the error.
    template <typename Fn>
    bool resolve(const char* function, Fn& slot) {
        slot = reinterpret_cast<Fn>(mLibrary.resolve(function));
        if (!slot)
            mError = QStringLiteral("The %1 library has no function %2.")
                         .arg(QLatin1String(mLabel), QLatin1String(function));
        return slot != nullptr;
    }

private:
    bool open();

    QLibrary mLibrary;
    const char* mLabel;
    std::once_flag mOnce;
    bool mLoaded = false;
    QString mError;
};

}  // namespace db

// One member of a function table: a pointer typed like the function.
#define DORVEX_FUNCTION_SLOT(function) decltype(&::function) function = nullptr;

// Defines the loader and accessor of a function table declared with an
// X-macro list of function names:
//   DORVEX_CLIENT_LIBRARY(Libpq, LoadLibpq, pq, DORVEX_LIBPQ_FUNCTIONS, "pq", 5, "...")
#define DORVEX_CLIENT_LIBRARY(Table, loadFunction, accessor, FUNCTIONS, name, major, label) \
    namespace {                                                                             \
    Table gTable;                                                                           \
    }                                                                                       \
    bool loadFunction(QString* error) {                                                     \
        static ClientLibrary library(name, major, label);                                   \
        return library.load(                                                                \
            [](ClientLibrary& lib) {                                                        \
                Table api;                                                                  \
                bool all = true;                                                            \
                FUNCTIONS(DORVEX_CLIENT_LIBRARY_RESOLVE)                                    \
                if (all)                                                                    \
                    gTable = api;                                                           \
                return all;                                                                 \
            },                                                                              \
            error);                                                                         \
    }                                                                                       \
    const Table& accessor() {                                                               \
        return gTable;                                                                      \
    }

#define DORVEX_CLIENT_LIBRARY_RESOLVE(function) all = all && lib.resolve(#function, api.function);
