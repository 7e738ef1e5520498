#pragma once

// Host services: the application services (working database, file search),
// the document lock, regeneration requests and the host's buffer helpers.
// Their scriptable sides are in host/hooks.h.

#include "host/db.h"

class PLATFORM_API AcDbHostApplicationServices : public AcRxObject
{
public:
    enum FindFileHint
    {
        kDefault = 0,
        kFontFile = 1,
        kCompiledShapeFile = 2,
        kTrueTypeFontFile = 3,
        kEmbeddedImageFile = 4,
        kXRefDrawing = 5,
        kPatternFile = 6,
    };
    AcDbHostApplicationServices();
    ~AcDbHostApplicationServices() override;

    // Null until a database is set; a database being deleted stops being the working one.
    AcDbDatabase* workingDatabase() const;
    void setWorkingDatabase(AcDbDatabase* pDb);
    // The path the file map holds for the name (HostHooks::setFindFile):
    // eFileNotFound when there is none, eBufferTooSmall when it does not fit
    // (with the terminating null) in nBufferLength characters.
    virtual Acad::ErrorStatus findFile(ACHAR* pcFullPathOut, int nBufferLength, const ACHAR* pcFilename,
                                       AcDbDatabase* pDb = nullptr, FindFileHint hint = kDefault);

private:
    AcDbDatabase* mpWorkingDb;
};

PLATFORM_API AcDbHostApplicationServices* acdbHostApplicationServices();

// The document lock. A refused lock (HostHooks::setDocLockRefused) answers
// eLockViolation; a granted one is released by the destructor.
class PLATFORM_API AcAxDocLock
{
public:
    enum DocLockType
    {
        kNormal = 0,
        kCurDocSwitch = 1
    };
    AcAxDocLock();
    explicit AcAxDocLock(const AcDbObjectId& objectId, DocLockType type = kNormal);
    explicit AcAxDocLock(AcDbDatabase* pDatabase, DocLockType type = kNormal);
    ~AcAxDocLock();
    Acad::ErrorStatus lockStatus() const { return mStatus; }

private:
    AcAxDocLock(const AcAxDocLock&) = delete;
    AcAxDocLock& operator=(const AcAxDocLock&) = delete;
    void take();
    Acad::ErrorStatus mStatus;
};

// Records the ids for regeneration (HostHooks::regenQueue).
PLATFORM_API Acad::ErrorStatus acdbQueueForRegen(const AcDbObjectId* pIdArray, int numIds);

// Frees a string the host handed out (allocated with array new) and clears the pointer.
PLATFORM_API void acutDelBuffer(ACHAR*& pBuffer);
// A copy of the string for the caller, freed with acutDelBuffer.
PLATFORM_API ACHAR* acutNewString(const ACHAR* pInput);

// Formats into a buffer of nBufLen characters, cut to fit; answers the number
// of characters written, -1 for no buffer. "%s" takes a wide string; "%q"
// takes an int units mode (0, the drawing's decimal units) and a double and
// writes the number in decimal with at most 15 significant digits.
PLATFORM_API int acutSPrintf(ACHAR* pBuffer, size_t nBufLen, const ACHAR* pFormat, ...);
template <size_t N, class... Args>
inline int acutSPrintf(ACHAR (&buffer)[N], const ACHAR* pFormat, Args... args)
{
    return acutSPrintf(&buffer[0], N, pFormat, args...);
}
