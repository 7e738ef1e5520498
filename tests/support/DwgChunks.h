#pragma once

// The stand-in's binary drawing form as a test changes it: the little-endian numbers and CRC-32
// check sums of its chunks, and a real of a record given other bits with its chunk's check sums made
// again. Only the stand-in's headers: the platform and loader suites, which link none of the shared
// doubles, include it too.

#include <cstdint>
#include <cstring>
#include <string>

#include "host/dbfile.h"
#include "host/filer.h"
#include "host/services.h"

// CRC-32 bit by bit, as the binary form's chunks carry it.
inline uint32_t bitwiseCrc(const unsigned char* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// The little-endian 32-bit value at the position, and the same written there.
inline uint32_t u32(const std::string& s, size_t pos)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(s[pos + i])) << (8 * i);
    return v;
}
inline void putU32(std::string& s, size_t pos, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[pos + i] = char((v >> (8 * i)) & 0xFF);
}

// The binary form with a real of a record given other bits, its chunk's check sums made again, as a
// damaged or hostile file may hold it: in the first chunk of an object of the class, the nth value
// (from 1) of the type, the coordinate. Empty where there is none; *pRecord is the chunk's bytes from
// that value on, which end with its record.
inline std::string withRealBits(std::string dwg, const std::wstring& cls, HostDwgFiler::Type type, int nth,
                                int coordinate, uint64_t bits, std::string* pRecord)
{
    for (size_t pos = sizeof ZHostDrawing::kDwgMagic + 4; pos + 16 <= dwg.size();
         pos += 16 + u32(dwg, pos + 4)) {
        const uint32_t size = u32(dwg, pos + 4);
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&dwg[pos + 16]);
        // An object's chunk: its kind, its handle, its class.
        HostDwgFiler chunk;
        chunk.readData(bytes, size);
        Adesk::UInt8 kind = 0;
        Adesk::Int64 handle = 0;
        ACHAR* pClass = nullptr;
        const bool named = chunk.readUInt8(&kind) == Acad::eOk && chunk.readInt64(&handle) == Acad::eOk &&
                           chunk.readString(&pClass) == Acad::eOk && cls == pClass;
        acutDelBuffer(pClass);
        if (!named) continue;
        int seen = 0;
        for (const auto& value : chunk.layout()) {
            if (value.first != type || ++seen != nth) continue;
            std::memcpy(bytes + value.second + 1 + 8 * coordinate, &bits, sizeof bits);
            putU32(dwg, pos + 8, bitwiseCrc(bytes, size));
            putU32(dwg, pos + 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos]), 12));
            *pRecord = dwg.substr(pos + 16 + value.second, size - value.second);
            return dwg;
        }
        return std::string();
    }
    return std::string();
}

// The binary form with the chunk of the object of the handle giving it another key in its owner (a
// record's name in its table, an entry's key), its record as it stands, and its chunk's size and check
// sums made again, as a damaged or hostile file may hold it. Empty where no chunk is the handle's.
inline std::string withChunkKey(const std::string& dwg, Adesk::Int64 handle, const std::wstring& key)
{
    for (size_t pos = sizeof ZHostDrawing::kDwgMagic + 4; pos + 16 <= dwg.size();
         pos += 16 + u32(dwg, pos + 4)) {
        const uint32_t size = u32(dwg, pos + 4);
        const std::string bytes = dwg.substr(pos + 16, size);
        // An object's chunk: its kind ('O'), its handle, class, DXF name and owner, then its key.
        HostDwgFiler chunk;
        chunk.readData(reinterpret_cast<const unsigned char*>(bytes.data()), size);
        Adesk::UInt8 kind = 0;
        Adesk::Int64 h = 0;
        if (chunk.readUInt8(&kind) != Acad::eOk || kind != 'O' || chunk.readInt64(&h) != Acad::eOk ||
            h != handle)
            continue;
        const auto values = chunk.layout();
        if (values.size() < 7 || values[5].first != HostDwgFiler::kTString) return std::string();
        std::string value(1, char(HostDwgFiler::kTString));
        value.append(4, '\0');
        putU32(value, 1, uint32_t(key.size()));
        for (wchar_t c : key) {
            value.append(4, '\0');
            putU32(value, value.size() - 4, uint32_t(c));
        }
        const std::string made = bytes.substr(0, values[5].second) + value + bytes.substr(values[6].second);
        std::string head = dwg.substr(pos, 16);
        putU32(head, 4, uint32_t(made.size()));
        putU32(head, 8, bitwiseCrc(reinterpret_cast<const unsigned char*>(made.data()), made.size()));
        putU32(head, 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(head.data()), 12));
        return dwg.substr(0, pos) + head + made + dwg.substr(pos + 16 + size);
    }
    return std::string();
}
