/*
 * Value types that carry an id, a name and a description as plain strings, with an unlock flag
 * added in two of the derived ones. Only the obstacle type converts to and from a save record, and
 * that exchange covers the id and the unlock flag going out, the flag alone coming back.
 */
#pragma once
#include <string>

#include "state/ItemData.hpp"

// Plain records kept with the others; no part of the game reads them.
struct SaveDatum {
    std::string id;
};

struct Datum {
    std::string id;
    std::string name;
    std::string description;
    Datum() = default;
    Datum(std::string id_, std::string name_, std::string description_)
        : id(std::move(id_)), name(std::move(name_)), description(std::move(description_)) {}
};

struct MementoDatum : Datum {
    using Datum::Datum;
    bool isUnlocked = false;
};

struct MemoDatum : Datum {
    using Datum::Datum;
};

struct ObstacleDatum : Datum {
    enum class Kind { Normal = 0, Hidden = 1, Flying = 2, Falling = 3, Boss = 4 };
    Kind kind = Kind::Normal;
    bool isUnlocked = false;
    ObstacleDatum() = default;
    ObstacleDatum(std::string id_, std::string name_, std::string description_, Kind kind_)
        : Datum(std::move(id_), std::move(name_), std::move(description_)), kind(kind_) {}
    ObstacleSaveDatum GetSaveDatum() const {
        // The record's isRead keeps its default false, as this type has no such flag.
        ObstacleSaveDatum d;
        d.id = id;
        d.isUnlocked = isUnlocked;
        return d;
    }
    // Takes the flag whatever the datum's id.
    void SetSaveDatum(const ObstacleSaveDatum& d) { isUnlocked = d.isUnlocked; }
};
