#pragma once

// CVrexWork: the drawing's place in a job (names of the job, drawing, zone, floor, system and
// specification, piece and take-off numbers, drawing flag, id and version), kept under "WORK" in
// the document dictionary. Only the outside application reads it.

#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "afx.h"
#include "host/db.h"

class ZOLTENTITY_API CVrexWork : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexWork)
public:
    CVrexWork();
    CVrexWork(CVrexWork& other);
    CVrexWork& operator=(CVrexWork& other);
    ~CVrexWork() override;

    // Marker, version 5 written (0 to 5 read); the drawing version written is the current one.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // The drawing's work record open in the mode (created when missing and the mode is write);
    // the caller closes it. A null database means the working database.
    static CVrexWork* openWork(AcDb::OpenMode nMode, AcDbDatabase* pDb);

    void SetJobName(const wchar_t* szName);
    void SetDrawingName(const wchar_t* szName);
    void SetZoneName(const wchar_t* szName);
    void SetFloorName(const wchar_t* szName);
    void SetSystemName(const wchar_t* szName);
    void SetSpecName(const wchar_t* szName);
    void SetPieceNum(int nNumber);
    void SetTakeoffNum(int nNumber);
    void SetDrawing(int nDrawing);
    void SetDrawingId(unsigned long dwId);
    // Changes the value in memory only: every save writes the current version.
    void SetDrawingVersion(unsigned long dwVersion);

    CString GetJobName() const;
    CString GetDrawingName() const;
    CString GetZoneName() const;
    CString GetFloorName() const;
    CString GetSystemName() const;
    CString GetSpecName() const;
    int GetPieceNum() const;
    int GetTakeoffNum() const;
    int GetDrawing() const;
    unsigned long GetDrawingId() const;
    unsigned long GetDrawingVersion() const;

    // The version of the outside application, stamped on every saved record.
    static DWORD g_dwCurrentVersion;

protected:
    static AcDbDictionary* openDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb);

private:
    CString m_strJob;
    CString m_strDrawing;
    CString m_strZone;
    CString m_strFloor;
    CString m_strSystem;
    CString m_strSpec;
    int m_nPiece;
    int m_nTakeoff;
    int m_nDrawing;
    DWORD m_dwDrawingId;
    DWORD m_dwDrawingVersion;
};
