#pragma once

// Status codes of the CAD host stand-in. The numbers are the host's; the
// system relies on 0, 2, 8, 16, 22, 24, 157, 301 and 506 and may keep them in
// stored data or compare them, so they never change.

namespace Acad {
enum ErrorStatus
{
    eOk = 0,
    eNotImplementedYet = 1,
    eNotApplicable = 2,  // an operation that could not be carried out (a failed write)
    eInvalidInput = 3,
    eOutOfMemory = 5,
    eNullObjectPointer = 8,  // no object (a filer wrapper without a filer)
    eInvalidIndex = 16,
    eKeyNotFound = 22,
    eInvalidContext = 24,  // nothing to act on (a grip move without grips)
    eDuplicateKey = 32,
    eNullObjectId = 40,
    eLockViolation = 44,
    eFileNotFound = 70,
    eBufferTooSmall = 71,
    eWrongObjectType = 78,
    eNotOpenForRead = 80,
    eNotOpenForWrite = 81,
    eWasOpenForWrite = 82,
    eWasOpenForRead = 83,
    eWasErased = 84,
    eUnknownHandle = 86,
    eNotInDatabase = 87,
    eAlreadyInDb = 88,
    eEndOfObject = 90,  // read past the end of an object's data
    eEndOfFile = 91,
    eWrongDataType = 92,  // a filer read of another type than was written
    eNotThatKindOfClass = 94,
    eFilerError = 100,              // a failure injected into a stand-in filer
    eGeneralModelingFailure = 129,  // a solid the modeller could not make
    eInvalidOffset = 157,           // a grip move by a zero offset
    eDwgObjectImproperlyRead = 301,
    eNoGeometry = 506,  // an entity without its geometry
};
}  // namespace Acad
