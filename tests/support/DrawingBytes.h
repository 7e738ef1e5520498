#pragma once

// A drawing read from bytes and saved again, each line its read reports failing the test. Only the
// stand-in's headers: the platform suite, which links none of the shared doubles, includes it.

#include <gtest/gtest.h>

#include <string>

#include "host/dbfile.h"

inline std::string narrowText(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// Reads bytes that must read clean into the database; the drawing saved in the form.
inline std::string readAndSave(AcDbDatabase& db, const std::string& bytes, ZHostDrawing::Form form)
{
    ZHostDrawing::Report report;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report)) << narrowText(report.refused);
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << narrowText(line);
    std::string saved;
    std::wstring why;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, saved, &why)) << narrowText(why);
    return saved;
}
