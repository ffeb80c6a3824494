// Linked into every test executable of a ThreadSanitizer build. Qt is not built
// with the sanitizer, so synchronisation inside its own worker threads (image
// scaling runs on Qt's thread pool) is invisible to it and reads as races.

extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }

extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so\n"
           "race:libQt6Gui.so\n";
}
