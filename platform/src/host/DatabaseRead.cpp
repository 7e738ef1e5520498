// Reading a drawing file into a database by its name, as outside callers of the host's database
// engine do.
#include <cwchar>
#include <exception>
#include <string>

#include "../TextCodec.h"
#include "host/dbfile.h"

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, OpenMode, bool, const wchar_t*)
{
    if (!fileName) return Acad::eInvalidInput;
    // The name's own copy is the one allocation before the read guards its own.
    try {
        const std::string path = zplatform::Utf8FromWide(fileName, std::wcslen(fileName));
        return ZHostDrawing::read(this, path.c_str());
    } catch (const std::exception&) {
        return Acad::eOutOfMemory;
    }
}
