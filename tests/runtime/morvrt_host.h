#pragma once
// The runtime library as a host sees it: libmorvmm.so and libmorvrt.so opened with dlopen
// and every export looked up by name, nothing of the engine linked. Plus the wire-type
// helpers a C host writes for itself.

#include "morvrt.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace morvrt_test {

struct library {
#define MORVRT_EXPORT(name) decltype(&::name) name = nullptr;
#include "morvrt_exports.inc"
#undef MORVRT_EXPORT
    decltype(&::morvmm_allocate) mm_allocate = nullptr;
    decltype(&::morvmm_copy) mm_copy = nullptr;
    decltype(&::morvmm_resize) mm_resize = nullptr;
    decltype(&::morvmm_release) mm_release = nullptr;
    decltype(&::morvmm_add_ref) mm_add_ref = nullptr;
    void* rt = nullptr;
    void* mm = nullptr;
};

template <class T> void look_up(void* handle, const char* name, T& slot) {
    slot = reinterpret_cast<T>(dlsym(handle, name));
    if (!slot)
        throw std::runtime_error(std::string("missing export ") + name);
}

// Opens both libraries once per process (the runtime library stays loaded).
inline library& lib() {
    static library l = [] {
        library made;
        made.mm = dlopen(MORVMM_PATH, RTLD_NOW | RTLD_GLOBAL);
        if (!made.mm)
            throw std::runtime_error(dlerror());
        made.rt = dlopen(MORVRT_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!made.rt)
            throw std::runtime_error(dlerror());
#define MORVRT_EXPORT(name) look_up(made.rt, #name, made.name);
#include "morvrt_exports.inc"
#undef MORVRT_EXPORT
        look_up(made.mm, "morvmm_allocate", made.mm_allocate);
        look_up(made.mm, "morvmm_copy", made.mm_copy);
        look_up(made.mm, "morvmm_resize", made.mm_resize);
        look_up(made.mm, "morvmm_release", made.mm_release);
        look_up(made.mm, "morvmm_add_ref", made.mm_add_ref);
        return made;
    }();
    return l;
}

// A short string of the host.
struct short_string {
    unsigned char bytes[256] = {};
    short_string() = default;
    short_string(const std::string& text) { // NOLINT: read as a literal
        const std::size_t n = text.size() > 255 ? 255 : text.size();
        bytes[0] = static_cast<unsigned char>(n);
        std::memcpy(bytes + 1, text.data(), n);
    }
    std::string text() const {
        return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    }
    const unsigned char* p() const { return bytes; }
    unsigned char* p() { return bytes; }
};

// A long string of the host, released when it goes.
struct long_string {
    char* s = nullptr;
    long_string() = default;
    explicit long_string(const std::string& text)
        : s(lib().mm_copy(text.data(), static_cast<int>(text.size()))) {}
    ~long_string() { lib().mm_release(s); }
    long_string(const long_string&) = delete;
    long_string& operator=(const long_string&) = delete;
    std::string text() const { return s ? std::string(s, MORVMM_LENGTH(s)) : std::string(); }
};

// The Windows-1252 bytes of a UTF-8 text of Latin-1 characters (the library's texts).
inline std::string cp1252(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x1F) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

inline std::string last_error(int job) {
    short_string out;
    lib().MRV_get_last_error(job, out.p());
    return out.text();
}

} // namespace morvrt_test
