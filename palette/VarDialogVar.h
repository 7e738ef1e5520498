#pragma once

// CVarDialogVar: the palette property of a dialog row (value kind 15). Its value is edited in a
// dialog of the outside application, plugged in through one of four hooks chosen by the row's
// dialog kind; the text the dialog answers is written to every selected object as the palette's
// own write does (request kind 6). In object-enabler mode the hooks are null and the dialog does
// nothing.

#include "GeomArray.h"
#include "VarSimpleVar.h"
#include "wintypes.h"

// A dialog of the outside application: the row, the selected objects' id numbers, a text buffer of
// nLength characters filled with zeros. Nonzero when the text in the buffer is to be written.
typedef int (*VARDIALOGHOOK)(tagVARDESCRIPTION* pDesc, AcMemArray<ULONGLONG>& aIds, wchar_t* szText,
                             int nLength);

class ZOLTVARIABLE_API CVarDialogVar : public CVarSimpleVar, public IDynamicDialogProperty
{
public:
    BEGIN_COM_MAP(CVarDialogVar)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    COM_INTERFACE_ENTRY(IDynamicDialogProperty)
    END_COM_MAP()

    CVarDialogVar() = default;
    ~CVarDialogVar();  // a destroyed property stops being the current one

    // IDynamicDialogProperty
    // Makes this property the current dialog property and answers the dialog procedure.
    STDMETHOD(GetCustomDialogProc)(OPMDIALOGPROC* pDialogProc) override;
    STDMETHOD(GetMacroName)(BSTR* pBstrName) override;  // E_NOTIMPL

    // The property asked last for its dialog procedure (no reference held), or null.
    static CVarDialogVar* GetCurrent();

    // The dialog procedure the palette calls when the user opens the dialog: the current property's
    // hook is shown the selection under the working drawing's document lock, and the text it
    // answers is written to each selected object. TRUE when the hook answered a text; FALSE for
    // every refusal (no property, row, hook, drawing, lock, sink or selection, or a selection that
    // is not one dimension of 64-bit ids).
    static BOOL DialogProc();

    // Length of the text buffer handed to the hooks, its terminator included.
    static const int kTextLength = 260;

    // The outside application's dialogs, by dialog kind; null until it sets them.
    static VARDIALOGHOOK m_pfnctDamperForFittingDialog;       // 1
    static VARDIALOGHOOK m_pfnctSteelForHangerDialog;         // 2
    static VARDIALOGHOOK m_pfnctRadiusVanesForFittingDialog;  // 3
    static VARDIALOGHOOK m_pfnctVisibilityForFitting;         // 4
};
