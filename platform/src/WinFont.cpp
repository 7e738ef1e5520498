// Device contexts of the screen and the installed fonts. The font list is a
// plain table that tests can replace.

#include <cwchar>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "WinText.h"
#include "platform_hooks.h"

// Hands out screen device contexts and lists a replaceable table of fonts through a callback, as
// GDI does. One shared Gdi object holds the table, the set of live contexts and the lock for both.
// GetDC adds a context, enumeration accepts only contexts in the set, and ReleaseDC removes them.
// Enumeration picks and copies matching fonts under the lock, then describes each one to the
// callback with the lock released. The ZoltTest functions swap or read the table and count the
// contexts still held.
struct HDC__
{
    int unused = 0;
};

namespace {

std::vector<ZoltTest::InstalledFont> DefaultFonts()
{
    return {
        {L"Arial", true, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
        {L"Times New Roman", true, ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN},
        {L"Courier New", true, ANSI_CHARSET, FIXED_PITCH | FF_MODERN},
        {L"Modern", false, ANSI_CHARSET, VARIABLE_PITCH | FF_MODERN},
    };
}

// The lock covers both the font table and the set of contexts; hold it for any access to either.
struct Gdi
{
    std::mutex lock;
    std::vector<ZoltTest::InstalledFont> fonts = DefaultFonts();
    std::set<HDC> dcs;
};

Gdi& GetGdi()
{
    // Never deleted, so calls made during static destruction still find it.
    static Gdi* gdi = new Gdi;
    return *gdi;
}

// The name folds to the folded name wanted (zwin::Fold(psz) == wanted, without building it).
bool FoldsTo(const wchar_t* psz, const std::wstring& wanted)
{
    // wanted must already be folded, as only psz is folded here. Both must also end together:
    // "Arial" does not match "arial narrow".
    size_t i = 0;
    for (; psz[i]; ++i)
        if (i >= wanted.size() || zwin::FoldChar(psz[i]) != wanted[i]) return false;
    return i == wanted.size();
}

void CopyFace(const std::wstring& face, WCHAR* out, size_t size)
{
    // size counts the terminator and must be at least 1, or size - 1 wraps. Longer names are cut.
    size_t n = face.size() < size - 1 ? face.size() : size - 1;
    face.copy(out, n);
    out[n] = 0;
}

const wchar_t* ScriptName(BYTE charSet)
{
    switch (charSet) {
        case ANSI_CHARSET:
            return L"Western";
        case RUSSIAN_CHARSET:
            return L"Cyrillic";
        case SYMBOL_CHARSET:
            return L"Symbol";
        default:
            return L"";
    }
}

void Describe(const ZoltTest::InstalledFont& font, ENUMLOGFONTEXW* elf, NEWTEXTMETRICEXW* ntm)
{
    *elf = ENUMLOGFONTEXW{};
    *ntm = NEWTEXTMETRICEXW{};
    LOGFONTW& lf = elf->elfLogFont;
    // Sizes are the same for every font; only name, character set, pitch, family and type vary.
    // The height of 16 is the ascent of 13 plus the descent of 3.
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = font.charSet;
    lf.lfPitchAndFamily = font.pitchAndFamily;
    CopyFace(font.face, lf.lfFaceName, LF_FACESIZE);
    CopyFace(font.face, elf->elfFullName, LF_FULLFACESIZE);
    CopyFace(L"Regular", elf->elfStyle, LF_FACESIZE);
    CopyFace(ScriptName(font.charSet), elf->elfScript, LF_FACESIZE);

    NEWTEXTMETRICW& tm = ntm->ntmTm;
    tm.tmHeight = 16;
    tm.tmAscent = 13;
    tm.tmDescent = 3;
    tm.tmAveCharWidth = 7;
    tm.tmMaxCharWidth = 16;
    tm.tmWeight = FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmCharSet = font.charSet;
    // The low pitch bit set means variable pitch in a text metric.
    BYTE pitch = BYTE(font.pitchAndFamily & 0x03) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH;
    // The high four bits carry the family. Arial, 0x22 in the table, becomes 0x25: swiss, variable
    // pitch, TrueType.
    tm.tmPitchAndFamily =
        BYTE((font.pitchAndFamily & 0xF0) | pitch | (font.trueType ? TMPF_TRUETYPE : TMPF_VECTOR));
    tm.ntmFlags = NTM_REGULAR;
    tm.ntmSizeEM = 2048;
    tm.ntmCellHeight = 2355;
    tm.ntmAvgWidth = 904;
}

}  // namespace

HDC WINAPI GetDC(HWND hWnd)
try {
    if (hWnd) return nullptr;  // no windows here
    Gdi& gdi = GetGdi();
    // Owned here until the insert has succeeded, so a throwing insert does not leak it.
    std::unique_ptr<HDC__> dc(new HDC__);
    std::lock_guard<std::mutex> guard(gdi.lock);
    gdi.dcs.insert(dc.get());
    return dc.release();
} catch (...) {
    return nullptr;
}

int WINAPI ReleaseDC(HWND, HDC hDC)
{
    Gdi& gdi = GetGdi();
    std::lock_guard<std::mutex> guard(gdi.lock);
    // Erasing first means a context released twice, or never handed out, answers 0 and is not
    // deleted.
    if (!hDC || !gdi.dcs.erase(hDC)) return 0;
    delete hDC;
    return 1;
}

int WINAPI EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD)
try {
    if (!lpLogfont || !lpProc) return 0;
    // The face name field need not be terminated: read at most its size.
    WCHAR face[LF_FACESIZE + 1] = {};
    for (size_t i = 0; i < LF_FACESIZE && lpLogfont->lfFaceName[i]; ++i) face[i] = lpLogfont->lfFaceName[i];
    const std::wstring wanted = zwin::Fold(face);
    // The fonts asked for, copied: the callback may call back in. A drawing's texts ask for one
    // face each, so the whole table is not copied for every text.
    std::vector<ZoltTest::InstalledFont> fonts;
    {
        Gdi& gdi = GetGdi();
        std::lock_guard<std::mutex> guard(gdi.lock);
        if (!gdi.dcs.count(hdc)) return 0;
        for (const auto& font : gdi.fonts) {
            // An empty face name matches every font, and DEFAULT_CHARSET below matches every
            // character set.
            if (!wanted.empty() && !FoldsTo(font.face.c_str(), wanted)) continue;
            if (lpLogfont->lfCharSet != DEFAULT_CHARSET && lpLogfont->lfCharSet != font.charSet) continue;
            fonts.push_back(font);
        }
    }
    // Stays 1 when no font matches, so 0 means a refused call, an exception or a callback that
    // stopped the listing.
    int result = 1;
    for (const auto& font : fonts) {
        ENUMLOGFONTEXW elf;
        NEWTEXTMETRICEXW ntm;
        Describe(font, &elf, &ntm);
        DWORD type = font.trueType ? TRUETYPE_FONTTYPE : 0;
        // These are the first members of the larger structures, so a callback may cast the
        // pointers back to reach the full name, style and script.
        result = lpProc(&elf.elfLogFont, &ntm.ntmTm, type, lParam);
        if (result == 0) break;
    }
    return result;
} catch (...) {
    return 0;
}

namespace ZoltTest {

void SetInstalledFonts(const std::vector<InstalledFont>& fonts)
{
    Gdi& gdi = GetGdi();
    std::lock_guard<std::mutex> guard(gdi.lock);
    // An enumeration already calling back works on its own copy and does not see the change.
    gdi.fonts = fonts;
}

void ResetInstalledFonts()
{
    // Takes no lock itself: SetInstalledFonts does, and the mutex is not recursive.
    SetInstalledFonts(DefaultFonts());
}

std::vector<InstalledFont> GetInstalledFonts()
{
    Gdi& gdi = GetGdi();
    std::lock_guard<std::mutex> guard(gdi.lock);
    // The copy is made before the guard lets go of the lock.
    return gdi.fonts;
}

size_t DeviceContextCount()
{
    Gdi& gdi = GetGdi();
    std::lock_guard<std::mutex> guard(gdi.lock);
    return gdi.dcs.size();
}

}  // namespace ZoltTest
