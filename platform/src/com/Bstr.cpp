// Automation strings: the character count in front, a terminator after.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ComInternal.h"

namespace {

struct alignas(std::max_align_t) BstrHeader
{
    UINT cch;
};

// Keeps the byte size of a string well inside what a 32-bit length can say.
const UINT kMaxChars = 0x0FFFFFFFu;

BstrHeader* headerOf(BSTR bstr)
{
    return reinterpret_cast<BstrHeader*>(bstr) - 1;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* psz, UINT cch)
{
    if (cch > kMaxChars || !zcom::allocationAllowed()) return nullptr;
    void* p = std::malloc(sizeof(BstrHeader) + (size_t(cch) + 1) * sizeof(OLECHAR));
    if (!p) return nullptr;
    BstrHeader* h = static_cast<BstrHeader*>(p);
    h->cch = cch;
    BSTR s = reinterpret_cast<BSTR>(h + 1);
    if (psz)
        std::wmemcpy(s, psz, cch);
    else
        std::wmemset(s, 0, cch);
    s[cch] = 0;
    ++zcom::g_liveBstr;
    return s;
}

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz) return nullptr;
    size_t n = std::wcslen(psz);
    if (n > kMaxChars) return nullptr;
    return SysAllocStringLen(psz, (UINT)n);
}

void SysFreeString(BSTR bstrString)
{
    if (!bstrString) return;
    --zcom::g_liveBstr;
    std::free(headerOf(bstrString));
}

UINT SysStringLen(BSTR bstr)
{
    return bstr ? headerOf(bstr)->cch : 0;
}
