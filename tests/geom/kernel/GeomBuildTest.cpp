#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

namespace {

std::string realPath(const char* pPath)
{
    char buf[PATH_MAX];
    return pPath && realpath(pPath, buf) ? std::string(buf) : std::string();
}

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

}  // namespace

// The kernel the tests run is the shared library built beside them (not a static copy, not one
// found elsewhere on the search path), and an exported function is found in it by name.
TEST(GeomLibrary, IsTheSharedLibraryBesideTheTests)
{
    void* h = dlopen("libZoltGeom.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, h) << dlerror();
    link_map* pMap = nullptr;
    ASSERT_EQ(0, dlinfo(h, RTLD_DI_LINKMAP, &pMap)) << dlerror();
    const std::string lib = realPath(pMap->l_name);
    EXPECT_EQ(folderOf(realPath("/proc/self/exe")) + "/libZoltGeom.so", lib);

    void* pFunc = dlsym(h, "_ZN11CGeomFunc3d16sol_sqr_equationEdddRdS0_");
    ASSERT_NE(nullptr, pFunc) << dlerror();
    Dl_info info{};
    ASSERT_NE(0, dladdr(pFunc, &info));
    EXPECT_EQ(lib, realPath(info.dli_fname));
    dlclose(h);
}
