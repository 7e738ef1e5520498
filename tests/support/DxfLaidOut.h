#pragma once

// Where a DXF drawing holds its entities: those of its entities section in order, and each block's
// by the block's name (the first 2 of its begin), with the record its begin names. Only the
// stand-in's headers: the platform suite, which links none of the shared doubles, includes it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/filer.h"

struct DxfLaidOut
{
    struct Entity
    {
        std::string type, handle, owner, paper;  // paper: every 67 value, with ',' between
    };
    std::vector<Entity> entities;
    std::map<std::string, std::vector<Entity>> blocks;
    std::vector<std::string> begins;             // the blocks' names, in the order they begin
    std::map<std::string, std::string> records;  // the owner each block's begin names
    std::map<std::string, std::string> thirds;   // the name each block's begin repeats (its 3)

    explicit DxfLaidOut(const std::string& dxf)
    {
        HostDxfFiler f;
        EXPECT_TRUE(f.setText(dxf));
        std::string section;
        std::vector<Entity>* pIn = nullptr;  // where the group being read goes
        Entity* pEntity = nullptr;
        for (size_t i = 0; i < f.itemCount(); ++i) {
            const int code = f.item(i).code;
            const std::string value(f.item(i).value);
            if (code != 0) {
                if (!pEntity) continue;
                if (code == 5 && pEntity->handle.empty()) pEntity->handle = value;
                if (code == 330 && pEntity->owner.empty()) pEntity->owner = value;
                if (code == 67) pEntity->paper += (pEntity->paper.empty() ? "" : ",") + value;
                continue;
            }
            pEntity = nullptr;
            if (value == "SECTION" && i + 1 < f.itemCount()) {
                section = std::string(f.item(i + 1).value);
                pIn = section == "ENTITIES" ? &entities : nullptr;
            } else if (value == "ENDSEC" || value == "ENDBLK") {
                pIn = nullptr;
            } else if (value == "BLOCK") {
                std::string name, owner, third;
                for (size_t k = i + 1; k < f.itemCount() && f.item(k).code != 0; ++k) {
                    if (f.item(k).code == 2 && name.empty()) name = std::string(f.item(k).value);
                    if (f.item(k).code == 3 && third.empty()) third = std::string(f.item(k).value);
                    if (f.item(k).code == 330 && owner.empty()) owner = std::string(f.item(k).value);
                }
                begins.push_back(name);
                records[name] = owner;
                thirds[name] = third;
                pIn = &blocks[name];
            } else if (pIn) {
                pIn->push_back(Entity{value, "", "", ""});
                pEntity = &pIn->back();
            }
        }
    }
    // The record a block's begin names ("" for a block the drawing does not begin).
    std::string recordOf(const std::string& block) const
    {
        auto it = records.find(block);
        return it == records.end() ? std::string() : it->second;
    }
    // The types of a block's entities, with ',' between; and their 67s, with '/' between entities.
    std::string typesIn(const std::string& block) const { return joined(block, &Entity::type, ","); }
    std::string paperIn(const std::string& block) const { return joined(block, &Entity::paper, "/"); }

private:
    std::string joined(const std::string& block, std::string Entity::*field, const char* between) const
    {
        std::string out;
        auto it = blocks.find(block);
        if (it != blocks.end())
            for (size_t k = 0; k < it->second.size(); ++k) out += (k ? between : "") + it->second[k].*field;
        return out;
    }
};
