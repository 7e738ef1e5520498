// Status codes as text.
#include <cwctype>

#include "host/acestext.h"

// Turns a status code into text in two forms. acadErrorStatusText() gives the enumerator's own
// spelling as a literal, which the caller must not free, and statusWords() builds a readable
// phrase with the number from that spelling. A code has to be listed in the switch to get a name
// of its own.
const ACHAR* acadErrorStatusText(Acad::ErrorStatus es)
{
    switch (es) {
// The name is turned into a wide literal, so ZHOST_STATUS(eOk) returns L"eOk" and the text cannot
// differ from the enumerator.
#define ZHOST_STATUS(name) \
    case Acad::name:       \
        return L## #name;
        ZHOST_STATUS(eOk)
        ZHOST_STATUS(eNotImplementedYet)
        ZHOST_STATUS(eNotApplicable)
        ZHOST_STATUS(eInvalidInput)
        ZHOST_STATUS(eOutOfMemory)
        ZHOST_STATUS(eNullObjectPointer)
        ZHOST_STATUS(eInvalidIndex)
        ZHOST_STATUS(eKeyNotFound)
        ZHOST_STATUS(eInvalidContext)
        ZHOST_STATUS(eDuplicateKey)
        ZHOST_STATUS(eNullObjectId)
        ZHOST_STATUS(eLockViolation)
        ZHOST_STATUS(eFileNotFound)
        ZHOST_STATUS(eBufferTooSmall)
        ZHOST_STATUS(eWrongObjectType)
        ZHOST_STATUS(eNotOpenForRead)
        ZHOST_STATUS(eNotOpenForWrite)
        ZHOST_STATUS(eWasOpenForWrite)
        ZHOST_STATUS(eWasOpenForRead)
        ZHOST_STATUS(eWasErased)
        ZHOST_STATUS(eUnknownHandle)
        ZHOST_STATUS(eNotInDatabase)
        ZHOST_STATUS(eAlreadyInDb)
        ZHOST_STATUS(eEndOfObject)
        ZHOST_STATUS(eEndOfFile)
        ZHOST_STATUS(eWrongDataType)
        ZHOST_STATUS(eNotThatKindOfClass)
        ZHOST_STATUS(eFilerError)
        ZHOST_STATUS(eGeneralModelingFailure)
        ZHOST_STATUS(eInvalidOffset)
        ZHOST_STATUS(eDwgObjectImproperlyRead)
        ZHOST_STATUS(eNoGeometry)
#undef ZHOST_STATUS
    }
    return L"eUnknownStatus";
}

std::wstring zhost::statusWords(Acad::ErrorStatus es)
{
    // "eDwgObjectImproperlyRead": the leading e dropped, a space before each capital after it.
    const std::wstring name = acadErrorStatusText(es);
    std::wstring words;
    for (size_t i = 1; i < name.size(); ++i) {
        const wchar_t c = name[i];
        // The test on i keeps the first word from getting a space before it: "eFileNotFound"
        // becomes "file not found".
        if (std::iswupper(c) && i > 1) words += L' ';
        words += wchar_t(std::towlower(c));
    }
    // The number still tells apart the codes that share the text for an unknown status.
    return words + L" (status " + std::to_wstring(int(es)) + L")";
}
