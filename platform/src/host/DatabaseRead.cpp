// Reading a drawing file into a database by its name, as outside callers of the host's database
// engine do.
#include <cwchar>
#include <string>

#include "../TextCodec.h"
#include "host/dbfile.h"

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, OpenMode, bool, const wchar_t*)
{
    if (!fileName) return Acad::eInvalidInput;
    const std::string path = zplatform::Utf8FromWide(fileName, std::wcslen(fileName));
    return ZHostDrawing::read(this, path.c_str());
}
