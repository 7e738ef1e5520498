#include <gtest/gtest.h>
#include <dlfcn.h>

// The kernel library is built beside the test and loads on its own.
TEST(GeomLibrary, LoadsFromTheBuildFolder)
{
    void* h = dlopen("libZoltGeom.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, h) << dlerror();
    dlclose(h);
}
