// A shared library that loads but is no language library.
extern "C" __attribute__((visibility("default"))) int KestradForeignLibraryValue() {
    return 42;
}
