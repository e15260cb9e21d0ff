/*
 * Two test helpers that undo their work when destroyed. ScopedEnv sets or removes one environment
 * variable and later puts back its former value. TempFolder makes a uniquely named folder under
 * the temporary directory and deletes it with everything in it. Neither can be copied, so each
 * restore or removal happens only once.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace tallowin::platform {

// Sets (or with nullptr removes) one environment variable for the life of the object.
class ScopedEnv final {
public:
    // name_ keeps the caller's pointer rather than a copy, so the name's storage must outlive the
    // object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied now, because a later setenv may change the storage that getenv's
        // pointer refers to.
        if (const char* old = std::getenv(name)) {
            saved_ = old;
            had_ = true;
        }
        Set(name, value);
    }
    ~ScopedEnv() { Set(name_, had_ ? saved_.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        ::_putenv_s(name, value != nullptr ? value : "");  // empty removes it
#else
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
#endif
    }

    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder final {
public:
    TempFolder() {
#ifdef _WIN32
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tallowin-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowin-XXXXXX").string();
        // mkdtemp replaces the Xs in place and creates the folder; if it fails, path_ stays empty
        // and the destructor removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
#endif
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when the removal fails.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tallowin::platform
