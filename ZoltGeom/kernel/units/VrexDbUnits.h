#pragma once

// Unit codes of the units service. The length codes are the host's drawing
// insertion units, so a drawing's units can be pushed as they stand.
namespace VrexDb {

enum LengthValue : int
{
    kLengthUndefined = 0,
    kLengthInches = 1,
    kLengthFeet = 2,
    kLengthMiles = 3,
    kLengthMillimeters = 4,
    kLengthCentimeters = 5,
    kLengthMeters = 6,
    kLengthKilometers = 7,
    kLengthMicroinches = 8,
    kLengthMils = 9,
    kLengthYards = 10,
    kLengthAngstroms = 11,
    kLengthNanometers = 12,
    kLengthMicrons = 13,
    kLengthDecimeters = 14,
    kLengthDekameters = 15,
    kLengthHectometers = 16,
    kLengthGigameters = 17,
    kLengthAstronomical = 18,
    kLengthLightYears = 19,
    kLengthParsecs = 20
};

enum WeightValue : int
{
    kWeightUndefined = 0,
    kWeightGrams = 1,
    kWeightKilograms = 2,
    kWeightTonnes = 3,
    kWeightPounds = 4,
    kWeightShortTons = 5
};

enum TimeValue : int
{
    kTimeUndefined = 0,
    kTimeSeconds = 1,
    kTimeMinutes = 2,
    kTimeHours = 3
};

// A currency code: only a key of the rate table. Code 1 is the internal currency.
enum MoneyValue : int
{
    kMoneyInternal = 1
};

}  // namespace VrexDb
