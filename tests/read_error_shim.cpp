// Loaded into a program with LD_PRELOAD, makes its reads of a file named
// numbers.txt fail with EIO, as on a failing disk: the Nth read and every one
// after it, N given by SUITE_FAILING_READ. Reads go through read()
// (libstdc++'s file streams) or fread() (libc++'s), so both are wrapped; the
// file is known by its fopen().

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::FILE* watched_file = nullptr;
int watched_fd = -1;
long reads_seen = 0;

// Counts one read of the watched file; true if it must fail.
bool fails_now()
{
    ++reads_seen;
    const char* const failing = std::getenv("SUITE_FAILING_READ");
    return failing != nullptr && reads_seen >= std::strtol(failing, nullptr, 10);
}

template <typename Function>
Function* next_definition(const char* name, Function* /*type*/)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

std::FILE* watch(std::FILE* file, const char* path)
{
    const char* const slash = std::strrchr(path, '/');
    if (file != nullptr && std::strcmp(slash == nullptr ? path : slash + 1, "numbers.txt") == 0) {
        watched_file = file;
        watched_fd = ::fileno(file);
        reads_seen = 0;
    }
    return file;
}

} // namespace

// The C library's own declarations name the parameters with reserved names.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

std::FILE* fopen(const char* path, const char* mode)
{
    auto* const real = next_definition("fopen", &fopen);
    return watch(real(path, mode), path);
}

std::FILE* fopen64(const char* path, const char* mode)
{
    auto* const real = next_definition("fopen64", &fopen64);
    return watch(real(path, mode), path);
}

ssize_t read(int fd, void* buffer, std::size_t size)
{
    auto* const real = next_definition("read", &read);
    if (fd >= 0 && fd == watched_fd && fails_now()) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size);
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, std::FILE* file)
{
    auto* const real = next_definition("fread", &fread);
    if (file != nullptr && file == watched_file && fails_now()) {
        file->_flags |= _IO_ERR_SEEN; // what std::ferror reports, in glibc's FILE
        errno = EIO;
        return 0;
    }
    return real(buffer, size, count, file);
}

} // extern "C"
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
